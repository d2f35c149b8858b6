/*
 * Exercises the object system through a small hierarchy of registered classes: binding,
 * description, calls by name, notifications, reference counts, signals and deferred calls.
 * Handlers and notification methods append lines to one shared list, so a test can check both what
 * ran and in which order. Tests that provoke an error expect its text right after the call that
 * reports it.
 */
#include "core/describe.hpp"
#include "core/runtime.hpp"
#include "host/core/core_test.hpp"

using namespace godot;
using testing::ElementsAre;

namespace {

std::vector<std::string> heard;

class Bell : public RefCounted {
    GDCLASS(Bell, RefCounted)

public:
    enum Tone { LOW, HIGH };

    void hear(const String& what) { heard.push_back(host::to_utf8(what)); }
    void hear_two(const String& first, const String& second) { hear(first + second); }
    // The narrow second parameter makes a call by name convert its argument: 2.9 arrives as 2.
    static int64_t add(int64_t first, uint8_t second) { return first + second; }
    Tone tone_of(const Ref<Bell>& other) const { return other.is_valid() ? HIGH : LOW; }
    void set_level(int index, float level) { levels_[index] = level; }
    float get_level(int index) const { return levels_[index]; }
    // Dropping the last reference frees the held object at once, even if a signal is being emitted
    // meanwhile. Two tests below rely on that.
    void let_go() { held.unref(); }

    Ref<Bell> held;

protected:
    static void _bind_methods();
    // Object sends 0 after construction and 1 before deletion, hence "bell 0" and "bell 1".
    void _notification(int what) { hear("bell " + itos(what)); }

private:
    float levels_[2] = {};
};

// Has no `_notification` of its own. The notification test thereby shows that Bell's handler,
// inherited here, is not run a second time for this class.
class PlainBell : public Bell {
    GDCLASS(PlainBell, Bell)

protected:
    static void _bind_methods() {}
};

class LoudBell : public PlainBell {
    GDCLASS(LoudBell, PlainBell)

protected:
    static void _bind_methods() {}
    void _notification(int what) { hear("loud " + itos(what)); }
};

} // namespace

// Specialises templates of the godot namespace, so it has to stand outside the unnamed namespace,
// and ahead of the bindings that use Tone.
VARIANT_ENUM_CAST(Bell::Tone)

namespace {

void Bell::_bind_methods() {
    ClassDB::bind_method(D_METHOD("hear", "what"), &Bell::hear);
    // Defaults fill parameters from the right, so 10 belongs to `second`.
    ClassDB::bind_static_method("Bell", D_METHOD("add", "first", "second"), &add, DEFVAL(10));
    // The parameter is left unnamed here, which is why the description shows `_unnamed_arg0`.
    ClassDB::bind_method(D_METHOD("tone_of"), &Bell::tone_of);
    ClassDB::bind_method(D_METHOD("set_level", "index", "level"), &Bell::set_level);
    ClassDB::bind_method(D_METHOD("get_level", "index"), &Bell::get_level);
    ADD_SIGNAL(MethodInfo("rang", PropertyInfo(Variant::STRING, "what")));
    // LOW is not bound, so the description lists HIGH alone.
    BIND_ENUM_CONSTANT(HIGH)
    ADD_GROUP("Levels", "level_");
    // The trailing 1 is passed to both accessors as their index, so `level_1` reads and writes
    // `levels_[1]`.
    ADD_PROPERTYI(PropertyInfo(Variant::FLOAT, "level_1"), "set_level", "get_level", 1);
}

class Objects : public CoreTest {
protected:
    Objects() {
        // A base class is registered before the classes that extend it.
        GDREGISTER_CLASS(Bell)
        GDREGISTER_CLASS(PlainBell)
        GDREGISTER_CLASS(LoudBell)
        bell.instantiate();
        listener.instantiate();
        // Creating the two instances has just written "bell 0" twice; without this, those lines
        // would stand in front of what a test expects.
        heard.clear();
    }

    Ref<Bell> bell;
    Ref<Bell> listener;
};

TEST_F(Objects, AreDescribedByTheirOwnMembers) {
    EXPECT_THAT(host::describe_class("Bell").value(),
                ElementsAre("method hear(what: String) -> void", "method add(first: int, second: int) -> int",
                            "method tone_of(_unnamed_arg0: Bell) -> int",
                            "method set_level(index: int, level: float) -> void",
                            "method get_level(index: int) -> float", "signal rang(what: String)",
                            "constant HIGH = 1", "property level_1: float"));
    // Inherited members are left out of a description, though lookup by name still finds them, as
    // the constant below shows.
    EXPECT_THAT(host::describe_class("LoudBell").value(), ElementsAre());
    EXPECT_FALSE(host::describe_class("Gong").has_value());
    EXPECT_EQ(ClassDB::class_get_integer_constant("LoudBell", "HIGH"), 1);
    EXPECT_TRUE(ClassDB::class_get_enum_constants("Bell", "Tone").has("HIGH"));
}

TEST_F(Objects, AreCalledByNameWithConvertedArgumentsAndDefaults) {
    const Ref<Bell> loud = ClassDB::instantiate("LoudBell");
    EXPECT_EQ(loud->call("add", "1", 2.9), Variant(3));
    EXPECT_EQ(loud->call("add", 1), Variant(11));
    EXPECT_EQ(loud->call("tone_of", bell), Variant(Bell::HIGH));
    // A number is no object, so the parameter becomes a null reference and the answer is LOW.
    EXPECT_EQ(loud->call("tone_of", 7), Variant(Bell::LOW));
    loud->set("level_1", 2);
    EXPECT_EQ(loud->get_level(1), 2);
    // The integer 2 was converted on its way into the float property, so it is read back as 2.0.
    EXPECT_EQ(loud->get("level_1"), Variant(2.0));
    EXPECT_EQ(loud->get("missing"), Variant());
}

TEST_F(Objects, RefuseCallsThatDoNotFit) {
    bell->call("hear");
    expect_error("'Bell::hear': Too few arguments");
    bell->call("hear", 1, 2);
    expect_error("'Bell::hear': Too many arguments");
    EXPECT_EQ(host::try_call(**bell, "toll", {}).error, "'Bell::toll': Method not found.");
    EXPECT_THAT(heard, ElementsAre());
}

TEST_F(Objects, ReportMistakesInTheirRegistration) {
    // Each mistake is made on a class that is already registered: a name bound twice, more
    // argument names than parameters, and a property without an index whose getter needs one.
    ClassDB::bind_method(D_METHOD("hear"), &Bell::hear);
    expect_error("already has 'hear'");
    ClassDB::bind_method(D_METHOD("let_go", "spare"), &Bell::let_go);
    expect_error("more arguments");
    ClassDB::add_property("Bell", PropertyInfo(Variant::FLOAT, "level"), "", "get_level");
    expect_error("takes 0 argument");
    const Object on_the_stack;
    expect_error("without memnew");
}

TEST_F(Objects, HearNotificationsOncePerClassAndTheLastOneInReverse) {
    Ref<LoudBell> loud;
    loud.instantiate();
    loud.unref();
    // Creation runs from the base class to the derived one, deletion the other way round.
    EXPECT_THAT(heard, ElementsAre("bell 0", "loud 0", "loud 1", "bell 1"));
}

TEST_F(Objects, AreKeptByAVariantOnlyIfCounted) {
    const uint64_t id = bell->get_instance_id();
    // The variant takes a reference of its own, so the object outlives `bell.unref()`.
    Variant holder = bell;
    bell.unref();
    EXPECT_NE(ObjectDB::get_instance(id), nullptr);

    Object* plain = memnew(Object);
    // Overwriting the variant releases the last reference to the bell. A plain Object is not
    // counted, so it must be deleted by hand, after which the variant yields null instead of a
    // stale pointer.
    holder = plain;
    EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
    memdelete(plain);
    EXPECT_EQ(holder.get_validated_object(), nullptr);
}

TEST_F(Objects, SignalTheirHandlersInOrderWithBoundArguments) {
    // Deferred, so "a" and "b" are heard only at the flush, after the direct handlers.
    bell->connect("rang", Callable(*listener, "hear"), Object::CONNECT_DEFERRED);
    // Bound arguments follow the emitted ones: "a" and "!" join to "a!".
    bell->connect("rang", callable_mp(*listener, &Bell::hear_two).bind("!"));
    // `unbind(1)` drops the emitted text before "once" is supplied, and the one-shot flag removes
    // the connection after the first emission.
    bell->connect("rang", callable_mp(*listener, &Bell::hear).bind("once").unbind(1),
                  Object::CONNECT_ONE_SHOT);
    bell->emit_signal("rang", "a");
    bell->emit_signal("rang", "b");
    EXPECT_THAT(heard, ElementsAre("a!", "once", "b!"));
    heard.clear();
    host::flush_deferred_calls();
    EXPECT_THAT(heard, ElementsAre("a", "b"));
}

TEST_F(Objects, ReportMistakesWithSignals) {
    const Callable handler = callable_mp(*listener, &Bell::hear_two);
    EXPECT_EQ(bell->connect("rang", handler.bind(1)), OK);
    // Bound arguments do not tell connections apart: `bind(2)` counts as the same handler, and the
    // bare `handler` below disconnects it.
    EXPECT_NE(bell->connect("rang", handler.bind(2)), OK);
    expect_error("already connected");
    // Nothing is emitted, so `hear_two` gets only the bound 1 and is one argument short.
    bell->emit_signal("rang");
    expect_error("Too few arguments");
    bell->disconnect("rang", handler);
    EXPECT_FALSE(bell->is_connected("rang", handler));
    bell->disconnect("rang", handler);
    expect_error("nonexistent connection");
    bell->emit_signal("tolled");
    expect_error("no signal 'tolled'");
}

TEST_F(Objects, PassOverAListenerThatHasBeenFreed) {
    bell->connect("rang", callable_mp(*bell, &Bell::let_go).unbind(1));
    bell->connect("rang", Callable(*listener, "hear"));
    listener->call_deferred("hear", "late");
    // Leaves `bell->held` as the only reference. The first handler then frees the listener, so
    // neither the second handler nor the queued "late" may reach it; just its deletion is heard.
    bell->held = std::exchange(listener, Ref<Bell>());
    bell->emit_signal("rang", "a");
    host::flush_deferred_calls();
    EXPECT_THAT(heard, ElementsAre("bell 1"));
}

TEST_F(Objects, MayBeFreedByTheirOwnSignal) {
    bell->connect("rang", callable_mp(*listener, &Bell::let_go).unbind(1));
    bell->connect("rang", Callable(*listener, "hear"));
    // The listener now holds the only reference to the bell, which is freed by the first handler
    // of its own signal. The second handler must still run and receive "a".
    listener->held = std::exchange(bell, Ref<Bell>());
    listener->held->emit_signal("rang", "a");
    EXPECT_THAT(heard, ElementsAre("bell 1", "a"));
}

} // namespace
