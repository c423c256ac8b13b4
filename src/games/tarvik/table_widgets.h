// The small components around the card table: the pile and hand counters, the trump sign, the turn
// rings, the speech bubbles and the tap on a companion. All of them read or are driven by the table.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/geometry.h"

namespace engine {
class Image;
class Label;
class SceneObject;
}  // namespace engine

namespace tarvik {

class GameManager;

// The camera a seat's companion is seen through: the person's and the right-hand seats' from the
// right, the left-hand seats' from the left, the one seat across a two-seat table face on.
std::string_view CompanionCamera(int seats, int seat);

// The pile counter: shows the cards left to draw while more than the trump card is left.
class CardsLeft : public engine::Component {
  public:
    GameManager* gameManager = nullptr;
    engine::Label* label = nullptr;
    int prevValue = -1;

  protected:
    void Update() override;
};

// A seat's hand counter; hidden at 0 cards.
class CardsLeftPlayer : public engine::Component {
  public:
    GameManager* gameManager = nullptr;
    engine::Label* label = nullptr;
    int playerID = 0;
    int prevValue = -1;

  protected:
    void Update() override;
};

// The trump sign.
class SuitHandler : public engine::Component {
  public:
    engine::Image* image = nullptr;
    int shown = 0;
    void SetSuit(int suit);
    void Enable();
    void Disable();
};

// A seat's turn ring: it empties while the seat is to move. Offline only the person's refills; online a
// ring that runs out tells the table, and the seat's next ring is short.
class TimerFiller : public engine::Component {
  public:
    engine::Color red = engine::Color::Hex(0xC62F2F), yellow = engine::Color::Hex(0xFFC000),
                  green = engine::Color::Hex(0x5FBF5A);
    engine::Image* image = nullptr;
    GameManager* gameManager = nullptr;
    bool infinite = false;
    float timePassed = 0;
    float totalTime = 20;
    float penaltyTime = 5;
    bool lastTurnSkipped = false;

    void StartTimer(int player);
    void ResetTimer();
    void StopTimer() { running_ = false; }
    void DisableTimer();
    bool Running() const { return running_; }
    float Fill() const;
    // The ring's colour for a fill: green full, yellow half, red empty.
    engine::Color ColourFor(float fill) const;

  protected:
    void Update() override;

  private:
    bool running_ = false;
    bool firstStep_ = true;
    int player_ = 0;
};

// A seat's speech bubble: a text or a smile on one of two bubble shapes, the one whose tail points to the
// seat's picture. The shape keeps its tail where it is and grows away from it to fit what it shows.
class Chat : public engine::Component {
  public:
    engine::Label* label = nullptr;
    engine::Image* image = nullptr;
    engine::SceneObject* normal = nullptr;
    engine::SceneObject* upsideDown = nullptr;
    bool isChatWindowUpsideDown = false;

    // Room around a text and around a smile, added to its width to give the shape's width. The table is
    // laid out at half the units of a full-size bubble (its text is 16 high, not 32), so these are half
    // the room a full-size bubble leaves; kMaxWidth is the widest shape that stays clear of the table's
    // middle, past which a text wraps.
    static constexpr float kTextMargin = 75;
    static constexpr float kSmileMargin = 50;
    static constexpr float kMaxWidth = 380;

    void ShowText(const std::string& text, float seconds);
    void ShowImage(const std::string& smilePicture, float seconds);
    void Disable();
    bool Shown() const;
    engine::SceneObject* ActiveShape() const { return isChatWindowUpsideDown ? upsideDown : normal; }
    void OnPointerUp(engine::PointerData&) override { Disable(); }

    Chat() { pointerEvents = engine::kPointerUp | engine::kPointerDown; }

  protected:
    void Awake() override;

  private:
    void FitShape(float width);
};

// The tappable place of a seat's companion: the whole place catches the tap, whatever the model's
// picture shows at that moment.
class CompanionClickHandler : public engine::Component {
  public:
    CompanionClickHandler() { pointerEvents = engine::kPointerClick; }
    GameManager* gameManager = nullptr;
    int companionNumber = 0;
    void OnPointerClick(engine::PointerData&) override;
    bool HitArea(engine::Rect& local) const override;
};

}  // namespace tarvik
