// What can be asked of any Variant: its type's name, its truth, its text, its hash and its equality.

#include "core/access.hpp"
#include "core/containers.hpp"
#include "core/packed_types.hpp"

#include <algorithm>
#include <functional>
#include <limits>

using namespace godot;
using internal::Access;

namespace {

// get_type_name searches this table by value instead of indexing it, so the rows may stand in any
// order and need not follow the numbers of the enum. A new type needs a row here to have a name.
constexpr std::pair<Variant::Type, const char*> type_names[] = {
    {Variant::NIL, "Nil"},
    {Variant::BOOL, "bool"},
    {Variant::INT, "int"},
    {Variant::FLOAT, "float"},
    {Variant::STRING, "String"},
    {Variant::VECTOR2, "Vector2"},
    {Variant::VECTOR2I, "Vector2i"},
    {Variant::RECT2, "Rect2"},
    {Variant::TRANSFORM2D, "Transform2D"},
    {Variant::COLOR, "Color"},
    {Variant::STRING_NAME, "StringName"},
    {Variant::NODE_PATH, "NodePath"},
    {Variant::RID, "RID"},
    {Variant::OBJECT, "Object"},
    {Variant::CALLABLE, "Callable"},
    {Variant::DICTIONARY, "Dictionary"},
    {Variant::ARRAY, "Array"},
    {Variant::PACKED_BYTE_ARRAY, "PackedByteArray"},
    {Variant::PACKED_INT32_ARRAY, "PackedInt32Array"},
    {Variant::PACKED_INT64_ARRAY, "PackedInt64Array"},
    {Variant::PACKED_FLOAT32_ARRAY, "PackedFloat32Array"},
    {Variant::PACKED_FLOAT64_ARRAY, "PackedFloat64Array"},
    {Variant::PACKED_STRING_ARRAY, "PackedStringArray"},
    {Variant::PACKED_VECTOR2_ARRAY, "PackedVector2Array"},
    {Variant::PACKED_COLOR_ARRAY, "PackedColorArray"},
};

/// Containers may hold themselves.
constexpr int max_text_depth = 100;

// Reads the block as a String without any conversion. That works only for STRING, STRING_NAME and
// NODE_PATH, which all hold a String's block; nothing here checks the type, so callers must have
// done so.
String text_of(const Variant& value) {
    return Access::wrap<String>(Access::data(value));
}

template <typename T>
bool equal_as(const Variant& a, const Variant& b) {
    // Both sides must already have the same type. A value of another type would convert to a
    // default T, and two unrelated values could then compare equal.
    return a.operator T() == b.operator T();
}

// An object that is gone can no longer describe itself, so the stored instance id tells the two
// failures apart: zero was never an object, and any other id belonged to one that has since been
// freed.
String object_text(const Variant& value) {
    if (Object* object = value.get_validated_object()) {
        return object->to_string();
    }
    return Access::load<uint64_t>(value) == 0 ? "<Object#null>" : "<Freed Object>";
}

/// A value as it is shown inside a container.
String element_text(const Variant& value, int depth) {
    // Ends the recursion for a container that holds itself. The outermost value has depth 0, so an
    // array whose only element is itself prints 101 opening brackets, for depths 0 to 100, and
    // then the dots.
    if (depth > max_text_depth) {
        return "...";
    }
    PackedStringArray parts;
    if (value.get_type() == Variant::DICTIONARY) {
        const Dictionary dictionary = value;
        for (const host::DictionaryEntry& entry : host::entries(dictionary)) {
            parts.push_back(element_text(entry.key, depth + 1) + ": " + element_text(entry.value, depth + 1));
        }
        return "{ " + String(", ").join(parts) + " }";
    }
    if (host::is_list(value.get_type())) {
        const Array array = value;
        for (const Variant& element : host::elements(array)) {
            parts.push_back(element_text(element, depth + 1));
        }
        return "[" + String(", ").join(parts) + "]";
    }
    // Inside a container text is quoted and marked by its type, so that the string "1" can be told
    // from the number 1. The same text on its own is printed bare by stringify.
    switch (value.get_type()) {
    case Variant::STRING:
        return "\"" + text_of(value) + "\"";
    case Variant::STRING_NAME:
        return "&\"" + text_of(value) + "\"";
    case Variant::NODE_PATH:
        return "^\"" + text_of(value) + "\"";
    default:
        // stringify sends containers back here with depth 0. Any type that it sends must therefore
        // be caught by one of the two branches above, or the two functions would call each other
        // without end.
        return value.stringify();
    }
}

} // namespace

namespace host {

bool is_text(const Variant& value) {
    return value.get_type() == Variant::STRING || value.get_type() == Variant::STRING_NAME;
}

// Looser than operator== in two ways: a STRING and a STRING_NAME with the same text match, and NaN
// matches NaN, also as a component of a vector, rectangle, transform or colour. Values within an
// array or dictionary are left to that container's own comparison.
bool matches(const Variant& a, const Variant& b) {
    if (is_text(a) && is_text(b)) {
        return is_same_text(Access::data(a), Access::data(b));
    }
    if (a.get_type() != b.get_type()) {
        return false;
    }
    const auto same_number = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    if (a.get_type() == Variant::FLOAT) {
        return same_number(a, b);
    }
    // The types are equal by now, so both sides have the same number of components. Vector2(NaN,
    // 1) matches another Vector2(NaN, 1) here, though operator== would call them different.
    const FloatComponents of_a = float_components(a);
    if (of_a.count > 0) {
        return std::ranges::equal(of_a.numbers(), float_components(b).numbers(), same_number);
    }
    return a == b;
}

// Lists the floats of a value so that matches can compare them one by one. A count of zero means
// that the type is not made of floats; VECTOR2I is left out because its integers can't be NaN.
FloatComponents float_components(const Variant& value) {
    switch (value.get_type()) {
    case Variant::VECTOR2: {
        const Vector2 vector = value;
        return {{vector.x, vector.y}, 2};
    }
    case Variant::RECT2: {
        const Rect2 rect = value;
        return {{rect.position.x, rect.position.y, rect.size.x, rect.size.y}, 4};
    }
    case Variant::TRANSFORM2D: {
        const Transform2D transform = value;
        const auto& [x, y, origin] = transform.columns;
        return {{x.x, x.y, y.x, y.y, origin.x, origin.y}, 6};
    }
    case Variant::COLOR: {
        const Color color = value;
        return {{color.r, color.g, color.b, color.a}, 4};
    }
    default:
        return {};
    }
}

} // namespace host

namespace godot {

String Variant::get_type_name(Type type) {
    // The projection compares only the first member of each pair. The end of the table must be
    // checked before `second` is read.
    const auto* found = std::ranges::find(type_names, type, &std::pair<Type, const char*>::first);
    return found == std::end(type_names) ? "" : found->second;
}

// Numbers are true unless zero, so NaN is true and -0.0 is false. Text is true unless empty, so
// even "0" is true. An object is true only while it is alive.
bool Variant::booleanize() const {
    switch (type_) {
    case NIL:
        return false;
    case BOOL:
    case INT:
    case RID:
        return words_[0] != 0;
    case FLOAT:
        return operator double() != 0;
    case STRING:
    case STRING_NAME:
    case NODE_PATH:
        return !text_of(*this).is_empty();
    case VECTOR2:
    case VECTOR2I:
        return operator Vector2() != Vector2();
    case RECT2:
        return operator Rect2() != Rect2();
    case TRANSFORM2D:
        // The comparison is with a default-constructed value and not with zeros: the identity
        // transform is the false one, and a transform of all zeros is true.
        return operator Transform2D() != Transform2D();
    case COLOR:
        return operator Color() != Color();
    case OBJECT:
        return get_validated_object() != nullptr;
    case CALLABLE:
        return !operator Callable().is_null();
    case DICTIONARY:
        return !operator Dictionary().is_empty();
    default:
        // Packed arrays come here too, and are first copied element by element into an Array.
        return !operator Array().is_empty();
    }
}

String Variant::stringify() const {
    switch (type_) {
    case NIL:
        return "<null>";
    case BOOL:
        return booleanize() ? "true" : "false";
    case INT:
        return itos(words_[0]);
    case FLOAT:
        return String::num(operator double());
    case STRING:
    case STRING_NAME:
    case NODE_PATH:
        return text_of(*this);
    case VECTOR2:
        return operator Vector2();
    case VECTOR2I:
        return operator Vector2i();
    case RECT2:
        return operator Rect2();
    case TRANSFORM2D:
        return operator Transform2D();
    case COLOR:
        return operator Color();
    case RID:
        return "RID(" + itos(words_[0]) + ")";
    case OBJECT:
        return object_text(*this);
    case CALLABLE:
        return "Callable(" + String(operator Callable().get_method()) + ")";
    default:
        return element_text(*this, 0);
    }
}

// Only dictionaries and arrays are duplicated. Any other type, packed arrays included, is returned
// as an ordinary copy of this Variant, whatever `deep` says.
Variant Variant::duplicate(bool deep) const {
    switch (type_) {
    case DICTIONARY:
        return operator Dictionary().duplicate(deep);
    case ARRAY:
        return operator Array().duplicate(deep);
    default:
        return *this;
    }
}

uint32_t Variant::hash() const {
    switch (type_) {
    case STRING:
    case STRING_NAME:
        // Both text types go through the same function, in step with host::matches, which treats
        // equal texts of the two types as one value.
        return host::text_hash(data_);
    case BOOL:
    case INT:
    case RID:
    case OBJECT:
        // Folds the upper half of the word into the lower, so that large numbers don't lose their
        // upper bits: 5 stays 5, while 2^32 + 5 becomes 5 ^ 1 = 4.
        return static_cast<uint32_t>(words_[0] ^ words_[0] >> std::numeric_limits<uint32_t>::digits);
    case FLOAT:
        // NaN has many bit patterns, which could hash differently although host::matches takes
        // them for the same number, so they all share 0.
        return std::isnan(operator double()) ? 0
                                             : static_cast<uint32_t>(std::hash<double>()(operator double()));
    case DICTIONARY:
        // The entries add nothing to the hash: dictionaries of equal size collide, and changing a
        // value under an existing key leaves the hash as it was.
        return static_cast<uint32_t>(operator Dictionary().size());
    default:
        return static_cast<uint32_t>(stringify().hash());
    }
}

bool Variant::operator==(const Variant& other) const {
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
    case NIL:
    case BOOL:
    case INT:
    case VECTOR2I:
    case RID:
    case OBJECT:
        // These types lie wholly in the first word; for VECTOR2I it holds both 32-bit coordinates.
        // Objects are compared by id, so neither has to be alive.
        return words_[0] == other.words_[0];
    case FLOAT:
        return equal_as<double>(*this, other);
    case STRING:
    case STRING_NAME:
    case NODE_PATH:
        return equal_as<String>(*this, other);
    case VECTOR2:
        return equal_as<Vector2>(*this, other);
    case RECT2:
        return equal_as<Rect2>(*this, other);
    case TRANSFORM2D:
        return equal_as<Transform2D>(*this, other);
    case COLOR:
        return equal_as<Color>(*this, other);
    case CALLABLE:
        return equal_as<Callable>(*this, other);
    case DICTIONARY:
        return equal_as<Dictionary>(*this, other);
    default:
        // Packed arrays are compared as Arrays, which copies both of them first.
        return equal_as<Array>(*this, other);
    }
}

} // namespace godot
