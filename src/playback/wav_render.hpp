// Renders the song to a WAV file, faster than real time, on a synthesizer of its own.
//
// The file holds the first page's intro and then every arrangement entry in order, up to the end of the last
// page. Skipped entries and muted instruments are in it too. A render goes a slice at a time, so that the
// window can go on between slices, and its file takes the place of one at the path only once it is complete.
#pragma once

#include "common/file_replacement.hpp"

#include <godot_cpp/variant/string.hpp>

#include <filesystem>
#include <memory>

namespace wh {

class Synthesizer;

/// Main thread only. A failure is reported to the engine's error log.
class WavRender {
public:
    /// The song must not change until the render has finished. `soundfont` is a path of the system's, or
    /// empty; without one that loads, the file is silent. `live`, if given, unpacks the song's samples
    /// aside and keeps them for as long as its soundfont, so that neither this render nor the next unpacks
    /// them again.
    WavRender(const godot::String& path, const std::filesystem::path& soundfont, Synthesizer* live = nullptr);
    /// Leaves nothing of a file that it has not finished.
    ~WavRender();
    WavRender(const WavRender&) = delete;
    WavRender& operator=(const WavRender&) = delete;

    /// Until the file is written, or the render has failed.
    bool is_running() const { return work_ != nullptr; }

    /// Sets the synthesizer up for one more instrument, or renders the next slice of a few hundredths of a
    /// second of sound, and writes the file after the last. A step takes a few milliseconds, but for the
    /// first, in which the soundfont loads; while the live synthesizer still loads samples, a step waits for
    /// them a few milliseconds. It must be running.
    void step();

    /// From 0 to 1.
    double progress() const { return progress_; }

    /// Why the file was not written; empty while the render runs, and once it has succeeded.
    const Failure& failure() const { return failure_; }
    const godot::String& path() const { return path_; }

private:
    struct Work;

    Failure start(const std::filesystem::path& soundfont, Synthesizer* live);
    void render_slice();
    void stop(Failure failure);

    godot::String path_;
    std::unique_ptr<Work> work_;
    double progress_ = 0;
    Failure failure_;
};

} // namespace wh
