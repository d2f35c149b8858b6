// The core's way into the private parts of values and objects.
#pragma once

#include <godot_cpp/classes/object.hpp>

#include <cstring>
#include <vector>

namespace godot::internal {

/// A block that holds one C++ value.
template <typename T>
struct Block : SharedBlock {
    Block() = default;
    explicit Block(T initial) : value(std::move(initial)) {}

    T value;
};

struct Access {
    template <typename T>
    static auto& data(T& value) {
        return value.data_;
    }

    /// The String, Array, ... that owns this block.
    template <typename T>
    static T wrap(Shared data) {
        if constexpr (std::is_same_v<T, Array> || std::is_same_v<T, Dictionary>) {
            return T(std::move(data));
        } else {
            T value;
            value.data_ = std::move(data);
            return value;
        }
    }

    /// Puts a small value into a Variant's own storage.
    template <typename T>
    static void store(Variant& variant, const T& value) {
        static_assert(sizeof value <= sizeof variant.words_ && std::is_trivially_copyable_v<T>);
        std::memcpy(variant.words_, &value, sizeof value);
    }

    template <typename T>
    static T load(const Variant& variant) {
        T value;
        std::memcpy(static_cast<void*>(&value), variant.words_, sizeof value);
        return value;
    }

    static int64_t& id(RID& rid) { return rid.id_; }

    static ObjectState& state(const Object& object) { return *object.object_state_; }
    static const ClassRecord& record(const Object& object) { return object._instance_record(); }
    static void register_engine_base(const Object& object) { object._register_engine_base(); }
};

/// The value of a block that is known to hold a T.
template <typename T>
T& content(const Shared& data) {
    return data.get<Block<T>>()->value;
}

template <typename T>
Shared share(T value) {
    return Shared(new Block<T>(std::move(value)));
}

} // namespace godot::internal
