// The composed editing operations as scripts see them. Native code calls editing/ instead.
#pragma once

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace wh {

class GController : public godot::Object {
    GDCLASS(GController, godot::Object)

protected:
    static void _bind_methods();
};

/// The singleton; null before the extension is initialised and after it is terminated.
inline GController* gcontroller = nullptr;

} // namespace wh
