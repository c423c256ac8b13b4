// The card pictures every card game shares: the sprite names of faces and backs, and a card object
// drawn with some weight (a soft shadow under the face, light from the top left).
#pragma once

#include <string>

#include "engine/geometry.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace tarvik {

// A card's face: suit 1..4 and a value index 0 ("2") .. 12 ("a"); "covers/jocker" for the joker.
std::string CardFaceSprite(int suit, int value, bool joker = false);
// A card back by its cover picture; the first back for none.
std::string CardBackSprite(const std::string& coverPicture);

// The card's aspect: the pictures are 256 × 352.
inline constexpr float kCardAspect = 256.f / 352.f;

struct CardPicture {
    engine::SceneObject* object = nullptr;
    engine::Image* face = nullptr;          // child "Face": catches the pointer
    engine::SceneObject* shadow = nullptr;  // child "Shadow"
    engine::SceneObject* glow = nullptr;    // child "Selected", hidden
    engine::SceneObject* tick = nullptr;    // child "Checkbox", hidden
};
// A card of the given size centred in its parent; its own object holds no picture, so that the shadow
// can lie under the face. The highlight and the tick are made when first shown (`lean`), as most cards
// of a deck never show them.
CardPicture MakeCardPicture(engine::SceneObject& parent, const std::string& name, engine::Vec2 size,
                            bool lean = false);
engine::SceneObject& AddCardGlow(engine::SceneObject& card);
engine::SceneObject& AddCardTick(engine::SceneObject& card);

}  // namespace tarvik
