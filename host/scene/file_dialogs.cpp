#include "scene/file_dialogs.hpp"

#include "core/text.hpp"
#include "scene/services.hpp"

#include <godot_cpp/variant/packed_string_array.hpp>

using namespace godot;

namespace host {

void FileDialogs::show(const FileDialog& dialog, const Callable& callback) {
    const uint64_t number = ++shown_;
    callbacks_[number] = callback;
    if (answers_.empty()) {
        services().platform.show_file_dialog(
            dialog, [this, number](std::vector<std::string> paths) { finish(number, paths); });
    } else {
        finish(number, {answers_.front()});
        answers_.pop_front();
    }
}

void FileDialogs::finish(uint64_t number, const std::vector<std::string>& paths) {
    const auto entry = callbacks_.extract(number);
    if (!entry) {
        return;
    }
    PackedStringArray chosen;
    for (const std::string& path : paths) {
        chosen.push_back(from_utf8(path));
    }
    constexpr int filter_index = 0;
    entry.mapped().call_deferred(!paths.empty(), chosen, filter_index);
}

} // namespace host
