#pragma once
// The rule the server applies to every text field it takes and hands out, so that the game checks its own
// settings and the names it is given by the same rule.

#include <cstddef>
#include <string_view>

namespace tarvik {

// Valid UTF-8 of at most `maxChars` characters (code points), with no control characters (C0, DEL, C1).
bool IsServerText(std::string_view text, std::size_t maxChars);

}  // namespace tarvik
