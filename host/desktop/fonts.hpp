// Measures and paints lines of text. A line is as wide at every pixel density, so layouts don't depend on it.
#pragma once

#include "scene/platform.hpp"

#include <QFont>
#include <QHash>
#include <QImage>

#include <map>

namespace host {

/// One face at one size.
class SizedFont {
public:
    struct Picture {
        /// White, with premultiplied alpha.
        QImage image;
        /// The pixel at the left end of the baseline.
        QPoint origin;
    };

    SizedFont(const FontFace& face, int size);

    FontMetrics metrics() const { return metrics_; }
    float width(const QString& text);
    /// `density` is the number of the picture's pixels to a logical one.
    Picture paint(const QString& text, qreal density);

private:
    QFont font_;
    FontMetrics metrics_;
    /// A layout asks for the same few texts in every frame, and shaping them is slow.
    QHash<QString, float> widths_;
};

class Fonts {
public:
    /// The result lives as long as this object.
    SizedFont& get(const FontFace& face, int size);

private:
    std::map<FontFace, std::map<int, SizedFont>> fonts_;
};

} // namespace host
