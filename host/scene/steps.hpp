// The steps file, which drives the program where the engine would have a script. --help lists the steps.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Runtime;

/// Splits as a shell does, with quotes, backslashes and # comments. Nothing when a quote is left open.
std::optional<std::vector<std::string>> split_words(std::string_view line);

class Steps {
public:
    /// What is wrong with a step, if anything is.
    using Problem = std::optional<std::string>;

    /// Relative paths start at `base_dir`. `next_frame` waits for a frame and runs it, or says that the run
    /// is over.
    Steps(Runtime& runtime, std::filesystem::path base_dir, std::function<bool()> next_frame);

    Problem run(std::string_view line);
    static void print_help(std::ostream& out);

private:
    using Arguments = std::span<const std::string>;
    struct Step;

    static std::span<const Step> table();

    Problem call(Arguments arguments);
    Problem answer(Arguments arguments);
    Problem ok(Arguments) { return answer_dialog(true); }
    Problem cancel(Arguments) { return answer_dialog(false); }
    Problem answer_dialog(bool ok);
    Problem press_dialog_button(Arguments arguments);
    Problem move(Arguments arguments);
    Problem press(Arguments arguments) { return button(arguments[0], true); }
    Problem release(Arguments arguments) { return button(arguments[0], false); }
    Problem button(const std::string& number, bool pressed);
    Problem key(Arguments arguments);
    Problem type(Arguments arguments);
    Problem frames(Arguments arguments);
    Problem describe(Arguments arguments);
    Problem screenshot(Arguments arguments);

    Runtime& runtime_;
    std::filesystem::path base_dir_;
    std::function<bool()> next_frame_;
};

} // namespace host
