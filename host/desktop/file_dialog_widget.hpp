// The engine's own `FileDialog` as Qt draws it: a panel inside the main window, as the engine embeds its
// dialogs, with a folder's list, a name and the filters. Choosing or cancelling goes to the scene, which
// closes the dialog; the panel then follows.
#pragma once

#include "desktop/node_widgets.hpp"
#include "scene/handle.hpp"

#include <godot_cpp/classes/file_dialog.hpp>

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace host {

class FileDialogWidget : public QFrame {
public:
    FileDialogWidget(NodeWidgets& widgets, godot::FileDialog& node);

    void follow(const godot::FileDialog& node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void go_to(const QString& folder);
    void fill_list();
    void take_item(const QListWidgetItem* item, bool opens);
    void accept_name();
    void report_cancel();
    /// As the dialog's access writes it: res:// and user:// stay, others are absolute.
    godot::String engine_path(const QString& native) const;

    Handle<godot::FileDialog> node_;
    QLabel* title_;
    QLineEdit* folder_field_;
    QListWidget* list_;
    QLineEdit* name_field_;
    QComboBox* filter_box_;
    QPushButton* accept_button_;
    /// Absolute, with Qt's separators.
    QString folder_;
    /// The dialog's own `current_dir`, `filters` and mode, as last followed.
    godot::String followed_dir_;
    godot::PackedStringArray followed_filters_;
    godot::FileDialog::FileMode mode_ = godot::FileDialog::FILE_MODE_OPEN_FILE;
    godot::FileDialog::Access access_ = godot::FileDialog::ACCESS_FILESYSTEM;
};

} // namespace host
