/*
 * Runs the Klondike table by letting a rules model decide each move and then laying the card
 * objects out to match. Start creates the 52 cards once and schedules the first deal; after that a
 * tap, drop, double tap or undo changes game_, and LayOut moves the objects to where the model has
 * them. A drag leaves the model alone until the drop, while dealing_ lists the cards still flying
 * from the stock, which LayOut settles before it places anything. A win sets ended_, which closes
 * the table to input, and leads through the thrown cards to the result.
 */
#include "games/klondike/klondike_manager.h"

#include <algorithm>
#include <cmath>

#include "core/scenes/scene_loader.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/best_scores.h"
#include "games/common/side_services.h"
#include "games/common/side_view.h"
#include "profile/player_data.h"

namespace tarvik::Klondike {

using klondike::PlaceType;

namespace {
constexpr float kSpeed = 4500;  // units a second of every animated placement
int CardKey(klondike::Suits suit, klondike::Ranks rank) {
    // Numbers the cards 0 to 51 from suits 1 to 4 and ranks 1 to 13. The first card of suit 2 is
    // (2 - 1) * 13 + 1 - 1 = 13.
    return (static_cast<int>(suit) - 1) * 13 + static_cast<int>(rank) - 1;
}
std::string FacePath(klondike::Suits suit, klondike::Ranks rank) {
    // Asks for the face-up name whatever the card shows now, and drops the ".png" ending because
    // sprite paths here carry none.
    std::string name = klondike::FaceSpriteName({suit, rank, true});
    if (auto dot = name.rfind(".png"); dot != std::string::npos) name.resize(dot);
    return "covers/Cards/" + name;
}
}  // namespace

// --- Card ---

void Card::Initialize(klondike::Ranks r, klondike::Suits s) {
    rank = r;
    suit = s;
    ShowFace(false);
}

void Card::ShowFace(bool faceUp) {
    // The side is kept apart from the sprite, so SetInFlight can show the back for a while and
    // still know what to restore.
    faceUp_ = faceUp;
    if (auto* image = Owner().Get<engine::Image>())
        image->sprite = faceUp ? FacePath(suit, rank) : coverSprite;
}

void Card::SetInFlight(bool flying) {
    flying_ = flying;
    if (auto* image = Owner().Get<engine::Image>()) {
        // A flying card shows its back whatever its real side is, and takes no pointer hits.
        // Landing brings back the side stored by ShowFace.
        image->sprite = faceUp_ && !flying ? FacePath(suit, rank) : coverSprite;
        image->raycastTarget = !flying;
    }
}

void Card::Highlight(bool on) {
    if (auto* glow = Owner().FindChild("Glow")) glow->SetActive(on);
}

bool Card::HitArea(engine::Rect& local) const {
    local = Owner().LocalRect();
    return !flying_;
}

void Card::OnBeginDrag(engine::PointerData& data) {
    if (manager) manager->OnCardDragBegin(*this, data);
}
void Card::OnDrag(engine::PointerData& data) {
    if (manager) manager->OnCardDrag(*this, data);
}
void Card::OnEndDrag(engine::PointerData& data) {
    if (manager) manager->OnCardDrop(*this, data);
}
void Card::OnPointerClick(engine::PointerData& data) {
    if (manager) manager->OnCardClick(*this, data);
}

// --- KlondikeManager ---

void KlondikeManager::Start() {
    side::PlayingSolitaire(SolitaireId::Klondike, "Klondike");
    const std::string back = side::ChosenCardBack();
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 13; ++r) {
            auto& object = cardsLayer->AddChild("Card" + std::to_string(s) + "-" + std::to_string(r));
            object.SetSize(cardSize);
            object.Add<engine::Image>(back).raycastTarget = true;
            auto& glow = object.AddChild("Glow");
            // Negative margins make the glow reach 10 units beyond the card on every side.
            glow.Fill(-10, -10, -10, -10);
            glow.Add<engine::Image>("ui/card-glow");
            glow.SetActive(false);
            object.Add<Glide>();
            auto& card = object.Add<Card>();
            card.manager = this;
            card.coverSprite = back;
            card.Initialize(static_cast<klondike::Ranks>(r), static_cast<klondike::Suits>(s));
            cards_[CardKey(card.suit, card.rank)] = &card;
            // All cards wait on the stock until the first layout.
            object.SetLocalPosition(PilePosition(stockBase));
        }
    // The delayed deal goes by this name so that Prepare can cancel it.
    Invoke("NewGame", 0.2f, [this] {
        int difficulty = side::Profile().gameTypeDiffLevel;
        engine::Debug("Klondike difficulty {}", difficulty);
        NewGame(difficulty);
    });
}

void KlondikeManager::NewGame(int difficulty) {
    game_ = klondike::NewGame(difficulty, side::WorldRandom(GetWorld()));
    dealt_ = true;
    ended_ = false;
    startTime_ = side::UnixNow();
    elapsed_ = 0;
    auto& profile = side::Profile();
    profile.sendGameStat(3);
    profile.solitaireGameStarted();
    side::PlayOneShot("sorvello_flush");
    // The animation needs this layout first: it reads each card's final place from the object
    // before sending it back to the stock.
    LayOut(false);
    ShowColumnsFillingAnimation();
}

void KlondikeManager::ShowColumnsFillingAnimation() {
    constexpr float kStep = 0.1f, kFlight = 0.15f;
    auto& t = game_.table;
    engine::Vec2 from = PilePosition(stockBase);
    // Cards fly from the top of the stock, which is shifted a little from the base, or from the
    // base when the stock is empty.
    if (!t.stock.empty())
        if (auto* top = CardObject(t.stock.back())) from = top->Owner().LocalPosition();
    // Goes row by row across the columns, as cards are dealt by hand.
    for (int d = 0; d < klondike::kColumns; ++d)
        for (int c = 0; c < klondike::kColumns; ++c) {
            if (d >= static_cast<int>(t.columns[c].size())) continue;
            auto* card = CardObject(t.columns[c][d]);
            if (!card) continue;
            engine::SceneObject& object = card->Owner();
            // LayOut has just put the card in its final place, so that place is the target of the
            // flight.
            engine::Vec2 target = object.LocalPosition();
            object.SetLocalPosition(from);
            card->SetInFlight(true);
            dealing_.emplace_back(card);
            // Starts are staggered by row plus column: the card at depth 2 in column 4 leaves
            // after 0.6 seconds and lands at about 0.75. The object's name is unique to the card,
            // which lets FinishDealAnimation cancel just this start.
            Invoke(object.Name(), kStep * static_cast<float>(d + c),
                   [card = engine::Ref<Card>(card), target] {
                       if (!card) return;
                       auto& glide = *card->Owner().Get<Glide>();
                       glide.onArrived = [card] {
                           if (!card) return;
                           card->Owner().Get<Glide>()->onArrived = {};
                           card->SetInFlight(false);
                           side::PlayOneShot("sorvello_click");
                           if (auto* manager = card->manager.Get()) std::erase(manager->dealing_, card);
                       };
                       glide.To(target, kFlight);
                   });
        }
}

void KlondikeManager::FinishDealAnimation() {
    for (auto& card : dealing_) {
        if (!card) continue;
        // Covers cards that have not left yet; stopping the glide below covers those in the air.
        // Neither puts the card in its place, which is left to the layout that follows.
        CancelInvoke(card->Owner().Name());
        auto& glide = *card->Owner().Get<Glide>();
        // With the callback gone, no landing can erase from dealing_ while this loop walks it.
        glide.onArrived = {};
        glide.Stop();
        card->SetInFlight(false);
    }
    dealing_.clear();
}

void KlondikeManager::Prepare(const klondike::Game& game) {
    // Otherwise the deal scheduled in Start would replace the prepared position a moment later.
    CancelInvoke("NewGame");
    game_ = game;
    dealt_ = true;
    // A position that is already won is closed to input from the start, and the throw is not
    // played.
    ended_ = game.won;
    // A position may leave cards out; they are put away rather than left lying over the piles.
    for (auto& card : cards_)
        if (card) card->Owner().SetActive(false);
    LayOut(false);
}

void KlondikeManager::Update() {
    // The clock stands still before the deal and after the win.
    if (dealt_ && !ended_) elapsed_ += GetWorld().DeltaTime();
    UpdateLabels();
}

void KlondikeManager::UpdateLabels() {
    if (movesLabel) movesLabel->SetText(std::to_string(game_.moveCounter));
    if (timeLabel) timeLabel->SetText(side::ClockText(static_cast<int>(elapsed_)));
}

Card* KlondikeManager::CardObject(const klondike::Card& card) const {
    auto& ref = cards_[CardKey(card.suit, card.rank)];
    return ref ? ref.Get() : nullptr;
}

bool KlondikeManager::Locate(const Card& card, klondike::Pick& pick) const {
    // Model cards and card objects are matched by suit and rank, which are unique in one deck.
    auto same = [&](const klondike::Card& c) { return c.suit == card.suit && c.rank == card.rank; };
    auto& t = game_.table;
    // Of the waste and the foundations only the top card is found, always with depth 0. The comma
    // form fills pick and returns true in one statement; when nothing matches, pick is left as it
    // was.
    if (!t.waste.empty() && same(t.waste.back())) return pick = {{PlaceType::Deck, 0}, 0}, true;
    for (int i = 0; i < klondike::kCollections; ++i)
        if (!t.collections[i].empty() && same(t.collections[i].back()))
            return pick = {{PlaceType::Collection, i}, 0}, true;
    // Any card of a column is found, face down ones too, and its depth is its index from the base.
    // Whether it may be picked up is for the rules to say.
    for (int i = 0; i < klondike::kColumns; ++i)
        for (int d = 0; d < static_cast<int>(t.columns[i].size()); ++d)
            if (same(t.columns[i][d])) return pick = {{PlaceType::Column, i}, d}, true;
    return false;
}

bool KlondikeManager::InStock(const Card& card) const {
    return std::ranges::any_of(game_.table.stock, [&](const klondike::Card& c) {
        return c.suit == card.suit && c.rank == card.rank;
    });
}

engine::Vec2 KlondikeManager::PilePosition(const engine::Ref<engine::SceneObject>& pile) const {
    return pile ? pile->LocalPosition() : engine::Vec2{0, 0};
}

float KlondikeManager::FaceUpShift(int column) const {
    auto& cards = game_.table.columns[column];
    int n = static_cast<int>(cards.size());
    // The rule's spacing, for a card 275 units high.
    float shift = n > 7 ? 60 - 0.2f * (n - 7) : 60;
    shift = std::max(shift, 10.f) * cardSize.y / 275 * 1.1f;
    int down = 0, up = 0;
    // The last card is left out because nothing is laid below it, so only the gaps between cards
    // are counted.
    for (int i = 0; i + 1 < n; ++i) (cards[i].faceUp ? up : down)++;
    // The last argument is the height left for the gaps: from the pile down to the bottom limit,
    // less one card height.
    return FitColumnShift(shift, down, up, PilePosition(columns[column]).y - columnBottom - cardSize.y);
}

void KlondikeManager::Place(Card& card, engine::Vec2 position, bool animate) {
    card.Owner().Get<Glide>()->AtSpeed(position, kSpeed, animate);
}

void KlondikeManager::LayOut(bool animate) {
    // Cards still in the deal must be settled first, or a late start or landing would work against
    // the places given here.
    FinishDealAnimation();
    auto& t = game_.table;
    auto place = [&](const klondike::Card& c, engine::Vec2 at, bool visible) {
        auto* card = CardObject(c);
        if (!card) return;
        card->Owner().SetActive(visible);
        card->ShowFace(c.faceUp);
        // Each placed card becomes the last sibling, so every pile has to be placed from its base
        // up for the top card to end in front.
        card->Owner().SetAsLastSibling();
        // A hidden card goes straight to its place, since nobody would see it glide.
        Place(*card, at, animate && visible);
    };
    engine::Vec2 stock = PilePosition(stockBase);
    for (std::size_t i = 0; i < t.stock.size(); ++i)
        place(t.stock[i],
              stock + engine::Vec2{-1.5f, 1.5f} * static_cast<float>(std::min<std::size_t>(i, 12)), true);
    engine::Vec2 waste = PilePosition(wasteBase);
    int c = static_cast<int>(t.waste.size()), n = game_.rules.numOpenCardAtTime;
    for (int p = 0; p < c; ++p) {
        // Only the last n cards are fanned out. With 5 cards and 3 open, indexes 2, 3 and 4 lie at
        // 0, 50 and 100.
        bool shown = p >= c - n;
        float x = shown ? 50.f * (p - std::max(0, c - n)) : 0;
        // The card just under the fan stays active at the base, so it is already in sight when the
        // top one is taken away. Deeper cards are switched off.
        place(t.waste[p], waste + engine::Vec2{x, 0}, shown || p == c - n - 1);
    }
    for (int f = 0; f < klondike::kCollections; ++f) {
        engine::Vec2 at = PilePosition(collections[f]);
        for (std::size_t i = 0; i < t.collections[f].size(); ++i)
            place(t.collections[f][i],
                  at + engine::Vec2{-1.5f, 1.5f} * static_cast<float>(std::min<std::size_t>(i, 4)), true);
    }
    for (int col = 0; col < klondike::kColumns; ++col) {
        engine::Vec2 at = PilePosition(columns[col]);
        float up = FaceUpShift(col);
        for (auto& card : t.columns[col]) {
            place(card, at, true);
            // The step below a card depends on that card's own side. After three face-down cards
            // with a spacing of 66, the next one lies 99 units below the base.
            at.y -= card.faceUp ? up : up / 2;
        }
    }
}

void KlondikeManager::OnClickedTopCard() {
    if (!dealt_ || ended_ || dragging_) return;
    auto tap = klondike::TapStock(game_);
    // The notice is not shown again while it is still up.
    if (tap == klondike::StockTap::Locked) {
        if (info && !info->Showing()) info->Show(side::Text("deck_locked"));
        return;
    }
    if (tap == klondike::StockTap::Nothing) return;
    side::PlayOneShot("sorvello_click");
    // Turning the waste back over plays the sound a second time.
    if (tap == klondike::StockTap::Recycled) side::PlayOneShot("sorvello_click");
    LayOut(false);
}

void KlondikeManager::OnCardDragBegin(Card& card, engine::PointerData& data) {
    dragging_ = false;
    if (!dealt_ || ended_) return;
    klondike::Pick pick;
    if (!Locate(card, pick) || !klondike::CanPickUp(game_, pick)) return;
    // The deal is cut short by a full layout before the cards are lifted, because a layout made
    // afterwards would pull them back to their piles.
    if (DealAnimating()) LayOut(true);
    dragPick_ = pick;
    dragging_ = true;
    // The card and the cards lying on it leave their pile together.
    std::vector<klondike::Card> moving;
    if (pick.place.type == PlaceType::Column) {
        auto& column = game_.table.columns[pick.place.index];
        // Takes the card and everything after it: depth 3 in a column of 6 lifts three cards. The
        // model still holds them in the old pile until the drop.
        moving.assign(column.begin() + pick.depth, column.end());
    } else {
        moving.push_back(klondike::Cards(game_.table, pick.place).back());
    }
    std::vector<engine::SceneObject*> objects;
    for (auto& c : moving)
        if (auto* object = CardObject(c)) objects.push_back(&object->Owner());
    dragOffset_ = LiftCards(*dragLayer, objects, data.position);
}

void KlondikeManager::OnCardDrag(Card& card, engine::PointerData& data) {
    if (!dragging_) return;
    FollowPointer(*dragLayer, dragOffset_, data.position);
    klondike::Place target;
    // The target is marked only where the rules would take the cards, so the mark and the drop
    // agree.
    bool over = TargetUnder(data.position, target) && klondike::CanMove(game_, dragPick_, target);
    if (placeHolderHighliter) {
        placeHolderHighliter->SetActive(over);
        if (over) {
            auto& pile = klondike::Cards(game_.table, target);
            engine::Vec2 position;
            if (target.type == PlaceType::Column) {
                position = PilePosition(columns[target.index]);
                float up = FaceUpShift(target.index);
                // Walks down the pile with the same steps as LayOut, which ends one step past the
                // top card.
                for (auto& c : pile) position.y -= c.faceUp ? up : up / 2;
                // Takes that last step back so the mark lies on the top card. On an empty column
                // there was no step, and the mark stays at the base.
                if (!pile.empty()) position.y += pile.back().faceUp ? up : up / 2;
            } else {
                position = PilePosition(collections[target.index]);
            }
            placeHolderHighliter->SetLocalPosition(position);
            placeHolderHighliter->SetAsLastSibling();
        }
    }
}

bool KlondikeManager::TargetUnder(engine::Vec2 screen, klondike::Place& target) {
    auto* hit = GetWorld().Input().HitTest(screen, dragLayer.Get());
    // The search goes from the card under the pointer to the bare pile bases and last to the lanes
    // of the columns.
    if (auto* card = hit ? hit->Get<Card>() : nullptr) {
        klondike::Pick at;
        if (!Locate(*card, at)) return false;  // the stock
        // Only a pile's top card takes a drop.
        auto& pile = klondike::Cards(game_.table, at.place);
        // In a column of 5 only depth 4 passes. The test is limited to columns because Locate
        // gives depth 0 for a foundation whatever its size.
        if (at.place.type == PlaceType::Column && at.depth + 1 != static_cast<int>(pile.size())) return false;
        // The waste never takes a card back by a drop.
        if (at.place.type == PlaceType::Deck) return false;
        target = at.place;
        return true;
    }
    for (int i = 0; i < klondike::kColumns; ++i)
        if (columns[i] == hit) return target = {PlaceType::Column, i}, true;
    for (int i = 0; i < klondike::kCollections; ++i)
        if (collections[i] == hit) return target = {PlaceType::Collection, i}, true;
    // A drop on the bare table beside or below a column still counts for the column whose lane it
    // falls in; the first match wins.
    if (IsScenery(hit))
        for (int i = 0; i < klondike::kColumns; ++i)
            if (columns[i] && OverColumnLane(*columns[i], screen))
                return target = {PlaceType::Column, i}, true;
    return false;
}

void KlondikeManager::OnCardDrop(Card& card, engine::PointerData& data) {
    if (!dragging_) return;
    dragging_ = false;
    if (placeHolderHighliter) placeHolderHighliter->SetActive(false);
    klondike::Place target;
    klondike::MoveReport report;
    // A cancelled drag, or one let go over no pile, skips the move and leaves the report at its
    // defaults.
    if (!data.cancelled && TargetUnder(data.position, target))
        report = klondike::Move(game_, dragPick_, target);
    // The cards go back to the common layer before the layout, which gives places and sibling
    // order within that layer.
    PutCardsBack(*dragLayer, *cardsLayer);
    if (report.accepted) side::PlayOneShot("sorvello_click");
    // Runs whether or not the move was accepted: an accepted card glides to its new pile, a
    // refused one back to the old.
    LayOut(true);
    AfterMove(report);
}

void KlondikeManager::OnCardClick(Card& card, engine::PointerData& data) {
    if (!dealt_ || ended_ || data.used) return;
    // A tap on any stock card counts as a tap on the stock itself.
    if (InStock(card)) {
        data.used = true;
        return OnClickedTopCard();
    }
    // A card that cannot move (under the waste's top, under a foundation's top) takes no tap.
    klondike::Pick pick;
    // Only the second click of a series acts, so a third one does not send another card.
    if (!Locate(card, pick) || data.clickCount != 2) return;
    // The click is used up even when the rules then find no place for the card.
    data.used = true;
    auto report = klondike::DoubleTap(game_, pick);
    if (!report.accepted) return;
    side::PlayOneShot("sorvello_click");
    LayOut(true);
    AfterMove(report);
}

void KlondikeManager::AfterMove(const klondike::MoveReport& report) {
    if (!report.won || ended_) return;
    // Set before the delay, so that no input can change the won table while the throw is waiting;
    // it also stops the clock.
    ended_ = true;
    Invoke("ThrowCards", 0.3f, [this] { ThrowCards(); });
}

void KlondikeManager::GoBackOneStep() {
    // During a drag the remembered pick points into the present piles, so an undo then would leave
    // it pointing at other cards.
    if (!dealt_ || ended_ || dragging_) return;
    auto report = klondike::Undo(game_);
    if (!report.done) return;
    side::PlayOneShot("sorvello_click");
    LayOut(true);
}

void KlondikeManager::ThrowCards() {
    if (desk) StartRoutine(Bounce(desk));
    // The delay runs from the start of the bounce and not from its end, since the routine and the
    // timer begin together.
    Invoke("ThrowCardsAfterShake", animationSettings.delayAfterShake, [this] {
        for (auto& pile : game_.table.collections)
            for (std::size_t i = 0; i < pile.size(); ++i)
                if (auto* card = CardObject(pile[i]))
                    ThrowCard(*card, static_cast<int>(i), static_cast<int>(pile.size()));
    });
}

// The table gives a short damped bounce before the cards fly.
engine::Routine KlondikeManager::Bounce(engine::Ref<engine::SceneObject> desk) {
    auto& world = engine::World::Current();
    float amplitude = 0.05f;
    // Eight swings of 0.05 seconds take about 0.4 in all. Each is 0.8 times the one before,
    // falling from 5% to about 1%.
    for (int swing = 0; swing < 8 && desk; ++swing, amplitude *= 0.8f) {
        float sign = swing % 2 == 0 ? 1.f : -1.f;
        // The desk is tested again after every wait, as it may be gone by the next frame.
        for (double start = world.Time(); desk && world.Time() - start < 0.05;) {
            float t = static_cast<float>((world.Time() - start) / 0.05);
            // Half a sine wave per swing, so the scale leaves from 1 and comes back to 1 before
            // the direction turns.
            float s = 1 + sign * amplitude * std::sin(t * 3.14159265f);
            desk->localScale = {s, s, 1};
            co_await engine::NextFrame{};
        }
    }
    // The last frame of a swing seldom falls exactly on its end, so the scale is set back
    // outright.
    if (desk) desk->localScale = {1, 1, 1};
}

void KlondikeManager::ThrowCard(Card& card, int position, int count) {
    auto& random = GetWorld().Rand();
    const auto& a = animationSettings;
    auto draw = [&random](ThrowCardsAnimationSettings::Span span) {
        return random.Range(span.min, span.max);
    };
    auto& glide = *card.Owner().Get<Glide>();
    // Cards higher in the pile get a scale nearer the upper end of the range. In a pile of 13 the
    // share runs from 0 to 12 / 13, about 0.92, and an empty count gives 0 instead of a division
    // by zero.
    float share = engine::Clamp01(count > 0 ? static_cast<float>(position) / count : 0);
    glide.ScaleTo(a.scaleRange.min + (a.scaleRange.max - a.scaleRange.min) * share, draw(a.scaleTime));
    glide.RotateTo(draw(a.rotateRange), draw(a.rotateTime));
    engine::Vec2 up{draw(a.moveUpRangeX), draw(a.moveUpRangeY)};
    // The throw has two legs: this callback starts the fall once the card has reached the top of
    // its flight.
    glide.onArrived = [this, card = engine::Ref<Card>(card)] {
        if (!card) return;
        auto& random = GetWorld().Rand();
        const auto& a = animationSettings;
        auto& glide = *card->Owner().Get<Glide>();
        glide.onArrived = {};
        glide.ScaleTo(1, random.Range(a.moveDownTime.min, a.moveDownTime.max));
        engine::Vec2 down{random.Range(a.moveDownRangeX.min, a.moveDownRangeX.max),
                          random.Range(a.moveDownRangeY.min, a.moveDownRangeY.max)};
        // The fall is measured from where the card is now, so it adds to the random way up.
        glide.To(card->Owner().LocalPosition() + down, random.Range(a.moveDownTime.min, a.moveDownTime.max));
        OnThrowCards();
    };
    glide.To(card.Owner().LocalPosition() + up, draw(a.moveUpTime));
}

void KlondikeManager::OnThrowCards() {
    // Every thrown card calls this on reaching its top, but only the first one schedules the
    // result.
    if (thrownUp_) return;
    thrownUp_ = true;
    Invoke("OnThrowCards", 0.5f, [this] { ShowResult(); });
}

void KlondikeManager::ShowResult() {
    int seconds = static_cast<int>(side::UnixNow() - startTime_);
    // The time comes from the system clock, which can give zero or less for a very short game or
    // after the clock was set back. The time counted frame by frame then takes its place.
    if (seconds <= 0) seconds = static_cast<int>(elapsed_);
    side::ShowSolitaireResult(GetWorld(), game_.moveCounter, seconds);
}

void KlondikeManager::RestartGame() {
    LoadScene("Klondike");
}

void KlondikeManager::ShowGameExitWindow() {
    // If the window does not open, the player is taken straight back to the selection and is not
    // left without a way out.
    if (!side::OpenExitWindow(GetWorld(), "ConfirmExitGame", "PopupLayer")) side::ReturnToSelection();
}

}  // namespace tarvik::Klondike
