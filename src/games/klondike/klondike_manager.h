#pragma once
// The Klondike scene's controller: deals, turns drags, drops and double taps into the table's rules, lays
// every pile out from the table after each change (cards glide to their places), keeps the undo, shows the
// locked-stock notice, and on the win throws the cards and opens the result window. `Card` is a card object.

#include <array>
#include <string>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/object.h"
#include "games/klondike/table.h"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace tarvik {
class IngameNotification;

namespace Klondike {

class KlondikeManager;

// The card-throwing animation of the win; each pair is the least and the most of a uniform draw.
struct ThrowCardsAnimationSettings {
    struct Span {
        float min, max;
    };
    float delayAfterShake = 0.06f;
    Span scaleTime{0.2f, 1.5f};
    Span scaleRange{1.1f, 2};
    Span moveUpTime{0.2f, 1.5f};
    Span moveUpRangeX{-400, 200};
    Span moveUpRangeY{-200, 500};
    Span moveDownTime{0.2f, 1.5f};
    Span moveDownRangeX{-400, 200};
    Span moveDownRangeY{-200, 500};
    Span rotateTime{0.2f, 1.5f};
    Span rotateRange{-100, 100};
};

// A card object: its face or back, its highlight, and the pointer events that it hands to the controller.
class Card : public engine::Component {
  public:
    Card() { pointerEvents = engine::kBeginDrag | engine::kDrag | engine::kEndDrag | engine::kPointerClick; }
    klondike::Suits suit = klondike::Suits::Bub;
    klondike::Ranks rank = klondike::Ranks::A;
    engine::Ref<KlondikeManager> manager;
    std::string coverSprite = "covers/1";  // the player's chosen back, set when the card is made

    void Initialize(klondike::Ranks r, klondike::Suits s);
    void ShowFace(bool faceUp);
    // While it flies in the deal the card shows its back whatever side it lies on, and lets the pointer
    // through to the pile under it.
    void SetInFlight(bool flying);
    void Highlight(bool on);

    bool HitArea(engine::Rect& local) const override;
    void OnBeginDrag(engine::PointerData& data) override;
    void OnDrag(engine::PointerData& data) override;
    void OnEndDrag(engine::PointerData& data) override;
    void OnPointerClick(engine::PointerData& data) override;

  private:
    bool faceUp_ = false, flying_ = false;
};

class KlondikeManager : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> desk, cardsLayer, dragLayer, stockBase, wasteBase, placeHolderHighliter,
        popupLayer;
    std::array<engine::Ref<engine::SceneObject>, klondike::kColumns> columns;
    std::array<engine::Ref<engine::SceneObject>, klondike::kCollections> collections;
    engine::Ref<engine::Label> movesLabel, timeLabel;
    engine::Ref<IngameNotification> info;
    ThrowCardsAnimationSettings animationSettings;
    engine::Vec2 cardSize{200, 275};
    float columnBottom = -700;  // the lowest a column's last card may reach, in desk units

    const klondike::Game& Model() const { return game_; }
    bool Dealt() const { return dealt_; }
    // The columns' cards are still flying out of the stock.
    bool DealAnimating() const { return !dealing_.empty(); }
    bool Ended() const { return ended_; }
    Card* CardObject(const klondike::Card& card) const;
    // Where a card lies now: its pile and its position in it.
    bool Locate(const Card& card, klondike::Pick& pick) const;
    bool InStock(const Card& card) const;

    void NewGame(int difficulty);
    // Puts a prepared position on the table (tests and the lab start from one).
    void Prepare(const klondike::Game& game);
    void OnClickedTopCard();
    void GoBackOneStep();
    void RestartGame();
    void ShowGameExitWindow();

    // From the cards.
    void OnCardDragBegin(Card& card, engine::PointerData& data);
    void OnCardDrag(Card& card, engine::PointerData& data);
    void OnCardDrop(Card& card, engine::PointerData& data);
    void OnCardClick(Card& card, engine::PointerData& data);

    // The column spacing: face-up cards as the rule gives it, face-down ones half of it, both closer
    // when the column would reach past the bottom.
    float FaceUpShift(int column) const;

  protected:
    void Start() override;
    void Update() override;

  private:
    void LayOut(bool animate);
    // The deal's flight: each column card leaves the stock's top 0.1 s times (its depth + its column)
    // after the deal and lands 0.15 s later, turning its face up on landing.
    void ShowColumnsFillingAnimation();
    // Any change of the table lands the cards still in flight where they are going.
    void FinishDealAnimation();
    void Place(Card& card, engine::Vec2 position, bool animate);
    engine::Vec2 PilePosition(const engine::Ref<engine::SceneObject>& pile) const;
    bool TargetUnder(engine::Vec2 screen, klondike::Place& target);
    void AfterMove(const klondike::MoveReport& report);
    void ThrowCards();
    void ThrowCard(Card& card, int position, int count);
    void OnThrowCards();
    void ShowResult();
    static engine::Routine Bounce(engine::Ref<engine::SceneObject> desk);
    void UpdateLabels();

    klondike::Game game_;
    std::array<engine::Ref<Card>, klondike::kCards> cards_;
    std::vector<engine::Ref<Card>> dealing_;  // cards whose deal flight has not ended
    bool dealt_ = false, ended_ = false;
    klondike::Pick dragPick_;
    bool dragging_ = false;
    bool thrownUp_ = false;  // the first thrown card has reached its highest point
    engine::Vec2 dragOffset_{0, 0};
    std::int64_t startTime_ = 0;
    float elapsed_ = 0;
};

}  // namespace Klondike
}  // namespace tarvik
