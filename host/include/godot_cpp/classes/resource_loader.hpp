// Loads scenes (.tscn), pictures (.svg, .png) and sounds (.wav).
#pragma once

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class ResourceLoader : public Object {
    ENGINE_CLASS(ResourceLoader, Object)

public:
    enum CacheMode { CACHE_MODE_IGNORE = 0, CACHE_MODE_REUSE = 1, CACHE_MODE_REPLACE = 2 };

    static ResourceLoader* get_singleton();

    /// Null, and an error, when the file is missing or can't be read.
    Ref<Resource> load(const String& path, const String& type_hint = String(),
                       CacheMode cache_mode = CACHE_MODE_REUSE);
};

} // namespace godot

VARIANT_ENUM_CAST(ResourceLoader::CacheMode);
