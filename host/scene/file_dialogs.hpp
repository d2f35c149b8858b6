// The file dialogs that are open, and the callbacks that wait for them.
#pragma once

#include "scene/platform.hpp"

#include <godot_cpp/variant/callable.hpp>

#include <deque>
#include <map>
#include <string>

namespace host {

class FileDialogs {
public:
    /// The next dialog is not shown, and returns `path`.
    void queue_answer(std::string path) { answers_.push_back(std::move(path)); }
    void show(const FileDialog& dialog, const godot::Callable& callback);
    /// The dialogs that are still open will call nobody.
    void abandon() { callbacks_.clear(); }

private:
    void finish(uint64_t number, const std::vector<std::string>& paths);

    std::deque<std::string> answers_;
    std::map<uint64_t, godot::Callable> callbacks_;
    uint64_t shown_ = 0;
};

} // namespace host
