#pragma once
// The random source that the side games' rules take, so that the world's seeded generator plugs in.

#include <functional>

namespace tarvik::side {

// A uniform integer in [minInclusive, maxExclusive). Wrap the generator in a lambda that captures it by
// reference: a generator copied into the function would replay the same draws on every call.
using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

}  // namespace tarvik::side
