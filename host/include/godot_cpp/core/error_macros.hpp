// Reports to the engine's error log, most of them with an early return. Any thread may use them.
#pragma once

#include <godot_cpp/core/defs.hpp>

namespace godot {

// Checks conditions, logs a failure with its place in the source and leaves the calling function.
// The failing checks all expand to ERR_FAIL_COND_V_MSG; the shorter forms fill in an empty result,
// a message made from the source text, or both. They have to be macros, since the return and
// __FUNCTION__, __FILE__ and __LINE__ must take effect in the caller.
class String;

namespace internal {

/// Writes the message and then, on a line of its own, where it was reported, as the engine does.
void log_error(const char* utf8, const char* function, const char* file, int line);
void log_error(const String& message, const char* function, const char* file, int line);
void log_warning(const char* utf8);
void log_warning(const String& message);
// Must not return, as the compiler treats whatever follows a call as unreachable.
[[noreturn]] void crash(const char* utf8);

} // namespace internal
} // namespace godot

#define ERR_PRINT(message) ::godot::internal::log_error(message, __FUNCTION__, __FILE__, __LINE__)
#define WARN_PRINT(message) ::godot::internal::log_warning(message)
#define CRASH_NOW_MSG(message) ::godot::internal::crash(message)

// The closing else takes the caller's semicolon and keeps an else that follows the macro from
// pairing with this if. The message is evaluated only on failure.
#define ERR_FAIL_COND_V_MSG(condition, result, message)                                                      \
    if (condition) {                                                                                         \
        ERR_PRINT(message);                                                                                  \
        return result;                                                                                       \
    } else                                                                                                   \
        ((void)0)
// The empty result leaves a plain return, so this form fits functions that return void.
#define ERR_FAIL_COND_MSG(condition, message) ERR_FAIL_COND_V_MSG(condition, , message)
// ERR_FAIL_COND_V(count < 0, false) logs: Condition "count < 0" is true.
#define ERR_FAIL_COND_V(condition, result)                                                                   \
    ERR_FAIL_COND_V_MSG(condition, result, "Condition \"" #condition "\" is true.")
#define ERR_FAIL_COND(condition) ERR_FAIL_COND_V(condition, )

#define ERR_FAIL_NULL_V_MSG(pointer, result, message)                                                        \
    ERR_FAIL_COND_V_MSG((pointer) == nullptr, result, message)
#define ERR_FAIL_NULL_MSG(pointer, message) ERR_FAIL_NULL_V_MSG(pointer, , message)
#define ERR_FAIL_NULL_V(pointer, result)                                                                     \
    ERR_FAIL_NULL_V_MSG(pointer, result, "Parameter \"" #pointer "\" is null.")
#define ERR_FAIL_NULL(pointer) ERR_FAIL_NULL_V(pointer, )

// Valid indices run from 0 to size - 1, so index 3 with size 3 fails. The message shows the
// expressions, not their values. The index is evaluated twice, so it should have no side effects.
#define ERR_FAIL_INDEX_V(index, size, result)                                                                \
    ERR_FAIL_COND_V_MSG((index) < 0 || (index) >= (size), result,                                            \
                        "Index " #index " is out of bounds (" #size ").")
#define ERR_FAIL_INDEX(index, size) ERR_FAIL_INDEX_V(index, size, )
