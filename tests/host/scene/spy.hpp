// A control that writes down its callbacks, and the fixture of the tests that use it.
#pragma once

#include "support/engine.hpp"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_mouse_button.hpp>
#include <godot_cpp/classes/input_event_mouse_motion.hpp>
#include <godot_cpp/classes/viewport.hpp>

#include <gmock/gmock.h>

/// Lines such as "Name ready".
inline std::vector<std::string> journal;

// Spies share one global journal, so its lines show the order of callbacks across nodes and
// outlive the nodes themselves.
class Spy : public godot::Control {
    GDCLASS(Spy, godot::Control)

public:
    using Event = godot::Ref<godot::InputEvent>;

    // Goes straight to note, so it is written even when notes_life is false. The name can still be
    // read because the Control part is destroyed after this body.
    ~Spy() override { note("freed"); }

    // The name is read at the time of the call, so a later rename does not alter earlier lines.
    void note(const godot::String& what) {
        journal.push_back(host::to_utf8(godot::String(get_name()) + " " + what));
    }
    void hear(const godot::Variant& value) { note(value.stringify()); }
    // Takes an event from a signal. It leaves a line only if noted_stages contains "window", which
    // the default does not.
    void hear_window(const Event& event) { note_event("window", event); }

    void _enter_tree() override { note_life("enter"); }
    void _ready() override { note_life("ready"); }
    void _exit_tree() override { note_life("exit"); }
    void _process(double) override { note_life("process"); }
    void _draw() override { note_life("draw"); }
    void _input(const Event& event) override { note_event("input", event); }
    void _gui_input(const Event& event) override { note_event("gui", event); }
    void _unhandled_input(const Event& event) override { note_event("unhandled", event); }

    bool notes_life = false;
    /// Also motions, and where `get_local_mouse_position` is meanwhile.
    bool notes_pointer = false;
    /// The input callbacks that are noted, and the one that handles the event.
    godot::String noted_stages = "gui";
    // Compared as a whole, while noted_stages is searched for a substring and can therefore list
    // several stages.
    godot::String handling_stage;

protected:
    // Nothing is bound, so Godot cannot call these methods by name. Tests connect signals to them
    // through callable_mp.
    static void _bind_methods() {}

private:
    void note_life(const char* what) {
        if (notes_life) {
            note(what);
        }
    }

    void note_event(const godot::String& stage, const Event& event) {
        // A Ref assigned from an event of another class is null, so at most one of these three is
        // valid.
        const godot::Ref<godot::InputEventMouseButton> button = event;
        const godot::Ref<godot::InputEventKey> key = event;
        const godot::Ref<godot::InputEventMouseMotion> motion = event;
        // Converting to Vector2i drops the fractions, so 12.7 is written as 12.
        const godot::String pointer =
            notes_pointer
                ? godot::String(" pointer ") + godot::String(godot::Vector2i(get_local_mouse_position()))
                : godot::String();
        if (noted_stages.contains(stage) && button.is_valid()) {
            note(stage + godot::String(button->is_pressed() ? " press " : " release ") +
                 godot::String(godot::Vector2i(button->get_position())) + pointer);
        } else if (noted_stages.contains(stage) && motion.is_valid() && notes_pointer) {
            note(stage + godot::String(" motion ") + godot::String(godot::Vector2i(motion->get_position())) +
                 " by " + godot::String(godot::Vector2i(motion->get_relative())) + pointer);
        } else if (noted_stages.contains(stage) && key.is_valid() && key->is_pressed()) {
            note(stage + godot::String(" ") + key->as_text_keycode());
        }
        // Separate from the noting above, so a stage can handle an event that left no line, such
        // as a key release.
        if (stage == handling_stage) {
            get_viewport()->set_input_as_handled();
        }
    }
};

/// Fails a test that leaves an error in the log.
class SceneTest : public testing::Test {
protected:
    SceneTest() {
        // The class registry outlives a single test, so the class is registered by the first
        // fixture alone.
        if (!godot::ClassDB::class_exists("Spy")) {
            godot::ClassDB::register_class<Spy>();
        }
        // Spies freed when the previous test's engine stopped have written "freed" lines since
        // that test last looked.
        journal.clear();
    }

    ~SceneTest() override {
        // Stopping comes first so that errors raised during shutdown are checked too.
        engine.stop();
        EXPECT_THAT(engine.log.errors(), testing::IsEmpty());
    }

    // The name and notes_life are set after the node is added, so callbacks made while it is being
    // added leave no lines. Focus is allowed so that the spy can receive key events in _gui_input.
    Spy* spy(const char* name, godot::Rect2 rect = {0, 0, 500, 500}, godot::Node* parent = nullptr) {
        Spy* made = engine.add<Spy>(parent);
        made->set_name(name);
        made->set_position(rect.position);
        made->set_size(rect.size);
        made->set_focus_mode(godot::Control::FOCUS_ALL);
        return made;
    }

    /// These two empty what they return.
    static std::vector<std::string> noted() { return std::exchange(journal, {}); }
    std::vector<std::string> errors() {
        // Copied before the log is cleared, as the log owns the list.
        const std::vector<std::string> reported = engine.log.errors();
        engine.log.clear();
        return reported;
    }

    wh::test::TestEngine engine;
};
