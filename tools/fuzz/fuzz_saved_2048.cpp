// A saved 2048 game as the player's file holds it, perhaps damaged: read, and when sound, restored on the
// board, written again and read back the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "games/game2048/saved_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int side = 3 + data[0] % 4;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    unsigned state = data[0];
    game2048::RandomRange random = [&state](int min, int max) {
        state = state * 1103515245u + 12345u;
        return max > min ? min + static_cast<int>((state >> 8) % static_cast<unsigned>(max - min)) : min;
    };
    auto read = game2048::ReadSavedGame(text);
    auto start = game2048::StartGame(side, text, random);
    if (start.restored && read.status != game2048::SaveStatus::Ok) std::abort();
    if (start.restored) {
        auto written = game2048::WriteSavedGame(start.game);
        if (!written.empty()) {
            auto again = game2048::ReadSavedGame(written);
            if (again.status != game2048::SaveStatus::Ok) std::abort();
            auto restart = game2048::StartGame(side, written, random);
            if (!restart.restored || game2048::WriteSavedGame(restart.game) != written) std::abort();
        }
    }
    return 0;
}
