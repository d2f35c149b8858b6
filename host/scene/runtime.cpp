/*
 * Starts the engine, runs its frames and takes it down again, in an order that the steps depend
 * on. Starting sets up the folders, the tree and the window, loads the extensions and then the
 * main scene; the destructor ends the nodes before the extensions that may have made them. In
 * between, frame() handles input, deferred calls, nodes, timers and frees before it presents the
 * canvas. The platform's window events are passed on to the root window and the input state.
 */
#include "core/runtime.hpp"

#include "core/paths.hpp"
#include "core/text.hpp"
#include "scene/layout.hpp"
#include "scene/runtime.hpp"
#include "scene/tree.hpp"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/time.hpp>

#include <algorithm>

using namespace godot;

namespace host {
namespace {

constexpr int32_t default_window_width = 1152;
constexpr int32_t default_window_height = 648;
constexpr double first_frame_delta = std::chrono::duration<double>(frame_time).count();
constexpr double usec_per_second = 1e6;

Variant setting(const char* name, const Variant& otherwise) {
    return ProjectSettings::get_singleton()->get_setting(name, otherwise);
}

bool set_up_folders(const RuntimeOptions& options) {
    ERR_FAIL_COND_V_MSG(!set_project_dir(options.project_dir), false,
                        "Can't open the project folder " + from_utf8(options.project_dir.string()));
    if (FileAccess::file_exists("res://project.godot") && !load_project_settings()) {
        return false;
    }
    const std::filesystem::path user_dir = options.user_dir.empty() ? default_user_dir() : options.user_dir;
    ERR_FAIL_COND_V_MSG(!set_user_dir(user_dir), false,
                        "Can't create the user folder " + from_utf8(user_dir.string()));
    return true;
}

} // namespace

std::unique_ptr<Runtime> Runtime::start(Platform& platform, const RuntimeOptions& options) {
    ERR_FAIL_COND_V_MSG(is_running(), nullptr, "The engine is running already.");
    if (!set_up_folders(options)) {
        return nullptr;
    }
    // make_unique can't reach the private constructor. From here on a failed start runs the
    // destructor, which has to cope with missing extensions or no scene.
    std::unique_ptr<Runtime> runtime(new Runtime(platform));
    if (!runtime->load_extensions(options)) {
        return nullptr;
    }
    platform.show_window(runtime->services_.canvas);
    return runtime->load_main_scene(options) ? std::move(runtime) : nullptr;
}

Runtime::Runtime(Platform& platform) : services_(platform) {
    // The members are built by now, so servers_ has registered SceneTree and the other classes
    // before one is made.
    services_.tree = memnew(SceneTree);
    platform.open(*this, services_.mixer);
    set_midi_input_switch([&platform](bool open) {
        // As the engine's own MIDI driver on Linux does, which calls into a library that it never loaded.
        if (open && !platform.sound_driver().has_sound_library) {
            CRASH_NOW_MSG("Signal 11: MIDI input needs the sound library, which the Dummy sound driver never "
                          "loads.");
        }
        platform.listen_to_midi(open);
    });
    set_up_window();
}

// Nodes end before the tree, and the tree before the extensions, which may hold the code of the
// nodes' classes. Calls are flushed again after Tree::finish, as ending nodes may defer more.
// servers_ is a member and goes after this body, so the singletons are still there for the
// extensions' terminators.
Runtime::~Runtime() {
    flush_deferred_calls();
    Tree::finish(*services_.tree);
    services_.file_dialogs.abandon();
    flush_deferred_calls();
    set_main_loop(nullptr);
    memdelete(std::exchange(services_.tree, nullptr));
    // Last loaded is unloaded first; leaving it to the vector would not promise an order.
    while (!extensions_.empty()) {
        extensions_.pop_back();
    }
    // The switch refers to the platform, so it is dropped before that closes.
    set_midi_input_switch({});
    services_.platform.close();
    if (const size_t leaked = services_.canvas.item_count()) {
        WARN_PRINT(String::num_int64(static_cast<int64_t>(leaked)) + " canvas items were never freed.");
    }
}

void Runtime::set_up_window() {
    const int32_t width = setting("display/window/size/viewport_width", default_window_width);
    const int32_t height = setting("display/window/size/viewport_height", default_window_height);
    root().set_size({width, height});
    root().set_title(setting("application/config/name", ""));
    services_.canvas.set_background(
        setting("rendering/environment/defaults/default_clear_color", services_.canvas.background()));
    Tree::enter(root(), *services_.tree);
}

bool Runtime::load_extensions(const RuntimeOptions& options) {
    if (options.extensions) {
        for (const GDExtensionInitializationFunction entry : *options.extensions) {
            extensions_.push_back(Extension::load(entry));
        }
    } else {
        for (const String& file : DirAccess::get_files_at("res://")) {
            if (file.get_extension() == "gdextension") {
                extensions_.push_back(Extension::load_config("res://" + file, options.library_dir));
            }
        }
    }
    // Only now, as an extension's initializer and terminator find no main loop in the engine either.
    set_main_loop(services_.tree);
    // A failed load leaves a null in the list, and the rest are still tried.
    return std::ranges::all_of(extensions_, [](const auto& extension) { return extension != nullptr; });
}

bool Runtime::load_main_scene(const RuntimeOptions& options) {
    const String configured = setting("application/run/main_scene", "");
    // An option given as "" overrides the setting and starts without a scene.
    const String path = options.main_scene ? from_utf8(*options.main_scene) : configured;
    if (path.is_empty()) {
        return true;
    }
    const Ref<PackedScene> scene = services_.resources.load(path);
    Node* node = scene.is_valid() ? scene->instantiate() : nullptr;
    ERR_FAIL_NULL_V_MSG(node, false, "Can't start the main scene " + path);
    root().add_child(node);
    return true;
}

void Runtime::frame() {
    const uint64_t now = Time::get_singleton()->get_ticks_usec();
    // A clock that steps back gives 0, where the unsigned difference would wrap to a huge time.
    // From 1,000,000 to 1,016,000 usec the delta is 0.016.
    const double delta = last_frame_usec_
                             ? static_cast<double>(now - std::min(now, *last_frame_usec_)) / usec_per_second
                             : first_frame_delta;
    last_frame_usec_ = now;

    SceneTree& tree = *services_.tree;
    input_.flush();
    flush_deferred_calls();
    Tree::process_nodes(tree, delta);
    flush_deferred_calls();
    Tree::process_timers(tree, delta);
    Tree::free_queued(tree);
    flush_deferred_calls();

    // After the frees, so that the cursor and the redraws go by the nodes that remain.
    services_.input.update_cursor_and_tooltip();
    services_.widgets.flush();
    services_.platform.present(services_.canvas, services_.canvas.take_changed());
}

std::optional<int> Runtime::exit_code() const {
    return Tree::exit_code(*services_.tree);
}

Window& Runtime::root() const {
    return *services_.tree->get_root();
}

void Runtime::window_resized(Vector2i size) {
    Layout::resize_window(root(), size);
}

void Runtime::window_focus_changed(bool focused) {
    if (!focused) {
        // Releases made while another window has the focus may not arrive, so held input is let go
        // before the nodes hear of the change.
        input_.forget_held();
        services_.input.release_buttons();
    }
    root().propagate_notification(focused ? Node::NOTIFICATION_WM_WINDOW_FOCUS_IN
                                          : Node::NOTIFICATION_WM_WINDOW_FOCUS_OUT);
    root().propagate_notification(focused ? Node::NOTIFICATION_APPLICATION_FOCUS_IN
                                          : Node::NOTIFICATION_APPLICATION_FOCUS_OUT);
    root().emit_signal(focused ? "focus_entered" : "focus_exited");
}

void Runtime::pointer_left_window() {
    services_.input.set_hovered(nullptr);
}

void Runtime::window_close_requested() {
    root().propagate_notification(Node::NOTIFICATION_WM_CLOSE_REQUEST);
    root().emit_signal("close_requested");
    // Asked after the handlers have run, so what they change about quitting counts.
    if (Tree::accepts_quit(*services_.tree)) {
        services_.tree->quit();
    }
}

} // namespace host
