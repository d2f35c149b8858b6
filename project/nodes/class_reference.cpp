/*
 * Compiles the help text of the five node classes into the library as one XML literal and hands it
 * to the engine through a function of the extension interface. The text is data only: nothing here
 * ties it to the code, so a method, property or signal that is renamed in a `_bind_methods` must
 * be renamed in it too. The same goes for the cross-references in square brackets. Being a raw
 * string, it needs no C++ escapes, but a literal `>` in its prose is written as `&gt;`, as XML has
 * it.
 */
#include "nodes/class_reference.hpp"

#include <godot_cpp/godot.hpp>

#include <string_view>

namespace wh::nodes {
namespace {

/// In the engine's class-reference XML. A test holds it against what the classes register.
constexpr std::string_view reference = R"xml(<?xml version="1.0" encoding="UTF-8" ?>
<class name="KeymapEntry" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
	<brief_description>
		The key that runs one editor command, or the lack of one.
	</brief_description>
	<description>
		[method UserSettings.get_keymap_entry] gives one for each command; the window shows its key in the menus and tooltips.
	</description>
	<tutorials>
	</tutorials>
	<methods>
		<method name="get_input_key_event">
			<description>
				Returns the key press that runs the command, or null for a command without a key.
			</description>
		</method>
		<method name="get_shortcut">
			<description>
				Returns the command's key as a shortcut for a menu item, or null for a command without a key.
			</description>
		</method>
	</methods>
	<members>
		<member name="bound" type="bool">
			Whether the command has a key.
		</member>
	</members>
</class>
<class name="UserSettings" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
	<brief_description>
		The user's settings: the keys of the editor's commands, and the transposition of MIDI input.
	</brief_description>
	<description>
		The main scene holds one beside the window. It turns key presses into commands for the window to run.
	</description>
	<tutorials>
	</tutorials>
	<methods>
		<method name="get_keymap_entry">
			<description>
				Returns the key of [param command], a value of [enum GData.WH_Command], in [param keymap].
			</description>
		</method>
		<method name="process_key_event">
			<description>
				Emits [signal command_requested] if [param event] is the press of a key that runs a command, and marks the event handled.
			</description>
		</method>
	</methods>
	<members>
		<member name="midi_in_transpose" type="int">
			How far MIDI input is transposed, in semitones.
		</member>
	</members>
	<signals>
		<signal name="command_requested">
			<description>
				Emitted when a key asks for [param command], a value of [enum GData.WH_Command], to be run.
			</description>
		</signal>
		<signal name="keymap_changed">
			<description>
				Emitted when the keys of the commands have changed, for the menus to show them.
			</description>
		</signal>
	</signals>
</class>
<class name="InstrumentMenu" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
	<brief_description>
		The pop-up menu of one instrument: its preset and its controller lanes.
	</brief_description>
	<description>
		The window opens it when the user asks to edit an instrument.
	</description>
	<tutorials>
	</tutorials>
	<methods>
		<method name="open">
			<description>
				Shows the menu for the instrument whose id is [param instrument].
			</description>
		</method>
	</methods>
</class>
<class name="SettingsMenu" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
	<brief_description>
		The pop-up menu of the user's settings.
	</brief_description>
	<description>
		The window opens it from Edit &gt; Settings...; its choices go to [UserSettings].
	</description>
	<tutorials>
	</tutorials>
	<methods>
		<method name="open">
			<description>
				Shows the menu.
			</description>
		</method>
	</methods>
</class>
<class name="AboutMenu" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
	<brief_description>
		The pop-up that says what the editor is, and which version.
	</brief_description>
	<description>
		The window opens it from Help &gt; About.
	</description>
	<tutorials>
	</tutorials>
	<methods>
		<method name="open">
			<description>
				Shows the pop-up.
			</description>
		</method>
	</methods>
</class>
)xml";

} // namespace

// `initialize_module` calls this at the editor's level. The engine brings up the scene level
// first, so the classes that the text describes are registered by then. Called at the scene level
// instead, it would come before the help is ready to read it.
void load_class_reference() {
    // The pointer is looked up from the engine when the extension starts and is null in an engine
    // that lacks the function. The help is then left out and the classes work as before.
    if (const auto load =
            godot::internal::gdextension_interface_editor_help_load_xml_from_utf8_chars_and_len) {
        // The length is in bytes, not characters, and leaves out the closing zero; `size()` of a
        // `string_view` gives just that. The cast is there because the interface counts in a
        // signed type. The literal has static storage, so the pointer stays valid for as long as
        // the library is loaded.
        load(reference.data(), static_cast<GDExtensionInt>(reference.size()));
    }
}

} // namespace wh::nodes
