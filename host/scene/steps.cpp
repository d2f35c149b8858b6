/*
 * Runs the steps of a steps file, one line at a time. `run` splits a line into words, looks the
 * first one up in `table()`, checks the number of arguments and calls the member that the row
 * points to. That member turns its words into values and acts on the nodes, the input, the dialogs
 * or the frame loop, and returns a message when it fails. The members index their arguments
 * unchecked, so a row's lowest count must cover the indexes its member uses. Input and deferred
 * calls are flushed after the member returns, which keeps steps from overlapping.
 */
#include "scene/steps.hpp"

#include "core/describe.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "core/text.hpp"
#include "scene/key_names.hpp"
#include "scene/runtime.hpp"
#include "scene/widgets.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>
#include <godot_cpp/classes/engine.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>

using namespace godot;

namespace host {
namespace {

// No argument count exceeds this, so the upper check in `run` can't fail for such a step.
constexpr size_t any_number = std::numeric_limits<size_t>::max();

// The carriage return counts as blank so that a line ending in CR LF doesn't leave one on its last
// word.
bool is_blank(char character) {
    return character == ' ' || character == '\t' || character == '\r';
}

/// Takes one word off the front of `rest`. Nothing when a quote is left open.
std::optional<std::string> take_word(std::string_view& rest) {
    std::string word;
    char quote = 0;
    // Quotes may open and close inside a word, and blanks end it only outside them: `a"b c"d`
    // gives `ab cd`.
    for (; !rest.empty() && (quote || !is_blank(rest[0])); rest.remove_prefix(1)) {
        const char character = rest[0];
        const bool escapes =
            character == '\\' && rest.size() > 1 &&
            (!quote || (quote == '"' && std::string_view("\"\\$`").find(rest[1]) != rest.npos));
        if (escapes) {
            rest.remove_prefix(1);
            word += rest[0];
        } else if (quote ? character == quote : character == '"' || character == '\'') {
            quote = quote ? 0 : character;
        } else {
            word += character;
        }
    }
    return quote ? std::nullopt : std::optional(word);
}

// The whole word has to be a finite number: `12px`, `inf`, an empty word and a value out of the
// type's range all give nothing.
template <typename Number>
std::optional<Number> to_number(std::string_view word) {
    Number number{};
    // `from_chars` takes a minus sign but no plus sign, so a leading plus is skipped by hand.
    const char* first = word.data() + word.starts_with('+');
    const auto [end, error] = std::from_chars(first, word.data() + word.size(), number);
    const bool valid = error == std::errc() && end == word.data() + word.size() && std::isfinite(number);
    return valid ? std::optional(number) : std::nullopt;
}

// Whole numbers are tried first, so `2` becomes an integer and `2.0` a float; an integer too large
// for 64 bits falls through to a float. The quotes are gone by now, so `"2"` is an integer too.
Variant to_value(const std::string& word) {
    if (const std::optional<int64_t> whole = to_number<int64_t>(word)) {
        return *whole;
    }
    if (const std::optional<double> real = to_number<double>(word)) {
        return *real;
    }
    return word == "true" || word == "false" ? Variant(word == "true") : Variant(from_utf8(word));
}

// An object that has been freed prints as null, since `stringify` must not reach it.
std::string to_text(const Variant& value) {
    const bool is_null = value.get_type() == Variant::NIL ||
                         (value.get_type() == Variant::OBJECT && !value.get_validated_object());
    return is_null ? "null" : to_utf8(value.stringify());
}

// A singleton wins over a node of the same name. The root is compared separately because
// `find_child` looks only below it; the last argument, false, also lets it find nodes that have no
// owner, as those made in code often do.
Object* find_target(Window& root, const String& name) {
    if (Engine::get_singleton()->has_singleton(name)) {
        return Engine::get_singleton()->get_singleton(name);
    }
    return name == root.get_name() ? &root : root.find_child(name, true, false);
}

} // namespace

std::optional<std::vector<std::string>> split_words(std::string_view line) {
    std::vector<std::string> words;
    // A `#` starts a comment only where a word would start, so `a#b` is one word. An empty pair of
    // quotes still adds an empty word.
    while (!line.empty() && line[0] != '#') {
        if (is_blank(line[0])) {
            line.remove_prefix(1);
        } else if (std::optional<std::string> word = take_word(line)) {
            words.push_back(std::move(*word));
        } else {
            return std::nullopt;
        }
    }
    return words;
}

Steps::Steps(Runtime& runtime, std::filesystem::path base_dir, std::function<bool()> next_frame)
    : runtime_(runtime), base_dir_(std::move(base_dir)), next_frame_(std::move(next_frame)) {}

// A row of the table: how a step is written, how many arguments it takes, and the member that does
// it.
struct Steps::Step {
    std::string_view name;
    std::string_view usage;
    size_t fewest_arguments;
    size_t most_arguments;
    Problem (Steps::*run)(Arguments);
    std::string_view purpose;

    std::string synopsis() const {
        return std::string(name) + (usage.empty() ? "" : " ") + std::string(usage);
    }
};

// The rows are static, so spans from separate calls share the same ends, and `run` may compare an
// iterator from one with the end of another.
std::span<const Steps::Step> Steps::table() {
    static constexpr Step steps[] = {
        {"call", "TARGET METHOD [ARG...]", 2, any_number, &Steps::call,
         "calls a singleton or a node, and prints \"= \" and the result"},
        {"answer", "PATH", 1, 1, &Steps::answer,
         "chooses the path in the file dialog that is open, or else in the next one"},
        {"ok", "", 0, 0, &Steps::ok, "presses OK of the dialog that shows over the window"},
        {"cancel", "", 0, 0, &Steps::cancel, "presses Cancel of that dialog, or closes it"},
        {"button", "TEXT", 1, 1, &Steps::press_dialog_button,
         "presses that dialog's other button of that text"},
        {"move", "X Y", 2, 2, &Steps::move, "moves the pointer"},
        {"press", "BUTTON", 1, 1, &Steps::press, "1 is left, 2 right, 3 middle; 4 and 5 turn the wheel"},
        {"release", "BUTTON", 1, 1, &Steps::release, "lets a button go"},
        {"key", "KEY", 1, 1, &Steps::key, "presses and releases a key, such as Space or Ctrl+Z"},
        {"type", "TEXT", 1, any_number, &Steps::type, "types the text"},
        {"frames", "N", 1, 1, &Steps::frames, "runs N frames at 60 a second"},
        {"describe", "CLASS", 1, 1, &Steps::describe, "prints the class's own members"},
        {"screenshot", "FILE", 1, 1, &Steps::screenshot, "writes a PNG of the window; needs a display"},
    };
    return steps;
}

void Steps::print_help(std::ostream& out) {
    // Must exceed the longest synopsis, now the 27 characters of `call`, or the purposes stop
    // lining up; `setw` pads but doesn't cut.
    constexpr int synopsis_width = 30;
    out << "A steps file has one step a line, split into words as a shell does:\n";
    for (const Step& step : table()) {
        out << "  " << std::left << std::setw(synopsis_width) << step.synopsis() << step.purpose << '\n';
    }
}

Steps::Problem Steps::run(std::string_view line) {
    const std::optional<std::vector<std::string>> words = split_words(line);
    // A blank line or a lone comment has no words and counts as a success.
    if (!words || words->empty()) {
        return words ? Problem() : "a quote is not closed";
    }
    // A view into `words`, which therefore has to outlive the call of the step.
    const Arguments arguments = Arguments(*words).subspan(1);
    const auto step = std::ranges::find(table(), words->front(), &Step::name);
    if (step == table().end()) {
        return "there is no such step";
    }
    if (arguments.size() < step->fewest_arguments || arguments.size() > step->most_arguments) {
        return "expected " + step->synopsis();
    }
    // The problem is held back until both flushes are done, so a failed step also leaves nothing
    // pending for the next one.
    const Problem problem = (this->*step->run)(arguments);
    // A step's input reaches the nodes before the next step, even where it would wait for a frame.
    runtime_.input().flush();
    // So that a dialog's answer has taken effect before the next step.
    flush_deferred_calls();
    return problem;
}

Steps::Problem Steps::call(Arguments arguments) {
    Object* target = find_target(runtime_.root(), from_utf8(arguments[0]));
    if (!target) {
        return "there is no singleton or node called " + arguments[0];
    }
    // What follows the target and the method; it stays empty for a call without arguments.
    std::vector<Variant> values;
    std::ranges::transform(arguments.subspan(2), std::back_inserter(values), to_value);
    const CallResult result = try_call(*target, from_utf8(arguments[1]), values);
    if (!result.error.is_empty()) {
        return to_utf8(result.error);
    }
    print_line("= " + to_text(result.value));
    return {};
}

Steps::Problem Steps::answer(Arguments arguments) {
    const std::string& path = arguments[0];
    const bool is_engine_path = path.starts_with("res://") || path.starts_with("user://");
    // The engine's own paths pass unchanged. Others are joined to `base_dir_`, where an absolute
    // path replaces it: `/tmp/a.png` stays as it is.
    services().file_dialogs.answer(is_engine_path ? path : (base_dir_ / path).string());
    return {};
}

Steps::Problem Steps::answer_dialog(bool ok) {
    godot::AcceptDialog* dialog = shown_dialog(runtime_.root());
    if (!dialog) {
        return "no dialog shows";
    }
    // The qualifier is needed, since the member of the same name hides the free function.
    host::answer_dialog(*dialog, ok);
    return {};
}

Steps::Problem Steps::press_dialog_button(Arguments arguments) {
    godot::AcceptDialog* dialog = shown_dialog(runtime_.root());
    if (!dialog) {
        return "no dialog shows";
    }
    const godot::String text = from_utf8(arguments[0]);
    // Works on copies of the buttons, so a handler may change the dialog. Where two buttons share
    // a text, the first is pressed.
    for (const DialogButton& button : custom_buttons(*dialog)) {
        if (button.text == text) {
            press_custom_button(*dialog, button.action);
            return {};
        }
    }
    return "the dialog has no such button";
}

Steps::Problem Steps::move(Arguments arguments) {
    const std::optional<float> x = to_number<float>(arguments[0]);
    const std::optional<float> y = to_number<float>(arguments[1]);
    if (!x || !y) {
        return "X and Y must be numbers";
    }
    runtime_.input().move({*x, *y});
    return {};
}

Steps::Problem Steps::button(const std::string& number, bool pressed) {
    // A word that isn't a number becomes 0, which is below the left button's 1, so the range check
    // turns it down with the same message as 0 or 10.
    const int index = to_number<int>(number).value_or(MOUSE_BUTTON_NONE);
    if (index < MOUSE_BUTTON_LEFT || index > MOUSE_BUTTON_XBUTTON2) {
        return "a button is a number from 1 to 9";
    }
    if (pressed) {
        runtime_.input().press(static_cast<MouseButton>(index));
    } else {
        runtime_.input().release(static_cast<MouseButton>(index));
    }
    return {};
}

Steps::Problem Steps::key(Arguments arguments) {
    const std::optional<Key> code = key_from_text(from_utf8(arguments[0]));
    if (!code) {
        return "there is no such key";
    }
    // The whole key text was parsed into one code, so the modifiers in `Ctrl+Z` go along with the
    // key.
    runtime_.input().tap(*code);
    return {};
}

Steps::Problem Steps::type(Arguments arguments) {
    // The words are joined by one space each, so `type a   b` types `a b`; quotes keep longer
    // gaps.
    std::string text = arguments[0];
    for (const std::string& word : arguments.subspan(1)) {
        text += " " + word;
    }
    runtime_.input().type(from_utf8(text));
    return {};
}

Steps::Problem Steps::frames(Arguments arguments) {
    // Being unsigned, this turns down `-1` as well as `1.5`.
    std::optional<uint64_t> left = to_number<uint64_t>(arguments[0]);
    if (!left) {
        return "N must be a whole number, 0 or more";
    }
    // Stops early, and without a problem, when `next_frame_` says the run is over. With 0 no frame
    // is run.
    while (*left > 0 && next_frame_()) {
        --*left;
    }
    return {};
}

Steps::Problem Steps::describe(Arguments arguments) {
    // Nothing means an unknown class; a known class without members of its own prints no lines and
    // succeeds.
    const std::optional<std::vector<std::string>> members = describe_class(from_utf8(arguments[0]));
    if (!members) {
        return "there is no such class";
    }
    std::ranges::for_each(*members, print_line);
    return {};
}

Steps::Problem Steps::screenshot(Arguments arguments) {
    // The steps before this one may have asked for a redraw.
    next_frame_();
    if (!runtime_.platform().save_screenshot(base_dir_ / arguments[0])) {
        return "can't take a screenshot: it needs a display and a file that can be written";
    }
    return {};
}

} // namespace host
