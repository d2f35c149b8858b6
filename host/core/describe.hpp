// What a class has registered, for people and tests to read.
#pragma once

#include <godot_cpp/core/property_info.hpp>

#include <optional>
#include <string>
#include <vector>

namespace host {

/// A line for each of the class's own members, each kind in the order of registration:
///   method NAME(arg: type, ...) -> type
///   signal NAME(arg: type, ...)
///   constant NAME = VALUE
///   property NAME: type
/// No value if there is no such class.
std::optional<std::vector<std::string>> describe_class(const godot::StringName& name);

/// The class's own properties in order, with an entry of usage GROUP where one begins.
std::vector<godot::PropertyInfo> class_properties(const godot::StringName& name);

} // namespace host
