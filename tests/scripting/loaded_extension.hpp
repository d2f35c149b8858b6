// A fixture that loads the extension through its entry symbol and calls it as a script would.
#pragma once

#include "core/describe.hpp"
#include "core/extension.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "core/text.hpp"
#include "register_types.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace wh::test {

using godot::Variant;
using testing::ElementsAre;
using testing::IsEmpty;

class LoadedExtension : public testing::Test {
protected:
    static godot::Object& singleton(const char* name) {
        return *godot::Engine::get_singleton()->get_singleton(name);
    }

    template <class... Args>
    static Variant data(const char* method, const Args&... arguments) {
        return singleton("GData").call(method, arguments...);
    }

    template <class... Args>
    static Variant controller(const char* method, const Args&... arguments) {
        return singleton("GController").call(method, arguments...);
    }

    static std::string text(const Variant& value) { return host::to_utf8(value); }

    /// A class's members of one kind ("method", "signal", "constant") as the engine describes them.
    static std::vector<std::string> members(const char* class_name, const std::string& kind) {
        std::vector<std::string> found;
        const std::vector<std::string> lines = host::describe_class(class_name).value();
        for (const std::string& line : lines) {
            if (line.starts_with(kind + ' ')) {
                found.push_back(line.substr(kind.size() + 1));
            }
        }
        return found;
    }

    static std::string name_of(const std::string& member) { return member.substr(0, member.find('(')); }

    host::LogCapture log;
    std::unique_ptr<host::Extension> extension = host::Extension::load(wren_harmonium_init);
};

} // namespace wh::test
