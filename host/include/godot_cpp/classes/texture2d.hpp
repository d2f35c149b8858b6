// A picture, loaded from an SVG or PNG file by `ResourceLoader`.
#pragma once

#include <godot_cpp/classes/texture.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace host {
class Resources;
} // namespace host

namespace godot {

class Texture2D : public Texture {
    ENGINE_CLASS(Texture2D, Texture)

public:
    ~Texture2D() override;

    Vector2 get_size() const { return size_; }
    RID get_rid() const { return rid_; }

private:
    friend class host::Resources;

    RID rid_;
    Vector2 size_;
};

} // namespace godot
