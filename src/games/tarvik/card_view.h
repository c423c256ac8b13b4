// A card object of the table: its face and back, the hint highlight, the tick of the several-cards
// window, the flip and the flight routines, and the person's drag. The card's rules state lives in the
// table's value (rules.h); this is only how it looks and moves.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/geometry.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace tarvik {

class GameManager;
struct CardData;

// A card's face, fixed by deck generation: its named suit and rank, or the joker's face for the joker.
std::string FrontSprite(const CardData& card);

class CardView : public engine::Component {
  public:
    int id = -1;  // the card's id in the table's deck
    engine::Image* face = nullptr;
    engine::SceneObject* selected = nullptr;
    engine::SceneObject* checkbox = nullptr;
    std::string front, back;
    bool opened = false;
    bool isChecked = false;
    bool isDragged = false;

    void SetFace(bool faceUp);
    void SetSelected(bool on);
    void SetChecked(bool on);
    // A narrowing, the other side, a widening: about 0.4 s.
    void Flip(bool faceUp);
    // Flies in its parent's space to a position, rotation and uniform scale; a new flight replaces one
    // under way.
    void FlyTo(engine::Vec2 end, float angle, float seconds, float scale);
    bool Flying() const { return flight_.Running(); }
    // Where the last flight began, on the screen, and how many flights began: what a check of the scene
    // compares with where the card lay.
    engine::Vec2 FlightStart() const { return flightStart_; }
    int FlightsStarted() const { return flightsStarted_; }
    void StopFlight() { StopRoutine(flight_); }

  private:
    engine::Vec2 flightStart_{0, 0};
    int flightsStarted_ = 0;
    RoutineHandle flight_;
    RoutineHandle flip_;
};

// The person's drag of a card: press lifts it, drag follows the pointer, the end asks the table.
class CardDragHandler : public engine::Component {
  public:
    CardDragHandler() {
        pointerEvents =
            engine::kPointerDown | engine::kPointerUp | engine::kBeginDrag | engine::kDrag | engine::kEndDrag;
    }
    GameManager* gameManager = nullptr;
    CardView* card = nullptr;

    void OnPointerDown(engine::PointerData& data) override;
    void OnPointerUp(engine::PointerData& data) override;
    void OnBeginDrag(engine::PointerData&) override {}
    void OnDrag(engine::PointerData& data) override;
    void OnEndDrag(engine::PointerData& data) override;

    // Flies the card back to where it was pressed.
    void ReturnCard();

  private:
    bool holding_ = false;
    engine::Vec2 offset_{0, 0};
    engine::Vec2 oldPosition_{0, 0};
    float oldRotation_ = 0;
    float oldScale_ = 1;
    int oldSibling_ = 0;
    engine::SceneObject* oldParent_ = nullptr;
};

}  // namespace tarvik
