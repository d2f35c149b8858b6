// What the engine's help shows for the project's own nodes.
#pragma once

namespace wh::nodes {

/// Hands the class reference to the engine's help, in an engine that has one. At the editor's level.
void load_class_reference();

} // namespace wh::nodes
