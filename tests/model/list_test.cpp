#include "bare_model.hpp"

#include <limits>
#include <random>

namespace wh::test {
namespace {

TEST(ModelList, GrowsByEightsAtFirstAndThenByDoubling) {
    ModelList<int64_t> list;
    EXPECT_FALSE(list.reserve(0));
    EXPECT_TRUE(list.reserve(17));
    EXPECT_EQ(list.capacity(), 24);
    EXPECT_FALSE(list.reserve(24));
    EXPECT_TRUE(list.reserve(49));
    EXPECT_EQ(list.capacity(), 96);
    list.clear();
    EXPECT_EQ(list.capacity(), 96);
}

/// Changes a list and a vector alike, at random places, while they grow through several stores.
template <class T>
void check_against_vector(T (*make)(size_t)) {
    std::mt19937 random(1);
    ModelList<T> list;
    std::vector<T> expected;
    for (size_t step = 0; step < 3000; ++step) {
        const size_t choice = expected.empty() ? 0 : random() % 8;
        const size_t from = expected.empty() ? 0 : random() % expected.size();
        T element = make(step);
        if (choice >= 3) {
            element = expected[from];
            expected.erase(expected.begin() + from);
        }
        const size_t to = random() % (expected.size() + 1);
        if (choice >= 6) {
            ASSERT_EQ(list.remove_at(from), element);
        } else {
            expected.insert(expected.begin() + to, element);
            if (choice < 3) {
                list.insert(to, element);
            } else {
                list.move(from, to);
            }
            ASSERT_EQ(list.find_near_last_hit([&](const T& each) { return each == element; }), to);
        }
        ASSERT_TRUE(std::ranges::equal(list, expected)) << "step " << step;
    }
}

/// Elements that own memory are shifted by another route than plain ones.
TEST(ModelList, KeepsTheOthersInOrderWhenOneComesGoesOrMoves) {
    check_against_vector(+[](size_t number) { return number; });
    check_against_vector(+[](size_t number) { return std::to_string(number); });
}

using Lookup = BareModel;

TEST_F(Lookup, FindsEveryNoteFromWhereverTheLastOneWas) {
    std::vector<EntityId> notes;
    const EntityId copied = SelectionCopy_notes_of_instruments_create();
    for (int rows = 0; rows < 3; ++rows) {
        const EntityId other_page = pages_create();
        instrument_contents_create(instrument, other_page);
        for (int count = 0; count < 3; ++count) {
            notes.push_back(NotesOfInstrument_notes_create(copied));
            notes.push_back(InstrumentContents_notes_create(instrument, other_page));
            notes.push_back(InstrumentContents_recording_notes_create(instrument, other_page));
        }
    }
    for (const EntityId first : notes) {
        for (const EntityId second : notes) {
            ASSERT_NE(find_note(first), nullptr);
            ASSERT_NE(find_note(second), nullptr);
            ASSERT_EQ(find_note(second)->id, second);
        }
    }
    EXPECT_EQ(try_find_note(page), nullptr);

    // The last hit was in a list that is now far beyond the last one.
    instrument_contents_destroy_all();
    EXPECT_NE(find_note(notes.front()), nullptr);
    EXPECT_EQ(find_note(notes.back()), nullptr);
    EXPECT_THAT(take_errors(), ElementsAre("Can't find Note"));
}

TEST_F(Lookup, IdsAreTheSignExtendedLowHalfOfTheCounter) {
    EXPECT_EQ(instrument, 1);
    edit_context().id_gen = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(new_entity_id(), 0xffff'ffff'8000'0000);
}

} // namespace
} // namespace wh::test
