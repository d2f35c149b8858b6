// One way to handle the five kinds of event that a page holds, which differ in their payload only.
//
// `EventTraits` names each kind's lists and accessors. An `EventTrack` is one list of events together with
// its selection: an instrument's notes on a page, a lane's changes there, or one of the page's own lists.
#pragma once

#include "model/model.hpp"

#include <concepts>
#include <optional>
#include <tuple>

namespace wh {

/// `payload` gives the arguments that `create` takes after the position. Display state is not part of it.
template <class Event>
struct EventTraits;

// Each kind's list, selection lists and accessors, named in full so that a search for an accessor finds
// its use here.

template <>
struct EventTraits<Note> {
    using Owner = InstrumentContents;
    static constexpr auto events = &InstrumentContents::notes;
    static constexpr auto selected = &InstrumentContents::selected_notes;
    static constexpr auto keep_when_box_selecting =
        &InstrumentContents::selected_notes_keep_when_box_selecting;
    static constexpr auto origins = &InstrumentContents::selected_notes_origins;
    static constexpr auto set_song_pos = Note_song_pos_set;
    static constexpr auto create = InstrumentContents_notes_create_construct;
    static constexpr auto destroy = InstrumentContents_notes_destroy;
    static constexpr auto select = InstrumentContents_selected_notes_append;
    static constexpr auto select_at = InstrumentContents_selected_notes_insert;
    static constexpr auto deselect_at = InstrumentContents_selected_notes_remove_at;
    static constexpr auto deselect_all = InstrumentContents_selected_notes_remove_all;
    static auto payload(const Note& note) {
        return std::tuple(note.pitch.get(), note.length.get(), note.velocity.get(), false, false, 0.0f, 0.0f);
    }
};

template <>
struct EventTraits<ControlChange> {
    using Owner = ControlChangeGraphContents;
    static constexpr auto events = &ControlChangeGraphContents::changes;
    static constexpr auto selected = &ControlChangeGraphContents::selected_changes;
    static constexpr auto keep_when_box_selecting =
        &ControlChangeGraphContents::selected_changes_keep_when_box_selecting;
    static constexpr auto origins = &ControlChangeGraphContents::selected_changes_origins;
    static constexpr auto set_song_pos = ControlChange_song_pos_set;
    static constexpr auto create = ControlChangeGraphContents_changes_create_construct;
    static constexpr auto destroy = ControlChangeGraphContents_changes_destroy;
    static constexpr auto select = ControlChangeGraphContents_selected_changes_append;
    static constexpr auto select_at = ControlChangeGraphContents_selected_changes_insert;
    static constexpr auto deselect_at = ControlChangeGraphContents_selected_changes_remove_at;
    static constexpr auto deselect_all = ControlChangeGraphContents_selected_changes_remove_all;
    static auto payload(const ControlChange& change) { return std::tuple(change.value.get(), 0.0f); }
};

// A page's own kinds also have a list in the clipboard. Their `global` is the song's value, which holds until
// the page's first change.

template <>
struct EventTraits<TempoChange> {
    using Owner = Page;
    static constexpr auto events = &Page::tempo_changes;
    static constexpr auto selected = &Page::selected_tempo_changes;
    static constexpr auto keep_when_box_selecting = &Page::selected_tempo_changes_keep_when_box_selecting;
    static constexpr auto origins = &Page::selected_tempo_changes_origins;
    static constexpr auto set_song_pos = TempoChange_song_pos_set;
    static constexpr auto create = Page_tempo_changes_create_construct;
    static constexpr auto destroy = Page_tempo_changes_destroy;
    static constexpr auto select = Page_selected_tempo_changes_append;
    static constexpr auto select_at = Page_selected_tempo_changes_insert;
    static constexpr auto deselect_at = Page_selected_tempo_changes_remove_at;
    static constexpr auto deselect_all = Page_selected_tempo_changes_remove_all;
    static constexpr auto clipboard = &SelectionCopy::tempo_changes;
    static constexpr auto create_in_clipboard = SelectionCopy_tempo_changes_create_construct;
    static auto payload(const TempoChange& change) { return std::tuple(change.bpm.get()); }
    static TempoChange global() { return {.bpm = model_state().global_bpm}; }
};

template <>
struct EventTraits<TimeSignatureChange> {
    using Owner = Page;
    static constexpr auto events = &Page::time_signature_changes;
    static constexpr auto selected = &Page::selected_time_signature_changes;
    static constexpr auto keep_when_box_selecting =
        &Page::selected_time_signature_changes_keep_when_box_selecting;
    static constexpr auto origins = &Page::selected_time_signature_changes_origins;
    static constexpr auto set_song_pos = TimeSignatureChange_song_pos_set;
    static constexpr auto create = Page_time_signature_changes_create_construct;
    static constexpr auto destroy = Page_time_signature_changes_destroy;
    static constexpr auto select = Page_selected_time_signature_changes_append;
    static constexpr auto select_at = Page_selected_time_signature_changes_insert;
    static constexpr auto deselect_at = Page_selected_time_signature_changes_remove_at;
    static constexpr auto deselect_all = Page_selected_time_signature_changes_remove_all;
    static constexpr auto clipboard = &SelectionCopy::time_signature_changes;
    static constexpr auto create_in_clipboard = SelectionCopy_time_signature_changes_create_construct;
    static auto payload(const TimeSignatureChange& change) {
        return std::tuple(change.num.get(), change.denom.get());
    }
    static TimeSignatureChange global() {
        const ModelState& song = model_state();
        return {.num = song.global_time_signature_num, .denom = song.global_time_signature_denom};
    }
};

template <>
struct EventTraits<PitchGuideChange> {
    using Owner = Page;
    static constexpr auto events = &Page::pitch_guide_changes;
    static constexpr auto selected = &Page::selected_pitch_guide_changes;
    static constexpr auto keep_when_box_selecting =
        &Page::selected_pitch_guide_changes_keep_when_box_selecting;
    static constexpr auto origins = &Page::selected_pitch_guide_changes_origins;
    static constexpr auto set_song_pos = PitchGuideChange_song_pos_set;
    static constexpr auto create = Page_pitch_guide_changes_create_construct;
    static constexpr auto destroy = Page_pitch_guide_changes_destroy;
    static constexpr auto select = Page_selected_pitch_guide_changes_append;
    static constexpr auto select_at = Page_selected_pitch_guide_changes_insert;
    static constexpr auto deselect_at = Page_selected_pitch_guide_changes_remove_at;
    static constexpr auto deselect_all = Page_selected_pitch_guide_changes_remove_all;
    static constexpr auto clipboard = &SelectionCopy::pitch_guide_changes;
    static constexpr auto create_in_clipboard = SelectionCopy_pitch_guide_changes_create_construct;
    static auto payload(const PitchGuideChange& change) { return std::tuple(change.pitch_guide.get()); }
    static PitchGuideChange global() { return {.pitch_guide = model_state().global_pitch_guide}; }
};

/// A tempo, time-signature or pitch-guide change.
template <class Event>
concept PageChange = std::same_as<typename EventTraits<Event>::Owner, Page>;

/// Calls `create(keys..., song_pos, payload of event...)`.
template <class Event>
EntityId construct_like(const Event& event, int64_t song_pos, auto create, auto... keys) {
    return std::apply([&](auto... payload) { return create(keys..., song_pos, payload...); },
                      EventTraits<Event>::payload(event));
}

/// A view, good until the table that holds its page or row changes. Its edits are undoable.
template <class E>
class EventTrack {
public:
    using Event = E;
    using Traits = EventTraits<Event>;
    using Owner = typename Traits::Owner;

    explicit EventTrack(Owner& owner) : owner_(&owner) {}

    /// `source` is the instrument or the lane, and is ignored for a page's own kinds. A miss is reported.
    static std::optional<EventTrack> find(EntityId page, [[maybe_unused]] EntityId source = 0) {
        Owner* owner = nullptr;
        if constexpr (PageChange<Event>) {
            owner = find_page(page);
        } else if constexpr (std::same_as<Event, Note>) {
            owner = find_instrument_contents(source, page);
        } else {
            owner = find_control_change_graph_contents(source, page);
        }
        return owner ? std::optional(EventTrack(*owner)) : std::nullopt;
    }

    /// The instrument or the lane; 0 for a page's own kinds.
    EntityId source() const {
        if constexpr (PageChange<Event>) {
            return 0;
        } else if constexpr (std::same_as<Event, Note>) {
            return owner_->instrument_id;
        } else {
            return owner_->control_change_graph_id;
        }
    }

    std::optional<EventTrack> on_page(EntityId page) const { return find(page, source()); }

    Owner& owner() const { return *owner_; }
    const ModelList<Event>& events() const { return owner_->*Traits::events; }
    const IdList& selected() const { return owner_->*Traits::selected; }

    /// These two are changed in place, under a `WriteLock`.
    IdList& keep_when_box_selecting() const { return owner_->*Traits::keep_when_box_selecting; }
    OriginList& origins() const { return owner_->*Traits::origins; }

    /// A new event at `song_pos` with the payload of `like`.
    EntityId create(const Event& like, int64_t song_pos) const {
        return construct_like(like, song_pos,
                              [this](auto... args) { return this->call(Traits::create, args...); });
    }

    void destroy(EntityId event) const { call(Traits::destroy, event); }
    void select(EntityId event) const { call(Traits::select, event); }
    void select_at(EntityId event, size_t index) const { call(Traits::select_at, event, index); }
    void deselect_at(size_t index) const { call(Traits::deselect_at, index); }
    void deselect_all() const { call(Traits::deselect_all); }

    /// Removes every occurrence.
    void deselect(EntityId event) const {
        for (size_t index = selected().size(); index-- > 0;) {
            if (index < selected().size() && selected()[index] == event) {
                deselect_at(index);
            }
        }
    }

    void destroy_and_deselect(EntityId event) const {
        if constexpr (PageChange<Event>) {
            deselect(event);
            destroy(event);
        } else {
            destroy(event);
            deselect(event);
        }
    }

private:
    auto call(auto accessor, auto... args) const {
        if constexpr (PageChange<Event>) {
            return accessor(owner_->id, args...);
        } else {
            return accessor(source(), owner_->page_id, args...);
        }
    }

    Owner* owner_;
};

/// Visits the page's tempo, time-signature and pitch-guide changes, in that order.
void for_each_page_track(Page& page, auto visit) {
    visit(EventTrack<TempoChange>(page));
    visit(EventTrack<TimeSignatureChange>(page));
    visit(EventTrack<PitchGuideChange>(page));
}

/// Visits the instrument's notes on the page and then each of its lanes. A missing row is reported.
void for_each_instrument_track(const Instrument& instrument, EntityId page, auto visit) {
    if (const auto notes = EventTrack<Note>::find(page, instrument.id)) {
        visit(*notes);
    }
    for (const ControlChangeGraph& lane : instrument.control_change_graphs) {
        if (const auto changes = EventTrack<ControlChange>::find(page, lane.id)) {
            visit(*changes);
        }
    }
}

/// Visits everything on the page: the tracks of each instrument, then the page's own.
void for_each_track(EntityId page, auto visit) {
    for (const Instrument& instrument : model_state().instruments) {
        for_each_instrument_track(instrument, page, visit);
    }
    if (Page* found = find_page(page)) {
        for_each_page_track(*found, visit);
    }
}

/// Visits the row that each instrument has on the page. A missing row is reported.
void for_each_instrument_row(EntityId page, auto visit) {
    for (const Instrument& instrument : model_state().instruments) {
        if (InstrumentContents* row = find_instrument_contents(instrument.id, page)) {
            visit(*row);
        }
    }
}

} // namespace wh
