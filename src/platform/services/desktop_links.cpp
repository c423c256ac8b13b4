/*
 * Filters an address by scheme and content, then passes it to a starter as the single argument of
 * xdg-open. A refused address and a failed start both end in a warning that leaves the address
 * out, and the caller learns of neither.
 */
#include "platform/services/desktop_links.h"

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

namespace platform {

namespace {
// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool IsOpenableLink(const std::string& url) {
    bool schemeAllowed = (StartsWithNoCase(url, "http://") && url.size() > 7) ||
                         (StartsWithNoCase(url, "https://") && url.size() > 8) ||
                         (StartsWithNoCase(url, "mailto:") && url.size() > 7);
    if (!schemeAllowed) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

DesktopLinks::DesktopLinks(Start start) : start_(std::move(start)) {
    if (!start_) start_ = [this](const std::vector<std::string>& argv) { return launcher_.Start(argv); };
}

void DesktopLinks::Open(const std::string& url) {
    if (!IsOpenableLink(url)) {
        spdlog::warn("link not opened: only http, https and mailto addresses are handed to the desktop");
        return;
    }
    if (!start_({"xdg-open", url})) spdlog::warn("link not opened: xdg-open could not be started");
}

}  // namespace platform
