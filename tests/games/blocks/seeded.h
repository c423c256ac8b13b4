// A small seeded source of uniform integers for the rules tests.
#pragma once

#include <cstdint>

namespace blocks::testing {

struct Seeded {
    std::uint64_t state;
    int operator()(int minInclusive, int maxExclusive) {
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return minInclusive + static_cast<int>(z % static_cast<std::uint64_t>(maxExclusive - minInclusive));
    }
};

}  // namespace blocks::testing
