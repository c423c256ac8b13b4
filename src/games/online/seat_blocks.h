#pragma once
// The online seats' extras beside an avatar: the division icon on the seat's profile rings and the block
// of six cup counts under the name.

#include <array>

namespace engine {
class SceneObject;
}

namespace tarvik {

struct SeatInfo;

inline constexpr int kDivisionIcons = 6;

// The picture of a division's icon; a division without an icon gives "".
const char* DivisionIconPicture(int division);
// Shows the division's icon on the seat's three profile rings; a division without one leaves them.
void ShowSeatDivision(SeatInfo& seat, int division);
// The "CupsBlock" under the seat's name (made on first use) with cups 1 to 6.
void ShowSeatCups(engine::SceneObject& place, const std::array<int, 6>& cups, bool overAvatar);

}  // namespace tarvik
