// The song model: its records, the accessors that change them, and the edit log behind undo.
// fields.def is the place to start reading.
#pragma once

#include "model/accessors.hpp"
#include "model/commands.hpp"
#include "model/edit_record.hpp"
#include "model/history.hpp"
#include "model/hooks.hpp"
#include "model/lookup.hpp"
#include "model/records.hpp"
#include "model/rw_lock.hpp"
