/*
 * Packs a colour into four bytes and compares floats with a tolerance that grows with their
 * magnitude.
 */
#include "engine/geometry.h"

#include <limits>

namespace engine {

std::uint32_t Color::Packed() const {
    // Clamping turns 1.2 into 255, so no channel spills into its neighbour's byte.
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.f)); };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

bool Approximately(float a, float b) {
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace engine
