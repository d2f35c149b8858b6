// One run of the engine: start-up, frames and shut-down. There is at most one at a time, on the main thread.
#pragma once

#include "core/extension.hpp"
#include "scene/input_devices.hpp"
#include "scene/servers.hpp"
#include "scene/services.hpp"

#include <godot_cpp/classes/window.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct RuntimeOptions {
    /// Becomes res:// and the working directory. Its project.godot is read if it has one.
    std::filesystem::path project_dir;
    /// Empty for the project's folder among the user's data.
    std::filesystem::path user_dir;
    /// Where extension libraries are looked for first.
    std::filesystem::path library_dir;
    /// Extensions linked into the program, in place of those that the project's .gdextension files name.
    std::optional<std::vector<GDExtensionInitializationFunction>> extensions;
    /// In place of the project's main scene; empty for none.
    std::optional<std::string> main_scene;
};

class Runtime {
public:
    /// Loads the extensions and the main scene, whose nodes are ready on return. Reports a failure and gives
    /// null.
    static std::unique_ptr<Runtime> start(Platform& platform, const RuntimeOptions& options);
    /// Frees the nodes, children before their parent and last to first, then unloads the extensions.
    ~Runtime();

    /// Runs `_process` with the time since the last frame, then timers, queued frees and redraws, and
    /// presents.
    void frame();
    /// Set once the program has asked to quit, or the window has been closed.
    std::optional<int> exit_code() const;

    godot::Window& root() const;
    InputDevices& input() { return input_; }
    Platform& platform() const { return services_.platform; }

    /// What the platform reports of its window.
    void window_resized(godot::Vector2i size);
    void window_focus_changed(bool focused);
    void pointer_left_window();
    void window_close_requested();

private:
    explicit Runtime(Platform& platform);

    void set_up_window();
    bool load_extensions(const RuntimeOptions& options);
    bool load_main_scene(const RuntimeOptions& options);

    Services services_;
    Servers servers_;
    InputDevices input_;
    std::vector<std::unique_ptr<Extension>> extensions_;
    std::optional<uint64_t> last_frame_usec_;
};

} // namespace host
