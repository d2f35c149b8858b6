// The immediate-mode toolkit. Its host builds the whole tree of nodes afresh for every event; each widget
// call appends nodes and reports, from the tree before, what the user is doing to them.
//
//     gui_begin_frame(ctx, size);
//     {
//         auto row = gui_begin_hbox(ctx, CrossAlign::Center);
//         row->set_size(gui_fill, 40).set_box({.fill = grey, .radius = 8});
//         gui_label(ctx, gui_format(ctx, "%d apples", apples));
//         if (gui_text_button(ctx, "More").pressed()) {
//             ++apples;
//         }
//     }
//     gui_end_frame(ctx);
//
// Drawing is apart, in draw_batch.hpp, draw_node.hpp and polyline.hpp. Main thread only.
#pragma once

#include "gui/containers.hpp"
#include "gui/context.hpp"
#include "gui/context_menu.hpp"
#include "gui/format.hpp"
#include "gui/ids.hpp"
#include "gui/interaction.hpp"
#include "gui/line_edit.hpp"
#include "gui/widgets.hpp"
