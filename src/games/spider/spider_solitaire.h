#pragma once
// The Spider scene's controller: deals, turns drags and drops into the table's rules, lays the columns out
// from the table after each change (face-down cards closer than face-up ones, and both closer when a column
// would leave the screen), deals rows from the stock, puts completed runs aside, undoes, and on the win opens
// the result window. `SpiderCard` is a card object.

#include <array>
#include <string>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/object.h"
#include "games/spider/table.h"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace tarvik {

class SpiderSolitaire;

class SpiderCard : public engine::Component {
  public:
    SpiderCard() {
        pointerEvents = engine::kBeginDrag | engine::kDrag | engine::kEndDrag | engine::kPointerClick;
    }
    int cardIndex = 0;
    int nominal = 1;
    int suit = 1;
    bool isShowed = false;
    std::string FrontImage, BackImage = "covers/1";
    engine::Ref<SpiderSolitaire> manager;

    void CardInit(int s, int n, bool showed);
    void Show();
    void Hide();
    void Dim(bool on);

    bool HitArea(engine::Rect& local) const override;
    void OnBeginDrag(engine::PointerData& data) override;
    void OnDrag(engine::PointerData& data) override;
    void OnEndDrag(engine::PointerData& data) override;
    void OnPointerClick(engine::PointerData& data) override;
};

class SpiderSolitaire : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> cardsContainer, cardsLayer, dragLayer, deckBlock, addBlock, undoButton,
        restartButton, popupLayer;
    std::array<engine::Ref<engine::SceneObject>, spider::kColumns> columns;
    engine::Ref<engine::Label> movesLabel, timeLabel;
    engine::Vec2 cardSize{170, 234};
    float columnBottom = -700;
    float timeLeft = 0;
    int timeLeftRegistered = 0;

    const spider::Game& Model() const { return game_; }
    bool Ended() const { return ended_; }
    SpiderCard* CardObject(int cardIndex) const;
    // Column and depth of a card in the columns; false for the stock and the removed runs.
    bool Locate(int cardIndex, int& column, int& depth) const;
    // The spacing of face-up cards in a column; face-down ones lie at half of it.
    float FaceUpShift(int column) const;

    // Puts a prepared position on the table (tests and the lab start from one).
    void Prepare(const spider::Game& game);
    void AddCards();
    void stepBack();
    void RestartGame();
    void gotoMenu();

    void OnCardDragBegin(SpiderCard& card, engine::PointerData& data);
    void OnCardDrag(engine::PointerData& data);
    void OnCardDrop(engine::PointerData& data);
    void OnCardClick(SpiderCard& card, engine::PointerData& data);

  protected:
    void Start() override;
    void Update() override;

  private:
    void LayOut(bool animate);
    void ShowUndo(bool shown);
    bool TargetUnder(engine::Vec2 screen, int& target);
    // A completed run is put aside 0.2 s after the change that completed it.
    void AfterChange(bool completed);
    void StartDispose();
    void ShowResult();

    spider::Game game_;
    std::array<engine::Ref<SpiderCard>, spider::kCards + 1> cards_;
    bool ended_ = false, dragging_ = false;
    bool removalPending_ = false;  // a completed run waits to be put aside
    bool removalDue_ = false;      // its time came during a drag: it goes at the drop
    int dragColumn_ = 0, dragDepth_ = 0;
    engine::Vec2 dragOffset_{0, 0};
    engine::Vec2 restartHome_{0, 0};
    bool restartPlaced_ = false;
};

}  // namespace tarvik
