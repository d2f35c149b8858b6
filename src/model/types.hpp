// The value types of the model's fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wh {

/// Names one record of any kind for as long as the song lives. 0 means none.
using EntityId = uint64_t;

/// UTF-8. No text and an empty text are different values.
using Text = std::optional<std::string>;

struct Vec2 {
    float x = 0;
    float y = 0;

    friend bool operator==(const Vec2&, const Vec2&) = default;
};

/// What a record is found by: its id, or for a contents row the id of its instrument or lane and that of its
/// page. The blocks and the song itself have the empty key.
struct RecordKey {
    EntityId id = 0;
    EntityId page_id = 0;

    friend bool operator==(const RecordKey&, const RecordKey&) = default;
};

} // namespace wh
