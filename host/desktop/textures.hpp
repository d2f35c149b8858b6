// Lines of text and picture files as textures of just the size they are shown at, which keeps them sharp.
#pragma once

#include "desktop/fonts.hpp"
#include "scene/canvas.hpp"

#include <QOpenGLTexture>

#include <map>
#include <memory>
#include <tuple>

namespace host {

/// In logical pixels; nothing when the file is no picture.
std::optional<QSize> picture_size(const std::filesystem::path& file);

/// Used and destroyed only while its OpenGL context is current.
class Textures {
public:
    struct Texture {
        /// With premultiplied alpha.
        std::unique_ptr<QOpenGLTexture> pixels;
        /// For text, the pixel at the left end of the baseline.
        QPoint origin;
        uint64_t last_used = 0;
    };

    explicit Textures(Fonts& fonts) : fonts_(fonts) {}

    /// Both results are valid until `end_frame`.
    const Texture& text(const DrawText& text, qreal density);
    const Texture& picture(const std::filesystem::path& file, QSize pixels);
    /// Frees the textures that have not been asked for in a while.
    void end_frame();

private:
    Fonts& fonts_;
    std::map<std::tuple<const SizedFont*, qreal, QString>, Texture> texts_;
    std::map<std::tuple<int, int, std::string>, Texture> pictures_;
    uint64_t frame_ = 0;
};

} // namespace host
