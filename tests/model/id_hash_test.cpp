#include "model/id_hash.hpp"

#include <gtest/gtest.h>

#include <algorithm>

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

} // namespace
} // namespace wh::test
