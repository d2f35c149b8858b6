// Loading and unloading of extensions. Main thread only.
#pragma once

#include <gdextension_interface.h>
#include <godot_cpp/godot.hpp>
#include <godot_cpp/variant/string.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

/// The `<class>` element, in the engine's class-reference XML, that an extension has handed the editor's
/// help for the class; none if it has handed none. It goes with the class.
std::optional<std::string> editor_help_of(const godot::String& class_name);

/// An extension that has been initialised at every level up to the scene's. Destroying it runs its terminator
/// and takes away its classes, so free its nodes first. Each way of loading reports a failure and gives null.
class Extension {
public:
    /// One that is linked into this program.
    static std::unique_ptr<Extension> load(GDExtensionInitializationFunction entry);
    static std::unique_ptr<Extension> load_library(const std::filesystem::path& library,
                                                   const godot::String& entry_symbol);
    /// The library that a .gdextension file names for this platform. If `library_dir` is given, a file of
    /// the same name in that folder is preferred.
    static std::unique_ptr<Extension> load_config(const godot::String& path,
                                                  const std::filesystem::path& library_dir = {});

    Extension(const Extension&) = delete;
    Extension& operator=(const Extension&) = delete;
    ~Extension();

private:
    friend class godot::GDExtensionBinding::InitObject;

    Extension() = default;

    GDExtensionInitialization initialization_{};
    godot::GDExtensionBinding::Callback initializer_ = nullptr;
    godot::GDExtensionBinding::Callback terminator_ = nullptr;
    std::vector<godot::String> classes_;
    bool initialized_ = false;
};

} // namespace host
