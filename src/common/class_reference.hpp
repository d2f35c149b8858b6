// The class reference that the engine's help shows for the extension's classes. Each class describes itself
// and each method, signal, property and constant where it registers them, so that a description cannot
// outlive or miss what it describes; the initializer hands the whole to the engine at the editor's level.
// Main thread only, while the classes are registered and until the terminator.
#pragma once

#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/string_name.hpp>

#include <string>

namespace wh {

/// The texts are BBCode, as the engine's own reference is written: [method name], [signal name],
/// [member name] and [code]text[/code] link and mark.
void describe_class(const godot::StringName& class_name, const char* brief, const char* description);
void describe_method(const godot::StringName& class_name, const godot::StringName& method, std::string text);
void describe_signal(const godot::StringName& class_name, const godot::StringName& signal, std::string text);
/// `type` is the engine's name of the property's type, e.g. "Color".
void describe_property(const godot::StringName& class_name, const godot::StringName& property,
                       const char* type, std::string text);
void describe_constant(const godot::StringName& class_name, const char* enumeration, const char* constant,
                       int64_t value, std::string text);

/// Binds a method of `Class` and describes it.
template <class Class, class Method, class... Defaults>
void bind_described(const godot::MethodDefinition& definition, Method method, const char* text,
                    Defaults... defaults) {
    godot::ClassDB::bind_method(definition, method, defaults...);
    describe_method(Class::get_class_static(), definition.name, text);
}

/// Every class described so far, in the engine's class-reference XML, one `<class>` element after another.
std::string class_reference_xml();

/// Hands the class reference to the engine's help, in an engine that has one.
void load_class_reference();

/// For the terminator: the classes are gone.
void forget_class_reference();

} // namespace wh
