// A move as another device of an online table publishes it: the action and its payload turned back into a
// move on a dealt table. A move read from a message is written back to the same message and read again the
// same, and no message, however made, ends in an exception.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "games/online/online_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    using namespace tarvik;
    static constexpr const char* kActions[] = {
        "attack_phase", "transfer_card", "defend_phase", "iam_done", "give_me_more_cards_to_grab", "chat"};
    const int seats = 2 + data[0] % 3;
    const bool transfer = data[0] & 8;
    const std::string action = kActions[data[1] % 6];
    const std::string message(reinterpret_cast<const char*>(data) + 2, size - 2);
    unsigned state = data[0] * 31u + data[1];
    RandomInt draw = [&state](int min, int max) {
        state = state * 1103515245u + 12345u;
        return max > min ? min + static_cast<int>((state >> 8) % static_cast<unsigned>(max - min)) : min;
    };
    TableState table = NewTable(Rules::For(transfer ? Variant::Transfer : Variant::Classic, seats, 1));
    online::StartOnlineGame(table, 1, 1 + data[1] % seats, draw);
    auto move = online::FromHub(table, action, message);
    if (!move) return 0;
    auto hub = online::ToHub(table, *move);
    auto again = online::FromHub(table, hub.action, hub.message);
    if (!again || !(*again == *move)) std::abort();
    return 0;
}
