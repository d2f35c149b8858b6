// The base of one playing of a stream.
#pragma once

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class AudioStreamPlayback : public RefCounted {
    ENGINE_CLASS(AudioStreamPlayback, RefCounted)
};

} // namespace godot
