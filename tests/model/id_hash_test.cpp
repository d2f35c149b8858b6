#include "model/id_hash.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wh::test {
namespace {

/// Ids that are all multiples of a table's bucket count, as a file can choose them, still spread over its
/// buckets, whether the table was sized for them or grew to hold them.
TEST(IdHash, IdsThatLineUpWithTheBucketsSpreadOverThem) {
    constexpr size_t count = 2000;
    constexpr size_t longest_allowed = 12;
    for (const bool reserved : {true, false}) {
        IdHashSet sized = reserved ? IdHashSet(count) : IdHashSet();
        for (EntityId id = 0; id < count; ++id) {
            sized.insert(id);
        }
        const size_t buckets = sized.bucket_count();
        IdHashSet table = reserved ? IdHashSet(count) : IdHashSet();
        for (EntityId multiple = 1; multiple <= count; ++multiple) {
            table.insert(multiple * buckets);
        }
        ASSERT_EQ(table.bucket_count(), buckets);
        size_t longest = 0;
        for (size_t bucket = 0; bucket < buckets; ++bucket) {
            longest = std::max(longest, table.bucket_size(bucket));
        }
        EXPECT_LE(longest, longest_allowed) << (reserved ? "sized for them" : "grown");
    }
}

/// Pairs of ids that a file lines up with a table's slots, in either id or in both at once, still spread over
/// the slots that the low bits of their hash choose.
TEST(IdHash, PairsThatLineUpWithTheSlotsSpreadOverThem) {
    constexpr size_t count = 2000;
    constexpr size_t slot_bits = 12;
    constexpr size_t slots = size_t{1} << slot_bits;
    constexpr size_t most_allowed = 10;
    struct Case {
        const char* lined_up;
        RecordKey (*pair)(EntityId multiple);
    };
    const Case cases[] = {
        {"ids",
         [](EntityId multiple) {
             return RecordKey{multiple * slots, 1};
         }},
        {"pages",
         [](EntityId multiple) {
             return RecordKey{1, multiple * slots};
         }},
        {"both",
         [](EntityId multiple) {
             return RecordKey{multiple * slots, multiple * slots};
         }},
    };
    for (const Case& each : cases) {
        std::vector<size_t> in_slot(slots);
        for (EntityId multiple = 1; multiple <= count; ++multiple) {
            ++in_slot[keyed_id_hash(each.pair(multiple)) & (slots - 1)];
        }
        EXPECT_LE(std::ranges::max(in_slot), most_allowed) << each.lined_up;
    }
}

} // namespace
} // namespace wh::test
