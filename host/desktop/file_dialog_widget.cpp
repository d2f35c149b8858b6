/*
 * Draws the engine's FileDialog as a panel in the main window and lets the user browse folders,
 * pick a filter and name a file. follow() copies the node's settings into the panel, while folder_
 * holds where the user has browsed to since. Each change of folder goes through go_to(), which
 * checks it and refills the list with fill_list(). A click, Enter or the accept button leads to
 * accept_name(), which reports an engine path to the node. The panel doesn't close itself on an
 * answer: follow() hides it once the node is hidden.
 */
#include "desktop/file_dialog_widget.hpp"

#include "desktop/convert.hpp"
#include "desktop/main_window.hpp"
#include "scene/widgets.hpp"

#include <godot_cpp/classes/project_settings.hpp>

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace godot;

namespace host {
namespace {

constexpr int margin = 10;

String top_of(FileDialog::Access access) {
    return access == FileDialog::ACCESS_RESOURCES  ? "res://"
           : access == FileDialog::ACCESS_USERDATA ? "user://"
                                                   : "";
}

// cleanPath() drops a trailing slash, which gives the result the same form as the cleaned paths it
// is compared with in go_to() and engine_path().
QString native_folder(const String& dir) {
    return QDir::cleanPath(to_qt(ProjectSettings::get_singleton()->globalize_path(dir)));
}

/// The patterns of a filter such as "*.sf2, *.sf3 ; Soundfont File", and how the list names it.
struct Filter {
    QStringList patterns;
    QString label;
};

// For the filter "*.sf2, *.sf3 ; Soundfont File", the patterns are "*.sf2" and "*.sf3" and the
// label is "Soundfont File (*.sf2, *.sf3)". Without a semicolon, value(1) is empty and the label
// is only the joined patterns.
Filter parse_filter(const String& filter) {
    const QStringList parts = to_qt(filter).split(';');
    QStringList patterns = parts[0].split(',', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
        pattern = pattern.trimmed();
    }
    const QString description = parts.value(1).trimmed();
    const QString joined = patterns.join(", ");
    return {patterns, description.isEmpty() ? joined : description + " (" + joined + ")"};
}

QPushButton* small_button(QStyle::StandardPixmap icon, QWidget* parent) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), QString(), parent);
    // A click on the button leaves the keyboard with the field that had it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FileDialogWidget::FileDialogWidget(NodeWidgets& widgets, FileDialog& node)
    : QFrame(&widgets.window()), node_(&node), title_(new QLabel(this)), folder_field_(new QLineEdit(this)),
      list_(new QListWidget(this)), name_field_(new QLineEdit(this)), filter_box_(new QComboBox(this)),
      accept_button_(new QPushButton(this)) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    title_->setAlignment(Qt::AlignCenter);
    auto* close = small_button(QStyle::SP_TitleBarCloseButton, this);
    auto* up = small_button(QStyle::SP_FileDialogToParent, this);
    auto* cancel = new QPushButton("Cancel", this);

    auto* title_row = new QHBoxLayout;
    title_row->addWidget(title_, 1);
    title_row->addWidget(close);
    auto* folder_row = new QHBoxLayout;
    folder_row->addWidget(up);
    folder_row->addWidget(new QLabel("Path:", this));
    folder_row->addWidget(folder_field_, 1);
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(new QLabel("File:", this));
    name_row->addWidget(name_field_, 1);
    name_row->addWidget(filter_box_);
    auto* button_row = new QHBoxLayout;
    button_row->addStretch();
    button_row->addWidget(accept_button_);
    button_row->addWidget(cancel);
    button_row->addStretch();
    // The rows are created without a parent. Adding them to this layout, which belongs to the
    // panel, passes on their ownership.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(margin, margin / 2, margin, margin);
    for (QLayout* row : {static_cast<QLayout*>(title_row), static_cast<QLayout*>(folder_row)}) {
        rows->addLayout(row);
    }
    rows->addWidget(list_, 1);
    rows->addLayout(name_row);
    rows->addLayout(button_row);

    connect(close, &QPushButton::clicked, this, &FileDialogWidget::report_cancel);
    connect(cancel, &QPushButton::clicked, this, &FileDialogWidget::report_cancel);
    // go_to() cleans the path, so "/home/me/.." becomes "/home".
    connect(up, &QPushButton::clicked, this, [this] { go_to(folder_ + "/.."); });
    connect(folder_field_, &QLineEdit::returnPressed, this, [this] { go_to(folder_field_->text()); });
    connect(name_field_, &QLineEdit::returnPressed, this, &FileDialogWidget::accept_name);
    connect(accept_button_, &QPushButton::clicked, this, &FileDialogWidget::accept_name);
    connect(filter_box_, &QComboBox::currentIndexChanged, this, &FileDialogWidget::fill_list);
    // A single click only fills in a file's name. Activation, such as a double click or Enter,
    // also enters a folder or accepts the file.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { take_item(item, false); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { take_item(item, true); });
}

void FileDialogWidget::follow(const FileDialog& node) {
    setGeometry({to_qt(node.get_position()), QSize(node.get_size().x, node.get_size().y)});
    title_->setText(to_qt(node.get_title()));
    // The mode, the access and the filters have to be up to date before go_to() below, since it
    // checks the folder by the access and fill_list() reads the other two.
    mode_ = node.get_file_mode();
    access_ = node.get_access();
    accept_button_->setText(mode_ == FileDialog::FILE_MODE_SAVE_FILE ? "Save" : "Open");
    // Refilled only after a change, because clearing the box would throw away the filter that the
    // user has picked.
    if (node.get_filters() != followed_filters_) {
        followed_filters_ = node.get_filters();
        // Clearing and filling the box changes its current index, and each change would otherwise
        // run fill_list() on a half-filled box.
        const QSignalBlocker quiet(filter_box_);
        filter_box_->clear();
        for (const String& filter : followed_filters_) {
            const Filter parsed = parse_filter(filter);
            // The patterns travel as the entry's data, where fill_list() finds those of the
            // current filter.
            filter_box_->addItem(parsed.label, parsed.patterns);
        }
        filter_box_->addItem("All Files (*)", QStringList("*"));
    }
    // Worked out before setVisible() below, after which isVisible() could no longer tell that the
    // panel has just been opened.
    const bool opens = node.is_visible() && node.is_inside_tree() && !isVisible();
    // Compares with the node's folder as last followed, not with folder_. Otherwise each call
    // would take the user back from a folder they have browsed to.
    if (opens || node.get_current_dir() != followed_dir_) {
        followed_dir_ = node.get_current_dir();
        name_field_->clear();
        go_to(native_folder(followed_dir_));
    }
    setVisible(node.is_visible() && node.is_inside_tree());
    if (opens) {
        raise();
        name_field_->setFocus();
    }
}

// The dialog keeps every key from the window under it, also Enter, which its fields pass on once they have
// acted on it.
void FileDialogWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        report_cancel();
    }
    event->accept();
}

void FileDialogWidget::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

// Takes an absolute path or one relative to the current folder: from "/home/me/music", "../docs"
// leads to "/home/me/docs". A refused folder leaves folder_ and the list as they were and puts the
// old path back into the field.
void FileDialogWidget::go_to(const QString& folder) {
    const QString wanted = QDir::cleanPath(QDir(folder_).absoluteFilePath(folder));
    const QString top = native_folder(top_of(access_));
    if (!QDir(wanted).exists() || (!top_of(access_).is_empty() && !wanted.startsWith(top))) {
        folder_field_->setText(folder_);
        return;
    }
    folder_ = wanted;
    folder_field_->setText(folder_);
    fill_list();
}

// Lists the folders first, then the files that match the current filter. Folders are listed
// whatever the filter, so that the user can always browse on.
void FileDialogWidget::fill_list() {
    list_->clear();
    const QDir folder(folder_);
    const QIcon folder_icon = style()->standardIcon(QStyle::SP_DirIcon);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* item = new QListWidgetItem(folder_icon, name + "/", list_);
        // Marks a folder for take_item(). File entries carry no such data, which reads as false
        // there.
        item->setData(Qt::UserRole, true);
    }
    if (mode_ == FileDialog::FILE_MODE_OPEN_DIR) {
        return;
    }
    const QStringList patterns = filter_box_->currentData().toStringList();
    const QIcon file_icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString& name : folder.entryList(patterns, QDir::Files, QDir::Name)) {
        new QListWidgetItem(file_icon, name, list_);
    }
}

// A folder's entry ends in a slash for display, which is cut off to get its name back. A click on
// a folder without opening it changes nothing here.
void FileDialogWidget::take_item(const QListWidgetItem* item, bool opens) {
    const bool is_folder = item->data(Qt::UserRole).toBool();
    const QString name = is_folder ? item->text().chopped(1) : item->text();
    if (is_folder && opens) {
        go_to(name);
    } else if (!is_folder) {
        name_field_->setText(name);
        if (opens) {
            accept_name();
        }
    }
}

// Resolves the name against the current folder; an absolute path replaces it, and an empty name
// gives the folder itself.
void FileDialogWidget::accept_name() {
    const QString name = name_field_->text().trimmed();
    const QString path = QDir::cleanPath(QDir(folder_).absoluteFilePath(name));
    // When a file is wanted, naming a folder enters it instead of choosing it: in "/home/me", the
    // name "music" leads to "/home/me/music" and the field is emptied for the next name.
    if (QDir(path).exists() && mode_ != FileDialog::FILE_MODE_OPEN_DIR) {
        name_field_->clear();
        go_to(path);
        return;
    }
    // Saving may name a file that doesn't exist yet. When opening files, a name that leads nowhere
    // is ignored and the panel stays as it is.
    const bool must_exist =
        mode_ != FileDialog::FILE_MODE_SAVE_FILE && mode_ != FileDialog::FILE_MODE_OPEN_DIR;
    if ((name.isEmpty() && mode_ != FileDialog::FILE_MODE_OPEN_DIR) || (must_exist && !QFile::exists(path))) {
        return;
    }
    if (FileDialog* node = node_.get()) {
        choose_file(*node,
                    engine_path(mode_ == FileDialog::FILE_MODE_OPEN_DIR && name.isEmpty() ? folder_ : path));
    }
}

void FileDialogWidget::report_cancel() {
    // A node that is already hidden has had its answer, so it gets no cancel on top.
    if (FileDialog* node = node_.get(); node && node->is_visible()) {
        answer_dialog(*node, false);
    }
}

String FileDialogWidget::engine_path(const QString& native) const {
    const String top = top_of(access_);
    const QString native_top = native_folder(top);
    if (top.is_empty() || !native.startsWith(native_top)) {
        return from_qt(native);
    }
    QString rest = native.mid(native_top.size());
    // The top already ends in its own slashes, so those left at the front of the rest have to go.
    while (rest.startsWith('/')) {
        rest.remove(0, 1);
    }
    return top + from_qt(rest);
}

} // namespace host
