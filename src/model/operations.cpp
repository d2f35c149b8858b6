#include "model/operations.hpp"

#include "model/hooks.hpp"

namespace wh {
namespace {

void report(const Attempt& attempt, const std::string& problem) {
    std::string line = attempt.accessor.empty()
                           ? std::string(attempt.stem).append("_").append(attempt.operation)
                           : std::string(attempt.accessor);
    report_error(line.append(": ").append(problem));
}

} // namespace

void Attempt::report_not_ready() const {
    report(*this, "the song model is not initialised");
}

void Attempt::report_missing_owner(RecordKey key, bool is_pair) const {
    std::string owner_key = std::to_string(key.id);
    if (is_pair) {
        owner_key.append(" on page ").append(std::to_string(key.page_id));
    }
    report(*this, std::string("there is no ").append(owner).append(" ").append(owner_key));
}

void Attempt::report_missing_element() const {
    report(*this, "the list has no such element");
}

void Attempt::report_bad_index(uint64_t index) const {
    report(*this, "index " + std::to_string(static_cast<int64_t>(index)) + " is outside the list");
}

} // namespace wh
