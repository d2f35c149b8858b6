#include "bare_model.hpp"
#include "support/contents_rows.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>

namespace wh {
namespace test {

/// A record that its lists hold by pointer, as they do the song's contents rows.
struct Bulky {
    std::string text;
    friend bool operator==(const Bulky&, const Bulky&) = default;
};

/// Knows whether it has been destroyed, which the storage of a static still shows after its end.
struct Mortal {
    bool is_alive = true;
    ~Mortal() { is_alive = false; }
};

} // namespace test

template <>
inline constexpr bool held_by_pointer<test::Bulky> = true;
template <>
inline constexpr bool held_by_pointer<test::Mortal> = true;

namespace test {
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

/// Elements that own memory are shifted by another route than plain ones, and boxes by a third.
TEST(ModelList, KeepsTheOthersInOrderWhenOneComesGoesOrMoves) {
    check_against_vector(+[](size_t number) { return number; });
    check_against_vector(+[](size_t number) { return std::to_string(number); });
    check_against_vector(+[](size_t number) { return Bulky{std::to_string(number)}; });
}

/// Every fourth element, from the last to the first and back, each looked up twice, as an undo and a redo of
/// a bulk edit of two fields look them up: after the first two of each way, each costs two looks, the last
/// hit's and the one a step from it, and the second lookup one.
TEST(ModelList, LooksFirstAtTheLastHitAndThenWhereTheStepBetweenTheLastTwoLeads) {
    ModelList<int64_t> list;
    for (int64_t value = 0; value < 400; ++value) {
        list.push_back(value);
    }
    const auto looks_for = [&](int64_t wanted) {
        size_t looks = 0;
        EXPECT_EQ(list.find_near_last_hit([&](int64_t each) { return ++looks, each == wanted; }), wanted);
        return looks;
    };
    looks_for(399);
    looks_for(395);
    for (int64_t wanted = 391; wanted >= 0; wanted -= 4) {
        ASSERT_EQ(looks_for(wanted), 2) << wanted;
        ASSERT_EQ(looks_for(wanted), 1) << wanted;
    }
    looks_for(4);
    looks_for(8);
    for (int64_t wanted = 12; wanted < 400; wanted += 4) {
        ASSERT_EQ(looks_for(wanted), 2) << wanted;
        ASSERT_EQ(looks_for(wanted), 1) << wanted;
    }
    // Steps that lead beyond either end, or to another element, fall back on the search outwards.
    for (const int64_t wanted : {0, 399, 200, 201, 0, 1}) {
        looks_for(wanted);
    }
}

struct Event {
    int64_t song_pos = 0;
};

/// From every place to start, in and beyond the list, for every position before, among and after the
/// events, some of which share one.
TEST(ModelList, FindsWhereAPositionBelongsFromAnyPlaceToStart) {
    for (const std::vector<int64_t>& positions : {std::vector<int64_t>{},
                                                  {5},
                                                  {0, 0, 0},
                                                  {0, 0, 3, 3, 3, 7, 9, 9, 12},
                                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}) {
        ModelList<Event> list;
        for (const int64_t song_pos : positions) {
            list.push_back({song_pos});
        }
        for (size_t near = 0; near <= list.size() + 2; ++near) {
            for (int64_t song_pos = -1; song_pos <= 13; ++song_pos) {
                ASSERT_EQ(first_at_or_after(list, song_pos, near), first_at_or_after(list, song_pos))
                    << list.size() << " events, from " << near << " for " << song_pos;
            }
        }
    }
}

TEST(ModelList, KeepsABoxedElementWhereItIsWhileTheListGrowsAndShifts) {
    ModelList<Bulky> list;
    const Bulky* first = &list.push_back({"first"});
    for (size_t number = 0; number < 100; ++number) {
        list.insert(number % 2 == 0 ? 0 : list.size(), {std::to_string(number)});
    }
    list.remove_at(0);
    list.move(list.size() - 1, 0);
    EXPECT_EQ(&list[50], first);

    const ModelList<Bulky> copy = list;
    EXPECT_TRUE(std::ranges::equal(copy, list));
    EXPECT_NE(&copy[50], first);
}

using Lookup = BareModel;

/// A box that a static holds, as the song holds its rows, is destroyed at exit after every static that was
/// made after it, the blank of its boxes among them. The blank must still be there: the process fails if not.
TEST(ModelList, KeepsTheBlankOfItsBoxesUntilTheLastBoxHasGone) {
    struct HeldAtExit {
        ModelList<Mortal> list;
        ~HeldAtExit() {
            if (!(*Box<Mortal>()).is_alive) {
                std::_Exit(EXIT_FAILURE);
            }
        }
    };
    static HeldAtExit held;
    held.list.push_back({});
    EXPECT_FALSE(Box<Mortal>());
}

/// Taking out or putting in many boxes in one pass leaves the list as one at a time would.
TEST(ModelList, TakesAndPutsManyBoxesInOnePassAsOneAtATimeWould) {
    struct Case {
        std::vector<size_t> removed; ///< Last to first.
        size_t front_room; ///< Elements taken from the front before, so that the store has room there.
    };
    const std::vector<Case> cases = {
        {{9, 8, 7}, 0}, {{2, 1, 0}, 0}, {{11, 6, 5, 0}, 3}, {{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0},
        {{}, 0},
    };
    for (const Case& each : cases) {
        ModelList<Bulky> list;
        for (int i = 0; i < 15; ++i) {
            list.push_back({std::to_string(i)});
        }
        for (size_t i = 0; i < each.front_room; ++i) {
            list.remove_at(0);
        }
        ModelList<Bulky> one_at_a_time = list;
        std::vector<Bulky> taken_one_at_a_time;
        for (const size_t index : each.removed) {
            taken_one_at_a_time.push_back(one_at_a_time.remove_at(index));
        }
        const ModelList<Bulky> original = list;
        std::vector<Box<Bulky>> boxes = list.remove_boxes_at(each.removed);
        EXPECT_TRUE(std::ranges::equal(list, one_at_a_time));
        EXPECT_TRUE(
            std::ranges::equal(boxes, taken_one_at_a_time, {}, [](const Box<Bulky>& box) { return *box; }));

        std::vector<size_t> put_back(each.removed.rbegin(), each.removed.rend());
        std::ranges::reverse(boxes);
        list.insert_boxes(put_back, std::move(boxes));
        EXPECT_TRUE(std::ranges::equal(list, original));
    }
}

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

/// Rows come and go at either end and in the middle, several of them with one pair of keys, and are undone
/// and redone, one by one and in groups. After each step every pair leads to its first row, and after a new
/// song to none.
TEST_F(Lookup, FindsEachRowByItsKeysThroughEveryChangeOfItsTable) {
    std::mt19937 random(18);
    const auto pick = [&](size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(random);
    };
    const InstrumentContentsTable& rows = model_state().instrument_contents;
    const ControlChangeGraphContentsTable& lane_rows = model_state().control_change_graph_contents;
    size_t most_rows = 0;
    for (int step = 0; step < 2000; ++step) {
        const EntityId owner = 10 + pick(4);
        const EntityId other_page = 20 + pick(3);
        switch (pick(11)) {
        case 0:
            instrument_contents_create(owner, other_page);
            break;
        case 1:
        case 2:
            instrument_contents_create_at(owner, other_page, pick(rows.size() + 1));
            break;
        case 3:
            if (instrument_contents_contains(owner, other_page)) {
                instrument_contents_destroy(owner, other_page);
            }
            break;
        case 4:
            instrument_contents_remove_at(pick(rows.size()));
            break;
        case 5:
            instrument_contents_move(pick(rows.size()), pick(rows.size()));
            break;
        case 6:
            control_change_graph_contents_create_at(owner, other_page, pick(lane_rows.size() + 1));
            break;
        case 7:
            if (step % 20 == 0) {
                const ShortUndoGroup whole;
                instrument_contents_destroy_all();
                control_change_graph_contents_remove_at(pick(lane_rows.size()));
            }
            break;
        case 8:
            undo();
            break;
        case 9:
            if (step % 10 == 0) {
                contents_rows_destroy_of_page(other_page);
            }
            break;
        default:
            redo();
        }
        ASSERT_TRUE(rows_are_found_by_their_keys()) << "after step " << step;
        ASSERT_THAT(take_errors(), testing::Each(testing::HasSubstr("index")));
        most_rows = std::max(most_rows, rows.size());
    }
    EXPECT_GT(most_rows, 30u);

    init();
    EXPECT_EQ(try_find_instrument_contents(instrument, page), nullptr);
    EXPECT_EQ(try_find_instrument_contents(10, 20), nullptr);
}

/// A file reader fills and rewrites the tables itself, and the next lookup finds what it left there.
TEST_F(Lookup, FindsTheRowsThatAReaderPutsStraightIntoItsTable) {
    InstrumentContentsTable& rows = model_state().instrument_contents;
    for (EntityId owner = 100; owner < 140; ++owner) {
        rows.push_back({owner, page});
    }
    rows.insert(0, InstrumentContents{120, page});
    ASSERT_TRUE(rows_are_found_by_their_keys());
    EXPECT_EQ(rows.index_of({120, page}), 0);

    rows.remove_box_at(0);
    rows.move(rows.size() - 1, 0);
    ASSERT_TRUE(rows_are_found_by_their_keys());
    EXPECT_EQ(rows.index_of({120, page}), 22);

    ModelList<InstrumentContents> rewritten;
    rewritten.push_back({instrument, 7});
    rows = InstrumentContentsTable(std::move(rewritten));
    EXPECT_EQ(try_find_instrument_contents(120, page), nullptr);
    EXPECT_NE(try_find_instrument_contents(instrument, 7), nullptr);
}

TEST_F(Lookup, IdsAreTheSignExtendedLowHalfOfTheCounter) {
    EXPECT_EQ(instrument, 1);
    edit_context().id_gen = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(new_entity_id(), 0xffff'ffff'8000'0000);
}

} // namespace
} // namespace test
} // namespace wh
