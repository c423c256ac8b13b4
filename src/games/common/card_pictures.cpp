/*
 * Names card sprites and assembles a card from separate child objects. MakeCardPicture adds the
 * shadow, then the face, then the optional marks, and hands back pointers to parts that belong to
 * the scene. With lean set, glow and tick stay null until a caller adds them with AddCardGlow and
 * AddCardTick, which create them hidden.
 */
#include "games/common/card_pictures.h"

#include <array>

#include "engine/scene_object.h"
#include "engine/ui/image.h"

namespace tarvik {

namespace {
constexpr std::array<const char*, 13> kRanks = {"2", "3",  "4", "5", "6", "7", "8",
                                                "9", "10", "j", "q", "k", "a"};
}

std::string CardFaceSprite(int suit, int value, bool joker) {
    // Suit 2 with value 8 gives "covers/Cards/2-10"; anything out of range falls back to the joker
    // picture, so the lookup below stays within the table.
    if (joker || value < 0 || value >= static_cast<int>(kRanks.size()) || suit < 1 || suit > 4)
        return "covers/jocker";
    return "covers/Cards/" + std::to_string(suit) + "-" + kRanks.at(static_cast<size_t>(value));
}

std::string CardBackSprite(const std::string& coverPicture) {
    return "covers/" + (coverPicture.empty() ? std::string("1") : coverPicture);
}

engine::SceneObject& AddCardGlow(engine::SceneObject& card) {
    auto& glow = card.AddChild("Selected");
    glow.Fill(-5, -5, -5, -5);
    glow.Add<engine::Image>("ui/card-glow", engine::Color::Hex(0xFFC000));
    glow.SetActive(false);
    return glow;
}

engine::SceneObject& AddCardTick(engine::SceneObject& card) {
    const engine::Vec2 size = card.Size();
    auto& tick = card.AddChild("Checkbox");
    // Both sides come from the width, so the tick is square: 36 on a card 100 wide.
    tick.Anchor({1, 1}, {1, 1}, {-3, -3}, {size.x * 0.36f, size.x * 0.36f});
    tick.Add<engine::Image>("ui/checkbox-on");
    tick.SetActive(false);
    return tick;
}

CardPicture MakeCardPicture(engine::SceneObject& parent, const std::string& name, engine::Vec2 size,
                            bool lean) {
    CardPicture out;
    auto& card = parent.AddChild(name);
    card.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    out.object = &card;

    auto& shadow = card.AddChild("Shadow");
    // The 2.5 and 3.5 cancel out between opposite sides, so they shift the shadow while the
    // percentages enlarge it: at width 100 it is 106 wide and 2.5 off centre.
    shadow.Fill(-size.x * 0.03f + 2.5f, -size.y * 0.02f - 3.5f, -size.x * 0.03f - 2.5f,
                -size.y * 0.02f + 3.5f);
    // The slot's shape tinted black: a shadow needs no grey picture of its own.
    shadow.Add<engine::Image>("ui/card-slot", engine::Color(0, 0, 0, 0.32f));
    out.shadow = &shadow;

    auto& face = card.AddChild("Face");
    face.Fill();
    out.face = &face.Add<engine::Image>("covers/1");
    out.face->raycastTarget = true;

    if (!lean) {
        out.glow = &AddCardGlow(card);
        out.tick = &AddCardTick(card);
    }
    return out;
}

}  // namespace tarvik
