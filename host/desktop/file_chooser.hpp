// Qt's own file dialog, which blocks the window's input but not its frames.
#pragma once

#include "scene/platform.hpp"

class QDialog;
class QWidget;

namespace host {

/// Returns at once, with the dialog, which deletes itself once it is closed. `done` is not called if `parent`
/// is destroyed first.
QDialog* open_file_chooser(QWidget& parent, const NativeFileDialog& request, Platform::FileDialogDone done);

} // namespace host
