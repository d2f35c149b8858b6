/*
 * Keeps a cache of textures for lines of text and one for picture files, filled on first request.
 * Each request stamps its entry with the current frame number, and `end_frame` uses the stamps to
 * drop what has gone unused before it counts the frame.
 */
#include "desktop/textures.hpp"

#include "desktop/convert.hpp"

#include <QFile>
#include <QImageReader>

namespace host {
namespace {

constexpr uint64_t frames_kept = 120;
constexpr QSize largest_picture(4096, 4096);

/// A vector picture is drawn at this size, not scaled to it. A file that can't be read shows as nothing.
QImage read_picture(const std::filesystem::path& file, QSize pixels) {
    QImageReader reader(QFile::decodeName(file.c_str()));
    reader.setScaledSize(pixels);
    QImage image = reader.read();
    if (image.isNull()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    return image;
}

std::unique_ptr<QOpenGLTexture> upload(QImage image) {
    // QOpenGLTexture would undo the premultiplication, if it knew of it.
    image.convertTo(QImage::Format_RGBA8888_Premultiplied);
    image.reinterpretAsFormat(QImage::Format_RGBA8888);
    auto texture = std::make_unique<QOpenGLTexture>(image, QOpenGLTexture::DontGenerateMipMaps);
    texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    return texture;
}

} // namespace

std::optional<QSize> picture_size(const std::filesystem::path& file) {
    // An unreadable file gives an invalid size, which counts as empty.
    const QSize size = QImageReader(QFile::decodeName(file.c_str())).size();
    return size.isEmpty() ? std::nullopt : std::optional(size);
}

const Textures::Texture& Textures::text(const DrawText& text, qreal density) {
    SizedFont& font = fonts_.get(*text.face, text.size);
    const QString line = to_qt(text.text);
    // A miss inserts an entry with null `pixels`, which marks it as still to be painted.
    Texture& texture = texts_[{&font, density, line}];
    if (!texture.pixels) {
        SizedFont::Picture picture = font.paint(line, density);
        texture = {upload(std::move(picture.image)), picture.origin};
    }
    texture.last_used = frame_;
    return texture;
}

const Textures::Texture& Textures::picture(const std::filesystem::path& file, QSize pixels) {
    // Limited before the lookup, so that the key is the size really made: 5000 by 0 becomes 4096
    // by 1. The caller's quad keeps its own size and stretches the texture.
    pixels = pixels.boundedTo(largest_picture).expandedTo({1, 1});
    Texture& texture = pictures_[{pixels.width(), pixels.height(), file.native()}];
    if (!texture.pixels) {
        texture.pixels = upload(read_picture(file, pixels));
    }
    texture.last_used = frame_;
    return texture;
}

void Textures::end_frame() {
    // A texture last used in frame 10 survives the end of frame 130 and goes at the end of frame
    // 131.
    const auto is_stale = [this](const auto& entry) { return frame_ - entry.second.last_used > frames_kept; };
    std::erase_if(texts_, is_stale);
    std::erase_if(pictures_, is_stale);
    ++frame_;
}

} // namespace host
