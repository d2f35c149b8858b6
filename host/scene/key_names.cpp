/*
 * Converts key codes with modifier bits to text and back, using one table for the modifiers and
 * one for the named keys. Both directions read the same tables, so a name written by `key_to_text`
 * is understood by `key_from_text`. Function keys and single characters are computed instead of
 * listed.
 */
#include "scene/key_names.hpp"

using namespace godot;

namespace host {
namespace {

struct KeyName {
    int64_t code;
    const char* name;
};

// The order here is the order in the text. The plus sign belongs to the name, which keeps "Shift"
// alone a key and not a modifier.
constexpr KeyName modifier_names[] = {
    {KEY_MASK_CTRL, "Ctrl+"}, {KEY_MASK_SHIFT, "Shift+"}, {KEY_MASK_ALT, "Alt+"}, {KEY_MASK_META, "Meta+"}};

/// Letters, digits and the function keys need no entry.
constexpr KeyName key_names[] = {
    {KEY_ESCAPE, "Escape"},
    {KEY_TAB, "Tab"},
    {KEY_BACKSPACE, "Backspace"},
    {KEY_ENTER, "Enter"},
    {KEY_KP_ENTER, "Kp Enter"},
    {KEY_INSERT, "Insert"},
    {KEY_DELETE, "Delete"},
    {KEY_HOME, "Home"},
    {KEY_END, "End"},
    {KEY_LEFT, "Left"},
    {KEY_UP, "Up"},
    {KEY_RIGHT, "Right"},
    {KEY_DOWN, "Down"},
    {KEY_PAGEUP, "PageUp"},
    {KEY_PAGEDOWN, "PageDown"},
    {KEY_SHIFT, "Shift"},
    {KEY_CTRL, "Ctrl"},
    {KEY_META, "Meta"},
    {KEY_ALT, "Alt"},
    {' ', "Space"},
    {'\'', "Apostrophe"},
    {'*', "Asterisk"},
    {'+', "Plus"},
    {',', "Comma"},
    {'-', "Minus"},
    {'.', "Period"},
    {'/', "Slash"},
    {';', "Semicolon"},
    {'=', "Equal"},
    {'[', "BracketLeft"},
    {'\\', "BackSlash"},
    {']', "BracketRight"},
    {'`', "QuoteLeft"},
};

// Empty for zero and for special keys that have no name here.
String plain_key_name(int64_t code) {
    for (const KeyName& key : key_names) {
        if (key.code == code) {
            return key.name;
        }
    }
    // The third function key is 2 above `KEY_F1`, which gives "F3".
    if (code >= KEY_F1 && code <= KEY_F12) {
        return "F" + String::num_int64(code - KEY_F1 + 1);
    }
    return code > 0 && code < KEY_SPECIAL ? String::chr(code) : String();
}

std::optional<int64_t> plain_key_code(const String& upper_case_name) {
    if (upper_case_name.length() == 1) {
        // A letter's key code is that of its capital, so "Z" gives 90, the code of `KEY_Z`.
        return upper_case_name[0];
    }
    for (const KeyName& key : key_names) {
        if (String(key.name).to_upper() == upper_case_name) {
            return key.code;
        }
    }
    for (int64_t code = KEY_F1; code <= KEY_F12; ++code) {
        if (plain_key_name(code) == upper_case_name) {
            return code;
        }
    }
    return std::nullopt;
}

} // namespace

String key_to_text(Key key) {
    String text;
    for (const KeyName& modifier : modifier_names) {
        if (key & modifier.code) {
            text += modifier.name;
        }
    }
    return text + plain_key_name(key & int64_t{KEY_CODE_MASK});
}

std::optional<Key> key_from_text(const String& text) {
    // "ctrl+shift+z" becomes "CTRL+SHIFT+Z", then loses both modifiers and leaves "Z". Modifiers
    // are found anywhere in the text, so their order doesn't matter; text with nothing but
    // modifiers has no key and gives nothing.
    String rest = text.to_upper();
    int64_t modifiers = 0;
    for (const KeyName& modifier : modifier_names) {
        const String name = String(modifier.name).to_upper();
        if (rest.contains(name)) {
            modifiers |= modifier.code;
            rest = rest.replace(name, "");
        }
    }
    const std::optional<int64_t> code = plain_key_code(rest);
    return code ? std::optional(static_cast<Key>(*code | modifiers)) : std::nullopt;
}

} // namespace host
