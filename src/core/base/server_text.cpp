/*
 * Validates the whole text before decoding it, so utf8::next cannot throw in the loop; an empty
 * text passes even with maxChars 0.
 */
#include "core/base/server_text.h"

#include <utf8.h>

namespace tarvik {

bool IsServerText(std::string_view text, std::size_t maxChars) {
    if (!utf8::is_valid(text.begin(), text.end())) return false;
    std::size_t count = 0;
    for (auto it = text.begin(); it != text.end();) {
        const char32_t cp = utf8::next(it, text.end());
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
        if (++count > maxChars) return false;
    }
    return true;
}

}  // namespace tarvik
