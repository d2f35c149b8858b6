// The whole program in a process of its own, with the extension in probe/ as a shared library.

#include "scene/steps.hpp"
#include "support/engine.hpp"

#include <gmock/gmock.h>
#include <sys/wait.h>

using namespace testing;

namespace {

class Program : public Test {
protected:
    struct Result {
        int status;
        std::string output;
        std::string errors;
    };

    // Runs in the test's own folder, with the user's data directory moved into it. The braces make
    // the redirection cover the whole command, also when it is a list with a background job, so
    // relative names such as "out" mean the same to the command and to contents.
    Result run_shell(const std::string& command) {
        const std::string line = "cd '" + folder.temp_dir().string() +
                                 "' && export XDG_DATA_HOME=\"$PWD/xdg\" && { " + command + "; } >out 2>err";
        const int status = std::system(line.c_str());
        return {WEXITSTATUS(status), contents("out"), contents("err")};
    }

    // PROBE_PROGRAM is a string literal that joins its neighbours; the single quotes keep a path
    // with spaces whole.
    Result run(const std::string& options) { return run_shell("'" PROBE_PROGRAM "' --headless " + options); }

    Result run_steps(const std::string& steps, const std::string& options = "") {
        folder.write_file("steps", steps);
        return run("--steps steps " + options);
    }

    // Gives an empty string for a file that is not there, the same as for an empty one.
    std::string contents(const std::string& name) {
        std::ifstream file(folder.temp_dir() / name);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // Serves here for its temporary folder and for writing files. It is not started, as the engine
    // under test runs in the child process.
    wh::test::TestEngine folder{{.start = false}};
};

TEST_F(Program, LoadsAnExtensionRunsTheStepsAndShutsDownInOrder) {
    const Result result = run_steps(R"(# Calls
call Probe echo "two  words ♯"
call Probe type_of -3
call Probe type_of 1e3
call Probe type_of true
call Probe type_of 12x
call Panel say hello

move 300 200
press 1
release 1
key ctrl+shift+z
move 10 10
press 1
release 1
type Slow waltz
key Enter
describe ProbePanel
)");
    // Each call prints "= " and its result, and say, which returns nothing, gives "= null". "12x"
    // is no number and stays a string, type 4. The press at (10, 10) does not reach the panel, so
    // there is one button line only, and the typed text comes out once, on Enter.
    EXPECT_EQ(result.output, "ready\n= two  words ♯\n= 2\n= 3\n= 1\n= 4\nhello\n= null\n"
                             "button 1 at (300, 200)\nCtrl+Shift+Z\nSlow waltz\n"
                             "method say(text: String) -> void\nfreed\nunloaded\n");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
}

TEST_F(Program, TakesRelativePathsFromWhereItWasStarted) {
    const Result result =
        run_steps("call Probe save\nanswer song.wh\ncall Probe ask\n", "--user-dir new/data");
    // The folder's path may run through symbolic links, so it is resolved before it is compared
    // with what the program prints.
    const std::filesystem::path song = std::filesystem::canonical(folder.temp_dir()) / "song.wh";
    EXPECT_THAT(result.output, HasSubstr("chose " + song.string() + "\n"));
    EXPECT_EQ(contents("new/data/saved"), "yes");
}

// Headless, there is no native dialog, so the probe shows the engine's own.
TEST_F(Program, AnswersTheFileDialogThatIsOpenOrTheNextOne) {
    const Result result = run_steps("answer first\ncall Probe ask\n"
                                    "call Probe ask\nkey Escape\n"
                                    "call Probe ask\nanswer res://third\n"
                                    "call Probe ask\nmove 300 200\npress 1\nrelease 1\nkey Escape\n");
    const std::string first = (std::filesystem::canonical(folder.temp_dir()) / "first").string();
    // Each "= null" comes before its "chose" because ask returns while the dialog is still open.
    EXPECT_THAT(result.output, HasSubstr("= null\nchose " + first +
                                         "\n= null\nchose nothing\n= null\n"
                                         "chose res://third\n= null\nchose nothing\n"));
    // The click at (300, 200) would print a button line if it got past the dialog to the panel.
    EXPECT_THAT(result.output, Not(HasSubstr("button")));
    EXPECT_EQ(result.errors, "");
}

TEST_F(Program, CrashesAsTheEngineDoesOnOpeningMidiInputsWithTheDummySoundDriver) {
    const Result result =
        run_steps("call AudioServer get_driver_name\ncall Probe listen\ncall Panel say later\n");
    EXPECT_THAT(result.output, HasSubstr("= Dummy\n"));
    // The steps run in order, so the driver's name is out before the crash and the last call is
    // never reached.
    EXPECT_THAT(result.output, Not(HasSubstr("later")));
    EXPECT_THAT(result.errors, HasSubstr("Signal 11"));
    EXPECT_NE(result.status, 0);
}

TEST_F(Program, NamesABadStepAndStillShutsDown) {
    for (const std::string step :
         {"dance", "call Probe", "call Nobody echo 1", "call Probe missing", "call Probe echo", "move 1 nan",
          "press 0", "key Ctrl+Nothing", "frames -1", "describe Nothing", "type 'open", "screenshot a.png"}) {
        const Result result = run_steps("\n" + step + "\ncall Panel say later\n");
        EXPECT_EQ(result.status, 2) << step;
        EXPECT_THAT(result.errors, HasSubstr("steps:2: bad step '" + step + "'"));
        // One line break means one message: the first bad step ends the run, and shutting down
        // adds no errors.
        EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1) << result.errors;
        EXPECT_EQ(result.output, "ready\nfreed\nunloaded\n");
    }
}

TEST_F(Program, NamesABadOptionWithoutStarting) {
    // A plain file, so that "taken/data" cannot be made as a directory.
    folder.write_file("taken", "");
    // Only the first entry spells out the pair; it fixes the type of the list, and the bare braces
    // after it convert to that.
    for (const auto& [options, named] : {std::pair{"--loud", "--loud"},
                                         {"--user-dir", "--user-dir"},
                                         {"--user-dir taken/data", "taken/data"},
                                         {"--steps absent", "absent"},
                                         {"--steps user", "user"}}) {
        const Result result = run(options);
        EXPECT_EQ(result.status, 2) << options;
        EXPECT_THAT(result.errors, HasSubstr(named));
        // Not even "ready" is printed, so the options are checked before the scene starts.
        EXPECT_EQ(result.output, "");
    }
}

TEST_F(Program, ShutsDownInOrderOnASignal) {
    for (const std::string signals : {"kill $!", "kill -HUP $!", "kill $!; sleep 0.002; kill $!"}) {
        // A background job can inherit ignored signals, so env sets them back to their defaults.
        // It then becomes the program, so $! is the program's own process. The loop holds the
        // signal back until the scene is ready, and wait passes on the exit status.
        const Result result = run_shell("env --default-signal '" PROBE_PROGRAM "' --headless & "
                                        "until grep -q ready out; do sleep 0.02; done; " +
                                        signals + "; wait $!");
        // The last case sends a second signal shortly after the first, which must not cut the
        // shutdown short.
        EXPECT_EQ(result.output, "ready\nfreed\nunloaded\n") << signals;
        EXPECT_EQ(result.status, 0) << signals;
    }
}

TEST(Steps, AreSplitAsAShellDoes) {
    using Words = std::vector<std::string>;
    // Quotes join with the text next to them, so 'b c'd is one word. An empty pair of quotes makes
    // an empty word, and the carriage return counts as a space.
    EXPECT_EQ(host::split_words(" a\t'b c'd \"\" \r"), (Words{"a", "b cd", ""}));
    // Within double quotes a backslash escapes the quote but stays in front of the d; within
    // single quotes it is an ordinary character. A # starts a comment only at the start of a word,
    // so F#4 stays whole.
    EXPECT_EQ(host::split_words(R"(a\ b "c\"\d" 'e\' F#4 # rest)"), (Words{"a b", "c\"\\d", "e\\", "F#4"}));
    // An unclosed quote gives no words at all, not even the finished "a".
    EXPECT_EQ(host::split_words("a \"b"), std::nullopt);
}

} // namespace
