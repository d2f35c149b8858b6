// The scene's singletons, which exist while a `Servers` does.
#pragma once

namespace host {

class Servers {
public:
    /// Also makes the classes that scene files may name known.
    Servers();
    Servers(const Servers&) = delete;
    ~Servers();
};

} // namespace host
