#include "files/background_autosave.hpp"

#include "files/song_dictionary.hpp"
#include "files/song_file.hpp"
#include "model/history.hpp"
#include "model/model.hpp"

#include <chrono>
#include <utility>

using namespace godot;

namespace wh {
namespace {

/// How long the thread waits before it tries again to get past a writer.
constexpr std::chrono::milliseconds retry_after(2);

/// What the song holds at one moment. Fields that the main thread writes meanwhile, without the gate, are
/// each taken as they were before or after; lists, and the ids they hold, are as they were.
struct SongCopy {
    ModelState song;
    int64_t id_counter = 0;
    bool unsaved_changes = false;
};

SongCopy copy_song() {
    while (!other_thread_reading_try_begin()) {
        std::this_thread::sleep_for(retry_after);
    }
    SongCopy copy{model_state(), id_counter_for_readers(), edit_context().has_unsaved_changes};
    other_thread_reading_end();
    return copy;
}

} // namespace

BackgroundAutosave::~BackgroundAutosave() {
    wait();
}

void BackgroundAutosave::start(const String& path) {
    done_ = false;
    thread_ = std::thread([this, path] { write(path); });
}

void BackgroundAutosave::write(const String& path) {
    SongCopy copy = copy_song();
    const SongFileNotes notes{.unsaved_changes = copy.unsaved_changes};
    // A song that would not load again must not take the place of one that does.
    result_ = check_song(copy.song);
    if (!result_) {
        result_ = write_song_file(path, notes, {copy.song, copy.id_counter});
    }
    done_ = true;
}

std::optional<Failure> BackgroundAutosave::take_result() {
    if (!thread_.joinable() || !done_) {
        return std::nullopt;
    }
    thread_.join();
    return std::exchange(result_, {});
}

void BackgroundAutosave::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
    result_ = {};
}

} // namespace wh
