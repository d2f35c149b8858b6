/*
 * Turns the canvas into one list of triangles in frame buffer pixels and draws it with two shader
 * programs. `draw` empties the three vectors, has `add_layer` turn each layer's commands into
 * vertices, indices and runs, then uploads the mesh and makes one draw call for each run. Runs
 * hold bare pointers into `textures_`, so stale textures are freed only after the runs are drawn.
 * Both shaders put out colours premultiplied by alpha, as the blending expects.
 */
#include "desktop/renderer.hpp"

#include "desktop/convert.hpp"

#include <algorithm>
#include <cmath>

using namespace godot;

namespace host {
namespace {

// Both programs are linked with these same locations, so `upload_mesh` describes the vertex layout
// once for whichever program is bound.
enum Attribute : GLuint { Position, VertexColor, Uv };

// Maps pixels with y down to clip space with y up: in a frame of 800 by 600, (400, 150) becomes
// (0.5 - 0.5) * 2 = 0 and (0.25 - 0.5) * -2 = 0.5.
constexpr const char* vertex_shader = R"(
    attribute highp vec2 position;
    attribute mediump vec4 vertex_color;
    attribute highp vec2 vertex_uv;
    uniform highp vec2 frame_size;
    varying mediump vec4 color;
    varying highp vec2 uv;
    void main() {
        color = vertex_color;
        uv = vertex_uv;
        gl_Position = vec4((position / frame_size - 0.5) * vec2(2.0, -2.0), 0.0, 1.0);
    })";

// Two shaders, as a software renderer pays dearly for a texture that it doesn't need.
constexpr const char* plain_shader = R"(
    varying mediump vec4 color;
    void main() { gl_FragColor = vec4(color.rgb * color.a, color.a); })";

constexpr const char* textured_shader = R"(
    uniform sampler2D picture;
    varying mediump vec4 color;
    varying highp vec2 uv;
    void main() { gl_FragColor = texture2D(picture, uv) * vec4(color.rgb * color.a, color.a); })";

void link(QOpenGLShaderProgram& program, const char* fragment_shader) {
    program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertex_shader);
    program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragment_shader);
    // Locations take effect at linking, so they are bound before it.
    program.bindAttributeLocation("position", Position);
    program.bindAttributeLocation("vertex_color", VertexColor);
    program.bindAttributeLocation("vertex_uv", Uv);
    program.link();
}

/// Safe for any number that an extension may have drawn with.
int to_pixels(qreal length) {
    // Keeps the rounded value, and the difference of two such values, well within an int. NaN is
    // handled apart because `std::clamp` would let it through.
    constexpr qreal farthest = 1 << 20;
    return std::isnan(length) ? 0 : qRound(std::clamp(length, -farthest, farthest));
}

// Rounds the edges, not the size, so that neighbours still meet: at density 1.5, a rect from x 0
// to 1 covers pixels 0 to 2, and one from 1 to 2 covers 2 to 3.
QRect to_pixels(const Rect2& rect, qreal density) {
    const QRectF exact = to_qt(rect);
    const QPoint first(to_pixels(exact.left() * density), to_pixels(exact.top() * density));
    const QPoint end(to_pixels(exact.right() * density), to_pixels(exact.bottom() * density));
    return {first, QSize(end.x() - first.x(), end.y() - first.y())};
}

bool is_upright(const Transform2D& transform) {
    return transform[0].y == 0 && transform[1].x == 0;
}

const void* buffer_offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

Renderer::Renderer(Fonts& fonts) : textures_(fonts) {
    initializeOpenGLFunctions();
    link(plain_, plain_shader);
    link(textured_, textured_shader);
    for (QOpenGLBuffer* buffer : {&vertex_buffer_, &index_buffer_}) {
        buffer->create();
        buffer->setUsagePattern(QOpenGLBuffer::StreamDraw);
    }
}

void Renderer::draw(const Canvas& canvas, QSize pixels, qreal density) {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    for (const Canvas::Layer& layer : canvas.layers()) {
        add_layer(layer, QRect(QPoint(), pixels), density);
    }
    const Color background = canvas.background();
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    upload_mesh();
    draw_runs(pixels);
    textures_.end_frame();
}

void Renderer::add_layer(const Canvas::Layer& layer, const QRect& frame, qreal density) {
    const auto scale = static_cast<float>(density);
    // `first_vertex` is taken before the item's vertices are appended, so the item's own indices
    // count from there. The quads of its images and text come after them.
    const Target target{*layer.item, layer.transform.scaled({scale, scale}),
                        layer.clip ? to_pixels(*layer.clip, density) & frame : frame, density,
                        static_cast<uint32_t>(vertices_.size())};
    if (target.clip.isEmpty()) {
        return;
    }
    for (const Vertex& vertex : target.item.vertices) {
        vertices_.push_back({target.transform.xform(vertex.position), vertex.color});
    }
    for (const DrawCommand& command : target.item.commands) {
        std::visit([&](const auto& part) { add(target, part); }, command);
    }
}

void Renderer::add(const Target& target, const DrawTriangles& triangles) {
    add_indices(std::span(target.item.indices).subspan(triangles.first_index, triangles.index_count),
                target.first_vertex, target.clip, nullptr);
}

void Renderer::add(const Target& target, const DrawImage& image) {
    const QSize pixels(to_pixels(image.rect.size.x * target.density),
                       to_pixels(image.rect.size.y * target.density));
    add_quad(target, image.rect, *textures_.picture(*image.file, pixels).pixels, image.modulate);
}

void Renderer::add(const Target& target, const DrawText& text) {
    const Textures::Texture& texture = textures_.text(text, target.density);
    const QPointF size(texture.pixels->width(), texture.pixels->height());
    // Undoes the density that the transform will apply, so one texel lands on one pixel of an
    // unscaled item. At density 2, text at (10, 50) with origin (3, 20) gets a rect at (8.5, 40),
    // which scales back to pixel (17, 80).
    const Rect2 rect(text.position - from_qt(QPointF(texture.origin) / target.density),
                     from_qt(size / target.density));
    add_quad(target, rect, *texture.pixels, text.color);
}

void Renderer::add_quad(const Target& target, const Rect2& rect, QOpenGLTexture& texture, Color color) {
    Vector2 corner = target.transform.xform(rect.position);
    Vector2 across = target.transform[0] * rect.size.x;
    Vector2 down = target.transform[1] * rect.size.y;
    if (is_upright(target.transform)) {
        // Between two pixels the texture would blur.
        for (Vector2* vector : {&corner, &across, &down}) {
            *vector = {std::round(vector->x), std::round(vector->y)};
        }
    }
    const auto first_vertex = static_cast<uint32_t>(vertices_.size());
    for (const Vector2 uv : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        vertices_.push_back({corner + across * uv.x + down * uv.y, color, uv});
    }
    static constexpr uint32_t two_triangles[] = {0, 1, 2, 2, 3, 0};
    add_indices(two_triangles, first_vertex, target.clip, &texture);
}

void Renderer::add_indices(std::span<const uint32_t> indices, uint32_t first_vertex, const QRect& clip,
                           QOpenGLTexture* texture) {
    // Only the last run may grow, as later triangles blend over earlier ones. Under one clip, two
    // quads of the same texture, then plain triangles, then that texture again make three runs.
    if (runs_.empty() || runs_.back().clip != clip || runs_.back().texture != texture) {
        runs_.push_back({clip, texture, indices_.size()});
    }
    runs_.back().index_count += indices.size();
    for (const uint32_t index : indices) {
        indices_.push_back(first_vertex + index);
    }
}

// Leaves both buffers bound, as `draw_runs` passes offsets into them.
void Renderer::upload_mesh() {
    vertex_buffer_.bind();
    vertex_buffer_.allocate(vertices_.data(), static_cast<int>(std::span(vertices_).size_bytes()));
    index_buffer_.bind();
    index_buffer_.allocate(indices_.data(), static_cast<int>(std::span(indices_).size_bytes()));
    const auto describe = [this](Attribute attribute, size_t offset, size_t bytes) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, static_cast<GLint>(bytes / sizeof(float)), GL_FLOAT, GL_FALSE,
                              sizeof(MeshVertex), buffer_offset(offset));
    };
    describe(Position, offsetof(MeshVertex, position), sizeof(MeshVertex::position));
    describe(VertexColor, offsetof(MeshVertex, color), sizeof(MeshVertex::color));
    describe(Uv, offsetof(MeshVertex, uv), sizeof(MeshVertex::uv));
}

void Renderer::draw_runs(QSize pixels) {
    for (QOpenGLShaderProgram* program : {&plain_, &textured_}) {
        program->bind();
        // A uniform belongs to its program, so each one is given the size. `picture` keeps its
        // initial 0, the first texture unit.
        program->setUniformValue("frame_size", QSizeF(pixels));
    }
    glEnable(GL_BLEND);
    // The source is already multiplied by its alpha: half-transparent red over white gives (0.5,
    // 0, 0) + 0.5 * (1, 1, 1) = (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    for (const Run& run : runs_) {
        (run.texture ? textured_ : plain_).bind();
        if (run.texture) {
            run.texture->bind();
        }
        // OpenGL counts rows from the bottom: in a frame 600 high, a clip at y 100 with height 50
        // starts at 600 - 100 - 50 = 450.
        glScissor(run.clip.x(), pixels.height() - run.clip.y() - run.clip.height(), run.clip.width(),
                  run.clip.height());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.index_count), GL_UNSIGNED_INT,
                       buffer_offset(run.first_index * sizeof(uint32_t)));
    }
    // Left on, it would confine the next frame's `glClear` to the last clip.
    glDisable(GL_SCISSOR_TEST);
}

} // namespace host
