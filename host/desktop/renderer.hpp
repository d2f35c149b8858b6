// Draws the canvas with OpenGL: all of it goes into one mesh, which is drawn in as few runs as its order
// allows.
#pragma once

#include "desktop/textures.hpp"
#include "scene/canvas.hpp"

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

#include <span>
#include <vector>

namespace host {

/// Made, used and destroyed only while its OpenGL context is current.
class Renderer : private QOpenGLFunctions {
public:
    explicit Renderer(Fonts& fonts);

    /// Fills the bound frame buffer, which has `density` of its `pixels` to a logical pixel.
    void draw(const Canvas& canvas, QSize pixels, qreal density);

private:
    struct MeshVertex {
        /// In the frame buffer's pixels.
        godot::Vector2 position;
        godot::Color color;
        godot::Vector2 uv;
    };

    /// Indices that one call draws.
    struct Run {
        QRect clip;
        /// Null for plain colours.
        QOpenGLTexture* texture = nullptr;
        size_t first_index = 0;
        size_t index_count = 0;
    };

    /// Where the commands of one item go.
    struct Target {
        const Canvas::Item& item;
        /// From the item's coordinates to the frame buffer's pixels.
        godot::Transform2D transform;
        QRect clip;
        qreal density;
        /// Of the item's own vertices, in the mesh.
        uint32_t first_vertex;
    };

    void add_layer(const Canvas::Layer& layer, const QRect& frame, qreal density);
    void add(const Target& target, const DrawTriangles& triangles);
    void add(const Target& target, const DrawImage& image);
    void add(const Target& target, const DrawText& text);
    void add_quad(const Target& target, const godot::Rect2& rect, QOpenGLTexture& texture,
                  godot::Color color);
    void add_indices(std::span<const uint32_t> indices, uint32_t first_vertex, const QRect& clip,
                     QOpenGLTexture* texture);
    void upload_mesh();
    void draw_runs(QSize pixels);

    Textures textures_;
    QOpenGLShaderProgram plain_;
    QOpenGLShaderProgram textured_;
    QOpenGLBuffer vertex_buffer_{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer index_buffer_{QOpenGLBuffer::IndexBuffer};
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Run> runs_;
};

} // namespace host
