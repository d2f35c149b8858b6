// What the stand-in engine adds to a redraw and to the audio thread.

#include "support/engine.hpp"

#include <godot_cpp/classes/audio_stream_generator.hpp>
#include <godot_cpp/classes/audio_stream_generator_playback.hpp>
#include <godot_cpp/classes/audio_stream_player.hpp>
#include <godot_cpp/classes/rendering_server.hpp>

#include <benchmark/benchmark.h>

#include <numeric>

using namespace godot;

namespace {

/// The arguments are the number of items and the points of each.
void redraw_items(benchmark::State& state) {
    const wh::test::TestEngine engine;
    RenderingServer* server = RenderingServer::get_singleton();
    PackedVector2Array points;
    PackedColorArray colors;
    PackedInt32Array indices;
    points.resize(state.range(1));
    colors.resize(points.size());
    indices.resize(points.size());
    // The indices run 0, 1, 2 and so on, so each three points in a row form a triangle: 108 points
    // make 36.
    std::iota(indices.begin(), indices.end(), 0);
    std::vector<RID> items(state.range(0));
    std::ranges::generate(items, [&] { return server->canvas_item_create(); });

    for (auto _ : state) {
        for (const RID& item : items) {
            // The items live through all iterations. Without the clear, each pass would add its
            // triangles to those of the passes before.
            server->canvas_item_clear(item);
            server->canvas_item_set_parent(item, engine.canvas().root());
            server->canvas_item_set_transform(item, Transform2D());
            server->canvas_item_add_triangle_array(item, indices, points, colors);
        }
        benchmark::DoNotOptimize(engine.canvas().layers());
    }
}
// Many small items against a few large ones: 108,000 points in all, then 399,996. Both point
// counts are multiples of three, so no triangle is left incomplete.
BENCHMARK(redraw_items)->Args({1000, 108})->Args({4, 99'999})->Unit(benchmark::kMicrosecond);

void stream_one_second(benchmark::State& state) {
    const wh::test::TestEngine engine;
    Ref<AudioStreamGenerator> stream;
    stream.instantiate();
    // The loop pushes a whole second of frames before the mixer takes any, so the buffer has to
    // have room for them.
    stream->set_buffer_length(1);
    auto* player = engine.add<AudioStreamPlayer>();
    player->set_stream(stream);
    player->play();
    // Fetched after `play`, since a player has no playback until it is playing.
    const Ref<AudioStreamGeneratorPlayback> playback = player->get_stream_playback();
    // As long as the run of frames pushed in each iteration, so that pushing and mixing keep pace.
    std::vector<Vector2> output(host::Mixer::rate);

    for (auto _ : state) {
        for (int frame = 0; frame < host::Mixer::rate; ++frame) {
            playback->push_frame({1, 1});
        }
        host::services().mixer.mix(output);
    }
}
BENCHMARK(stream_one_second)->Unit(benchmark::kMicrosecond);

} // namespace
