// Values into a Variant and out of it. Small ones lie in the Variant itself; of the others it shares the
// block.

#include "core/access.hpp"
#include "core/packed_types.hpp"

#include <godot_cpp/classes/ref.hpp>

namespace godot {
namespace {

using internal::Access;

// Makes a T that uses the Variant's own block. The type must have been checked: a block of another
// type would be read as if it were a T.
template <typename T>
T unwrap(const Variant& variant) {
    return Access::wrap<T>(Access::data(variant));
}

// The same packed type is handed over without touching its elements. Everything else goes through
// an Array, so a PackedInt32Array can become a PackedFloat32Array element by element, and a value
// that is no list becomes an empty array.
template <typename Packed>
Packed to_packed(const Variant& variant) {
    if (variant.get_type() == internal::TypeOf<Packed>::info.type) {
        return unwrap<Packed>(variant);
    }
    return Packed(variant.operator Array());
}

/// The engine casts without a check; this is what its processors make of a number out of range.
int64_t truncate(double number) {
    // The bound is 2^63, which a double holds exactly, unlike INT64_MAX. 1e19 gives INT64_MIN, and
    // so does NaN, because every comparison with it is false.
    return std::abs(number) < -static_cast<double>(INT64_MIN) ? static_cast<int64_t>(number) : INT64_MIN;
}

} // namespace

Variant::Variant(double value) : type_(FLOAT) {
    Access::store(*this, value);
}

Variant::Variant(const Vector2& value) : type_(VECTOR2) {
    Access::store(*this, value);
}

Variant::Variant(const Vector2i& value) : type_(VECTOR2I) {
    Access::store(*this, value);
}

Variant::Variant(const Rect2& value) : type_(RECT2) {
    Access::store(*this, value);
}

Variant::Variant(const Color& value) : type_(COLOR) {
    Access::store(*this, value);
}

Variant::Variant(const godot::RID& value) : type_(RID) {
    Access::store(*this, value);
}

// A transform goes into a shared block, unlike the smaller value types above, which are stored in
// the Variant's words.
Variant::Variant(const Transform2D& value) : type_(TRANSFORM2D), data_(internal::share(value)) {}

Variant::Variant(const char* latin1) : type_(STRING) {
    String text(latin1);
    // The local String is about to end, so its block is moved out instead of shared.
    data_ = std::move(Access::data(text));
}

// Built as a String and then given its own type, as is a NodePath below. All three therefore hold
// the same kind of block, on which stringify, comparison and hashing rely.
Variant::Variant(const StringName& value) : Variant(String(value)) {
    type_ = STRING_NAME;
}

Variant::Variant(const NodePath& value) : Variant(String(value)) {
    type_ = NODE_PATH;
}

Variant::Variant(const String& value) : type_(STRING), data_(Access::data(value)) {}

Variant::Variant(const Callable& value) : type_(CALLABLE), data_(Access::data(value)) {}

Variant::Variant(const Dictionary& value) : type_(DICTIONARY), data_(Access::data(value)) {}

Variant::Variant(const Array& value) : type_(ARRAY), data_(Access::data(value)) {}

Variant::Variant(const PackedByteArray& value) : type_(PACKED_BYTE_ARRAY), data_(Access::data(value)) {}

Variant::Variant(const PackedInt32Array& value) : type_(PACKED_INT32_ARRAY), data_(Access::data(value)) {}

Variant::Variant(const PackedInt64Array& value) : type_(PACKED_INT64_ARRAY), data_(Access::data(value)) {}

Variant::Variant(const PackedFloat32Array& value) : type_(PACKED_FLOAT32_ARRAY), data_(Access::data(value)) {}

Variant::Variant(const PackedFloat64Array& value) : type_(PACKED_FLOAT64_ARRAY), data_(Access::data(value)) {}

Variant::Variant(const PackedStringArray& value) : type_(PACKED_STRING_ARRAY), data_(Access::data(value)) {}

Variant::Variant(const PackedVector2Array& value) : type_(PACKED_VECTOR2_ARRAY), data_(Access::data(value)) {}

Variant::Variant(const PackedColorArray& value) : type_(PACKED_COLOR_ARRAY), data_(Access::data(value)) {}

Variant::Variant(const Object* value) : type_(OBJECT) {
    if (value) {
        // A null object stores no id, and the word stays zero; stringify tells a null object from
        // a freed one by that.
        Access::store(*this, value->get_instance_id());
    }
    if (auto* counted = Object::cast_to<RefCounted>(const_cast<Object*>(value))) {
        // A RefCounted object is kept alive by the reference in the block. Any other object is
        // known only by its id and may be freed while this Variant still names it.
        data_ = internal::share(Ref<RefCounted>(counted));
    }
}

Variant& Variant::operator=(Variant&& other) noexcept {
    // The old value goes last: it may be the container that `other` lies in.
    Variant taken(std::move(other));
    // After the swaps `taken` holds the old value and releases it on return, when nothing reads
    // `other` any more. Moving a Variant onto itself also leaves its value in place.
    std::swap(type_, taken.type_);
    std::swap(words_, taken.words_);
    std::swap(data_, taken.data_);
    return *this;
}

// Of the text types only STRING is parsed; a StringName or NodePath gives 0, as do all the types
// not listed.
Variant::operator int64_t() const {
    switch (type_) {
    case BOOL:
    case INT:
        return words_[0];
    case FLOAT:
        return truncate(Access::load<double>(*this));
    case STRING:
        return stringify().to_int();
    default:
        return 0;
    }
}

Variant::operator double() const {
    switch (type_) {
    // Has to come before the fallback, which goes through int64_t and would drop the fraction.
    // Strings have their own case for the same reason: "2.5" gives 2.5 and not 2.
    case FLOAT:
        return Access::load<double>(*this);
    case STRING:
        return stringify().to_float();
    default:
        return static_cast<double>(operator int64_t());
    }
}

Variant::operator Vector2() const {
    if (type_ == VECTOR2I) {
        return Access::load<Vector2i>(*this);
    }
    return type_ == VECTOR2 ? Access::load<Vector2>(*this) : Vector2();
}

Variant::operator Vector2i() const {
    if (type_ == VECTOR2) {
        // Vector2's own conversion drops the fractions, so (2.7, -2.7) becomes (2, -2).
        return Access::load<Vector2>(*this);
    }
    return type_ == VECTOR2I ? Access::load<Vector2i>(*this) : Vector2i();
}

Variant::operator Rect2() const {
    return type_ == RECT2 ? Access::load<Rect2>(*this) : Rect2();
}

Variant::operator Transform2D() const {
    return type_ == TRANSFORM2D ? internal::content<Transform2D>(data_) : Transform2D();
}

Variant::operator Color() const {
    if (type_ == INT) {
        // An integer is read as RGBA with eight bits each: 0xFF0000FF is opaque red.
        return Color::hex(operator uint32_t());
    }
    return type_ == COLOR ? Access::load<Color>(*this) : Color();
}

Variant::operator StringName() const {
    // Only the two types named here convert. A NodePath gives an empty name, although it holds
    // text as well; the conversion to NodePath below likewise refuses a StringName.
    return type_ == STRING || type_ == STRING_NAME ? stringify() : String();
}

Variant::operator NodePath() const {
    return type_ == STRING || type_ == NODE_PATH ? stringify() : String();
}

Variant::operator godot::RID() const {
    return type_ == RID ? Access::load<godot::RID>(*this) : godot::RID();
}

Variant::operator Callable() const {
    return type_ == CALLABLE ? unwrap<Callable>(*this) : Callable();
}

Variant::operator Dictionary() const {
    return type_ == DICTIONARY ? unwrap<Dictionary>(*this) : Dictionary();
}

// An ARRAY is returned with its own block, so both refer to the same elements. A packed array is
// copied into a new Array, and changes to that do not reach the packed one.
Variant::operator Array() const {
    if (type_ == ARRAY) {
        return unwrap<Array>(*this);
    }
    Array array;
    // The lambda's parameter only names the packed class. For a type that is not packed the lambda
    // doesn't run, and the array stays empty.
    host::visit_packed_type(type_, [&]<typename Packed>(Packed) {
        const Packed packed = unwrap<Packed>(*this);
        for (const auto& element : packed) {
            array.push_back(element);
        }
    });
    return array;
}

Variant::operator PackedByteArray() const {
    return to_packed<PackedByteArray>(*this);
}

Variant::operator PackedInt32Array() const {
    return to_packed<PackedInt32Array>(*this);
}

Variant::operator PackedInt64Array() const {
    return to_packed<PackedInt64Array>(*this);
}

Variant::operator PackedFloat32Array() const {
    return to_packed<PackedFloat32Array>(*this);
}

Variant::operator PackedFloat64Array() const {
    return to_packed<PackedFloat64Array>(*this);
}

Variant::operator PackedStringArray() const {
    return to_packed<PackedStringArray>(*this);
}

Variant::operator PackedVector2Array() const {
    return to_packed<PackedVector2Array>(*this);
}

Variant::operator PackedColorArray() const {
    return to_packed<PackedColorArray>(*this);
}

Object* Variant::get_validated_object() const {
    if (type_ != OBJECT) {
        return nullptr;
    }
    // A block is present only for RefCounted objects, whose reference guarantees that the pointer
    // is still good. The rest are looked up by id each time, which gives null once the object has
    // been freed.
    if (data_.get<internal::SharedBlock>()) {
        return internal::content<Ref<RefCounted>>(data_).ptr();
    }
    return ObjectDB::get_instance(Access::load<uint64_t>(*this));
}

} // namespace godot
