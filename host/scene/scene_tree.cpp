/*
 * Keeps what the scene tree is asked for, such as timers, deletions and quitting, for the frame
 * loop to act on later.
 */
#include "core/runtime.hpp"

#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/classes/window.hpp>

namespace godot {

SceneTree::SceneTree() : root_(memnew(Window)) {
    root_->set_name("root");
}

SceneTree::~SceneTree() = default;

Ref<SceneTreeTimer> SceneTree::create_timer(double time_sec, bool, bool, bool) {
    Ref<SceneTreeTimer> timer;
    timer.instantiate();
    timer->set_time_left(time_sec);
    timers_.push_back(timer);
    return timer;
}

void SceneTree::queue_delete(Object* object) {
    ERR_FAIL_NULL(object);
    host::mark_queued_for_deletion(*object);
    // The id is kept, not the pointer, so an object freed in the meantime can be told from a
    // living one.
    doomed_ids_.push_back(object->get_instance_id());
}

void SceneTree::quit(int32_t exit_code) {
    quitting_ = true;
    exit_code_ = exit_code;
}

void SceneTree::_bind_methods() {
    ADD_SIGNAL(MethodInfo("process_frame"));
}

void SceneTreeTimer::_bind_methods() {
    ADD_SIGNAL(MethodInfo("timeout"));
}

} // namespace godot
