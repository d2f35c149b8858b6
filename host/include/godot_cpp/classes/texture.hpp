// The base of the textures.
#pragma once

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Texture : public Resource {
    ENGINE_CLASS(Texture, Resource)
};

} // namespace godot
