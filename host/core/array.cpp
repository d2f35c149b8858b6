/*
 * Stores an array as a shared block holding a vector of Variants and one element type. All access
 * goes through content_of, and push_back, insert and assign pass incoming values through admit,
 * which converts or refuses them by that type. A type has to be set while the array is still
 * empty, so no existing item needs converting. Errors in arguments are reported and leave the
 * items as they were, except that a bad index in operator[] crashes.
 */
#include "core/access.hpp"
#include "core/containers.hpp"

#include <algorithm>

using namespace godot;

namespace {

struct ArrayContent {
    std::vector<Variant> items;
    // NIL means untyped: admit then takes any value.
    Variant::Type type = Variant::NIL;
};

// Gives mutable content even for a const Array, since const covers the handle and not the block
// behind it.
ArrayContent& content_of(const Array& array) {
    return internal::content<ArrayContent>(internal::Access::data(array));
}

std::vector<Variant>& items_of(const Array& array) {
    return content_of(array).items;
}

// Negative indexes aren't counted from the end; -1 crashes like any other index out of range.
int64_t checked(int64_t index, const Array& array) {
    if (index < 0 || index >= array.size()) {
        CRASH_NOW_MSG("Array index out of bounds.");
    }
    return index;
}

/// Converts the value to the array's type where that loses nothing; otherwise reports it.
bool admit(const Array& array, Variant& value) {
    const Variant::Type wanted = content_of(array).type;
    // Null is a legal element of an array of objects, though its type is NIL and not OBJECT.
    if (wanted == Variant::NIL || wanted == value.get_type() ||
        (wanted == Variant::OBJECT && value.get_type() == Variant::NIL)) {
        return true;
    }
    // Only this direction converts: the integer 3 enters a FLOAT array as 3.0, while 3.0 is
    // refused by an INT array.
    if (wanted == Variant::FLOAT && value.get_type() == Variant::INT) {
        value = value.operator double();
    } else if (wanted == Variant::STRING && host::is_text(value)) {
        value = value.stringify();
    } else if (wanted == Variant::STRING_NAME && host::is_text(value)) {
        value = value.operator StringName();
    }
    ERR_FAIL_COND_V_MSG(wanted != value.get_type(), false,
                        vformat("Attempted to put a value of type '%s' into a TypedArray of type '%s'.",
                                Variant::get_type_name(value.get_type()), Variant::get_type_name(wanted)));
    return true;
}

} // namespace

const std::vector<Variant>& host::elements(const Array& array) {
    return items_of(array);
}

namespace godot {

Array::Array() : data_(internal::share(ArrayContent())) {}

Array::Array(const PackedByteArray& from) : Array(Variant(from).operator Array()) {}

Array::Array(const PackedStringArray& from) : Array(Variant(from).operator Array()) {}

int64_t Array::size() const {
    return std::ssize(items_of(*this));
}

int64_t Array::resize(int64_t new_size) {
    ERR_FAIL_COND_V(new_size < 0, ERR_INVALID_PARAMETER);
    items_of(*this).resize(new_size);
    return OK;
}

void Array::clear() {
    items_of(*this).clear();
}

void Array::push_back(const Variant& value) {
    insert(size(), value);
}

int64_t Array::insert(int64_t index, const Variant& value) {
    // The bound is size() + 1 because an index equal to the size appends, which is how push_back
    // works.
    ERR_FAIL_INDEX_V(index, size() + 1, ERR_INVALID_PARAMETER);
    // admit may change the type of what it is given, so it works on a copy and the caller's value
    // stays as it is.
    Variant admitted = value;
    if (!admit(*this, admitted)) {
        return ERR_INVALID_PARAMETER;
    }
    std::vector<Variant>& items = items_of(*this);
    items.insert(items.begin() + index, std::move(admitted));
    return OK;
}

Array Array::duplicate(bool deep) const {
    // Copying the whole content carries the element type over along with the items.
    Array copy(internal::share(content_of(*this)));
    if (deep) {
        for (Variant& item : items_of(copy)) {
            item = item.duplicate(deep);
        }
    }
    return copy;
}

bool Array::operator==(const Array& other) const {
    return std::ranges::equal(items_of(*this), items_of(other), host::matches);
}

const Variant& Array::operator[](int64_t index) const {
    return items_of(*this)[checked(index, *this)];
}

Variant& Array::operator[](int64_t index) {
    return items_of(*this)[checked(index, *this)];
}

int64_t Array::get_typed_builtin() const {
    return content_of(*this).type;
}

void Array::set_typed(uint32_t type, const StringName& /*class_name*/, const Variant& /*script*/) {
    // The class name and script are ignored, so an array of objects takes objects of any class.
    ERR_FAIL_COND(!is_empty() || is_typed() || type >= Variant::VARIANT_MAX);
    content_of(*this).type = static_cast<Variant::Type>(type);
}

void Array::assign(const Array& other) {
    // Conversion runs on a copy that replaces the items only if every one is admitted. Assigning
    // [1, "a"] to a FLOAT array converts the 1, refuses "a" and leaves the old items in place.
    std::vector<Variant> items = items_of(other);
    if (std::ranges::all_of(items, [this](Variant& item) { return admit(*this, item); })) {
        items_of(*this) = std::move(items);
    }
}

} // namespace godot
