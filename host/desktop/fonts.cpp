/*
 * Turns a face and a pixel size into a font that can measure and paint single lines of text. Fonts
 * creates each SizedFont on first request and keeps it, along with the widths it has measured.
 * paint() takes its sizes from the same logical metrics and widths and scales them by the density,
 * so measuring and painting agree.
 */
#include "desktop/fonts.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace host {
namespace {

constexpr qsizetype most_remembered_widths = 8192;
/// What any graphics card takes as a texture. A longer line is cut off.
constexpr int longest_picture_side = 8192;
/// Room for glyphs that reach out of their line, as a share of the font size.
constexpr qreal overhang = 0.25;

QFont make_font(const FontFace& face, int size) {
    QFont font;
    QStringList families;
    for (const std::string& family : face.families) {
        families.append(QString::fromStdString(family));
    }
    if (!families.isEmpty()) {
        font.setFamilies(families);
    }
    font.setPixelSize(size);
    font.setWeight(static_cast<QFont::Weight>(face.weight));
    font.setItalic(face.italic);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

} // namespace

SizedFont::SizedFont(const FontFace& face, int size) : font_(make_font(face, size)) {
    const QFontMetricsF exact(font_);
    // Rounded up to whole logical pixels, so an ascent of 11.2 counts as 12 and the glyphs still
    // fit.
    metrics_ = {static_cast<float>(qCeil(exact.ascent())), static_cast<float>(qCeil(exact.descent()))};
}

float SizedFont::width(const QString& text) {
    if (const auto known = widths_.constFind(text); known != widths_.cend()) {
        return *known;
    }
    // A full cache is emptied at once, which bounds its memory; texts still in use are simply
    // measured again.
    if (widths_.size() == most_remembered_widths) {
        widths_.clear();
    }
    return widths_[text] = static_cast<float>(QFontMetricsF(font_).horizontalAdvance(text));
}

SizedFont::Picture SizedFont::paint(const QString& text, qreal density) {
    // At size 16 and density 2, the margin is 16 * 0.25 * 2 = 8 pixels. With an ascent of 15, the
    // baseline then lies at 8 + 30 = 38.
    const int margin = qCeil(font_.pixelSize() * overhang * density);
    const QPoint origin(margin, margin + qCeil(metrics_.ascent * density));
    const QSize size(origin.x() + qCeil(width(text) * density) + margin,
                     origin.y() + qCeil(metrics_.descent * density) + margin);
    QImage image(size.boundedTo({longest_picture_side, longest_picture_side}),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The origin is in picture pixels, so the shift has to come before the scaling, or the density
    // would multiply it too.
    painter.translate(origin);
    painter.scale(density, density);
    painter.setFont(font_);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(), text);
    painter.end();
    return {image, origin};
}

// try_emplace() builds a font only if this size is missing. Map entries stay in place as others
// are added, so references handed out earlier remain valid.
SizedFont& Fonts::get(const FontFace& face, int size) {
    return fonts_[face].try_emplace(size, face, size).first->second;
}

} // namespace host
