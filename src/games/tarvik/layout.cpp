// Where the cards lie: the pile, the hands fanned between their markers, the six table slots, the
// hints over the person's playable cards, the seat marks and the turn rings.
#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/game_manager.h"
#include "games/tarvik/table_widgets.h"

namespace tarvik {

// Converts a world point into the card layer's local space through the inverse of the layer's
// world matrix. Cards are placed by local positions under that layer, so a marker or slot has to
// pass through here before a card can be sent to it.
engine::Vec2 GameManager::LayerPoint(engine::Vec2 world) const {
    return cardLayer_->WorldMatrix().Inverse().Apply(world);
}

engine::Vec2 GameManager::LayerPositionOf(const engine::SceneObject& object) const {
    return LayerPoint(object.Position());
}

// Tests the point against the upright box around the zone's four corners, so for a turned zone the
// box is larger than the zone itself. The comparisons are strict: a point exactly on the edge is
// outside.
bool GameManager::InsideActiveZone(engine::Vec2 world) const {
    engine::Vec2 c[4];
    activeZone_->WorldCorners(c);
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return world.x > x0 && world.x < x1 && world.y > y0 && world.y < y1;
}

// Slots count from 1 and the list from 0. The clamp turns a card with slot 0, which is not on the
// table, into slot 1 instead of an index out of range. With zones set, each slot keeps its own
// place and the smaller layouts below are not used.
void GameManager::SlotPlace(int slot, bool zones, engine::Vec2& position, float& scale) const {
    slot = std::clamp(slot, 1, kSlots);
    const engine::SceneObject* object = slots_.at(static_cast<size_t>(slot - 1));
    const engine::Vec2 at = LayerPositionOf(*object);
    if (zones) {
        position = at;
        scale = ingameCardScale;
        return;
    }
    // In a row at the middle of the table: slots 1 to 3 stand above 4 to 6, so the row takes their x.
    const engine::SceneObject* column = slots_.at(static_cast<size_t>((slot - 1) % 3));
    // Slot 5 gives index (5 - 1) % 3 = 1, so it takes the x of slot 2. The rules fill the lowest
    // free slot first, so slots 4 to 6 come into use when four attack cards lie there, and
    // LayOutTable has left the row by then.
    const engine::Vec2 rowAt = LayerPositionOf(*column);
    const engine::Vec2 middle = LayerPoint({0, GetWorld().ScreenSize().y * 0.5f + 40.f});
    position = {rowAt.x, middle.y};
    scale = ingameCardScale3Cards;
}

void GameManager::LayOutTable(float seconds) {
    // Counts attack cards, not all cards: three attacks, each beaten, are six cards but still form
    // the row. The fourth attack moves the whole table to the slot places, which is why every card
    // is flown again here.
    const bool zones = AttackCardCount(table) >= 4;
    for (int id : table.cardsOnTable) {
        const CardData& data = table.Card(id);
        engine::Vec2 position;
        float scale = 1;
        SlotPlace(data.tableSlot, zones, position, scale);
        // A beating card carries the slot number of the card it beats, so without the offset the
        // two would lie exactly on each other.
        if (data.cardType == CardType::Defender) position += BeaterOffset(scale);
        const auto& view = cards.at(static_cast<size_t>(id));
        view->FlyTo(position, view->Owner().localRotation, seconds, scale);
    }
}

void GameManager::LayOutPile(const std::vector<int>& order, bool hiddenLast) {
    const int n = static_cast<int>(order.size());
    if (n == 0) return;
    const engine::Vec2 deckAt = LayerPositionOf(*deckPlacer_);
    const engine::Vec2 away = deckAt + engine::Vec2{Canvas()->Size().x, 0};
    // Six backs remain on the pile in either case, as the trump card, and the hidden card if there
    // is one, are moved away below. With 20 cards and no hidden card, indexes 0 to 12 are parked
    // one canvas width aside, 13 to 19 stay, and 19 then goes to the trump place.
    const int visibleFrom = n - (hiddenLast ? 8 : 7);
    for (int i = n - 1; i >= 0; --i) {
        const auto& view = cards.at(static_cast<size_t>(order[static_cast<size_t>(i)]));
        auto& object = view->Owner();
        object.SetParent(cardLayer_);
        object.SetAsFirstSibling();
        view->StopFlight();
        object.localRotation = deckPlacer_->localRotation;
        object.localScale = {baseCardScale, baseCardScale, 1};
        view->SetFace(false);
        if (i < visibleFrom)
            object.SetLocalPosition(away);
        else
            object.SetLocalPosition(deckAt + engine::Vec2{0, static_cast<float>(n - i) * kPileStep});
    }
    // The trump card lies across under the pile.
    const int trumpIndex = hiddenLast && n >= 2 ? n - 2 : n - 1;
    const engine::Vec2 trumpAt = LayerPositionOf(*trumpPlacer_);
    // With a hidden card and 20 cards this covers 18, the trump card, and 19, the hidden one;
    // otherwise just 19. A single remaining card is treated as the trump card even when hiddenLast
    // is set.
    for (int i = trumpIndex; i < n; ++i) {
        const auto& view = cards.at(static_cast<size_t>(order[static_cast<size_t>(i)]));
        auto& object = view->Owner();
        object.SetAsFirstSibling();
        object.SetLocalPosition(trumpAt);
        object.localRotation = trumpPlacer_->localRotation;
        // Turned up as the deck says: always after the shuffle, after a return only in the trump suit.
        view->SetFace(i == trumpIndex && table.Card(order[static_cast<size_t>(i)]).opened);
    }
    if (hiddenLast && n >= 2) {
        // The hidden card lies face down under the trump card.
        const auto& hidden = cards.at(static_cast<size_t>(order.back()));
        hidden->SetFace(false);
        hidden->Owner().SetAsFirstSibling();
    }
}

bool GameManager::SidePlace(int seat) const {
    const int place = seats.at(static_cast<size_t>(seat - 1)).companionPosition;
    return place == 2 || place == 4;
}

// Sends the card to the middle of the hand at scale 1. Cards sent here one after another land on
// the same point, and SortDeck spreads them afterwards.
void GameManager::FlyToHand(int card, int seat, float seconds) {
    const SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
    const float angle = SidePlace(seat) ? 90.f : 0.f;
    cards.at(static_cast<size_t>(card))->FlyTo(LayerPositionOf(*info.center), angle, seconds, 1);
}

// Spreads the hands in the order the table holds them; the sorting itself is done by the rules.
// The hints are refreshed last, because the loop clears the selection of each card it moves.
void GameManager::SortDeck() {
    SetActivePlayer();
    for (int seat = 1; seat <= table.Seats(); ++seat) {
        const SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
        const auto& hand = table.Seat(seat).cards;
        const int n = static_cast<int>(hand.size());
        const engine::Vec2 left = LayerPositionOf(*info.leftMarker);
        const engine::Vec2 right = LayerPositionOf(*info.rightMarker);
        const bool side = SidePlace(seat);
        // The floor of 1 keeps the division below valid when both markers share a point; the
        // direction is then zero and the cards stack in the middle.
        const float span = std::max(1.f, glm::length(right - left));
        // Spacing: a little less than a card for the person, tight backs for the bots, never past the
        // markers.
        const float most = seat == 1 ? cardSize.x * 0.78f : cardSize.x * 0.34f;
        // Taking a card width of 100 and a span of 600, six cards of the person get min(600 / 5,
        // 78) = 78, and twelve get 600 / 11, about 54.5. One card has no gap, which also avoids
        // dividing by zero.
        const float step = n > 1 ? std::min(span / static_cast<float>(n - 1), most) : 0.f;
        const engine::Vec2 dir = (right - left) / span;
        const engine::Vec2 middle = (left + right) * 0.5f;
        // Half the row lies on each side of the middle: six cards at step 78 begin 195 before it
        // and end 195 after it.
        const engine::Vec2 first = middle - dir * (step * static_cast<float>(n - 1) * 0.5f);
        for (int i = 0; i < n; ++i) {
            const auto& view = cards.at(static_cast<size_t>(hand[static_cast<size_t>(i)]));
            // A dragged or pending card must not be pulled back into the hand. Like the undrawn
            // ones below, it still counts in n, so its gap stays open.
            if (view->isDragged || view->id == pendingCard_) continue;
            if (std::find(undrawn_.begin(), undrawn_.end(), view->id) != undrawn_.end()) continue;
            auto& object = view->Owner();
            object.SetParent(cardLayer_);
            if (seat == 1 || side)
                object.SetAsLastSibling();
            else
                object.SetAsFirstSibling();
            view->SetSelected(false);
            view->FlyTo(first + dir * (step * static_cast<float>(i)), side ? 90.f : 0.f, 0.5f, baseCardScale);
        }
    }
    UpdateSelectedCards();
}

// Clears the hints before the early return, so they also vanish when the turn passes on. An empty
// table gives no hints, since the person may then open with any single card.
void GameManager::UpdateSelectedCards() {
    for (const auto& view : cards) view->SetSelected(false);
    if (!highlightCards || busy_ || table.finished || table.mover != 1 || table.cardsOnTable.empty()) return;
    std::vector<int> sources = table.Seat(1).cards;
    if (const int top = OpenTopCard(table); top >= 0) sources.push_back(top);
    for (int id : sources) {
        // IsLegal looks at the game state as well, so attack and the two defending moves never
        // apply at the same time, and one test serves both roles.
        bool playable = IsLegal(table, 1, Move::Attack(id)) || IsLegal(table, 1, Move::Transfer(id));
        for (int target : table.cardsOnTable)
            playable = playable || IsLegal(table, 1, Move::Beat(id, target));
        if (playable) cards.at(static_cast<size_t>(id))->SetSelected(true);
    }
}

// Resets each seat to inactive, then marks the two that matter. In the Idle state, which the rules
// also pass through in the middle of a move, the earlier marks stay.
void GameManager::SetActivePlayer() {
    if (table.gameState == GameState::Idle) return;
    for (int seat = 1; seat <= table.Seats(); ++seat) {
        SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
        for (const auto& o :
             {info.attackingIndicator, info.defendingIndicator, info.attackingGlow, info.defendingGlow})
            if (o) o->SetActive(false);
        if (info.inactiveIndicator) info.inactiveIndicator->SetActive(true);
    }
    auto mark = [&](int seat, bool attacking) {
        if (seat < 1 || seat > table.Seats()) return;
        SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
        if (auto icon = attacking ? info.attackingIndicator : info.defendingIndicator) icon->SetActive(true);
        if (auto glow = attacking ? info.attackingGlow : info.defendingGlow) glow->SetActive(true);
        if (info.inactiveIndicator) info.inactiveIndicator->SetActive(false);
    };
    const GameState state = table.gameState;
    // While attacking or throwing in, the mover may be another seat than the one that laid the
    // last card, so the mover gets the attacking mark. When the defender is to move, that mark
    // goes to table.attacker.
    if (state == GameState::PlayerAttackerTurn || state == GameState::WaitingForAdditionalCardsToGrab) {
        mark(table.defender, false);
        mark(table.mover, true);
    } else if (state == GameState::PlayerDefenderTurn) {
        mark(table.mover, false);
        mark(table.attacker, true);
    }
}

// Stops every timer first, so at most the mover's runs. With no valid mover or a finished game,
// all of them stay stopped.
void GameManager::UpdateTimers() {
    StopTimers();
    const int mover = table.mover;
    if (mover < 1 || mover > table.Seats() || table.finished) return;
    auto timer = seats.at(static_cast<size_t>(mover - 1)).timer;
    if (!timer) return;
    timer->totalTime = mover == 1 ? 20.f : 25.f;
    timer->StartTimer(mover);
}

void GameManager::StopTimers() {
    for (auto& seat : seats)
        if (seat.timer) seat.timer->DisableTimer();
}

}  // namespace tarvik
