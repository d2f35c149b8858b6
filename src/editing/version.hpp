// The extension's version, as scripts and the About window show it.
#pragma once

namespace wh {

constexpr const char* version_text = "0.1.3";

} // namespace wh
