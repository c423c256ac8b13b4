/*
 * Animates the card objects of the table and turns pointer events on them into drops. CardView
 * runs flights and flips as frame-by-frame routines with a handle for each kind, so a new flight
 * replaces the old one but leaves a flip running. CardDragHandler notes the card's place on press,
 * moves it with the pointer and hands its final position to GameManager::DropCard. Only a refused
 * drop flies the card home; after any other result the handler leaves it where it is. The later
 * pointer events do nothing unless a press was accepted first.
 */
#include "games/tarvik/card_view.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "games/common/card_pictures.h"
#include "games/tarvik/cards.h"
#include "games/tarvik/game_manager.h"

namespace tarvik {

std::string FrontSprite(const CardData& card) {
    return CardFaceSprite(card.nameSuit, card.nameValue, card.joker);
}

namespace {

// Flight routine: parameters by value, as routines require.
engine::Routine Flight(engine::SceneObject* object, engine::Vec2 end, float angle, float seconds,
                       float scale) {
    // The start is read from the object itself, so a flight that replaces another goes on from
    // wherever the card had got to.
    const engine::Vec2 start = object->LocalPosition();
    const float startAngle = object->localRotation;
    const float startScale = object->localScale.x;
    float elapsed = 0;
    engine::World& world = object->GetWorld();
    while (elapsed < seconds) {
        const float t = engine::Clamp01(elapsed / seconds);
        object->SetLocalPosition(start + (end - start) * t);
        object->localRotation = engine::Lerp(startAngle, angle, t);
        const float s = engine::Lerp(startScale, scale, t);
        object->localScale = {s, s, 1};
        co_await engine::NextFrame{};
        elapsed += world.DeltaTime();
    }
    // The loop ends without drawing t = 1, so the exact end pose is set here.
    object->SetLocalPosition(end);
    object->localRotation = angle;
    object->localScale = {scale, scale, 1};
}

engine::Routine FlipRoutine(CardView* card, bool faceUp) {
    engine::SceneObject* object = &card->Owner();
    engine::World& world = object->GetWorld();
    // The flip never changes the y scale, so y serves as the full width to return to, even when an
    // earlier flip was stopped with x half narrowed.
    const float baseY = object->localScale.y;
    float elapsed = 0;
    while (elapsed < 0.2f) {
        const float t = engine::Clamp01(elapsed / 0.2f);
        // Each frame removes the share t of the width still left, not of the first width. With
        // 0.05 s frames, t runs 0, 0.25, 0.5, 0.75 and a width of 1 goes 1, 0.75, 0.375, 0.09.
        object->localScale.x += (0 - object->localScale.x) * t;
        co_await engine::NextFrame{};
        elapsed += world.DeltaTime();
    }
    // The picture changes while the card is at its narrowest, which hides the swap.
    card->SetFace(faceUp);
    elapsed = 0;
    while (elapsed < 0.2f) {
        const float t = engine::Clamp01(elapsed / 0.2f);
        object->localScale.x += (baseY - object->localScale.x) * t;
        co_await engine::NextFrame{};
        elapsed += world.DeltaTime();
    }
    object->localScale.x = baseY;
    co_await engine::NextFrame{};
}

}  // namespace

void CardView::SetFace(bool faceUp) {
    opened = faceUp;
    if (face) face->sprite = faceUp ? front : back;
}

// The glow is created at the first switch-on and then only shown or hidden, so switching off a
// card that never had one does nothing.
void CardView::SetSelected(bool on) {
    if (!selected && on) selected = &AddCardGlow(Owner());
    if (selected) selected->SetActive(on);
}

void CardView::SetChecked(bool on) {
    if (!selected && on) selected = &AddCardGlow(Owner());
    if (!checkbox && on) checkbox = &AddCardTick(Owner());
    if (selected) selected->SetActive(on);
    if (checkbox) checkbox->SetActive(on);
    // The 7 unit shift happens only when the state changes; otherwise repeated calls would push
    // the card further each time.
    if (on != isChecked) {
        auto p = Owner().LocalPosition();
        Owner().SetLocalPosition({p.x, p.y + (on ? 7.f : -7.f)});
    }
    isChecked = on;
}

void CardView::Flip(bool faceUp) {
    StopRoutine(flip_);
    flip_ = StartRoutine(FlipRoutine(this, faceUp));
}

void CardView::FlyTo(engine::Vec2 end, float angle, float seconds, float scale) {
    StopRoutine(flight_);
    // Taken with Position(), not in the parent's space that `end` uses. Instant moves are recorded
    // and counted as well.
    flightStart_ = Owner().Position();
    ++flightsStarted_;
    if (seconds <= 0) {
        Owner().SetLocalPosition(end);
        Owner().localRotation = angle;
        Owner().localScale = {scale, scale, 1};
        return;
    }
    flight_ = StartRoutine(Flight(&Owner(), end, angle, seconds, scale));
}

void CardDragHandler::OnPointerDown(engine::PointerData& data) {
    if (!gameManager || !card || !gameManager->CanDrag(card->id)) return;
    auto& object = card->Owner();
    holding_ = true;
    card->isDragged = true;
    // The flight is stopped and the old place saved before the card changes parent, because
    // ReturnCard needs the position and sibling index as they were under the old one.
    card->StopFlight();
    oldParent_ = object.Parent();
    oldSibling_ = object.SiblingIndex();
    oldPosition_ = object.LocalPosition();
    oldRotation_ = object.localRotation;
    oldScale_ = object.localScale.x;
    card->SetSelected(false);
    if (auto* layer = gameManager->DragLayer()) {
        object.SetParent(layer);
        object.SetAsLastSibling();
    }
    // Keeps the grabbed point under the pointer: a card at x 100 pressed at 110 gives -10, so a
    // pointer at 150 puts the card at 140.
    offset_ = gameManager->LayerPositionOf(object) - gameManager->LayerPoint(data.position);
    // The target is the card's present position and rotation, so only the scale changes.
    card->FlyTo(object.LocalPosition(), object.localRotation, 0.1f, gameManager->upliftedCardScale);
}

// Settles only a press without a drag. After a drag holding_ stays set, because OnEndDrag needs it
// to make the drop.
void CardDragHandler::OnPointerUp(engine::PointerData& data) {
    if (!holding_) return;
    if (data.dragging && !data.cancelled && gameManager->InsideActiveZone(card->Owner().Position())) return;
    if (!data.dragging) {
        // A press without a drag: the card goes home.
        holding_ = false;
        card->isDragged = false;
        ReturnCard();
    }
}

void CardDragHandler::OnDrag(engine::PointerData& data) {
    if (!holding_) return;
    // The lifting flight may still be running and would pull the card back to where it was
    // pressed.
    card->StopFlight();
    card->Owner().SetLocalPosition(gameManager->LayerPoint(data.position) + offset_);
}

void CardDragHandler::OnEndDrag(engine::PointerData& data) {
    if (!holding_) return;
    holding_ = false;
    card->isDragged = false;
    // The table is asked about the card's own position, not the pointer's. A cancelled drag never
    // reaches DropCard.
    const DropResult result =
        data.cancelled ? DropResult::Refused : gameManager->DropCard(card->id, card->Owner().Position());
    if (result == DropResult::Refused) ReturnCard();
}

void CardDragHandler::ReturnCard() {
    auto& object = card->Owner();
    if (oldParent_ && oldParent_->IsAlive() && object.Parent() != oldParent_) {
        // Back in its own place among its neighbours, so it does not cover the card to its right.
        object.SetParent(oldParent_);
        object.SetSiblingIndex(oldSibling_);
    }
    // The saved position is local to the old parent, so this comes after the card is back under
    // it.
    card->FlyTo(oldPosition_, oldRotation_, 0.1f, oldScale_);
}

}  // namespace tarvik
