/*
 * Runs the engine on the desktop platform against the test's own X server and turns the input that
 * arrives into short lines of text. Setup brings up the display, the platform, the runtime and a
 * focused listener, in that order. Waiting then means running frames, since events reach the
 * listener only while the engine runs.
 */
#include "desktop.hpp"

#include <godot_cpp/classes/input.hpp>
#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_magnify_gesture.hpp>
#include <godot_cpp/classes/input_event_mouse_button.hpp>
#include <godot_cpp/classes/input_event_pan_gesture.hpp>

#include <algorithm>

using namespace godot;

namespace {

// A left press at (20, 30) reads `press 1 (20, 30)`; the factor is added only if it is not 1.
String describe(const InputEventMouseButton& button) {
    const char* verb = button.is_released() ? "release " : button.is_double_click() ? "double " : "press ";
    const String factor = button.get_factor() == 1 ? String() : " x" + String::num(button.get_factor());
    return String(button.is_alt_pressed() ? "Alt " : "") + verb +
           String::num_int64(button.get_button_index()) + " " + String(Vector2i(button.get_position())) +
           factor;
}

} // namespace

void Listener::_gui_input(const Ref<InputEvent>& event) {
    // Assigning to a reference of a narrower class gives null if the event is of another class, so
    // the chain selects by type.
    if (const Ref<InputEventMouseButton> button = event; button.is_valid()) {
        hear(describe(*button.ptr()));
    } else if (const Ref<InputEventPanGesture> pan = event; pan.is_valid()) {
        hear("pan " + String(Vector2i(pan->get_delta())));
    } else if (const Ref<InputEventMagnifyGesture> pinch = event; pinch.is_valid()) {
        hear("magnify " + String::num(pinch->get_factor()));
    } else if (const Ref<InputEventKey> key = event; key.is_valid()) {
        // The modifier keycodes lie side by side from Shift to Alt. Skipping them means that Ctrl
        // followed by A writes one line.
        const bool is_modifier = key->get_keycode() >= KEY_SHIFT && key->get_keycode() <= KEY_ALT;
        if (key->is_pressed() && !is_modifier) {
            hear(key->as_text_keycode() + (key->is_echo() ? " again" : ""));
        }
    }
}

void DesktopTest::SetUp() {
    // A fatal failure in the base setup only leaves that function; the macro makes this one stop
    // too.
    ASSERT_NO_FATAL_FAILURE(DisplayTest::SetUp());
    change_environment();
    folder.write_file("project/project.godot",
                      "[display]\n"
                      "window/size/viewport_width=400\n"
                      "window/size/viewport_height=300\n"
                      "[rendering]\n"
                      "environment/defaults/default_clear_color=Color(0, 0, 0, 1)\n");
    platform = host::make_desktop_platform();
    ASSERT_TRUE(platform);
    runtime = host::Runtime::start(
        *platform, {.project_dir = folder.project_dir(), .user_dir = folder.user_dir(), .main_scene = ""});
    ASSERT_TRUE(runtime);
    // The tests look at each event as it comes.
    Input::get_singleton()->set_use_accumulated_input(false);
    // Whether two clicks pair up must not depend on how busy the machine is.
    QApplication::setDoubleClickInterval(0);

    if (!ClassDB::class_exists("Listener")) {
        ClassDB::register_class<Listener>();
    }
    // The scene tree owns the node, so this pointer must not be used once the runtime is gone.
    listener = add<Listener>(&runtime->root());
    listener->set_anchors_preset(Control::PRESET_FULL_RECT);
    listener->set_size(Vector2(runtime->root().get_size()));
    listener->set_focus_mode(Control::FOCUS_ALL);
    listener->grab_focus();
    // Stores the window as soon as one is active.
    ASSERT_TRUE(eventually([this] { return (window = QApplication::activeWindow()) != nullptr; }));
}

void DesktopTest::TearDown() {
    // The runtime was started on a reference to the platform, so it has to go first. The log is
    // checked last so that errors during shutdown count as well.
    runtime.reset();
    platform.reset();
    EXPECT_THAT(folder.log.errors(), testing::IsEmpty());
}

void DesktopTest::pass_time() {
    // There are no frames to run until the runtime has started, so the base class's sleep fills in
    // during setup.
    if (runtime) {
        platform->wait_for_frame();
        runtime->frame();
    } else {
        DisplayTest::pass_time();
    }
}

DesktopTest::Lines DesktopTest::heard_until(const std::string& last) {
    // The result is dropped on purpose: after a timeout the caller gets the lines heard so far,
    // and its comparison shows what is missing.
    eventually([&] { return std::ranges::count(listener->heard, last) > 0; });
    return std::exchange(listener->heard, {});
}

QImage DesktopTest::screenshot() {
    // Runs one more frame, so that changes made just before are drawn.
    pass_time();
    EXPECT_TRUE(platform->save_screenshot(path("screenshot.png")));
    return QImage(path("screenshot.png").c_str());
}
