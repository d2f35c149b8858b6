// The rule by which whatever a layer keeps of the song between edits knows whether it still holds. Each
// change of the song is counted (`song_change_count`); an edit is told to the hooks right after it is
// written, so a kept state that follows an edit is good only if nothing but that edit changed the song since
// it was last worked out or followed. Main thread.
#pragma once

#include "model/rw_lock.hpp"

#include <cstdint>

namespace wh {

/// Something worked out from the song, which holds while every change of the song since has been told to it.
class KeptState {
public:
    bool holds() const { return known_ && counted_ == song_change_count(); }

    /// Once it has been worked out from the song as it now is.
    void take_hold() {
        known_ = true;
        counted_ = song_change_count();
    }

    void drop() { known_ = false; }

    /// After an edit that leaves it as it is, or that it has followed. A run of edits is written at once and
    /// told one by one, so nothing written since the last edit told is as good. Whether it still holds.
    bool follow() {
        known_ =
            known_ && (counted_ == song_change_count_before_last_edit() || counted_ == song_change_count());
        counted_ = song_change_count();
        return known_;
    }

private:
    bool known_ = false;
    uint64_t counted_ = 0; ///< of the song, when it was last worked out or followed
};

} // namespace wh
