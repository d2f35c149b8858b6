// The file dialogs that are open, the callbacks that wait for the platform's, and the answers that a script
// has given in advance.
#pragma once

#include "scene/platform.hpp"

#include <godot_cpp/classes/file_dialog.hpp>
#include <godot_cpp/variant/callable.hpp>

#include <deque>
#include <map>
#include <string>

namespace host {

class FileDialogs {
public:
    /// The dialog that is open returns `path`, the engine's or else the platform's; with none open, the next
    /// dialog of either kind does, and is not shown. Each answer takes effect in a deferred call.
    void answer(std::string path);
    /// The platform's own dialog, for `DisplayServer::file_dialog_show`.
    void show(const NativeFileDialog& dialog, const godot::Callable& callback);
    /// The dialogs that are still open will call nobody.
    void abandon() { callbacks_.clear(); }

    /// The engine's own dialog has been shown.
    void opened(godot::FileDialog& dialog);
    /// The engine's dialog that shows over the main window, if any.
    static godot::FileDialog* open_dialog();

private:
    void finish(uint64_t number, const std::vector<std::string>& paths);

    std::deque<std::string> answers_;
    std::map<uint64_t, godot::Callable> callbacks_;
    uint64_t shown_ = 0;
};

} // namespace host
