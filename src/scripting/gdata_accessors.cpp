// Binds the model's accessors and enumerations on GData.
#include "common/engine_text.hpp"
#include "editing/editing.hpp"
#include "model/accessors.hpp"
#include "scripting/gdata.hpp"

#include <godot_cpp/variant/vector2.hpp>

#include <type_traits>

// The engine takes the enumeration's name from this spelling, which must therefore have no namespace.
using wh::WH_MouseToolType;
VARIANT_ENUM_CAST(WH_MouseToolType);

using namespace godot;

namespace wh {
namespace {

/// How a type of the model crosses into the engine and back. Most cross as they are.
template <class T>
struct Crossing {
    using EngineType = T;
    static T to_model(T value) { return value; }
};

template <>
struct Crossing<void> {
    using EngineType = void;
};

template <>
struct Crossing<Vec2> {
    using EngineType = Vector2;
    static Vec2 to_model(Vector2 value) { return {static_cast<float>(value.x), static_cast<float>(value.y)}; }
    static Vector2 to_engine(Vec2 value) { return Vector2(value.x, value.y); }
};

template <>
struct Crossing<Text> {
    using EngineType = StringName;
    static Text to_model(const StringName& value) { return string_to_c_string(String(value)); }
    static StringName to_engine(const Text& value) { return c_string_to_string(value); }
};

template <class T>
using EngineType = typename Crossing<T>::EngineType;

template <auto accessor, class Result, class... Args>
EngineType<Result> call_converting(EngineType<Args>... args) {
    if constexpr (std::is_void_v<Result>) {
        accessor(Crossing<Args>::to_model(args)...);
    } else {
        return Crossing<Result>::to_engine(accessor(Crossing<Args>::to_model(args)...));
    }
}

/// The accessor itself if the engine knows all its types, else a function that converts them.
template <auto accessor, class Result, class... Args>
constexpr auto for_engine(Result (*)(Args...)) {
    if constexpr (std::is_same_v<Result(Args...), EngineType<Result>(EngineType<Args>...)>) {
        return accessor;
    } else {
        return &call_converting<accessor, Result, Args...>;
    }
}

using Names = std::initializer_list<const char*>;

MethodDefinition define_method(const char* name, Names arguments) {
    MethodDefinition definition{StringName(name)};
    for (const char* argument : arguments) {
        definition.args.push_back(StringName(argument));
    }
    return definition;
}

template <class Function>
void bind_accessor(Function function, const char* name, Names arguments) {
    ClassDB::bind_static_method(GData::get_class_static(), define_method(name, arguments), function);
}

} // namespace

void GData::bind_enumerations() {
    const auto bind = [](const char* enumeration, const char* constant, int64_t value) {
        ClassDB::bind_integer_constant(get_class_static(), enumeration, constant, value);
    };
#define BIND_TOOL(constant) bind("WH_MouseToolType", #constant, WH_##constant)
    BIND_TOOL(MouseToolType_Draw);
    BIND_TOOL(MouseToolType_Erase);
    BIND_TOOL(MouseToolType_MovePlayhead);
    BIND_TOOL(MouseToolType_EditVelocity);
    BIND_TOOL(MouseToolType_Loop);
    BIND_TOOL(MouseToolType_PageSplit);

#define WH_COMMAND(value, constant, display_name) bind("WH_Command", #constant, value);
#include "model/commands.def"
}

void GData::bind_model_accessors() {
#define BIND_ACCESSOR(name, ...)                                                                             \
    bind_accessor(for_engine<&name>(&name), #name, {WH_SIGNATURE(WH_AS_NAME, __VA_ARGS__)});
#define WH_ACCESSOR(Result, suffix, operation, args, stem, Owner, T)                                         \
    BIND_ACCESSOR(stem##_##suffix, Owner, args, T)
#define WH_WRAPPED_SETTER(suffix, stem, Owner, T) BIND_ACCESSOR(stem##_##suffix, Owner, value, T)
#include "model/accessors.def"
}

} // namespace wh
