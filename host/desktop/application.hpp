// Starts Qt, and turns its ways of failing into one line.
#pragma once

#include <QApplication>

#include <memory>

namespace host {

/// Null, after a line on standard error, when the display has no OpenGL. When there is no display at all, Qt
/// allows no way back: the line is printed and the process ends with status 1.
std::unique_ptr<QApplication> start_application();

} // namespace host
