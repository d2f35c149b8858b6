// The functions that the engine's scripts have at global scope.
#pragma once

#include <godot_cpp/variant/variant.hpp>

namespace godot {

class UtilityFunctions {
public:
    /// The texts of the values, with nothing between them.
    template <typename... Args>
    static String str(const Variant& first, const Args&... rest) {
        return concatenate({first, Variant(rest)...});
    }
    template <typename... Args>
    static void print(const Variant& first, const Args&... rest) {
        print_text(str(first, rest...));
    }
    /// Reported as the engine reports it, from its own source.
    template <typename... Args>
    static void push_error(const Variant& first, const Args&... rest) {
        internal::log_error(str(first, rest...), "push_error", "core/variant/variant_utility.cpp", 1098);
    }
    /// One line on the error stream, as it is.
    template <typename... Args>
    static void printerr(const Variant& first, const Args&... rest) {
        print_error_text(str(first, rest...));
    }

    static double linear_to_db(double linear);

    static PackedByteArray var_to_bytes(const Variant& value);
    static Variant bytes_to_var(const PackedByteArray& bytes);
    static String error_string(int64_t error);

private:
    static String concatenate(internal::Arguments values);
    static void print_text(const String& text);
    static void print_error_text(const String& text);
};

} // namespace godot
