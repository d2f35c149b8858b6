// What a build and a draw pass cost once the arenas and the batch have grown to their size.

#include "gui/draw_batch.hpp"
#include "gui/gui.hpp"
#include "support/engine.hpp"
#include "target.hpp"

#include <godot_cpp/classes/system_font.hpp>

#include <atomic>
#include <cstdlib>

using namespace godot;

namespace {
// Counts the calls of the replaced `operator new`, from whichever thread they come. Memory taken
// straight from `malloc` does not show here.
std::atomic<int64_t> allocations;
}

// Not inlined, or the compiler takes `free` for a mismatch with `new`.
[[gnu::noinline]] void* operator new(size_t size) {
    // Relaxed order is enough, because the count guards no other memory.
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

namespace wh {
namespace {

void add_log_row(GuiContext& ctx, int row) {
    // The remainder keeps the texts to 150: row 150 repeats the text of row 0, so a longer list
    // brings more rows but no new texts.
    constexpr int different_texts = 150;
    const auto line = gui_begin_hbox(ctx);
    line->set_width(gui_fill);
    gui_label(ctx, "|");
    gui_label(ctx, gui_format(ctx, "Entry of kind %d", row % different_texts));
}

// A slider looks its track up in the tree before, which must not cost more in a larger tree.
void add_slider_row(GuiContext& ctx, int row) {
    // The row number tells apart the widgets that this same code makes for each row.
    const GuiIdScope id(ctx, row);
    const auto line = gui_begin_hbox(ctx);
    gui_text_button(ctx, "Edit");
    const GuiScope track(ctx, gui_make_node(ctx).set_size(gui_fill, 12));
    gui_h_slider(ctx, gui_make_node(ctx).set_size(12, gui_fill), 0.5f);
}

void build_and_layout(benchmark::State& state, void (*add_row)(GuiContext&, int)) {
    // Declared before the context, so that it is destroyed after the context has let go of its
    // font.
    const test::TestEngine engine;
    GuiContext ctx;
    ctx.font = Ref<Font>(memnew(SystemFont));
    ctx.font_size = 15;
    const auto build = [&] {
        gui_begin_frame(ctx, Vector2(800, 600));
        {
            // The inner braces close the column and then the view before `gui_end_frame` is
            // called.
            const GuiScope view(ctx, gui_make_node(ctx).fill_parent());
            gui_v_scroll(ctx, *view);
            const auto column = gui_begin_vbox(ctx);
            for (int row = 0; row < state.range(0); ++row) {
                add_row(ctx, row);
            }
        }
        gui_end_frame(ctx);
    };
    // Once for each arena.
    build();
    build();

    int64_t allocated = 0;
    for (auto _ : state) {
        // Read right before and after the build, so that what the benchmark library allocates
        // between iterations is left out.
        const int64_t before = allocations;
        build();
        allocated += allocations - before;
    }
    // A sum over all iterations, not a mean: one allocation in each of 200 builds shows as 200.
    state.counters["allocations"] = static_cast<double>(allocated);
    // The rate is rows per second of CPU time, and inverting it gives seconds per row. Builds of
    // 5,000 rows that take 10 ms each show 0.000002, and the figure stays level between sizes
    // while the time is linear.
    state.counters["per_row"] = {static_cast<double>(state.range(0)),
                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
    bench::set_target(state, "no allocations, and a time linear in the rows");
}
BENCHMARK_CAPTURE(build_and_layout, log, add_log_row)
    ->Arg(500)
    ->Arg(5'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(build_and_layout, sliders, add_slider_row)
    ->Arg(500)
    ->Arg(5'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMillisecond);

void draw_quads(benchmark::State& state, bool flush) {
    const test::TestEngine engine;
    DrawBatch batch;
    for (auto _ : state) {
        gui_batch_begin_pass(batch);
        for (int i = 0; i < state.range(0); ++i) {
            gui_draw_quad(batch, Rect2(static_cast<float>(i), 0, 10, 4), gui_white);
        }
        // The two registered variants differ only here, so the gap between their times is the cost
        // of the flush and of acquiring its canvas item.
        if (flush) {
            gui_batch_flush(batch, gui_canvas_item_acquire(batch, RID()));
        }
        benchmark::ClobberMemory();
    }
    bench::set_target(state, "a part of a 16 ms frame");
}
BENCHMARK_CAPTURE(draw_quads, collected, false)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(draw_quads, handed_to_the_engine, true)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh
