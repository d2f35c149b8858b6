// Qt's own file dialog, which blocks the window's input but not its frames.
#pragma once

#include "scene/platform.hpp"

class QWidget;

namespace host {

/// Returns at once. `done` is not called if `parent` is destroyed first.
void open_file_chooser(QWidget& parent, const NativeFileDialog& request, Platform::FileDialogDone done);

} // namespace host
