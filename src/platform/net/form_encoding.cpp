/*
 * Builds form text from the bottom up: WithQuery joins FormEncode's pairs to an address, and
 * FormEncode escapes through PercentEscape.
 */
#include "platform/net/form_encoding.h"

namespace platform {

std::string PercentEscape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so bytes above 127 index kHex correctly: "é" in UTF-8 gives "%C3%A9", and a
        // space "%20", not "+".
        auto byte = static_cast<unsigned char>(c);
        bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                     (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

std::string FormEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += PercentEscape(name);
        out += '=';
        out += PercentEscape(value);
    }
    return out;
}

std::string WithQuery(const std::string& url, const FormFields& fields) {
    if (fields.empty()) return url;
    // The query must come before the fragment: "/p?x=1#top" with a=b becomes "/p?x=1&a=b#top".
    auto fragment = url.find('#');
    std::string base = url.substr(0, fragment);
    std::string tail = fragment == std::string::npos ? std::string() : url.substr(fragment);
    char joint =
        base.find('?') == std::string::npos ? '?' : (base.back() == '?' || base.back() == '&' ? '\0' : '&');
    if (joint != '\0') base += joint;
    return base + FormEncode(fields) + tail;
}

}  // namespace platform
