/*
 * Answers requests about the window, the screen and file dialogs by passing them to the platform
 * and the shared services, with strings turned into UTF-8 on the way. The only window is the
 * tree's root, so calls that take a window id report an error for any but the main one.
 */
#include "core/text.hpp"
#include "scene/services.hpp"

#include <godot_cpp/classes/display_server.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>

using host::services;

namespace godot {
namespace {

// Null, with an error, for a wrong id and also while there is no tree or the tree has no root.
Window* window_with_id(int32_t id) {
    Window* root = services().tree ? services().tree->get_root() : nullptr;
    ERR_FAIL_COND_V_MSG(id != DisplayServer::MAIN_WINDOW_ID || !root, nullptr,
                        "There is no window with this id.");
    return root;
}

} // namespace

void DisplayServer::window_set_title(const String& title, int32_t window_id) {
    // Checks the id without `window_with_id`, so a title can be set before there is a tree.
    ERR_FAIL_COND_MSG(window_id != MAIN_WINDOW_ID, "There is no window with this id.");
    services().platform.set_window_title(host::to_utf8(title));
}

Vector2i DisplayServer::window_get_size(int32_t window_id) const {
    const Window* window = window_with_id(window_id);
    return window ? window->get_size() : Vector2i();
}

void DisplayServer::screen_set_keep_on(bool enable) {
    kept_on_ = enable;
    services().platform.keep_screen_on(enable);
}

bool DisplayServer::has_feature(Feature feature) const {
    // Each other feature is reported as absent.
    return feature == FEATURE_NATIVE_DIALOG_FILE && services().platform.has_native_file_dialog();
}

Error DisplayServer::file_dialog_show(const String& title, const String& current_directory,
                                      const String& filename, bool show_hidden, FileDialogMode mode,
                                      const PackedStringArray& filters, const Callable& callback) {
    // As on Linux without a desktop portal.
    ERR_FAIL_COND_V_MSG(!has_feature(FEATURE_NATIVE_DIALOG_FILE), FAILED,
                        "Parameter \"monitor_connection\" is null.");
    host::NativeFileDialog dialog{host::to_utf8(title), host::to_utf8(current_directory),
                                  host::to_utf8(filename), show_hidden, mode};
    for (const String& filter : filters) {
        dialog.filters.emplace_back(host::to_utf8(filter));
    }
    // The callback is invoked by a deferred call, even when an answer is already waiting, so it
    // runs after this method has returned. `OK` means that the request was passed on, not that a
    // file was chosen.
    services().file_dialogs.show(dialog, callback);
    return OK;
}

void DisplayServer::_bind_methods() {
    ClassDB::bind_method(D_METHOD("has_feature", "feature"), &DisplayServer::has_feature);
    ClassDB::bind_method(D_METHOD("screen_is_kept_on"), &DisplayServer::screen_is_kept_on);
    ClassDB::bind_method(D_METHOD("window_get_size", "window_id"), &DisplayServer::window_get_size,
                         DEFVAL(0));
}

} // namespace godot
