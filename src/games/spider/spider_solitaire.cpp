/*
 * Plays spider solitaire on screen: the spider functions change the position in game_, and this
 * component turns taps and drags into calls to them and then moves the card objects to match. A
 * deal, drop or undo lays the table out afresh and then goes through AfterChange, which schedules
 * the removal of finished runs after a short delay. Card objects are found by cardIndex, so a new
 * position reuses them. While dragging_ is set, deals, undos and removals are held off; once
 * ended_ is set, the clock stops and moves are ignored.
 */
#include "games/spider/spider_solitaire.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/scenes/scene_loader.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/side_services.h"
#include "games/common/side_view.h"
#include "profile/player_data.h"

namespace tarvik {

namespace {
constexpr float kSpeed = 4500;
// The stock and the completed runs lie small in the top bar.
constexpr float kBarScale = 0.6f;
// The face sheet's columns, left to right: each suit's pictures in the order 2 .. 10, A, J, K, Q.
constexpr const char* kSheetRanks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "a", "j", "k", "q"};

// The picture number counts 13 ranks per suit in the sheet's order. Number 22 gives 22 / 13 + 1 =
// 2 and 22 % 13 = 9, the entry "a", hence "covers/Cards/2-a".
std::string FacePath(const spider::SpiderCard& card) {
    int k = spider::FacePicture(card);
    return "covers/Cards/" + std::to_string(k / 13 + 1) + "-" + kSheetRanks[k % 13];
}
}  // namespace

// --- SpiderCard ---

void SpiderCard::CardInit(int s, int n, bool showed) {
    suit = s;
    nominal = n;
    // The path has to be set before Show, which copies it to the image.
    FrontImage = FacePath({n, s, cardIndex, true});
    showed ? Show() : Hide();
}

void SpiderCard::Show() {
    isShowed = true;
    if (auto* image = Owner().Get<engine::Image>()) image->sprite = FrontImage;
}

void SpiderCard::Hide() {
    isShowed = false;
    if (auto* image = Owner().Get<engine::Image>()) image->sprite = BackImage;
}

// A face-down card keeps full brightness even when asked to dim. The result depends on isShowed,
// so Show or Hide must come first, as in LayOut.
void SpiderCard::Dim(bool on) {
    if (auto* image = Owner().Get<engine::Image>())
        image->color = on && isShowed ? engine::Color(0.7f, 0.7f, 0.7f, 1) : engine::Color(1, 1, 1, 1);
}

bool SpiderCard::HitArea(engine::Rect& local) const {
    local = Owner().LocalRect();
    return true;
}
void SpiderCard::OnBeginDrag(engine::PointerData& data) {
    if (manager) manager->OnCardDragBegin(*this, data);
}
void SpiderCard::OnDrag(engine::PointerData& data) {
    if (manager) manager->OnCardDrag(data);
}
void SpiderCard::OnEndDrag(engine::PointerData& data) {
    if (manager) manager->OnCardDrop(data);
}
void SpiderCard::OnPointerClick(engine::PointerData& data) {
    if (manager) manager->OnCardClick(*this, data);
}

// --- SpiderSolitaire ---

void SpiderSolitaire::Start() {
    side::PlayingSolitaire(SolitaireId::Spider, "Spider");
    int difficulty = side::Profile().gameTypeDiffLevel;
    game_ = spider::NewGame(difficulty, side::WorldRandom(GetWorld()));
    ShowUndo(spider::UndoAllowed(difficulty));
    auto place = [&](const spider::SpiderCard& c) {
        auto& object = cardsLayer->AddChild("Card" + std::to_string(c.cardIndex));
        object.SetSize(cardSize);
        object.Add<engine::Image>("covers/1").raycastTarget = true;
        object.Add<Glide>();
        auto& card = object.Add<SpiderCard>();
        card.cardIndex = c.cardIndex;
        card.manager = this;
        card.CardInit(c.suit, c.nominal, c.isShowed);
        cards_[c.cardIndex] = &card;
        // The cards start together at the deck block, so the animated LayOut at the end of Start
        // looks like dealing.
        object.SetLocalPosition(deckBlock ? deckBlock->LocalPosition() : engine::Vec2{});
    };
    for (auto& column : game_.table.columns)
        for (auto& c : column) place(c);
    for (auto& pile : game_.table.stock)
        for (auto& c : pile) place(c);
    auto& profile = side::Profile();
    profile.sendGameStat(3);
    profile.solitaireGameStarted();
    side::PlayOneShot("sorvello_click");
    LayOut(true);
}

// Puts another position on the table with the card objects made in Start. Suits and ranks are set
// again because the same index may stand for another card there, and a position already won starts
// as ended.
void SpiderSolitaire::Prepare(const spider::Game& game) {
    game_ = game;
    ended_ = game.won;
    // A position may leave cards out; they are put away rather than left lying over the columns.
    for (auto& card : cards_)
        if (card) card->Owner().SetActive(false);
    auto init = [&](const spider::SpiderCard& c) {
        if (auto* card = CardObject(c.cardIndex)) card->CardInit(c.suit, c.nominal, c.isShowed);
    };
    for (auto& column : game_.table.columns)
        for (auto& c : column) init(c);
    for (auto& pile : game_.table.stock)
        for (auto& c : pile) init(c);
    for (auto& run : game_.table.removed)
        for (auto& c : run) init(c);
    ShowUndo(spider::UndoAllowed(game.difficulty));
    LayOut(false);
    // A removal still waiting belongs to the former position. Its flags are cleared too, since
    // AfterChange schedules nothing while removalPending_ is set.
    CancelInvoke("StartDispose");
    removalPending_ = removalDue_ = false;
    AfterChange(spider::HasCompletedRun(game_));
}

void SpiderSolitaire::ShowUndo(bool shown) {
    if (!undoButton) return;
    undoButton->SetActive(shown);
    // Without the undo the restart button closes the gap, next to the menu button.
    if (!restartButton) return;
    // The home position is stored on the first call, before the button can have been moved, so
    // that showing the undo again can restore it.
    if (!restartPlaced_) {
        restartHome_ = restartButton->LocalPosition();
        restartPlaced_ = true;
    }
    restartButton->SetLocalPosition(shown ? restartHome_ : undoButton->LocalPosition());
}

void SpiderSolitaire::Update() {
    if (ended_) return;
    // Despite its name, timeLeft counts up. The registered value is in whole seconds and does not
    // fall: 61.9 is shown as 61.
    timeLeft += GetWorld().DeltaTime();
    timeLeftRegistered = std::max(timeLeftRegistered, static_cast<int>(timeLeft));
    if (movesLabel) movesLabel->SetText(std::to_string(game_.movesCount));
    if (timeLabel) timeLabel->SetText(side::ClockText(timeLeftRegistered));
}

// Card indices run from 1 to kCards; anything outside gives null instead of reading past the
// array.
SpiderCard* SpiderSolitaire::CardObject(int cardIndex) const {
    if (cardIndex < 1 || cardIndex > spider::kCards) return nullptr;
    auto& ref = cards_[cardIndex];
    return ref ? ref.Get() : nullptr;
}

// Searches the columns only, so a card in the stock or in a completed run gives false and leaves
// both outputs untouched.
bool SpiderSolitaire::Locate(int cardIndex, int& column, int& depth) const {
    for (int c = 0; c < spider::kColumns; ++c) {
        auto& cards = game_.table.columns[c];
        for (int d = 0; d < static_cast<int>(cards.size()); ++d)
            if (cards[d].cardIndex == cardIndex) return column = c, depth = d, true;
    }
    return false;
}

float SpiderSolitaire::FaceUpShift(int column) const {
    auto& cards = game_.table.columns[column];
    float shift = cardSize.y * 0.24f;
    int down = 0, up = 0;
    // The last card is left out because no card is stacked on it. Three hidden and three open
    // cards count as 3 down and 2 up.
    for (std::size_t i = 0; i + 1 < cards.size(); ++i) (cards[i].isShowed ? up : down)++;
    float top = columns[column] ? columns[column]->LocalPosition().y : 0;
    // The room for the steps is the height from the column's top to columnBottom, less one whole
    // card for the last one.
    return FitColumnShift(shift, down, up, top - columnBottom - cardSize.y);
}

// Places every card of the position again instead of only those that moved, so callers need not
// say what changed. It also brings back cards that Prepare put away.
void SpiderSolitaire::LayOut(bool animate) {
    auto place = [&](const spider::SpiderCard& c, engine::Vec2 at, bool dim, float scale = 1) {
        auto* card = CardObject(c.cardIndex);
        if (!card) return;
        card->Owner().SetActive(true);
        card->Owner().localScale = {scale, scale, 1};
        c.isShowed ? card->Show() : card->Hide();
        card->Dim(dim);
        // Later siblings are drawn on top, so the order of the loops is the stacking order, and
        // within a column the deeper card covers the one before it.
        card->Owner().SetAsLastSibling();
        card->Owner().Get<Glide>()->AtSpeed(at, kSpeed, animate);
    };
    engine::Vec2 done = deckBlock ? deckBlock->LocalPosition() : engine::Vec2{};
    for (std::size_t r = 0; r < game_.table.removed.size(); ++r)
        for (auto& c : game_.table.removed[r]) place(c, done + engine::Vec2{40.f * r, 0}, false, kBarScale);
    engine::Vec2 stock = addBlock ? addBlock->LocalPosition() : engine::Vec2{};
    // The cards of a pile share one spot and each pile lies 40 units left of the one before, so
    // the third is 80 units from the block.
    for (std::size_t p = 0; p < game_.table.stock.size(); ++p)
        for (auto& c : game_.table.stock[p]) place(c, stock - engine::Vec2{40.f * p, 0}, false, kBarScale);
    for (int col = 0; col < spider::kColumns; ++col) {
        engine::Vec2 at = columns[col]->LocalPosition();
        float up = FaceUpShift(col);
        auto& cards = game_.table.columns[col];
        for (int d = 0; d < static_cast<int>(cards.size()); ++d) {
            place(cards[d], at, spider::IsDimmed(game_, col, d));
            // A hidden card takes half a step: with a step of 24, two hidden cards bring the third
            // card 24 units below the top.
            at.y -= cards[d].isShowed ? up : up / 2;
        }
    }
}

// Any card of any stock pile deals the next row. Cards in columns and in completed runs ignore the
// click.
void SpiderSolitaire::OnCardClick(SpiderCard& card, engine::PointerData& data) {
    int column = 0, depth = 0;
    if (ended_ || Locate(card.cardIndex, column, depth)) return;
    for (auto& pile : game_.table.stock)
        for (auto& c : pile)
            if (c.cardIndex == card.cardIndex) return AddCards();
}

void SpiderSolitaire::AddCards() {
    if (ended_ || dragging_) return;
    // A run still waiting goes before the deal, so that no dealt card lands on its Ace.
    if (removalPending_) {
        // The timer is cancelled because the removal runs at once, and that removal may win the
        // game, which leaves nothing to deal.
        CancelInvoke("StartDispose");
        StartDispose();
        if (ended_) return;
    }
    engine::Debug("columnsActive / addStacksAvailable: {}", game_.table.stock.size());
    if (!spider::CanDealRow(game_)) return;
    auto report = spider::DealRow(game_);
    if (!report.dealt) return;
    side::PlayOneShot("sorvello_click");
    LayOut(true);
    AfterChange(report.completed);
}

void SpiderSolitaire::OnCardDragBegin(SpiderCard& card, engine::PointerData& data) {
    // Cleared first, so that after a refused lift the drag and drop events that follow do nothing.
    dragging_ = false;
    if (ended_) return;
    int column = 0, depth = 0;
    if (!Locate(card.cardIndex, column, depth) || !spider::IsDraggable(game_, column, depth)) return;
    dragging_ = true;
    dragColumn_ = column;
    dragDepth_ = depth;
    auto& cards = game_.table.columns[column];
    std::vector<engine::SceneObject*> objects;
    for (std::size_t d = depth; d < cards.size(); ++d)
        if (auto* object = CardObject(cards[d].cardIndex)) objects.push_back(&object->Owner());
    dragOffset_ = LiftCards(*dragLayer, objects, data.position);
}

void SpiderSolitaire::OnCardDrag(engine::PointerData& data) {
    if (!dragging_) return;
    FollowPointer(*dragLayer, dragOffset_, data.position);
}

// Finds the column a drop is meant for, trying the card hit, then a column's empty place, then the
// lane around a column. It only names a target; whether the cards may go there is decided by
// spider::Drop.
bool SpiderSolitaire::TargetUnder(engine::Vec2 screen, int& target) {
    auto* hit = GetWorld().Input().HitTest(screen, dragLayer.Get());
    if (auto* card = hit ? hit->Get<SpiderCard>() : nullptr) {
        int column = 0, depth = 0;
        if (!Locate(card->cardIndex, column, depth)) return false;
        // Only a column's last card takes a drop.
        if (depth + 1 != static_cast<int>(game_.table.columns[column].size())) return false;
        target = column;
        return true;
    }
    // A column's own place counts only while the column is empty; otherwise its last card is the
    // target.
    for (int i = 0; i < spider::kColumns; ++i)
        if (columns[i] == hit) return target = i, game_.table.columns[i].empty();
    if (IsScenery(hit))
        for (int i = 0; i < spider::kColumns; ++i)
            if (columns[i] && OverColumnLane(*columns[i], screen)) return target = i, true;
    return false;
}

void SpiderSolitaire::OnCardDrop(engine::PointerData& data) {
    if (!dragging_) return;
    // Must be cleared before the StartDispose below, which would otherwise put the removal off
    // again.
    dragging_ = false;
    int target = 0;
    spider::DropReport report;
    if (!data.cancelled && TargetUnder(data.position, target))
        report = spider::Drop(game_, dragColumn_, dragDepth_, target);
    // A cancelled or refused drop leaves the position as it was, so the layout simply glides the
    // cards back to their old column.
    PutCardsBack(*dragLayer, *cardsLayer);
    if (report.accepted) side::PlayOneShot("sorvello_click");
    LayOut(true);
    AfterChange(report.completed);
    // A removal that came due during the drag runs now. removalPending_ was still set, so
    // AfterChange has not started a second timer.
    if (removalDue_) StartDispose();
}

// One removal waits at a time; a further run finished meanwhile goes with it, as StartDispose
// takes all runs complete at that moment.
void SpiderSolitaire::AfterChange(bool completed) {
    if (!completed || ended_ || removalPending_) return;
    removalPending_ = true;
    Invoke("StartDispose", 0.2f, [this] { StartDispose(); });
}

void SpiderSolitaire::StartDispose() {
    // Cards in the hand stay in the hand: the removal waits for the drop.
    if (dragging_) {
        removalDue_ = true;
        return;
    }
    removalPending_ = removalDue_ = false;
    if (ended_) return;
    // Whatever happened meanwhile, only the runs still complete go; an undo may have broken the run.
    auto report = spider::RemoveCompletedRuns(game_);
    if (report.removed.empty()) return;
    side::PlayOneShot("sorvello_click");
    LayOut(true);
    if (!report.won) return;
    // Set before the result is shown, so the clock stands still and further input has no effect.
    ended_ = true;
    ShowResult();
}

void SpiderSolitaire::stepBack() {
    if (ended_ || dragging_ || !spider::UndoAllowed(game_.difficulty)) return;
    auto report = spider::Undo(game_);
    if (!report.done) return;
    engine::Debug("LAST MOVE undone");
    side::PlayOneShot("sorvello_click");
    LayOut(true);
    // The restored position may itself hold a finished run, which then takes the same delayed way
    // out.
    AfterChange(report.completed);
}

void SpiderSolitaire::ShowResult() {
    side::ShowSolitaireResult(GetWorld(), game_.movesCount, timeLeftRegistered);
}

void SpiderSolitaire::RestartGame() {
    // The table is not reset in place: the scene is loaded again and its Start deals a new game.
    LoadScene("Spider");
}

void SpiderSolitaire::gotoMenu() {
    // Leaves for the selection directly only when the exit window does not open.
    if (!side::OpenExitWindow(GetWorld(), "ConfirmExitGame", "PopupLayer")) side::ReturnToSelection();
}

}  // namespace tarvik
