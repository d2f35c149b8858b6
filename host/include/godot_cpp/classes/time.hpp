// The engine's steady clock, which starts with the program. Any thread may read it.
#pragma once

#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Time : public Object {
    ENGINE_CLASS(Time, Object)

public:
    static Time* get_singleton();

    uint64_t get_ticks_usec() const;
};

} // namespace godot
