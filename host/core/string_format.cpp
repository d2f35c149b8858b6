// Numbers to and from a String, and its two kinds of formatting. Nothing here depends on the locale.

#include "core/containers.hpp"
#include "core/text.hpp"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>

namespace godot {
namespace {

constexpr int decimal = 10;
constexpr int hexadecimal = 16;
constexpr int max_base = 36;
constexpr int default_decimals = 14;
constexpr int max_decimals = 32;
constexpr int printf_decimals = 6;

/// Reads a text from the front.
struct Cursor {
    bool take(std::u32string_view choices) {
        const bool found = !rest.empty() && choices.find(rest.front()) != choices.npos;
        rest.remove_prefix(found ? 1 : 0);
        return found;
    }

    String take_digits() {
        const std::u32string_view digits = rest.substr(0, rest.find_first_not_of(U"0123456789"));
        rest.remove_prefix(digits.size());
        return host::from_code_points(digits);
    }

    std::u32string_view rest;
};

/// The length of the number that the text starts with; 0 if there is none.
int64_t float_length(const String& text) {
    Cursor cursor{host::code_points(text)};
    cursor.take(U"+-");
    String digits = cursor.take_digits();
    if (cursor.take(U".")) {
        digits += cursor.take_digits();
    }
    if (digits.is_empty()) {
        return 0;
    }
    if (cursor.take(U"e")) {
        cursor.take(U"+-");
        cursor.take_digits();
    }
    return text.length() - std::ssize(cursor.rest);
}

String fixed_text(double number, int64_t decimals) {
    char text[std::numeric_limits<double>::max_exponent10 + 2 * max_decimals] = {};
    std::to_chars(text, std::end(text), number, std::chars_format::fixed,
                  static_cast<int>(std::min<int64_t>(decimals, max_decimals)));
    return std::isnan(number) ? "nan" : text;
}

template <typename Integer>
String integer_text(Integer number, int64_t base, bool capitalize) {
    ERR_FAIL_COND_V(base < 2 || base > max_base, String());
    char text[std::numeric_limits<uint64_t>::digits + 2] = {};
    std::to_chars(text, std::end(text), number, static_cast<int>(base));
    return capitalize ? String(text).to_upper() : String(text);
}

/// What stands between a percent sign and its letter.
struct Conversion {
    explicit Conversion(Cursor& cursor) {
        left_aligned = cursor.take(U"-");
        shows_plus = cursor.take(U"+");
        zero_padded = cursor.take(U"0");
        width = cursor.take_digits().to_int();
        decimals = cursor.take(U".") ? cursor.take_digits().to_int() : printf_decimals;
    }

    String pad(const String& text) const {
        const String spaces = String(" ").repeat(width - text.length());
        return left_aligned ? text + spaces : spaces + text;
    }

    String pad_number(const String& number) const {
        const String sign = number.begins_with("-") ? "-" : shows_plus ? "+" : "";
        const String digits = number.trim_prefix("-");
        const int64_t zeros = zero_padded && !left_aligned ? width - sign.length() - digits.length() : 0;
        return pad(sign + String("0").repeat(zeros) + digits);
    }

    /// No value if the letter is unknown or does not suit the value.
    std::optional<String> apply(Cursor& cursor, const Variant& value) const {
        if (cursor.take(U"s")) {
            return pad(value.stringify());
        }
        if (value.get_type() != Variant::INT && value.get_type() != Variant::FLOAT) {
            return {};
        }
        if (cursor.take(U"c")) {
            return pad(String::chr(value));
        }
        if (cursor.take(U"f")) {
            return pad_number(fixed_text(value, decimals));
        }
        if (cursor.take(U"d")) {
            return pad_number(itos(value));
        }
        const bool capitals = cursor.take(U"X");
        if (capitals || cursor.take(U"x")) {
            return pad_number(String::num_int64(value, hexadecimal, capitals));
        }
        return {};
    }

    bool left_aligned;
    bool shows_plus;
    bool zero_padded;
    int64_t width;
    int64_t decimals;
};

} // namespace

String String::num(double number, int64_t decimals) {
    if (decimals < 0) {
        const bool is_large = std::isfinite(number) && std::abs(number) > decimal;
        decimals =
            std::max(default_decimals - (is_large ? static_cast<int>(std::log10(std::abs(number))) : 0), 1);
    }
    String text = fixed_text(number, decimals);
    while (text.contains(".") && text.ends_with("0") && !text.ends_with(".0")) {
        text = text.left(-1);
    }
    return text;
}

String String::num_int64(int64_t number, int64_t base, bool capitalize_hex) {
    return integer_text(number, base, capitalize_hex);
}

String itos(int64_t number) {
    return String::num_int64(number);
}

bool String::is_valid_int() const {
    Cursor cursor{host::code_points(*this)};
    cursor.take(U"+-");
    return !cursor.take_digits().is_empty() && cursor.rest.empty();
}

bool String::is_valid_float() const {
    return !is_empty() && float_length(*this) == length();
}

// Whatever is not a digit is passed over, up to the first full stop: "a1b2.5" is 12.
int64_t String::to_int() const {
    int64_t magnitude = 0;
    bool is_negative = false;
    for (const char32_t character : host::code_points(*this)) {
        if (character == U'.') {
            break;
        }
        if (character >= U'0' && character <= U'9') {
            const int64_t digit = character - U'0';
            ERR_FAIL_COND_V_MSG(magnitude > (INT64_MAX - digit) / decimal,
                                is_negative ? INT64_MIN : INT64_MAX,
                                "Cannot represent " + *this + " as a 64-bit signed integer.");
            magnitude = magnitude * decimal + digit;
        } else if (character == U'-' && magnitude == 0) {
            is_negative = !is_negative;
        }
    }
    return is_negative ? -magnitude : magnitude;
}

double String::to_float() const {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    const String text = strip_edges().to_lower();
    return strtod_l(host::to_utf8(text.left(float_length(text))).c_str(), nullptr, plain);
}

String String::operator%(const Variant& values) const {
    const Array list = values.get_type() == Variant::ARRAY ? values.operator Array() : Array::make(values);
    int64_t used = 0;
    String text;
    for (Cursor cursor{host::code_points(*this)}; !cursor.rest.empty();) {
        const char32_t character = cursor.rest.front();
        cursor.rest.remove_prefix(1);
        if (character != U'%' || cursor.take(U"%")) {
            text += character;
            continue;
        }
        ERR_FAIL_COND_V_MSG(used == list.size(), *this,
                            "Not enough arguments for the format \"" + *this + "\".");
        const std::optional<String> converted = Conversion(cursor).apply(cursor, list[used++]);
        ERR_FAIL_COND_V_MSG(!converted, *this, "Unsuitable conversion in the format \"" + *this + "\".");
        text += *converted;
    }
    ERR_FAIL_COND_V_MSG(used < list.size(), *this, "Too many arguments for the format \"" + *this + "\".");
    return text;
}

} // namespace godot
