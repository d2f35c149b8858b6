// The steps file, which drives the program where the engine would have a script. One step a line:
//
//   call TARGET METHOD [ARG...]   calls a singleton or a node, and prints "= " and the result
//   answer PATH                   what the next file dialog returns
//   move X Y, press BUTTON, release BUTTON, key Ctrl+Z, type TEXT
//   frames N                      runs N frames at 60 a second
//   describe CLASS                prints the class's own members
//   screenshot FILE               writes a PNG of the window
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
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

private:
    using Arguments = std::span<const std::string>;

    Problem call(Arguments arguments);
    Problem answer(Arguments arguments);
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
