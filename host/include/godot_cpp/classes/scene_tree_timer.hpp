// A one-shot timer that emits `timeout`; made by `SceneTree::create_timer`.
#pragma once

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class SceneTreeTimer : public RefCounted {
    ENGINE_CLASS(SceneTreeTimer, RefCounted)

public:
    void set_time_left(double seconds) { time_left_ = seconds; }
    double get_time_left() const { return time_left_ > 0 ? time_left_ : 0; }

protected:
    static void _bind_methods();

private:
    double time_left_ = 0;
};

} // namespace godot
