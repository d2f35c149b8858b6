/*
 * Opens Qt's own file dialog for a request and hands the chosen paths to a callback. The request's
 * mode, filters, folder and name are set up in the constructor, and open() then returns without
 * waiting for the user. When saving, accept() first looks for a file that would be replaced and
 * asks about it in a second dialog that doesn't block either. The finished signal ends both
 * outcomes, with an empty list of paths for a cancel.
 */
#include "desktop/file_chooser.hpp"

#include <QFileDialog>
#include <QMessageBox>

using namespace godot;

namespace host {
namespace {

constexpr QSize dialog_size(760, 480);

// Modes without a case of their own are treated as opening a single existing file.
QFileDialog::FileMode file_mode(DisplayServer::FileDialogMode mode) {
    switch (mode) {
    case DisplayServer::FILE_DIALOG_MODE_OPEN_FILES:
        return QFileDialog::ExistingFiles;
    case DisplayServer::FILE_DIALOG_MODE_OPEN_DIR:
        return QFileDialog::Directory;
    case DisplayServer::FILE_DIALOG_MODE_SAVE_FILE:
        return QFileDialog::AnyFile;
    default:
        return QFileDialog::ExistingFile;
    }
}

class FileChooser : public QFileDialog {
public:
    FileChooser(QWidget& parent, const NativeFileDialog& request) : QFileDialog(&parent) {
        // Qt's own question before overwriting would run an event loop of its own, and stop the frames.
        setOptions(DontUseNativeDialog | DontConfirmOverwrite);
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QString::fromStdString(request.title));
        setFileMode(file_mode(request.mode));
        // Reads back the file mode, so it has to follow setFileMode(). Of the modes that
        // file_mode() returns, AnyFile stands for saving alone.
        setAcceptMode(fileMode() == AnyFile ? AcceptSave : AcceptOpen);
        setFilter(filter().setFlag(QDir::Hidden, request.show_hidden));
        set_filters(request.filters);
        setDirectory(QString::fromStdString(request.directory));
        selectFile(QString::fromStdString(request.file_name));
        resize(dialog_size);
    }

    // Qt calls this when the user confirms. If a file is in the way, it returns with the chooser
    // still open, and the question's handler finishes the job later. That handler calls the base
    // method directly, because calling this one would ask again. After No, the chooser stays open
    // for another name.
    void accept() override {
        const QString replaced = acceptMode() == AcceptSave ? file_in_the_way() : QString();
        if (replaced.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        auto* question = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                         replaced + " already exists.\nDo you want to replace it?",
                                         QMessageBox::Yes | QMessageBox::No, this);
        question->setTextFormat(Qt::PlainText);
        question->setDefaultButton(QMessageBox::No);
        question->setAttribute(Qt::WA_DeleteOnClose);
        connect(question, &QDialog::finished, this, [this](int answer) {
            if (answer == QMessageBox::Yes) {
                QFileDialog::accept();
            }
        });
        question->open();
    }

private:
    // Turns "*.sf2, *.sf3 ; Soundfont File" into the entry "Soundfont File (*.sf2 *.sf3)", with
    // spaces between the patterns as Qt expects, and remembers the suffixes ".sf2" and ".sf3" for
    // file_in_the_way(). Without a description, the entry is just the patterns.
    void set_filters(const std::vector<std::string>& filters) {
        QStringList entries;
        for (const std::string& filter : filters) {
            QStringList parts = QString::fromStdString(filter).split(';');
            const QStringList patterns = parts[0].remove(' ').split(',');
            const QString description = parts.value(1).trimmed();
            entries.append(description.isEmpty() ? patterns.join(' ')
                                                 : description + " (" + patterns.join(' ') + ")");
            for (const QString& pattern : patterns) {
                // Keeps what follows the last star. A pattern without a star is kept whole, since
                // lastIndexOf() then gives -1 and the cut starts at 0.
                suffixes_.append(pattern.mid(pattern.lastIndexOf('*') + 1));
            }
        }
        setNameFilters(entries);
    }

    /// The name of the file that saving would replace, if any. The caller may yet add a filter's suffix.
    QString file_in_the_way() const {
        const QString path = selectedFiles().value(0);
        // A folder's path gets no suffixes to try, so no question is asked and Qt's accept() can
        // enter the folder.
        for (const QString& suffix : QFileInfo(path).isDir() ? QStringList() : suffixes_) {
            if (const QFileInfo file(path + suffix); file.isFile()) {
                return file.fileName();
            }
        }
        return {};
    }

    QStringList suffixes_{""};
};

} // namespace

QDialog* open_file_chooser(QWidget& parent, const NativeFileDialog& request, Platform::FileDialogDone done) {
    auto* chooser = new FileChooser(parent, request);
    // The chooser is also the connection's context, so the handler, and the callback it owns, go
    // away with it.
    QObject::connect(chooser, &QDialog::finished, chooser, [chooser, done = std::move(done)](int result) {
        std::vector<std::string> paths;
        // Anything but Accepted loops over an empty list, so the callback still runs once, with no
        // paths.
        for (const QString& path : result == QDialog::Accepted ? chooser->selectedFiles() : QStringList()) {
            paths.push_back(path.toStdString());
        }
        done(std::move(paths));
        // Without a window manager, nobody else hands the keyboard back.
        chooser->parentWidget()->activateWindow();
    });
    chooser->open();
    return chooser;
}

} // namespace host
