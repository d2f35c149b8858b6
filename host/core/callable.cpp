// Callables, the making of a call, and the queue of deferred ones.

#include "core/access.hpp"
#include "core/class_record.hpp"
#include "core/containers.hpp"
#include "core/object_state.hpp"
#include "core/singleton.hpp"

using namespace godot;
using internal::Access;

namespace {

/// One bind or unbind: the last `dropped` arguments go, and `bound` is appended.
struct ArgumentEdit {
    // Within one edit the dropping comes before the appending.
    int64_t dropped = 0;
    std::vector<Variant> bound;

    bool operator==(const ArgumentEdit& other) const = default;
};

/// Names a method, or else holds a function.
struct Target {
    /// Zero for a static function.
    uint64_t object = 0;
    // Empty when `function` is set; call_target looks the method up by this name only when there
    // is no function.
    StringName method;
    internal::Invoker function;
    /// The latest first, which is the order in which they act on a call.
    std::vector<ArgumentEdit> edits;
};

// A default Callable has no block and reads as the empty target. That one is never destroyed, so
// it stays usable while static objects are torn down.
const Target& target_of(const Callable& callable) {
    static const Target& none = *new Target;
    const internal::Shared& data = Access::data(callable);
    return data.get<internal::SharedBlock>() ? internal::content<Target>(data) : none;
}

// Edits a copy of the target, so the original callable is unchanged. The new edit goes to the
// front: f.bind(1).bind(2) called with 0 appends 2, then 1, and f receives (0, 2, 1).
Callable edited(const Callable& callable, ArgumentEdit edit) {
    Target target = target_of(callable);
    target.edits.insert(target.edits.begin(), std::move(edit));
    return Access::wrap<Callable>(internal::share(std::move(target)));
}

host::CallResult call_target(const Target& target, std::span<const Variant> arguments) {
    Object* object = ObjectDB::get_instance(target.object);
    // A missing object is fine only for a static function, which has id 0 and a function to call.
    // Past this check, a target without a function is sure to have a live object to dereference.
    if (!object && (target.object != 0 || !target.function.call)) {
        return {{}, "The callable is null, or its object has been freed."};
    }
    return target.function.call ? host::invoke(target.function, object, arguments)
                                : host::try_call(*object, target.method, arguments);
}

host::CallResult call_with_edits(const Target& target, std::span<const Variant> given) {
    std::vector<Variant> arguments(given.begin(), given.end());
    // For f.bind(7).unbind(1) called with (1, 2), the unbind acts first and leaves (1), then the
    // bind makes it (1, 7).
    for (const ArgumentEdit& edit : target.edits) {
        if (edit.dropped > std::ssize(arguments)) {
            return {{}, "Too few arguments to unbind."};
        }
        arguments.resize(arguments.size() - edit.dropped);
        arguments.insert(arguments.end(), edit.bound.begin(), edit.bound.end());
    }
    return call_target(target, arguments);
}

struct DeferredCall {
    Callable callable;
    std::vector<Variant> arguments;
};

struct DeferredQueue {
    std::mutex mutex;
    std::vector<DeferredCall> calls;

    // Empties the queue under the lock and hands the calls over, so that they run with the mutex
    // free and may defer further calls without a deadlock.
    std::vector<DeferredCall> take() {
        const std::scoped_lock lock(mutex);
        return std::exchange(calls, {});
    }
};

DeferredQueue& deferred() {
    return *host::lasting_instance<DeferredQueue>();
}

} // namespace

namespace host {

// Defaults belong to the last parameters, so the call needs at least `expected` minus their number
// of arguments.
CallResult invoke(const internal::Invoker& invoker, Object* object, std::span<const Variant> arguments,
                  std::span<const Variant> defaults) {
    const size_t expected = invoker.argument_count;
    if (arguments.size() > expected || arguments.size() + defaults.size() < expected) {
        return {{},
                vformat("Too %s arguments: expected %d, but called with %d.",
                        arguments.size() > expected ? "many" : "few", expected, arguments.size())};
    }
    std::vector<const Variant*> pointers(expected);
    for (size_t index = 0; index < expected; ++index) {
        // With 3 expected, 1 argument and 2 defaults, index 1 takes defaults[2 + 1 - 3], the
        // first, and index 2 the second. Adding before subtracting keeps the unsigned sum from
        // wrapping. The pointers refer to the caller's values, which must outlive the call.
        pointers[index] =
            index < arguments.size() ? &arguments[index] : &defaults[defaults.size() + index - expected];
    }
    return {invoker.call(invoker, object, pointers.data()), {}};
}

// Ignores binds and unbinds, so a callable and its bound version share a target though operator==
// tells them apart.
bool have_same_target(const Callable& a, const Callable& b) {
    const Target& first = target_of(a);
    const Target& second = target_of(b);
    return first.object == second.object && first.method == second.method &&
           std::ranges::equal(first.function.function, second.function.function);
}

// False for a null callable and for a static function, as neither names an object.
bool is_target_freed(const Callable& callable) {
    return target_of(callable).object != 0 && !callable.get_object();
}

Variant call_now(const Callable& callable, std::span<const Variant> arguments) {
    // The call may well overwrite the variable that it was made through.
    const Callable kept = callable;
    const Target& target = target_of(kept);
    // Arguments are copied into a new vector only when there are edits to apply.
    CallResult result =
        target.edits.empty() ? call_target(target, arguments) : call_with_edits(target, arguments);
    ERR_FAIL_COND_V_MSG(!result.error.is_empty(), Variant(), "Error calling a method: " + result.error);
    return std::move(result.value);
}

// Copies the arguments, because the span may refer to values that are gone by the time of the
// flush.
void call_later(const Callable& callable, std::span<const Variant> arguments) {
    const std::scoped_lock lock(deferred().mutex);
    deferred().calls.push_back({callable, {arguments.begin(), arguments.end()}});
}

void flush_deferred_calls() {
    // Takes batch after batch until none is left, so calls deferred during the flush run in it
    // too, after the current batch.
    for (auto calls = deferred().take(); !calls.empty(); calls = deferred().take()) {
        for (const DeferredCall& call : calls) {
            // Checked just before each call, since an earlier one may have freed the object. Such
            // calls are dropped silently, where call_now would report an error.
            if (!is_target_freed(call.callable)) {
                call_now(call.callable, call.arguments);
            }
        }
    }
}

} // namespace host

namespace godot {

Callable internal::make_callable(const Object* object, const Invoker& invoker) {
    // Keeps the object's id instead of its pointer, so a freed object is noticed at the call. A
    // null object gives id 0, which marks a static function.
    return Access::wrap<Callable>(share(Target{object ? object->get_instance_id() : 0, {}, invoker, {}}));
}

Callable::Callable(Object* object, const StringName& method) {
    // Doesn't check that the object has the method; is_valid does, and a call looks it up by name.
    ERR_FAIL_COND_MSG(!object || method.is_empty(), "A Callable needs an object and the name of a method.");
    data_ = internal::share(Target{object->get_instance_id(), method, {}, {}});
}

// A callable whose object has been freed isn't null, because its id stays set.
bool Callable::is_null() const {
    return target_of(*this).object == 0 && !target_of(*this).function.call;
}

bool Callable::is_valid() const {
    if (is_null() || host::is_target_freed(*this)) {
        return false;
    }
    // The function is tested first because a static one has no object to ask.
    return target_of(*this).function.call || get_object()->has_method(get_method());
}

Object* Callable::get_object() const {
    return ObjectDB::get_instance(target_of(*this).object);
}

StringName Callable::get_method() const {
    return target_of(*this).method;
}

bool Callable::operator==(const Callable& other) const {
    return host::have_same_target(*this, other) && target_of(*this).edits == target_of(other).edits;
}

Callable Callable::unbind(int64_t count) const {
    // A count of zero or less is reported and gives back the callable without a new edit.
    ERR_FAIL_COND_V(count <= 0, *this);
    return edited(*this, {count, {}});
}

Variant Callable::call_with(internal::Arguments arguments) const {
    return host::call_now(*this, arguments);
}

void Callable::defer_with(internal::Arguments arguments) const {
    host::call_later(*this, arguments);
}

Callable Callable::bind_with(internal::Arguments arguments) const {
    // Binding no arguments still adds an edit, so the result doesn't equal the original.
    return edited(*this, {0, arguments});
}

} // namespace godot
