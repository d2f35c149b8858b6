/*
 * Takes an extension from a settings file or a linked-in entry function to running classes, and
 * back again. load_config picks a library and hands it to load_library, which opens it, finds the
 * entry symbol and hands that to load. load passes the new Extension's address as the library
 * pointer; InitObject writes the callbacks through that pointer, and they are then run level by
 * level. The destructor undoes this: levels in reverse, then the classes with their help, then
 * leftover singletons. Help text sits in one table shared by all extensions.
 */
#include "core/extension.hpp"

#include "core/class_record.hpp"
#include "core/containers.hpp"
#include "core/object_state.hpp"
#include "core/paths.hpp"
#include "core/resource_text.hpp"
#include "core/text.hpp"

#include <dlfcn.h>

#include <map>
#include <string_view>

using namespace godot;
namespace fs = std::filesystem;

namespace host {
namespace {

/// The editor's level too, as the engine's editor build runs a project.
constexpr GDExtensionInitializationLevel levels[] = {
    GDEXTENSION_INITIALIZATION_CORE, GDEXTENSION_INITIALIZATION_SERVERS, GDEXTENSION_INITIALIZATION_SCENE,
    GDEXTENSION_INITIALIZATION_EDITOR};

/// What the extensions have handed the editor's help: each `<class>` element by the class's name. A class
/// loaded again replaces what there was, as in the engine.
std::map<std::string, std::string, std::less<>> help_by_class;

/// The feature tags that a library's key may ask for.
constexpr const char* features[] = {"linux", "x86_64", "debug", "single"};

/// Extensions link to the engine's symbols, and have nothing to look up.
GDExtensionInterfaceFunctionPtr get_proc_address(const char* /*function_name*/) {
    return nullptr;
}

// The tags are joined by dots and must all be among `features`, in whatever order:
// "linux.debug.x86_64" suits, "linux.release.x86_64" does not, because "release" is absent.
bool suits_platform(const String& tags) {
    const PackedStringArray wanted = tags.split(".");
    return std::all_of(wanted.begin(), wanted.end(), [](const String& tag) {
        return std::ranges::any_of(features, [&tag](const char* feature) { return tag == feature; });
    });
}

// The first suiting key in the dictionary's order wins, even if a later one has more tags. Without
// a match the result is empty, which load_config reports as an error.
String library_for_platform(const Dictionary& settings) {
    const String section = "libraries/";
    for (const DictionaryEntry& entry : entries(settings)) {
        if (const String key = entry.key;
            key.begins_with(section) && suits_platform(key.trim_prefix(section))) {
            return entry.value;
        }
    }
    return {};
}

/// The library is never closed, so that an object, callable or thread that it leaves behind finds its code in
/// place.
void* open_library(const fs::path& library) {
    // dlopen runs the library's static initialisers. The flag is up just for that time, and
    // finding it down afterwards means that they built an engine value.
    internal::values_forbidden = true;
    // RTLD_NOW resolves every function here, so a missing one fails the load rather than some
    // later call. RTLD_LOCAL keeps this library's symbols out of the lookups of libraries opened
    // later.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The flag is lowered before the checks, since their messages build Strings.
    const bool kept_to_ban = internal::values_forbidden.exchange(false);
    ERR_FAIL_NULL_V_MSG(handle, nullptr, "Can't open dynamic library: " + String::utf8(dlerror()));
    ERR_FAIL_COND_V_MSG(!kept_to_ban, nullptr,
                        from_utf8(library.string()) +
                            " builds an engine value before its entry symbol has run.");
    return handle;
}

// Must run after the extension's classes are unregistered: a singleton whose class find_class no
// longer knows is taken for one left behind.
void drop_forgotten_singletons() {
    Engine* engine = Engine::get_singleton();
    for (const String& name : engine->get_singleton_list()) {
        const Object* singleton = engine->get_singleton(name);
        if (!singleton || !find_class(singleton->get_class())) {
            ERR_PRINT("Singleton '" + name + "' was not unregistered.");
            engine->unregister_singleton(name);
        }
    }
}

// Stores each class element whole, from its opening through its closing tag. An incomplete element
// ends the call with an error, but the classes stored before it stay.
void load_help(const char* data, GDExtensionInt size) {
    ERR_FAIL_COND_MSG(data == nullptr || size < 0, "The help was handed no text.");
    const std::string_view xml(data, static_cast<size_t>(size));
    constexpr std::string_view opening = "<class name=\"";
    constexpr std::string_view closing = "</class>";
    for (size_t start = xml.find(opening); start != std::string_view::npos;
         start = xml.find(opening, start)) {
        const size_t name_end = xml.find('"', start + opening.size());
        const size_t end = xml.find(closing, start);
        ERR_FAIL_COND_MSG(name_end == std::string_view::npos || end == std::string_view::npos,
                          "The help was handed a class without its end.");
        // With the opening, 13 characters long, at 0 and the next quote at 16, the name is the 3
        // characters from 13.
        const std::string_view name = xml.substr(start + opening.size(), name_end - start - opening.size());
        help_by_class[std::string(name)] = xml.substr(start, end + closing.size() - start);
        // The search goes on from the closing tag, so an opening inside this element is not taken
        // for a class of its own.
        start = end;
    }
}

} // namespace

// The text is copied out, so it stays usable after the extension's destructor has erased the
// entry.
std::optional<std::string> editor_help_of(const String& class_name) {
    const auto found = help_by_class.find(to_utf8(class_name));
    return found == help_by_class.end() ? std::nullopt : std::optional(found->second);
}

std::unique_ptr<Extension> Extension::load(GDExtensionInitializationFunction entry) {
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<Extension> extension(new Extension);
    GDExtensionInitialization& initialization = extension->initialization_;
    // An entry that succeeds without setting both callbacks counts as failed too. `initialized_`
    // is still false then, so destroying the object runs no terminator and unregisters nothing.
    const bool is_ready = entry(&get_proc_address, extension.get(), &initialization) &&
                          initialization.initialize && initialization.deinitialize;
    ERR_FAIL_COND_V_MSG(!is_ready, nullptr, "An extension's initialization function returned an error.");

    // Comparing the class lists before and after shows what this extension registered: with A and
    // C before, and A, B and C after, `classes_` gets B. set_difference needs both lists sorted by
    // std::less.
    const std::vector<String> others = extension_classes();
    for (const GDExtensionInitializationLevel level : levels) {
        initialization.initialize(initialization.userdata, level);
    }
    std::ranges::set_difference(extension_classes(), others, std::back_inserter(extension->classes_),
                                std::less());
    extension->initialized_ = true;
    return extension;
}

std::unique_ptr<Extension> Extension::load_library(const fs::path& library, const String& entry_symbol) {
    void* handle = open_library(library);
    if (!handle) {
        return nullptr;
    }
    void* entry = dlsym(handle, to_utf8(entry_symbol).c_str());
    ERR_FAIL_NULL_V_MSG(
        entry, nullptr,
        vformat("Entry symbol '%s' not found in %s.", entry_symbol, from_utf8(library.string())));
    // dlsym knows no types, so the symbol is taken by its name alone to be an initialization
    // function.
    return load(reinterpret_cast<GDExtensionInitializationFunction>(entry));
}

std::unique_ptr<Extension> Extension::load_config(const String& path, const fs::path& library_dir) {
    const std::optional<Dictionary> settings = read_settings(path);
    if (!settings) {
        return nullptr;
    }
    // Both keys must be present, but the value of the minimum is not compared with anything here.
    for (const char* key : {"configuration/entry_symbol", "configuration/compatibility_minimum"}) {
        ERR_FAIL_COND_V_MSG(!settings->has(key), nullptr,
                            vformat("%s must contain the key \"%s\".", path, key));
    }
    const String named = library_for_platform(*settings);
    ERR_FAIL_COND_V_MSG(named.is_empty(), nullptr, path + String(" names no library for this platform."));

    fs::path library = native_path(named.is_absolute_path() ? named : path.get_base_dir().path_join(named));
    // With an error code, a folder that can't be examined counts as having no such file instead of
    // throwing, and the configured path stays in use.
    if (std::error_code ignored;
        !library_dir.empty() && fs::exists(library_dir / library.filename(), ignored)) {
        library = library_dir / library.filename();
    }
    return load_library(library, (*settings)["configuration/entry_symbol"]);
}

Extension::~Extension() {
    if (!initialized_) {
        return;
    }
    std::for_each(std::rbegin(levels), std::rend(levels), [this](GDExtensionInitializationLevel level) {
        initialization_.deinitialize(initialization_.userdata, level);
    });
    for (const String& name : classes_) {
        // Counted before the class is unregistered, because count_instances looks the class up by
        // its name.
        if (const int64_t leaked = count_instances(name); leaked > 0) {
            ERR_PRINT(vformat("%d object(s) of class '%s' outlive its extension.", leaked, name));
        }
        unregister_class(name);
        help_by_class.erase(to_utf8(name));
    }
    drop_forgotten_singletons();
}

} // namespace host

namespace godot {

namespace internal {

GDExtensionsInterfaceEditorHelpLoadXmlFromUtf8CharsAndLen
    gdextension_interface_editor_help_load_xml_from_utf8_chars_and_len = host::load_help;

} // namespace internal

GDExtensionBinding::InitObject::InitObject(GDExtensionInterfaceGetProcAddress /*get_proc_address*/,
                                           GDExtensionClassLibraryPtr library,
                                           GDExtensionInitialization* initialization)
    : library_(library), initialization_(initialization) {}

// `library_` is the Extension that load passed to the entry function as an untyped pointer. It
// must arrive here unchanged for the cast to hold.
void GDExtensionBinding::InitObject::register_initializer(Callback initializer) const {
    static_cast<host::Extension*>(library_)->initializer_ = initializer;
}

void GDExtensionBinding::InitObject::register_terminator(Callback terminator) const {
    static_cast<host::Extension*>(library_)->terminator_ = terminator;
}

// The engine calls an extension at every level; the minimum only tells it whether a reload needs a restart.
void GDExtensionBinding::InitObject::set_minimum_library_initialization_level(
    ModuleInitializationLevel level) const {
    initialization_->minimum_initialization_level = static_cast<GDExtensionInitializationLevel>(level);
}

GDExtensionBool GDExtensionBinding::InitObject::init() const {
    // An initializer must be registered before init is called, while a terminator may be left out.
    // Returning false makes load fail.
    ERR_FAIL_NULL_V_MSG(static_cast<host::Extension*>(library_)->initializer_, false,
                        "Initialization callback must be defined.");
    initialization_->userdata = library_;
    // A C function pointer can't hold captures, so each lambda gets its Extension back from
    // `userdata`. The registered callbacks are read when a level runs, not here.
    initialization_->initialize = [](void* extension, GDExtensionInitializationLevel level) {
        static_cast<host::Extension*>(extension)->initializer_(static_cast<ModuleInitializationLevel>(level));
    };
    initialization_->deinitialize = [](void* extension, GDExtensionInitializationLevel level) {
        if (const Callback terminator = static_cast<host::Extension*>(extension)->terminator_) {
            terminator(static_cast<ModuleInitializationLevel>(level));
        }
    };
    return true;
}

} // namespace godot
