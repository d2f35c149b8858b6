// What the stage needs of the window that holds it.
#pragma once

#include "model/model.hpp"
#include "stage/theme.hpp"

#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cstdint>
#include <optional>

namespace wh {

/// What a temporary text entry edits. The stage opens the last two kinds.
enum TempLineEditKind : int32_t {
    TempLineEdit_PageName,
    TempLineEdit_GlobalTempo,
    TempLineEdit_GlobalTimeSignature,
    TempLineEdit_TempoChange,
    TempLineEdit_TimeSignatureChange,
};

class StageWindow {
public:
    virtual const Theme& theme() const = 0;

    /// The pitch class (0 to 11) under the pointer on either ring of the pitch-guide wheel.
    virtual std::optional<int32_t> wheel_hovered_pitch_class() const = 0;

    /// The change that the pitch-guide editor last showed; 0 for the song's global guide.
    virtual EntityId edited_pitch_guide_change() const = 0;

    virtual void request_redraw() = 0;

    /// Where the strip of page tabs that lies over the stage begins, in the stage's pixels from its top; the
    /// playhead stops above it. Infinite while there is no such strip.
    virtual float page_tabs_top() const = 0;

    /// Opens a text entry over `slot` (window coordinates), the place of what it edits. The window applies
    /// what is submitted to the record `id`.
    virtual void open_text_entry(TempLineEditKind kind, EntityId id, const godot::Rect2& slot,
                                 const godot::String& text) = 0;

protected:
    ~StageWindow() = default;
};

} // namespace wh
