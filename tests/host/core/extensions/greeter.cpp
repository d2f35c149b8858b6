// An extension with one singleton, which prints when it comes and goes.

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/godot.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

using namespace godot;

namespace {

class Greeter : public Object {
    GDCLASS(Greeter, Object)

public:
    Greeter() { UtilityFunctions::print("made"); }
    ~Greeter() override { UtilityFunctions::print("freed"); }

    static String greet(const String& name) { return "Hello, " + name; }

protected:
    static void _bind_methods() { ClassDB::bind_static_method("Greeter", D_METHOD("greet", "name"), &greet); }
};

Greeter* greeter = nullptr;

void change_level(ModuleInitializationLevel level) {
    if (level != MODULE_INITIALIZATION_LEVEL_SCENE) {
        return;
    }
    if (greeter) {
        Engine::get_singleton()->unregister_singleton("Greeter");
        memdelete(std::exchange(greeter, nullptr));
    } else {
        GDREGISTER_CLASS(Greeter)
        greeter = memnew(Greeter);
        Engine::get_singleton()->register_singleton("Greeter", greeter);
    }
}

} // namespace

extern "C" GDExtensionBool GDE_EXPORT greeter_init(GDExtensionInterfaceGetProcAddress lookup,
                                                   GDExtensionClassLibraryPtr library,
                                                   GDExtensionInitialization* record) {
    const GDExtensionBinding::InitObject binding(lookup, library, record);
    binding.register_initializer(change_level);
    binding.register_terminator(change_level);
    return binding.init();
}
