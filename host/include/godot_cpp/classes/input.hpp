// The engine's input devices. Of them the window asks only that every motion reach it on its own.
#pragma once

#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Input : public Object {
    ENGINE_CLASS(Input, Object)

public:
    static Input* get_singleton();

    /// On, as in the engine, the events of a frame wait for its start and the motions between two other
    /// events reach the nodes as one, at the last one's position. Off, each event is delivered when it
    /// happens.
    void set_use_accumulated_input(bool enable) { use_accumulated_input_ = enable; }
    bool is_using_accumulated_input() const { return use_accumulated_input_; }

protected:
    static void _bind_methods();

private:
    bool use_accumulated_input_ = true;
};

} // namespace godot
