// The argument lists of the accessors. Each is a macro that calls X(type, name) once per argument, so that
// one list yields the parameters, the arguments passed on and the names that scripts see.
#pragma once

// clang-format off

// The key of each owner. It comes first in every accessor of the owner, and in every signal.
#define WH_BY_ID(X) X(EntityId, id)
#define WH_KEY_Note                          WH_BY_ID
#define WH_KEY_ControlChange                 WH_BY_ID
#define WH_KEY_ControlChangeGraph            WH_BY_ID
#define WH_KEY_TempoChange                   WH_BY_ID
#define WH_KEY_TimeSignatureChange           WH_BY_ID
#define WH_KEY_PitchGuideChange              WH_BY_ID
#define WH_KEY_Instrument                    WH_BY_ID
#define WH_KEY_Page                          WH_BY_ID
#define WH_KEY_PageArrangeEntry              WH_BY_ID
#define WH_KEY_StageGroup                    WH_BY_ID
#define WH_KEY_NotesOfInstrument             WH_BY_ID
#define WH_KEY_ChangesOfGraph                WH_BY_ID
#define WH_KEY_InstrumentContents(X)         X(EntityId, instrument_id) X(EntityId, page_id)
#define WH_KEY_ControlChangeGraphContents(X) X(EntityId, control_change_graph_id) X(EntityId, page_id)
#define WH_KEY_Player(X)
#define WH_KEY_SelectionCopy(X)
#define WH_KEY_Grid(X)
#define WH_KEY_DelayUnit(X)
#define WH_KEY_Synth(X)
#define WH_KEY_PanZoom(X)
#define WH_KEY_Song(X)

// The fields that `create_construct` fills, for each kind of element.
#define WH_FIELDS_Note(X)                X(int64_t, song_pos) X(int64_t, pitch) X(int64_t, length) \
                                         X(int64_t, velocity) X(bool, started_playing) X(bool, playing) \
                                         X(float, play_fade) X(float, grow_fade)
#define WH_FIELDS_ControlChange(X)       X(int64_t, song_pos) X(int64_t, value) X(float, play_fade)
#define WH_FIELDS_ControlChangeGraph(X)  X(uint64_t, controller)
#define WH_FIELDS_TempoChange(X)         X(int64_t, song_pos) X(float, bpm)
#define WH_FIELDS_TimeSignatureChange(X) X(int64_t, song_pos) X(int64_t, num) X(int64_t, denom)
#define WH_FIELDS_PitchGuideChange(X)    X(int64_t, song_pos) X(int64_t, pitch_guide)
#define WH_FIELDS_Page(X)                X(int64_t, length) X(int64_t, intro_length) X(int64_t, outro_length) \
                                         X(bool, archived)
#define WH_FIELDS_PageArrangeEntry(X)    X(EntityId, page) X(bool, skip)
#define WH_FIELDS_StageGroup(X)          X(EntityId, editing_instrument) X(int64_t, y_pos) \
                                         X(int64_t, y_midi_note_begin) X(int64_t, y_midi_note_end)
#define WH_FIELDS_NotesOfInstrument(X)   X(EntityId, instrument)
#define WH_FIELDS_ChangesOfGraph(X)      X(EntityId, control_change_graph)

// How a contents row is named as an element of its table.
#define WH_ELEMENT_InstrumentContents(X)         X(EntityId, elm_instrument_id) X(EntityId, elm_page_id)
#define WH_ELEMENT_ControlChangeGraphContents(X) X(EntityId, elm_control_change_graph_id) X(EntityId, elm_page_id)

// The operations' own arguments. T is the row's type.
#define WH_ARGS_none(X, T)
#define WH_ARGS_value(X, T)       X(T, new_value)
#define WH_ARGS_value_at(X, T)    X(T, new_value) X(uint64_t, index)
#define WH_ARGS_looking_for(X, T) X(T, looking_for)
#define WH_ARGS_index(X, T)       X(uint64_t, index)
#define WH_ARGS_move(X, T)        X(uint64_t, src_index) X(uint64_t, dst_index)
#define WH_ARGS_element(X, T)     X(EntityId, elm_id)
#define WH_ARGS_fields(X, T)      WH_FIELDS_##T(X)
#define WH_ARGS_page(X, T)        X(EntityId, page)
#define WH_ARGS_page_at(X, T)     X(EntityId, page) X(uint64_t, index)
#define WH_ARGS_row(X, T)         WH_KEY_##T(X)
#define WH_ARGS_row_at(X, T)      WH_KEY_##T(X) X(uint64_t, index)
#define WH_ARGS_row_element(X, T) WH_ELEMENT_##T(X)

// The three things to pass as X. Each puts a comma first, and WH_JOIN drops the one that then leads the list.
#define WH_AS_PARAMETER(Type, name) , Type name
#define WH_AS_ARGUMENT(Type, name)  , name
#define WH_AS_NAME(Type, name)      , #name
#define WH_JOIN(...) WH_DROP_FIRST(__VA_ARGS__)
#define WH_DROP_FIRST(first, ...) __VA_ARGS__

// All the arguments of one accessor.
#define WH_SIGNATURE(X, Owner, args, T) WH_JOIN(WH_KEY_##Owner(X) WH_ARGS_##args(X, T))

// clang-format on
