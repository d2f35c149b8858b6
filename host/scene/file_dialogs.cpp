/*
 * Brings file dialogs and answers together, whichever comes first. `answer` serves the scene's
 * shown dialog, or else the platform dialog opened last; with neither, the path waits for the next
 * dialog, which collects it in `show` or `opened`. Results go out as deferred calls.
 */
#include "scene/file_dialogs.hpp"

#include "core/text.hpp"
#include "scene/services.hpp"
#include "scene/widgets.hpp"

#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

using namespace godot;

namespace host {
namespace {

// Takes an id because the dialog may be freed before the deferred call runs; the lookup then gives
// null and the path is dropped.
void choose_later(uint64_t dialog_id, const String& path) {
    if (auto* dialog = Object::cast_to<FileDialog>(ObjectDB::get_instance(dialog_id))) {
        choose_file(*dialog, path);
    }
}

void answer_later(const FileDialog& dialog, const std::string& path) {
    callable_mp_static(&choose_later)
        .bind(static_cast<uint64_t>(dialog.get_instance_id()), from_utf8(path))
        .call_deferred();
}

} // namespace

void FileDialogs::answer(std::string path) {
    if (const FileDialog* dialog = open_dialog()) {
        answer_later(*dialog, path);
    } else if (!callbacks_.empty()) {
        // The platform's dialog that is open; it calls nobody once it has been answered.
        finish(callbacks_.rbegin()->first, {path});
        // Comes after `finish` has removed the callback, so a late report under that number finds
        // nothing.
        services().platform.close_file_dialog();
    } else {
        answers_.push_back(std::move(path));
    }
}

void FileDialogs::show(const NativeFileDialog& dialog, const Callable& callback) {
    // Numbers only grow, so the last key in `callbacks_` is the newest dialog.
    const uint64_t number = ++shown_;
    callbacks_[number] = callback;
    if (answers_.empty()) {
        // The lambda keeps `this`, so this object must outlive the platform's dialog.
        services().platform.show_file_dialog(
            dialog, [this, number](std::vector<std::string> paths) { finish(number, paths); });
    } else {
        finish(number, {answers_.front()});
        answers_.pop_front();
    }
}

void FileDialogs::finish(uint64_t number, const std::vector<std::string>& paths) {
    // Finds and removes in one step, so a callback is used at most once.
    const auto entry = callbacks_.extract(number);
    if (!entry) {
        return;
    }
    PackedStringArray chosen;
    for (const std::string& path : paths) {
        chosen.push_back(from_utf8(path));
    }
    constexpr int filter_index = 0;
    // An empty list counts as cancelled: the callback gets false, no paths and 0.
    entry.mapped().call_deferred(!paths.empty(), chosen, filter_index);
}

FileDialog* FileDialogs::open_dialog() {
    return services().tree ? Object::cast_to<FileDialog>(shown_dialog(*services().tree->get_root()))
                           : nullptr;
}

void FileDialogs::opened(FileDialog& dialog) {
    // Takes the oldest answer alone; the others wait for later dialogs.
    if (!answers_.empty()) {
        answer_later(dialog, answers_.front());
        answers_.pop_front();
    }
}

} // namespace host
