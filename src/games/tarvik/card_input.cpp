// The person's side of the table: which card may be picked up, and what a drop becomes. Every test of
// legality is the rules' own (IsLegal), the same the bots and the hints use.
#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "games/common/window_seam.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/game_manager.h"
#include "games/tarvik/table_windows.h"

namespace tarvik {

namespace {

// Tests the upright box around the card's four corners, not its drawn shape, so a tilted card also
// catches points just past its edges: a square of side 2 turned by 45 degrees is about 2.83 wide
// here. A point exactly on the border counts as outside.
bool InsideCard(const engine::SceneObject& card, engine::Vec2 world) {
    engine::Vec2 c[4];
    card.WorldCorners(c);
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return world.x > x0 && world.x < x1 && world.y > y0 && world.y < y1;
}

}  // namespace

bool GameManager::PersonToMove() const {
    return !busy_ && !dragBlocked && !windowShown_ && !table.finished && table.mover == 1 &&
           pendingCard_ < 0 && !WindowOpen();
}

// Looser than PersonToMove: a card of seat 1's hand may be lifted while busy_ is set or another
// seat moves, and DropCard then refuses it. The range test comes first because the lookup below
// needs a valid index.
bool GameManager::CanDrag(int card) const {
    if (card < 0 || card >= table.deck.Size() || dragBlocked || pendingCard_ >= 0 || windowShown_)
        return false;
    const CardData& data = table.Card(card);
    if (data.status == CardStatus::OnHands && data.player == 1) return true;
    // The open top card of variant 9, only while the person defends.
    return card == OpenTopCard(table) && table.mover == 1 && table.defender == 1 &&
           table.gameState == GameState::PlayerDefenderTurn;
}

DropResult GameManager::DropCard(int card, engine::Vec2 worldPosition) {
    engine::Debug("gameManager.whatPlayerIsMakingTurn: {}", table.mover);
    engine::Debug("gameManager.gameState: {}", static_cast<int>(table.gameState));
    engine::Debug("gameManager.gameTypeID: {}", static_cast<int>(table.rules.variant));
    if (!PersonToMove() || !CanDrag(card)) return DropResult::Refused;
    const GameState state = table.gameState;
    const bool inZone = InsideActiveZone(worldPosition);
    if ((state == GameState::PlayerAttackerTurn || state == GameState::WaitingForAdditionalCardsToGrab) &&
        inZone && table.Card(card).player == 1) {
        // Only the lead of a bout can raise the question about several cards; later throw-ins go
        // straight to PlayMove.
        if (table.cardsOnTable.empty()) {
            int same = 0;
            // The dropped card is not skipped, so a count of 2 means it and one more of its value.
            // With 7, 7, king, dropping a 7 asks and dropping the king attacks at once.
            for (int id : table.Seat(1).cards) same += table.Card(id).value == table.Card(card).value ? 1 : 0;
            if (same >= 2 && table.rules.transfer) {
                // While this is set, PersonToMove and CanDrag both refuse, so no second card can
                // be played under the open question.
                pendingCard_ = card;
                ShowFirstTurnUsingSeveralCards(card);
                return DropResult::Pending;
            }
        }
        return PlayMove(Move::Attack(card)) ? DropResult::Moved : DropResult::Refused;
    }
    if (state != GameState::PlayerDefenderTurn || table.defender != 1) return DropResult::Refused;
    std::vector<int> unbeaten;
    for (int id : table.cardsOnTable)
        if (!table.Card(id).cardIsBeaten) unbeaten.push_back(id);
    int target = -1;
    // Where cards overlap, the first unbeaten one in cardsOnTable order is the target.
    for (int id : unbeaten)
        if (InsideCard(cards.at(static_cast<size_t>(id))->Owner(), worldPosition)) {
            target = id;
            break;
        }
    // With a single unbeaten attack, a drop anywhere in the zone means that card. With two or more
    // the person has to drop on the one meant.
    if (target < 0 && unbeaten.size() == 1 && inZone) target = unbeaten.front();
    const bool canTransfer = IsLegal(table, 1, Move::Transfer(card));
    if (target >= 0) {
        const bool canBeat = IsLegal(table, 1, Move::Beat(card, target));
        if (canBeat && canTransfer) {
            // The pair is kept in fields because the answer comes after this call has returned;
            // CancelPending sets both back to -1.
            currentCardInHand = card;
            cardToBeat = target;
            pendingCard_ = card;
            ShowTransferWindow();
            if (!WindowOpen()) {
                // No window to ask with: beating is the move that keeps the card's meaning plain.
                pendingCard_ = -1;
                BeatCard();
            }
            // Also returned when BeatCard has just run, so the drag handler does not fly the card
            // home.
            return DropResult::Pending;
        }
        if (canBeat) return PlayMove(Move::Beat(card, target)) ? DropResult::Moved : DropResult::Refused;
        if (canTransfer) return PlayMove(Move::Transfer(card)) ? DropResult::Moved : DropResult::Refused;
    }
    // Can succeed only when no attack was aimed at, since a target with a legal transfer has
    // already returned above.
    if (inZone && canTransfer)
        return PlayMove(Move::Transfer(card)) ? DropResult::Moved : DropResult::Refused;
    return DropResult::Refused;
}

// Takes back a drop that was waiting for an answer. pendingCard_ is cleared before AskNextMover,
// since PersonToMove stays false while it is set.
void GameManager::CancelPending() {
    const int pending = pendingCard_;
    pendingCard_ = -1;
    // The open top card flies back to its place above the deck placer. Its parent is set first
    // because FlyTo works in the parent's space.
    if (pending >= 0 && pending == OpenTopCard(table)) {
        const auto& view = cards.at(static_cast<size_t>(pending));
        view->Owner().SetParent(cardLayer_);
        view->Owner().SetAsLastSibling();
        view->FlyTo(LayerPositionOf(*deckPlacer_) + engine::Vec2{0, kOpenTopCardRise},
                    deckPlacer_->localRotation, 0.1f, baseCardScale);
    }
    currentCardInHand = cardToBeat = -1;
    SortDeck();
    if (!busy_) AskNextMover();
}

}  // namespace tarvik
