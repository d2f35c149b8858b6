// The key events that stand for one command.
#pragma once

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

// Keeps a list of events as a resource, so that several owners can share one through a Ref, and
// offers a match test and a text form.
class InputEvent;

class Shortcut : public Resource {
    ENGINE_CLASS(Shortcut, Resource)

public:
    // Replaces the whole list; the elements' types are not checked here.
    void set_events(const Array& events) { events_ = events; }
    Array get_events() const { return events_; }
    bool has_valid_event() const;
    bool matches_event(const Ref<InputEvent>& event) const;
    String get_as_text() const;

protected:
    static void _bind_methods();

private:
    Array events_;
};

} // namespace godot
