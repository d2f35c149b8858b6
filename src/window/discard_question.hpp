// The question before a command of the window drops unsaved changes. New, Open, Open Recent and Import MIDI
// ask it, and so does closing the window when the autosave can't keep them; a script that calls the file
// service is never asked. Save, the answer that Enter gives, keeps the
// changes in the song's file first. Main thread only.
#pragma once

#include <godot_cpp/variant/callable.hpp>
#include <godot_cpp/variant/string.hpp>

#include <functional>
#include <optional>

namespace godot {
class Button;
class ConfirmationDialog;
class Node;
} // namespace godot

namespace wh {

/// A command that drops the song, and with it any unsaved changes.
struct SongReplacement {
    enum class Kind : int32_t { New, Open, OpenRecent, ImportMidi, Quit };
    Kind kind;
    godot::String path; ///< Of the recent file, for `OpenRecent`.
};

class DiscardQuestion {
public:
    /// What the user has answered, besides Cancel.
    enum class Answer : int32_t { Save, Discard };

    /// Makes the question, hidden, as a child of `owner`. While `may_show` is false, a question waits.
    /// `answered` is called with an `Answer`, `canceled` and `shown_or_hidden` with nothing.
    void set_up(godot::Node& owner, std::function<bool()> may_show, const godot::Callable& answered,
                const godot::Callable& canceled, const godot::Callable& shown_or_hidden);

    /// Asks whether to drop the changes for `replacement`, now or once it may. A question that is on show
    /// or waits goes on meaning what it says, as the user's answer may be on its way; but for one about
    /// quitting, which takes the place of any other.
    void ask(const SongReplacement& replacement);
    /// Shows the question that waits, if it may.
    void show_waiting();
    /// What the question was about, once; nothing when it has been answered already.
    std::optional<SongReplacement> take_answered();

    bool is_on_show() const;
    bool is_asking() const { return asked_.has_value(); }
    bool is_asking(SongReplacement::Kind kind) const { return asked_ && asked_->kind == kind; }

private:
    godot::ConfirmationDialog* question_ = nullptr; ///< The owner frees it.
    godot::Button* discard_button_ = nullptr;       ///< The question's.
    std::optional<SongReplacement> asked_;          ///< Until it is answered.
    bool waits_ = false;                            ///< Asked, but not on show yet.
    std::function<bool()> may_show_;
};

} // namespace wh
