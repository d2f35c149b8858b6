// What the window has to tell the user: each failure that is reported beneath it, and the few results worth
// a word, in one message that grows until the user closes it. Main thread only.
#pragma once

#include <godot_cpp/variant/callable.hpp>
#include <godot_cpp/variant/string.hpp>

#include <functional>
#include <vector>

namespace godot {
class AcceptDialog;
class Node;
} // namespace godot

namespace wh {

class Messages {
public:
    /// `owner` holds the message as its child. While `may_show` is false, lines wait. `shown_or_hidden` is
    /// called, with nothing, each time the message shows or hides.
    void set_up(godot::Node& owner, std::function<bool()> may_show, const godot::Callable& shown_or_hidden);

    /// Shows `line` under those on show, or keeps it for `show_waiting`.
    void add(const godot::String& line);
    /// Shows what waits, if it may.
    void show_waiting();

    bool is_on_show() const;

private:
    void make_message();

    godot::Node* owner_ = nullptr;
    godot::AcceptDialog* message_ = nullptr; ///< Made when it is first needed; the owner frees it.
    std::vector<godot::String> waiting_;
    std::function<bool()> may_show_;
    godot::Callable shown_or_hidden_;
};

} // namespace wh
