#pragma once
// The seeded generator: the same draws on every machine, since range reduction is our own.

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t Next();
    // A whole number in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A fraction in [0, 1].
    float Value();
    // A fraction in [min, max].
    float Range(float min, float max);

  private:
    std::uint32_t s_[4]{};
};

}  // namespace engine
