// The main loop that owns the root window, the timers and the nodes waiting to be freed.
#pragma once

#include <godot_cpp/classes/main_loop.hpp>
#include <godot_cpp/classes/ref.hpp>

#include <vector>

namespace host {
class Tree;
} // namespace host

namespace godot {

class Node;
class SceneTreeTimer;
class Window;

class SceneTree : public MainLoop {
    ENGINE_CLASS(SceneTree, MainLoop)

public:
    SceneTree();
    ~SceneTree() override;

    Window* get_root() const { return root_; }
    Ref<SceneTreeTimer> create_timer(double time_sec, bool process_always = true,
                                     bool process_in_physics = false, bool ignore_time_scale = false);
    void queue_delete(Object* object);
    /// Ends the program after this frame.
    void quit(int32_t exit_code = 0);
    /// While off, a request to close the main window only notifies the nodes, which may then quit.
    void set_auto_accept_quit(bool enabled) { auto_accept_quit_ = enabled; }

protected:
    static void _bind_methods();

private:
    friend class host::Tree;

    Window* root_ = nullptr;
    std::vector<Ref<SceneTreeTimer>> timers_;
    std::vector<uint64_t> doomed_ids_;
    bool quitting_ = false;
    bool auto_accept_quit_ = true;
    int32_t exit_code_ = 0;
};

} // namespace godot
