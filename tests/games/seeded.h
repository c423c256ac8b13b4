// A seeded generator with its own range reduction (splitmix64), for the games' rules tests.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvik::testing {

class Seeded {
  public:
    explicit Seeded(std::uint64_t seed) : state_(seed) {}
    int operator()(int min, int maxExclusive) {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return min + static_cast<int>(z % static_cast<std::uint64_t>(maxExclusive - min));
    }
    // Draws from this generator, which must outlive the callable.
    std::function<int(int, int)> Source() {
        return [this](int min, int maxExclusive) { return (*this)(min, maxExclusive); };
    }

  private:
    std::uint64_t state_;
};

}  // namespace tarvik::testing
