// The enumerations that `Font`'s methods take.
#pragma once

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

// Declares enumerations and no methods; the casts after the class let their values pass through
// Variant.
class TextServer : public RefCounted {
    ENGINE_CLASS(TextServer, RefCounted)

public:
    enum Direction { DIRECTION_AUTO = 0, DIRECTION_LTR = 1, DIRECTION_RTL = 2, DIRECTION_INHERITED = 3 };
    enum Orientation { ORIENTATION_HORIZONTAL = 0, ORIENTATION_VERTICAL = 1 };
    // The flags are single bits, so both together make 1 | 2 = 3; hence the bitfield cast below.
    enum JustificationFlag : uint64_t {
        JUSTIFICATION_NONE = 0,
        JUSTIFICATION_KASHIDA = 1,
        JUSTIFICATION_WORD_BOUND = 2
    };
};

} // namespace godot

VARIANT_ENUM_CAST(TextServer::Direction);
VARIANT_ENUM_CAST(TextServer::Orientation);
VARIANT_BITFIELD_CAST(TextServer::JustificationFlag);
