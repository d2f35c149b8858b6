/*
 * Turns the record of a class into lines of text, or hands out a copy of its property list. Both
 * functions look the class up by name and read only its own tables, so inherited members don't
 * appear. The helpers each format one kind of member, and the text becomes UTF-8 as it is added to
 * the result.
 */
#include "core/describe.hpp"

#include "core/class_record.hpp"
#include "core/text.hpp"

using namespace godot;

namespace host {
namespace {

/// An enumeration is shown as the int that scripts get.
String type_text(const internal::TypeInfo& info) {
    return info.name && info.type != Variant::INT ? String(info.name) : Variant::get_type_name(info.type);
}

String typed_name(const PropertyInfo& info) {
    // NIL as a declared type means that any value is accepted, so it is shown as Variant.
    String type = info.type == Variant::NIL ? String("Variant") : Variant::get_type_name(info.type);
    if (info.type == Variant::OBJECT && !info.class_name.is_empty()) {
        type = String(info.class_name);
    }
    return vformat("%s: %s", info.name, type);
}

String method_line(const MethodBind& method) {
    PackedStringArray arguments;
    for (int index = 0; index < method.invoker.argument_count; ++index) {
        // A definition may name fewer arguments than the method takes. With two arguments and one
        // name, the second is shown as "_unnamed_arg1".
        const bool is_named = index < std::ssize(method.argument_names);
        const String name = is_named ? String(method.argument_names[index]) : "_unnamed_arg" + itos(index);
        // The first entry of types is the return type, so argument 0 has its type at 1.
        arguments.push_back(name + String(": ") + type_text(method.invoker.types[index + 1]));
    }
    return vformat("method %s(%s) -> %s", method.name, String(", ").join(arguments),
                   type_text(method.invoker.types[0]));
}

String signal_line(const MethodInfo& signal) {
    PackedStringArray arguments;
    for (const PropertyInfo& argument : signal.arguments) {
        arguments.push_back(typed_name(argument));
    }
    return vformat("signal %s(%s)", signal.name, String(", ").join(arguments));
}

} // namespace

std::optional<std::vector<std::string>> describe_class(const StringName& name) {
    const ClassRecord* record = find_class(name);
    if (!record) {
        return {};
    }
    std::vector<std::string> lines;
    for (const MethodBind& method : record->methods) {
        lines.push_back(to_utf8(method_line(method)));
    }
    for (const MethodInfo& signal : record->signals) {
        lines.push_back(to_utf8(signal_line(signal)));
    }
    for (const Constant& constant : record->constants) {
        lines.push_back(to_utf8(vformat("constant %s = %d", constant.name, constant.value)));
    }
    for (const PropertyInfo& property : record->properties) {
        // Groups stand in the same list as headings and are no properties themselves.
        if ((property.usage & PROPERTY_USAGE_GROUP) == 0) {
            lines.push_back(to_utf8("property " + typed_name(property)));
        }
    }
    return lines;
}

std::vector<PropertyInfo> class_properties(const StringName& name) {
    const ClassRecord* record = find_class(name);
    // An unknown class gives an empty list, just like a class without properties.
    return record ? record->properties : std::vector<PropertyInfo>();
}

} // namespace host
