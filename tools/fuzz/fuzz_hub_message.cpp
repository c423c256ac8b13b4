// A text published on the hub by anyone: read as the envelope, written again, read again the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wire/hub_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto message = wire::HubMessageFromJson(text);
    if (!message) return 0;
    auto again = wire::HubMessageFromJson(wire::ToJson(*message));
    if (!again || !(*again == *message)) std::abort();
    return 0;
}
