// A saved block puzzle as the player's file holds it, perhaps damaged: read, and when sound, restored on
// the board, written again and read back the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "games/blocks/saved_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int difficulty = 1 + data[0] % 4;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    unsigned state = data[0];
    blocks::RandomRange random = [&state](int min, int max) {
        state = state * 1103515245u + 12345u;
        return max > min ? min + static_cast<int>((state >> 8) % static_cast<unsigned>(max - min)) : min;
    };
    auto read = blocks::ReadSavedGame(text);
    auto start = blocks::StartGame(difficulty, text, random);
    if (start.restored && read.status != blocks::SaveStatus::Ok) std::abort();
    if (start.restored && !start.gameOver) {
        auto written = blocks::WriteSavedGame(start.game);
        if (!written.empty()) {
            auto again = blocks::ReadSavedGame(written);
            if (again.status != blocks::SaveStatus::Ok) std::abort();
            auto restart = blocks::StartGame(difficulty, written, random);
            if (!restart.restored || blocks::WriteSavedGame(restart.game) != written) std::abort();
        }
    }
    return 0;
}
