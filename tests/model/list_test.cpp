#include "bare_model.hpp"

#include <limits>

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

/// Elements that own memory are shifted by another route than plain ones.
template <class T>
void check_shifting(T a, T b, T c, T d) {
    ModelList<T> list;
    const auto elements = [&list] { return std::vector<T>(list.begin(), list.end()); };
    list.push_back(b);
    list.push_back(d);
    list.insert(0, a);
    list.insert(2, c);
    list.move(1, 1);
    EXPECT_THAT(elements(), ElementsAre(a, b, c, d));
    list.move(0, 2);
    EXPECT_THAT(elements(), ElementsAre(b, c, a, d));
    list.move(3, 1);
    EXPECT_THAT(elements(), ElementsAre(b, d, c, a));
    EXPECT_EQ(list.remove_at(1), d);
    EXPECT_THAT(elements(), ElementsAre(b, c, a));
}

TEST(ModelList, KeepsTheOthersInOrderWhenOneComesGoesOrMoves) {
    check_shifting(1, 2, 3, 4);
    check_shifting<std::string>("a", "b", "c", "d");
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
