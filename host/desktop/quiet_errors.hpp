// The sound libraries print every device that they try and fail to open. This keeps them quiet.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace host {

/// Discards what the whole process writes to standard error while it lives, so keep it brief.
class QuietErrors {
public:
    QuietErrors() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
    ~QuietErrors() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

} // namespace host
