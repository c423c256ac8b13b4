#include "games/online/seat_blocks.h"

#include <string>

#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/tarvik/game_manager.h"
#include "kit/widgets.h"

namespace tarvik {

const char* DivisionIconPicture(int division) {
    static constexpr const char* kIcons[kDivisionIcons] = {"divisions/1", "divisions/2", "divisions/3",
                                                           "divisions/4", "divisions/5", "divisions/6"};
    if (division < 1 || division > kDivisionIcons) return "";
    return kIcons[division - 1];
}

void ShowSeatDivision(SeatInfo& seat, int division) {
    // Until the seat data says otherwise a seat shows the first division.
    const std::string picture = DivisionIconPicture(division <= 0 ? 1 : division);
    if (picture.empty()) return;
    for (const auto& icon : {seat.inactiveIndicator, seat.attackingIndicator, seat.defendingIndicator})
        if (icon)
            if (auto* image = icon->Get<engine::Image>()) image->sprite = picture;
}

void ShowSeatCups(engine::SceneObject& place, const std::array<int, 6>& cups, bool overAvatar) {
    engine::SceneObject* name = place.FindChild("Username");
    if (!name) return;
    engine::SceneObject* block = name->FindChild("CupsBlock");
    if (!block) {
        block = &name->AddChild("CupsBlock");
        // Under the name, except at the person's own seat, whose name is at the screen's lower edge: there
        // the cups stand over the avatar, the row beginning at the avatar's left edge (the avatar, 64 units
        // wide, stands over the name's middle), so that it stays on the felt by the screen's left edge.
        if (overAvatar)
            block->Anchor({0.5f, 1}, {0, 0}, {-32, 76}, {132, 20});
        else
            block->Anchor({0.5f, 0}, {0.5f, 1}, {0, -1}, {132, 20});
        for (int k = 1; k <= 6; ++k) {
            const engine::Vec2 at{-55.f + 22.f * static_cast<float>(k - 1), 0};
            kit::Picture(*block, "Cup" + std::to_string(k), "cups/off/" + std::to_string(k), {16, 16}, at);
            kit::Text(*block, "Text" + std::to_string(k), "0", {16, 14}, at + engine::Vec2{7, -7},
                      {.size = 10, .color = kit::colors::kCream, .shadow = true});
        }
    }
    for (int k = 1; k <= 6; ++k) {
        const int score = cups.at(static_cast<size_t>(k - 1));
        if (auto* cup = block->FindChild("Cup" + std::to_string(k)))
            if (auto* image = cup->Get<engine::Image>())
                image->sprite = (score > 0 ? "cups/" : "cups/off/") + std::to_string(k);
        if (auto* text = block->FindChild("Text" + std::to_string(k)))
            if (auto* label = text->Get<engine::Label>()) {
                label->SetText(std::to_string(score));
                label->color = score > 0 ? kit::colors::kAmber : kit::colors::kRim;
            }
    }
}

}  // namespace tarvik
