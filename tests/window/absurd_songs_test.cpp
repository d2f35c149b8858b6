#include "files/disk.hpp"
#include "files/file_io.hpp"
#include "support/editor_test.hpp"
#include "support/sound_song.hpp"

#include <cmath>
#include <random>

namespace wh::test {
namespace {

using namespace godot;

struct AbsurdSongs : EditorTest {
    /// A copy in which one number in ten is out of all proportion.
    Variant exaggerate(const Variant& value) {
        switch (value.get_type()) {
        case Variant::DICTIONARY: {
            Dictionary copy = Dictionary(value).duplicate();
            const Array keys = copy.keys();
            for (int64_t i = 0; i < keys.size(); ++i) {
                copy[keys[i]] = exaggerate(copy[keys[i]]);
            }
            return copy;
        }
        case Variant::ARRAY: {
            Array copy = Array(value).duplicate();
            for (int64_t i = 0; i < copy.size(); ++i) {
                copy[i] = exaggerate(copy[i]);
            }
            return copy;
        }
        case Variant::INT:
        case Variant::FLOAT:
            return random() % 10 == 0 ? Variant(extreme()) : value;
        case Variant::VECTOR2:
            return random() % 10 == 0 ? Variant(Vector2(extreme(), extreme())) : value;
        default:
            return value;
        }
    }

    float extreme() {
        const float values[] = {0, 1, -1, 1e-30f, 99, -99, 1e6f, 2e9f, -2e9f, 1e30f, INFINITY, NAN};
        return values[random() % std::size(values)];
    }

    std::mt19937 random{1};
};

TEST_F(AbsurdSongs, WhateverLoadsCanBeDrawnEditedAndPlayed) {
    Dictionary intact;
    ASSERT_FALSE(read_dictionary_file(WH_FIXTURES "/current.wh", intact));
    int loaded = 0;
    for (int copy = 0; copy < 200 && !HasFailure(); ++copy) {
        SCOPED_TRACE(testing::Message() << "copy " << copy);
        ASSERT_FALSE(write_dictionary_file("user://absurd.wh", exaggerate(intact)));
        if (!file_io->load_song("user://absurd.wh", false)) {
            log.clear();
            continue;
        }
        ++loaded;
        frames(2);
        command(WH_Command_Player_TogglePlay);
        command(WH_Command_View_SetIdeal);
        const Vector2 middle = custom_rect(0).get_center();
        drag(middle, middle + Vector2(80, 30));
        command(WH_Command_Player_TogglePlay);
        expect_sound_song();
        EXPECT_THAT(log.errors(), testing::IsEmpty());
    }
    EXPECT_GT(loaded, 150);
}

} // namespace
} // namespace wh::test
