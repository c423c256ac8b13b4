#include "data/data_variable.h"

#include <cmath>

namespace tarvik {

std::int64_t DataVariable::Integer() const {
    if (!std::isfinite(number)) return 0;
    // Beyond the range of a 64-bit integer the conversion would be undefined.
    constexpr double kLimit = 9.2e18;
    if (number >= kLimit) return static_cast<std::int64_t>(kLimit);
    if (number <= -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(std::trunc(number));
}

}  // namespace tarvik
