/*
 * Turns a failed accessor call into one line for `report_error`: the `Attempt` members supply the
 * problem, and `report` adds what was being tried.
 */
#include "model/operations.hpp"

#include "model/accessors.hpp"
#include "model/hooks.hpp"

namespace wh {
namespace {

void report(const Attempt& attempt, const std::string& problem) {
    // Without an accessor name, as from `operations`, the line opens with the problem itself.
    std::string line = attempt.accessor.empty() ? std::string() : std::string(attempt.accessor).append(": ");
    line.append(problem).append(" (trying to ").append(attempt.operation).append(" ").append(attempt.field);
    report_error(line.append(")"));
}

} // namespace

// Only builds the text, such as "there is no Note 12"; the caller must report it.
std::string no_such_record(std::string_view record, EntityId id) {
    return std::string("there is no ").append(record).append(" ") + std::to_string(id);
}

void report_refused_value(std::string_view accessor, std::string_view operation, std::string_view field,
                          const std::string& why) {
    // The owner stays empty, as a refusal does not print it.
    Attempt{{}, accessor, operation, field}.report_refused(why);
}

void Attempt::report_not_ready() const {
    report(*this, "the song model is not initialised");
}

void Attempt::report_missing_owner() const {
    report(*this, std::string("cannot find ").append(owner));
}

void Attempt::report_missing_element() const {
    report(*this, "the list has no such element");
}

void Attempt::report_bad_index(uint64_t index) const {
    // Signed, so that a caller's -1, which arrives as 18446744073709551615, reads as -1 again.
    report(*this, "index " + std::to_string(static_cast<int64_t>(index)) + " is outside the list");
}

void Attempt::report_refused(const std::string& why) const {
    report(*this, why);
}

} // namespace wh
