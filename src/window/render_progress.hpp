// File > Render: the render goes on a slice at a time in each frame, while the window shows how far it has
// come and takes nothing but a cancel. Once the file is written, the window says so. Main thread only.
#pragma once

#include <godot_cpp/variant/string.hpp>

#include <cstdint>
#include <memory>

namespace wh {

class SongRender;
struct BuildContext;

class RenderProgress {
public:
    RenderProgress();
    /// Leaves the file that was at the path as it was.
    ~RenderProgress();
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

    /// Renders the song to `path`, with ".wav" appended unless it has that, over the frames that follow.
    /// The song must not change meanwhile. A render that can't start is reported, and leaves this idle.
    void start(const godot::String& path);
    bool is_running() const { return job_ != nullptr; }
    /// Leaves the file that was at the path as it was.
    void cancel();

    /// Renders for as long as a frame can spare, and says whether the window must be built anew to show how
    /// far it has come, or that it is done.
    bool advance();

    /// Covers the window with the progress and a Cancel button. It must be running.
    void build(const BuildContext& build);

private:
    std::unique_ptr<SongRender> job_;
    godot::String path_; ///< As chosen.
    int32_t percent_shown_ = 0;
};

} // namespace wh
