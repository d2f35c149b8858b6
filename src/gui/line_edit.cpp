/*
 * Ties the text fields of a build to engine controls that outlive it. A slot in ctx.line_edits
 * joins an id to its control, and gui_line_edit claims it for the build by setting its node.
 * Signals arriving between builds find the slot by id and leave flags in it, which the next
 * gui_line_edit call hands out. gui_settle_line_edits needs the finished layout; it ends the
 * claims and clears the flags.
 */
#include "gui/line_edit.hpp"

#include "gui/containers.hpp"
#include "gui/ids.hpp"
#include "gui/internal.hpp"

#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/core/memory.hpp>
#include <godot_cpp/variant/callable.hpp>

#include <algorithm>

using namespace godot;

namespace wh {
namespace {

GuiLineEditSlot* find_slot(GuiContext& ctx, GuiId id) {
    const auto slot = std::ranges::find(ctx.line_edits, id, &GuiLineEditSlot::id);
    return slot == ctx.line_edits.end() ? nullptr : &*slot;
}

// Fields at the same place in the tree would share an id, so the later ones count on from it.
GuiId unclaimed_id(GuiContext& ctx, const GuiNode& node) {
    for (GuiId id = gui_id_by_place(node, gui_hash("line_edit"));; ++id) {
        const GuiLineEditSlot* slot = find_slot(ctx, id);
        // A slot without a node is one from an earlier build that is still to be claimed. Of two
        // fields side by side, the first gets the hash and the second the hash plus 1, in every
        // build that makes them in that order.
        if (!slot || !slot->node) {
            return id;
        }
    }
}

GuiLineEditSlot* add_slot(GuiContext& ctx, GuiId id) {
    LineEdit* control = gui_add_line_edit(ctx);
    if (!control) {
        return nullptr;
    }
    // Comes before the connections, so that nothing the control emits on taking the focus reaches
    // the host.
    control->grab_focus();
    const auto forward = [&](const char* signal, const char* method) {
        // Bound arguments follow the signal's own, which is why the host's methods take the id
        // last.
        control->connect(signal, Callable(ctx.line_edit_host, method).bind(static_cast<int64_t>(id)));
    };
    forward("text_submitted", "_gui_on_line_edit_submit");
    forward("text_changed", "_gui_on_line_edit_text_changed");
    forward("editing_toggled", "_gui_on_line_edit_editing_toggled");
    return &ctx.line_edits.emplace_back(GuiLineEditSlot{id, control});
}

void free_unclaimed_controls(GuiContext& ctx) {
    for (auto slot = ctx.line_edits.begin(); slot != ctx.line_edits.end();) {
        if (slot->node) {
            ++slot;
            continue;
        }
        // Forgotten first, so that the signal of its losing the focus finds no field.
        LineEdit* control = slot->control;
        slot = ctx.line_edits.erase(slot);
        control->release_focus();
        control->queue_free();
    }
}

} // namespace

LineEdit* gui_add_line_edit(GuiContext& ctx) {
    Node* instance =
        ctx.line_edit_host && ctx.line_edit_scene.is_valid() ? ctx.line_edit_scene->instantiate() : nullptr;
    if (auto* control = Object::cast_to<LineEdit>(instance)) {
        ctx.line_edit_host->add_child(control);
        return control;
    }
    if (instance) {
        // The scene's root is no LineEdit. It has no parent that would free it, so it has to be
        // deleted here.
        memdelete(instance);
    }
    gui_report_once(ctx.reported_no_line_edit,
                    "The window has no scene of a LineEdit, so its text fields stay empty.");
    return nullptr;
}

GuiTextField gui_line_edit(GuiContext& ctx) {
    GuiNode& node = gui_make_node(ctx);
    node.id = unclaimed_id(ctx, node);
    GuiLineEditSlot* slot = find_slot(ctx, node.id);
    if (!slot) {
        slot = add_slot(ctx, node.id);
    }
    if (!slot) {
        // The node stays in the tree even without a control, so the layout is the same.
        return {node};
    }
    slot->node = &node;
    return {node, slot->control->get_text(), slot->submitted, slot->editing_ended};
}

void gui_line_edit_submitted(GuiContext& ctx, GuiId id) {
    if (GuiLineEditSlot* slot = find_slot(ctx, id)) {
        slot->submitted = true;
    }
    ctx.rebuild = true;
}

void gui_line_edit_editing_toggled(GuiContext& ctx, GuiId id, bool toggled_on) {
    GuiLineEditSlot* slot = find_slot(ctx, id);
    if (slot && !toggled_on) {
        slot->editing_ended = true;
        ctx.rebuild = true;
    }
}

void gui_settle_line_edits(GuiContext& ctx) {
    // An abandoned build may not have reached every field, so a missing claim doesn't mean that
    // the field is gone.
    if (!ctx.abandoned) {
        free_unclaimed_controls(ctx);
    }
    for (GuiLineEditSlot& slot : ctx.line_edits) {
        if (slot.node) {
            slot.control->set_position(slot.node->rect.position);
            slot.control->set_size(slot.node->rect.size);
            // Drops the node and both flags, so that the next build can claim the slot again and
            // sees no signal twice.
            slot = {slot.id, slot.control};
        }
    }
}

} // namespace wh
