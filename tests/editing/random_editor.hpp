// Edits the song at random, the way the window would, from a seed.
#pragma once

#include "editing/editing.hpp"

#include <functional>
#include <random>
#include <vector>

namespace wh::test {

class RandomEditor {
public:
    struct Operation {
        const char* name;
        std::function<void()> run;
    };

    explicit RandomEditor(uint32_t seed);

    /// Runs one operation and returns its name.
    const char* step();

    int64_t between(int64_t low, int64_t high) {
        return low + static_cast<int64_t>(random_() % static_cast<uint64_t>(high - low + 1));
    }

    template <class List>
    auto& one_of(List& list) {
        return list[static_cast<size_t>(between(0, std::ssize(list) - 1))];
    }

    /// 0 for an empty list.
    template <class Record>
    EntityId id_in(const ModelList<Record>& list) {
        return list.empty() ? 0 : one_of(list).id;
    }

    /// Where events go and pages split. Coarse, so that many events share a position.
    std::function<int64_t()> position = [this] { return between(-8, 140) * 24 + between(0, 1) * 5; };

private:
    bool coin() { return between(0, 1) == 1; }

    /// Calls `act` on about one in `odds` of the editing page's tracks.
    void on_some_tracks(int64_t odds, auto act);

    void add_event_operations();
    void add_instrument_operations();
    void add_page_operations();
    void add_setting_operations();

    std::mt19937_64 random_;
    std::vector<Operation> operations_;
};

/// The groups stand one under the other, as a layout leaves them.
void expect_stacked_groups();

/// What the editing layer keeps of the groups answers as the groups themselves do.
void expect_kept_listings();

} // namespace wh::test
