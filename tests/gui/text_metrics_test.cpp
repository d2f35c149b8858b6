#include "gui/text_metrics.hpp"
#include "gui_test.hpp"

#include <cstring>

namespace wh {
namespace {

/// The standard library's hash of a text, as libstdc++ computes it for whole words of 8 bytes: each word is
/// mixed by an invertible step and then folded into a state that starts from the length. Undoing the step for
/// a last word finds a longer text whose state, and so whose hash, is that of a shorter one.
class WordHash {
public:
    static uint64_t state_after(std::string_view text) { return fold(text, text.size()); }

    /// The text of `prefix` and one word more whose state is `state`, if that word is printable.
    static std::optional<std::string> completion(std::string_view prefix, uint64_t state) {
        const uint64_t before = fold(prefix, prefix.size() + sizeof(uint64_t));
        const uint64_t word = unmix(state * inverse(mul) ^ before);
        std::string text(prefix);
        text.append(reinterpret_cast<const char*>(&word), sizeof word);
        const bool printable = std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~'; });
        return printable ? std::optional(text) : std::nullopt;
    }

private:
    static constexpr uint64_t mul = 0xc6a4a7935bd1e995;
    static constexpr uint64_t seed = 0xc70f6907;

    static uint64_t shift_mix(uint64_t v) { return v ^ v >> 47; } // its own inverse
    static uint64_t mix(uint64_t word) { return shift_mix(word * mul) * mul; }
    static uint64_t unmix(uint64_t mixed) { return shift_mix(mixed * inverse(mul)) * inverse(mul); }

    /// By Newton's iteration: each step doubles the bits that are right.
    static uint64_t inverse(uint64_t odd) {
        uint64_t result = odd;
        for (int step = 0; step < 5; ++step) {
            result *= 2 - odd * result;
        }
        return result;
    }

    static uint64_t fold(std::string_view words, size_t length) {
        uint64_t state = seed ^ length * mul;
        for (size_t at = 0; at < words.size(); at += sizeof(uint64_t)) {
            uint64_t word = 0;
            std::memcpy(&word, words.data() + at, sizeof word);
            state = (state ^ mix(word)) * mul;
        }
        return state;
    }
};

/// Two printable texts of different lengths with one hash.
std::pair<std::string, std::string> texts_of_one_hash() {
    const std::string shorter = "Velocity";
    for (int attempt = 100'000;; ++attempt) {
        const std::string prefix = "Tempo row " + std::to_string(attempt); // two words
        if (const auto longer = WordHash::completion(prefix, WordHash::state_after(shorter))) {
            return {shorter, *longer};
        }
    }
}

using TextMetrics = GuiTest;

TEST_F(TextMetrics, TellApartTextsWhoseHashesAgree) {
    const auto [shorter, longer] = texts_of_one_hash();
    ASSERT_EQ(std::hash<std::string_view>{}(shorter), std::hash<std::string_view>{}(longer));
    const auto width = [&](const std::string& text, int32_t size) {
        return ctx.font->get_string_size(String::utf8(text.c_str()), HORIZONTAL_ALIGNMENT_LEFT, -1, size).x;
    };
    ASSERT_NE(width(shorter, 16), width(longer, 16));

    GuiTextMetrics metrics;
    EXPECT_EQ(metrics.measure(ctx.font, 16, shorter).x, width(shorter, 16));
    EXPECT_EQ(metrics.measure(ctx.font, 16, longer).x, width(longer, 16));
    EXPECT_EQ(metrics.measure(ctx.font, 16, shorter).x, width(shorter, 16));
    EXPECT_EQ(metrics.measure(ctx.font, 20, longer).x, width(longer, 20));
}

} // namespace
} // namespace wh
