// What the tests of the editing layer share.
#pragma once

#include "support/one_step.hpp"
#include "support/song.hpp"

#include <gmock/gmock.h>

namespace wh {

inline void PrintTo(const SongSpan& span, std::ostream* out) {
    *out << "{" << span.song_pos << ", " << span.length << "}";
}

} // namespace wh

namespace wh::test {

using testing::ElementsAre;
using testing::IsEmpty;

/// A test fails if it leaves a reported error unread.
struct EditingTest : testing::Test, Song {
    void TearDown() override { EXPECT_THAT(errors.take(), IsEmpty()); }

    static void expect_no_change(auto operation) {
        const std::string before = snapshot();
        const int32_t edits = debug_edits_count();
        operation();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(debug_edits_count(), edits);
    }

    static SongSpan span_of(EntityId note) { return {Note_song_pos_get(note), Note_length_get(note)}; }

    static constexpr EntityId missing = 9999;
};

} // namespace wh::test
