/*
 * Gathers descriptions in a list that lasts as long as the library and turns them into XML for the
 * engine's help. The `describe_` functions find or make the entry of their class and fill it in,
 * `class_reference_xml` writes out what has gathered, and `load_class_reference` passes that on.
 * Descriptions must therefore come before the load, and whatever comes later needs another load.
 * The list is cleared at the end by `forget_class_reference`.
 */
#include "common/class_reference.hpp"

#include "common/engine_text.hpp"

#include <godot_cpp/godot.hpp>

#include <vector>

using namespace godot;

namespace wh {
namespace {

// One form for all four kinds of member; methods and signals leave the last two strings empty.
struct Described {
    std::string name;
    std::string text;
    /// A property's type, or a constant's value.
    std::string detail;
    /// A constant's enumeration.
    std::string enumeration;
};

struct DescribedClass {
    std::string name;
    std::string brief;
    std::string description;
    std::vector<Described> methods;
    std::vector<Described> signals;
    std::vector<Described> properties;
    std::vector<Described> constants;
};

/// In the order in which the classes were registered. Plain text: no engine value may outlive the terminator.
std::vector<DescribedClass>& described_classes() {
    static std::vector<DescribedClass> classes;
    return classes;
}

// Makes the entry if there is none, so a class's members may be described before the class itself.
// The reference holds only until the next new class is added, as the vector may then move its
// entries; callers use it at once and don't keep it.
DescribedClass& class_named(const StringName& class_name) {
    const std::string name = string_to_c_string(class_name);
    std::vector<DescribedClass>& classes = described_classes();
    for (DescribedClass& each : classes) {
        if (each.name == name) {
            return each;
        }
    }
    return classes.emplace_back(DescribedClass{.name = name});
}

// Makes text fit for both element content and attributes in double quotes. Each character is
// replaced in a single pass, so the ampersand of a replacement isn't escaped again: "a<b" becomes
// "a&lt;b". Apostrophes and the square brackets of BBCode pass unchanged.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

/// `<tag name="...">` with its description inside, as the engine writes methods and signals.
void write_with_description(std::string& xml, const char* tag, const Described& each) {
    xml += "\t\t<" + std::string(tag) + " name=\"" + escaped(each.name) +
           "\">\n\t\t\t<description>\n\t\t\t\t" + escaped(each.text) + "\n\t\t\t</description>\n\t\t</" +
           tag + ">\n";
}

void write_group(std::string& xml, const char* group, const char* tag,
                 const std::vector<Described>& members) {
    // A group without members leaves no element at all, not an empty one.
    if (members.empty()) {
        return;
    }
    xml += "\t<" + std::string(group) + ">\n";
    for (const Described& each : members) {
        write_with_description(xml, tag, each);
    }
    xml += "\t</" + std::string(group) + ">\n";
}

// Appends one class to `xml`. Members keep the order in which they were described.
void write_class(std::string& xml, const DescribedClass& described) {
    xml += "<class name=\"" + escaped(described.name) +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    xml += "\t<brief_description>\n\t\t" + escaped(described.brief) + "\n\t</brief_description>\n";
    xml += "\t<description>\n\t\t" + escaped(described.description) + "\n\t</description>\n";
    xml += "\t<tutorials>\n\t</tutorials>\n";
    write_group(xml, "methods", "method", described.methods);
    // Properties and constants can't go through `write_group`: their text stands directly in the
    // element, without a `description` inside, and they carry further attributes.
    if (!described.properties.empty()) {
        xml += "\t<members>\n";
        for (const Described& each : described.properties) {
            xml += "\t\t<member name=\"" + escaped(each.name) + "\" type=\"" + escaped(each.detail) +
                   "\">\n\t\t\t" + escaped(each.text) + "\n\t\t</member>\n";
        }
        xml += "\t</members>\n";
    }
    write_group(xml, "signals", "signal", described.signals);
    if (!described.constants.empty()) {
        xml += "\t<constants>\n";
        for (const Described& each : described.constants) {
            // The value needs no escaping, as `describe_constant` makes it from an integer: digits
            // and perhaps a minus sign.
            xml += "\t\t<constant name=\"" + escaped(each.name) + "\" value=\"" + each.detail + "\" enum=\"" +
                   escaped(each.enumeration) + "\">\n\t\t\t" + escaped(each.text) + "\n\t\t</constant>\n";
        }
        xml += "\t</constants>\n";
    }
    xml += "</class>\n";
}

} // namespace

// A second call for the same class replaces its texts, whereas describing a member twice lists it
// twice. Neither text may be null, since each is assigned to a std::string.
void describe_class(const StringName& class_name, const char* brief, const char* description) {
    DescribedClass& described = class_named(class_name);
    described.brief = brief;
    described.description = description;
}

void describe_method(const StringName& class_name, const StringName& method, std::string text) {
    class_named(class_name).methods.push_back({string_to_c_string(method), std::move(text)});
}

void describe_signal(const StringName& class_name, const StringName& signal, std::string text) {
    class_named(class_name).signals.push_back({string_to_c_string(signal), std::move(text)});
}

void describe_property(const StringName& class_name, const StringName& property, const char* type,
                       std::string text) {
    // The values follow the order of the fields in `Described`: name, text, then the type as
    // `detail`. Reordering those fields would silently mix up the strings here and in
    // `describe_constant`.
    class_named(class_name).properties.push_back({string_to_c_string(property), std::move(text), type});
}

void describe_constant(const StringName& class_name, const char* enumeration, const char* constant,
                       int64_t value, std::string text) {
    // `enumeration` becomes a std::string, so a constant that belongs to none needs "" and not
    // null.
    class_named(class_name)
        .constants.push_back({constant, std::move(text), std::to_string(value), enumeration});
}

std::string class_reference_xml() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    for (const DescribedClass& described : described_classes()) {
        write_class(xml, described);
    }
    return xml;
}

void load_class_reference() {
    // The pointer is null in an engine that doesn't offer the function, and then nothing is built
    // or loaded.
    if (const auto load = internal::gdextension_interface_editor_help_load_xml_from_utf8_chars_and_len) {
        const std::string xml = class_reference_xml();
        // The length goes along with the text, so the engine need not look for a terminating zero.
        load(xml.data(), static_cast<GDExtensionInt>(xml.size()));
    }
}

void forget_class_reference() {
    described_classes().clear();
}

} // namespace wh
