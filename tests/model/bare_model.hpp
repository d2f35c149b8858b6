// A fixture with the least that a note needs, built without the editing layer.
#pragma once

#include "model/model.hpp"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace wh::test {

using testing::ElementsAre;
using testing::IsEmpty;

/// One instrument, one page and their contents row; saved, with no history. A test fails if it leaves an
/// error unread or the writer side taken.
class BareModel : public testing::Test {
protected:
    BareModel() {
        hooks().log_error = [this](const std::string& message) { errors_.push_back(message); };
        init();
        const SuppressRecording suppress;
        instrument = instruments_create();
        page = pages_create();
        instrument_contents_create(instrument, page);
        mark_saved();
    }

    ~BareModel() override {
        EXPECT_THAT(errors_, IsEmpty());
        EXPECT_EQ(edit_context().gate.writers, 0);
        hooks() = {};
        deinit();
    }

    EntityId add_note(int64_t song_pos, int64_t pitch = 60) const {
        return InstrumentContents_notes_create_construct(instrument, page, song_pos, pitch, 48, 100, false,
                                                         false, 0, 0);
    }

    InstrumentContents& row() const { return *find_instrument_contents(instrument, page); }

    std::vector<std::string> take_errors() { return std::exchange(errors_, {}); }

    template <class Record>
    static std::vector<EntityId> ids(const ModelList<Record>& list) {
        std::vector<EntityId> result;
        for (const Record& record : list) {
            result.push_back(record.id);
        }
        return result;
    }

    /// The tags on the undo stack, undone ones included.
    static std::vector<EditTag> history() {
        std::vector<EditTag> tags;
        for (const EditRecord& edit : edit_context().undo_stack) {
            tags.push_back(edit.tag);
        }
        return tags;
    }

    EntityId instrument = 0;
    EntityId page = 0;

private:
    std::vector<std::string> errors_;
};

} // namespace wh::test
