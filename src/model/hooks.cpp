/*
 * Keeps the one `ModelHooks` that all callers share, made on first use.
 */
#include "model/hooks.hpp"

namespace wh {

ModelHooks& hooks() {
    static ModelHooks instance;
    return instance;
}

} // namespace wh
