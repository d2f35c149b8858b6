// The base of what an `AudioStreamPlayer` plays.
#pragma once

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class AudioStream : public Resource {
    ENGINE_CLASS(AudioStream, Resource)
};

} // namespace godot
