#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/core/shared_block.hpp>

namespace godot::internal {

std::atomic<bool> values_forbidden{false};

void report_early_value() {
    // Lifting the ban tells the loader that it was broken.
    values_forbidden = false;
}

void Shared::release() {
    // A sole owner has nobody to race with, and saves the locked instruction.
    if (is_unique() || block_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete block_;
    }
}

} // namespace godot::internal
