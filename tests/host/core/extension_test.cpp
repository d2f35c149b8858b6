#include "core/extension.hpp"
#include "host/core/core_test.hpp"

#include <godot_cpp/classes/engine.hpp>

using namespace godot;
using host::Extension;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class Extensions : public CoreTest {
protected:
    std::unique_ptr<Extension> load(const std::string& library, const std::string& entry) const {
        write_file("test.gdextension",
                   "[configuration]\nentry_symbol = \"" + entry +
                       "\"\ncompatibility_minimum = \"4.4\"\n"
                       "[libraries]\nwindows.x86_64 = \"other.dll\"\nlinux.x86_64 = \"res://bin/" +
                       library + "\"\n");
        return Extension::load_config("res://test.gdextension", WH_LIBRARIES);
    }
};

class Stray : public Object {
    GDCLASS(Stray, Object)

protected:
    static void _bind_methods() {}
};

Stray* stray = nullptr;

GDExtensionBool careless_init(GDExtensionInterfaceGetProcAddress address_of, GDExtensionClassLibraryPtr self,
                              GDExtensionInitialization* result) {
    const GDExtensionBinding::InitObject careless(address_of, self, result);
    careless.register_initializer([](ModuleInitializationLevel level) {
        if (level == MODULE_INITIALIZATION_LEVEL_SCENE) {
            GDREGISTER_CLASS(Stray)
            stray = memnew(Stray);
            Engine::get_singleton()->register_singleton("Stray", stray);
        }
    });
    return careless.init();
}

TEST_F(Extensions, ComeAndGoWithTheirClassesAndSingletons) {
    for (int run = 0; run < 2; ++run) {
        auto extension = load("libtest_greeter.so", "greeter_init");
        ASSERT_TRUE(extension);
        EXPECT_EQ(Engine::get_singleton()->get_singleton("Greeter")->call("greet", "you"),
                  Variant("Hello, you"));
        extension.reset();
        EXPECT_FALSE(ClassDB::class_exists("Greeter"));
    }
    EXPECT_THAT(log.printed(), ElementsAre("made", "freed", "made", "freed"));
}

TEST_F(Extensions, SayWhyTheyDoNotLoad) {
    EXPECT_FALSE(load("libmissing.so", "greeter_init"));
    expect_error("bin/libmissing.so");
    EXPECT_FALSE(load("libtest_greeter.so", "other_init"));
    expect_error("'other_init' not found");
    EXPECT_FALSE(load("libtest_too_early.so", "too_early_init"));
    expect_error("before its entry symbol has run");
}

TEST_F(Extensions, HaveWhatTheyLeaveBehindReported) {
    ASSERT_TRUE(Extension::load(careless_init));
    EXPECT_THAT(log.errors(), ElementsAre(HasSubstr("1 object(s) of class 'Stray'"),
                                          HasSubstr("'Stray' was not unregistered")));
    log.clear();
    EXPECT_FALSE(Engine::get_singleton()->has_singleton("Stray"));
    memdelete(stray);
}

TEST_F(Extensions, MayNotMakeASingletonOfARefCounted) {
    const Ref<RefCounted> counted = memnew(RefCounted);
    Engine::get_singleton()->register_singleton("Counted", *counted);
    expect_error("is RefCounted");
}

} // namespace
