#pragma once
// The look: an evening at a wooden kitchen table. Colours, sizes and the picture names the kit draws with.

#include "engine/geometry.h"

namespace kit {

using engine::Color;

namespace colors {
inline constexpr Color kWalnutDark = Color::Hex(0x2B1D14);
inline constexpr Color kWalnut = Color::Hex(0x4A3020);
inline constexpr Color kWalnutLight = Color::Hex(0x6B4629);
inline constexpr Color kFeltDark = Color::Hex(0x17493B);
inline constexpr Color kFelt = Color::Hex(0x22664F);
inline constexpr Color kPanel = Color::Hex(0x3A2A1E);
inline constexpr Color kRim = Color::Hex(0xC4A787);
inline constexpr Color kCream = Color::Hex(0xFBF3E2);
inline constexpr Color kQuiet = Color::Hex(0xA38D6C);
inline constexpr Color kAmber = Color::Hex(0xFFC000);
inline constexpr Color kAmberDeep = Color::Hex(0xFF9900);
inline constexpr Color kRed = Color::Hex(0xC62F2F);
inline constexpr Color kBlack = Color::Hex(0x1E1B1A);
inline constexpr Color kCrystal = Color::Hex(0x5FD0E6);
inline constexpr Color kShade = Color(0, 0, 0, 0.55f);
}  // namespace colors

// Kit pictures, drawn as nine-slices with these borders (source pixels).
namespace sprites {
inline constexpr const char* kPanel = "kit/panel";
inline constexpr const char* kPanelInset = "kit/panel-inset";
inline constexpr const char* kButtonAmber = "kit/button-amber";
inline constexpr const char* kButtonWood = "kit/button-wood";
inline constexpr const char* kButtonGhost = "kit/button-ghost";
inline constexpr const char* kTab = "kit/tab";
inline constexpr const char* kTabOn = "kit/tab-on";
inline constexpr const char* kBadge = "kit/badge";
inline constexpr const char* kTickBox = "kit/tick-box";
inline constexpr const char* kTick = "kit/tick";
inline constexpr const char* kRow = "kit/row";
inline constexpr const char* kCircle = "kit/circle";
inline constexpr const char* kClose = "kit/close";
inline constexpr const char* kShadow = "kit/shadow";
inline constexpr const char* kWood = "kit/wood";
inline constexpr const char* kFelt = "kit/felt";
inline constexpr const char* kVignette = "kit/vignette";
inline constexpr float kPanelBorder = 48;
inline constexpr float kButtonBorder = 40;
inline constexpr float kSmallBorder = 24;
}  // namespace sprites

// Every tappable thing is at least this tall at 1280 × 720 (in screen pixels).
inline constexpr float kMinTouch = 44;

}  // namespace kit
