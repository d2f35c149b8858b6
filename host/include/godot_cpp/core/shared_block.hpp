// The counted heap block behind every value that is not stored in place. Not part of the engine's API.
#pragma once

#include <godot_cpp/core/defs.hpp>

#include <atomic>
#include <utility>

namespace godot::internal {

/// Blocks are only ever made inside the engine, so none depends on an extension's code.
struct SharedBlock {
    virtual ~SharedBlock() = default;
    std::atomic<uint32_t> owners{1};
};

/// Set while an extension's static constructors run, when it must not build engine values yet.
extern std::atomic<bool> values_forbidden;
void report_early_value();

/// An owner of a block. Owners of one block may live on different threads.
class Shared {
public:
    Shared() : Shared(nullptr) {}
    /// Adopts a new block.
    explicit Shared(SharedBlock* block) : block_(block) {
        if (values_forbidden.load(std::memory_order_relaxed)) [[unlikely]] {
            report_early_value();
        }
    }
    Shared(const Shared& other) : block_(other.block_) {
        if (block_) {
            block_->owners.fetch_add(1, std::memory_order_relaxed);
        }
    }
    Shared(Shared&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    Shared& operator=(Shared other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~Shared() {
        if (block_) {
            release();
        }
    }

    template <typename Block>
    Block* get() const {
        return static_cast<Block*>(block_);
    }
    bool is_unique() const { return block_ && block_->owners.load(std::memory_order_acquire) == 1; }

private:
    void release();

    SharedBlock* block_;
};

/// The engine's own way into the values' private parts.
struct Access;

} // namespace godot::internal
