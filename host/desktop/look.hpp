// How Qt's own widgets look: dark, in shades of the colour that the project clears its window with.
#pragma once

#include <godot_cpp/variant/color.hpp>

namespace host {

/// Sets the style and the font of the whole application. Call it once, before any widget is made.
void set_up_look();
/// Changes no sizes.
void tint_look(godot::Color background);

} // namespace host
