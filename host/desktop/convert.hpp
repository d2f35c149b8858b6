// Between the engine's values and Qt's.
#pragma once

#include "core/text.hpp"

#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>
#include <godot_cpp/variant/vector2i.hpp>

#include <QRect>
#include <QString>

namespace host {

inline QString to_qt(const godot::String& text) {
    // A view of the engine's code points, which QString turns into UTF-16. A character beyond
    // U+FFFF becomes two units there, so positions in the two strings can differ.
    const std::u32string_view points = code_points(text);
    return QString::fromUcs4(points.data(), static_cast<qsizetype>(points.size()));
}

inline QPoint to_qt(godot::Vector2i point) {
    return {point.x, point.y};
}

inline QRectF to_qt(const godot::Rect2& rect) {
    return {rect.position.x, rect.position.y, rect.size.x, rect.size.y};
}

inline godot::String from_qt(const QString& text) {
    return from_code_points(text.toStdU32String());
}

inline godot::Vector2i from_qt(QPoint point) {
    return {point.x(), point.y()};
}

inline godot::Vector2 from_qt(QPointF point) {
    // QPointF holds doubles; the casts make the loss of precision explicit, as narrowing inside
    // braces would not compile.
    return {static_cast<float>(point.x()), static_cast<float>(point.y())};
}

} // namespace host
