// A singleton of the library for tests that don't go through its entry point.
#pragma once

#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/memory.hpp>

#include <utility>

namespace wh::test {

/// Creates an engine object and stores it in its singleton pointer, for as long as this lives.
template <class T>
class Singleton {
public:
    explicit Singleton(T*& pointer) : pointer_(pointer) {
        godot::ClassDB::register_class<T>();
        pointer_ = memnew(T);
    }
    ~Singleton() { godot::memdelete(std::exchange(pointer_, nullptr)); }

    T* operator->() const { return pointer_; }

private:
    T*& pointer_;
};

} // namespace wh::test
