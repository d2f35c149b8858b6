// Which key runs which command, and the entries through which the window reads that.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/classes/shortcut.hpp>

#include <span>

namespace wh::nodes {

struct KeyBinding {
    const char* command; ///< The command's constant in GData.
    godot::Key key;
    bool ctrl = false;
    bool shift = false;
    bool repeats = false; ///< Holding the key runs the command again and again.

    bool matches(const godot::InputEventKey& event) const;
};

/// Of several bindings of one command, the first is the one that menus and tooltips show.
std::span<const KeyBinding> key_bindings();

/// The key of one command, or the lack of one.
class KeymapEntry : public godot::RefCounted {
    GDCLASS(KeymapEntry, godot::RefCounted)

public:
    static godot::Ref<KeymapEntry> of_command(int64_t command);

    bool is_bound() const { return binding_ != nullptr; }
    /// Both are null for a command without a key.
    godot::Ref<godot::InputEventKey> get_input_key_event() const;
    godot::Ref<godot::Shortcut> get_shortcut() const;

protected:
    static void _bind_methods();

private:
    const KeyBinding* binding_ = nullptr;
};

} // namespace wh::nodes
