// Checks that the lookup of contents rows agrees with a search of their tables from the front.
#pragma once

#include "model/model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace wh::test {

/// Every pair of an owner and a page that the table names leads to the first row with that pair, or to none.
template <class Row>
testing::AssertionResult rows_are_found_by_their_keys(const ModelList<Row>& rows, EntityId Row::*owner,
                                                      Row* (*try_find)(EntityId, EntityId)) {
    std::map<std::pair<EntityId, EntityId>, const Row*> first_rows;
    std::set<EntityId> owners;
    std::set<EntityId> pages;
    for (const Row& row : rows) {
        first_rows.try_emplace({row.*owner, row.page_id}, &row);
        owners.insert(row.*owner);
        pages.insert(row.page_id);
    }
    const auto place_of = [&](const Row* row) {
        return row ? std::ranges::find(rows, row, [](const Row& in_table) { return &in_table; }) -
                         rows.begin()
                   : -1;
    };
    for (const EntityId owner_id : owners) {
        for (const EntityId page : pages) {
            const auto first = first_rows.find({owner_id, page});
            const Row* expected = first == first_rows.end() ? nullptr : first->second;
            if (const Row* found = try_find(owner_id, page); found != expected) {
                return testing::AssertionFailure()
                       << "the row of " << owner_id << " on page " << page << " is found at "
                       << place_of(found) << " in place of " << place_of(expected);
            }
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult rows_are_found_by_their_keys() {
    const ModelState& song = model_state();
    testing::AssertionResult instruments = rows_are_found_by_their_keys(
        song.instrument_contents.rows(), &InstrumentContents::instrument_id, try_find_instrument_contents);
    return instruments ? rows_are_found_by_their_keys(song.control_change_graph_contents.rows(),
                                                      &ControlChangeGraphContents::control_change_graph_id,
                                                      try_find_control_change_graph_contents)
                       : instruments;
}

} // namespace wh::test
