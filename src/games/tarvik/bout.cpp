// The flow of a game at the table: one move at a time, by the person or a bot, applied through the
// rules and then shown: the cards fly, the phrases and companions react, the hands are laid out again,
// and the next mover is asked.
#include <algorithm>
#include <utility>

#include "core/companions/companion_view.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "games/tarvik/achievements.h"
#include "games/tarvik/bots.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/game_manager.h"
#include "games/tarvik/table_widgets.h"

namespace tarvik {

// The person's cards fly at a fixed pace, while every other seat's time is divided by the game
// speed: 0.6 seconds at speed 3 become 0.2. The floor of 1 keeps a speed of 0 from dividing by
// zero.
float GameManager::CardTime(int seat) const {
    return seat == 1 ? placeCardTime : aiPlaceCardTime / static_cast<float>(std::max(1, gameSpeed));
}

bool GameManager::PlayMove(const Move& move) {
    if (busy_ || table.finished || windowShown_) return false;
    // Both refusals come before anything is changed, so false means that the table and the screen
    // are as they were, and the caller only has to drop its own pending choice.
    if (!IsLegal(table, table.mover, move)) return false;
    // A bout cannot end before variant 12's pile is gone: nobody may refill from it.
    if (move.kind == MoveKind::Pass || move.kind == MoveKind::Take) DiscardPileNow();
    // Stays set until PlayEvents has shown the whole move, so a tap during the animation is
    // refused by the check above.
    busy_ = true;
    pendingCard_ = -1;
    bito_->SetActive(false);
    grab_->SetActive(false);
    const int mover = table.mover;
    engine::Debug("move {} by player{}", MoveKindName(move.kind), mover);
    // The listener and the take counters run before Apply, so they see the table, and its
    // attacker, as they stood when the move was chosen.
    if (onMove) onMove(table, move);
    if (move.kind == MoveKind::Take && achievements_) {
        if (mover == 1) achievements_->PlayerGrabs();
        if (table.attacker == 1) achievements_->OpponentGrabsBecauseOfPlayer();
    }
    // Apply rewrites the table at once, while the animation runs afterwards. Whatever the show
    // needs from before the move is copied here first: the defender's card count, the free slots,
    // the slot of the beaten card and the bout's attackers.
    MoveContext context;
    context.move = move;
    context.mover = mover;
    context.defender = table.defender;
    context.defenderCards = table.Seat(table.defender).CardsOnHands();
    context.pileEmpty = table.deck.pile.empty();
    // Slots are numbered from 1 but stored from index 0, so slot 1 is read at index 0.
    for (int slot = 1; slot <= kSlots; ++slot)
        if (!table.slotOccupied.at(static_cast<size_t>(slot - 1))) context.freeSlots.push_back(slot);
    context.attackCards = AttackCardCount(table);
    if (move.kind == MoveKind::Beat) context.targetSlot = table.Card(move.target).tableSlot;
    context.attackers = table.playersWhoAttackedInThisRound;
    EventLog log;
    Apply(table, move, Draws(), &log);
    if (table.fast) gameSpeed = fastSpeed;
    // Started beside the routine that may have asked for this move; a routine never stops itself.
    flow_ = StartRoutine(PlayEvents(std::move(context), std::move(log)));
    return true;
}

bool GameManager::ShowBotPhrase(int seat, int percent, std::initializer_list<int> ids) {
    // The chance is drawn whether or not phrases are on; the phrase itself only when one will be shown.
    if (Rand().Range(1, 101) > percent || !botReplicas) return false;
    // `ids` must not be empty, since the picked entry is read without a check. The true returned
    // below means that a phrase was chosen, even if the seat has no bubble; ShowWantsToTake skips
    // its plain text on that answer.
    const int id = *(ids.begin() + Rand().Range(0, static_cast<int>(ids.size())));
    SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
    if (info.chatBubble) info.chatBubble->ShowText(Host().Phrase(id), 5);
    return true;
}

// Both arguments are taken by value because the routine goes on after PlayMove has returned; its
// frame has to own them across every pause.
engine::Routine GameManager::PlayEvents(MoveContext context, EventLog log) {
    EventShow show{std::move(context), std::move(log)};
    CountBeforeRefill(show.log);
    // A card drawn in this move stays in the pile until its draw is shown.
    undrawn_.clear();
    for (const Event& event : show.log)
        if (event.kind == EventKind::Drew) undrawn_.push_back(event.card);
    // Counted before the first card is shown, so that ShowLaid can choose the layout for the whole
    // group and not move cards again halfway through.
    for (const Event& event : show.log)
        if (event.kind == EventKind::Laid) ++show.laidInMove;
    for (show.at = 0; show.at < show.log.size(); ++show.at) {
        float wait = ShowEvent(show, show.log[show.at]);
        // A step may go on after its pause (a shown card, a pile laid out again).
        while (wait > 0) {
            co_await engine::Seconds{wait};
            wait = 0;
            // The continuation is taken out before it runs, so it runs once and may set a
            // follow-up of its own. A step that sets one must return a pause above 0; otherwise it
            // would wait until after the pause of some later event.
            if (show.then) wait = std::exchange(show.then, nullptr)();
        }
    }
    if (show.wait > 0) co_await engine::Seconds{show.wait};
    // Sets the counters from the table itself, so whatever the step-by-step counting showed, the
    // display ends on the real numbers.
    CountTable();
    SortDeck();
    co_await engine::NextFrame{};
    // Must be cleared before AskNextMover, which returns at once while busy_ is set and would
    // leave the game with nobody asked.
    busy_ = false;
    AskNextMover();
}

// Shows one event and returns the seconds to wait before the next; 0 lets the next start in the
// same moment. The table already holds the state after the whole move, so the steps take earlier
// facts from show.context.
float GameManager::ShowEvent(EventShow& show, const Event& event) {
    switch (event.kind) {
        case EventKind::Laid:
            return ShowLaid(show, event);
        case EventKind::Beaten:
            return ShowBeaten(show, event);
        case EventKind::WantsToTake:
            return ShowWantsToTake(event);
        case EventKind::MoverChanged:
            UpdateTimers();
            return 0;
        case EventKind::Took:
            return ShowTook(show, event);
        case EventKind::HandDiscarded:
            return ShowHandDiscarded(event);
        case EventKind::Discarded:
        case EventKind::ReturnedToPile:
            return ShowBoutCleared(show, event);
        case EventKind::Drew:
            return ShowDrew(event);
        case EventKind::TrumpChanged:
            return ShowTrumpChanged(show, event);
        case EventKind::TopCardShown:
            ShowOpenTopCard(event.card);
            return 0;
        case EventKind::NewBout:
            return ShowNewBout();
        case EventKind::GameOver:
        case EventKind::Passed:
        case EventKind::SeatLeft:
        case EventKind::Dealt:
        case EventKind::FirstAttacker:
        case EventKind::PileDiscarded:
            return 0;
    }
    return 0;
}

void GameManager::ToTable(CardView& view) {
    view.Owner().SetParent(tableCardLayer_);
    view.Owner().SetAsLastSibling();
    view.SetFace(true);
    view.SetSelected(false);
}

float GameManager::ShowLaid(EventShow& show, const Event& event) {
    const MoveContext& context = show.context;
    Host().PlaySound("sorvello_click", false);
    if (!isOnline && event.seat != 1 && table.IsTrump(event.card)) ShowBotPhrase(event.seat, 20, {18, 19});
    if (context.move.kind == MoveKind::Transfer)
        ChangeCompanionAnimation(context.mover, static_cast<int>(CompanionHandler::AnimationType::Joy), 0);
    CardView& view = *cards.at(static_cast<size_t>(event.card));
    ToTable(view);
    // The n-th card of the move takes the n-th slot that was free before it: with slots 1 and 2
    // occupied, the first goes to 3 and the second to 4. Slot 1 is the fallback if the list runs
    // out.
    const int slot = show.laid < context.freeSlots.size() ? context.freeSlots[show.laid] : 1;
    // The whole move decides the layout: from the fourth attack card every table card lies in its zone.
    const bool zones = context.attackCards + show.laidInMove >= 4;
    // Runs once, when this move takes the table across the limit: two cards lying and two laid
    // make four, so the two old ones move into their zones. With none lying there is nothing to
    // move, and with four or more they are already placed.
    if (zones && show.laid == 0 && context.attackCards > 0 && context.attackCards < 4) LayOutTable(0.2f);
    ++show.laid;
    engine::Vec2 position;
    float scale = 1;
    SlotPlace(slot, zones, position, scale);
    const float tilt = Rand().Range(cardRotationRange[0], cardRotationRange[1]);
    const float seconds = CardTime(event.seat == 0 ? context.mover : event.seat);
    view.FlyTo(position, tilt, seconds, scale);
    show.wait = std::max(show.wait, seconds);
    // Cards laid together fly together.
    const bool nextLaid = show.at + 1 < show.log.size() && show.log[show.at + 1].kind == EventKind::Laid;
    // Every card but the last of a group returns 0. The last returns the longest flight of the
    // group and resets it, so the next event waits until all of them have landed.
    return nextLaid ? 0.f : std::exchange(show.wait, 0.f);
}

float GameManager::ShowBeaten(const EventShow& show, const Event& event) {
    Host().PlaySound("sorvello_click", false);
    CardView& view = *cards.at(static_cast<size_t>(event.card));
    ToTable(view);
    engine::Vec2 position;
    float scale = 1;
    // Slot and layout come from the snapshot, because this beat may have ended the bout and
    // emptied the table. The attack count needs no addition, as a beat lays no attack card.
    SlotPlace(show.context.targetSlot, show.context.attackCards >= 4, position, scale);
    position += BeaterOffset(scale);
    const float tilt = Rand().Range(cardRotationRange[0], cardRotationRange[1]);
    const float seconds = CardTime(event.seat == 0 ? show.context.mover : event.seat);
    view.FlyTo(position, tilt, seconds, scale);
    return seconds;
}

float GameManager::ShowWantsToTake(const Event& event) {
    const int taker = event.seat;
    const int attacker = table.attacker;
    if (attacker != 1 && attacker >= 1) ShowBotPhrase(attacker, 30, {16, 17});
    // The person never gets a random phrase here. When a bot's draw fails too, the bubble shows
    // the plain take text, and ShowTook switches it off once the cards are picked up.
    const bool spoke = taker != 1 && ShowBotPhrase(taker, 80, {4, 7, 8, 9, 15, 20});
    if (!spoke) {
        if (auto bubble = seats.at(static_cast<size_t>(taker - 1)).chatBubble)
            bubble->ShowText(Host().Text("take"), 0);
    }
    return 0;
}

float GameManager::ShowTook(const EventShow& show, const Event& event) {
    const int taker = event.seat;
    ChangeCompanionAnimation(taker, static_cast<int>(CompanionHandler::AnimationType::Sad), 0);
    const auto& attackers = show.context.attackers;
    for (int seat = 1; seat <= table.Seats(); ++seat) {
        // The attackers of the bout are listed once per card; a companion reacts once.
        if (seat != taker && std::find(attackers.begin(), attackers.end(), seat) != attackers.end())
            ChangeCompanionAnimation(seat, static_cast<int>(CompanionHandler::AnimationType::Joy), 0);
    }
    if (auto bubble = seats.at(static_cast<size_t>(taker - 1)).chatBubble) bubble->Disable();
    const bool open = taker == 1 || openBotCards || activeGadgets[2];
    for (int id : event.cards) {
        CardView& view = *cards.at(static_cast<size_t>(id));
        view.Owner().SetParent(cardLayer_);
        view.SetFace(open);
    }
    SortDeck();
    return 0.5f;
}

float GameManager::ShowHandDiscarded(const Event& event) {
    for (int id : event.cards) {
        CardView& view = *cards.at(static_cast<size_t>(id));
        view.FlyTo(LayerPositionOf(*graveyard_), view.Owner().localRotation, 0.2f, 1);
    }
    return 0.2f;
}

float GameManager::ShowBoutCleared(EventShow& show, const Event& event) {
    const MoveContext& context = show.context;
    const bool back = event.kind == EventKind::ReturnedToPile;
    ChangeCompanionAnimation(context.defender, static_cast<int>(CompanionHandler::AnimationType::Joy), 0);
    // Twice the slot count means that every slot held an attack card and its beater, a full
    // defence.
    if (event.cards.size() == 2 * kSlots && context.defender != 1)
        ShowBotPhrase(context.defender, 50, {2, 11, 21, 22});
    else if (context.move.kind == MoveKind::Beat && context.defenderCards <= 1 && context.pileEmpty &&
             table.Card(context.move.cards.front()).status != CardStatus::InDeck)
        ShowBotPhrase(context.defender, 60, {2, 10, 11, 12, 14});
    for (int id : event.cards) {
        CardView& view = *cards.at(static_cast<size_t>(id));
        view.Owner().SetParent(cardLayer_);
        view.Owner().SetAsFirstSibling();
        if (back) {
            view.SetFace(false);
            view.FlyTo(LayerPositionOf(*deckPlacer_), deckPlacer_->localRotation, 0.2f, 1);
        } else {
            view.FlyTo(LayerPositionOf(*graveyard_), view.Owner().localRotation, 0.2f, 1);
        }
    }
    if (back) {
        // Half a second after the cards are in, the pile is laid out in its new order.
        // The pile as it was shuffled: the cards this refill draws from its top, then the rest.
        show.then = [this] {
            // Apply has already removed the drawn cards from the pile, so they are put back in
            // front for the picture: cards 7 and 8 drawn from above 3 and 4 are laid out as 7, 8,
            // 3, 4.
            std::vector<int> pile = undrawn_;
            pile.insert(pile.end(), table.deck.pile.begin(), table.deck.pile.end());
            LayOutPile(pile, false);
            // The pile lies still a moment before the refill draws from it.
            return 0.1f;
        };
        // The 0.2 seconds of flight plus the half second of rest; only then does the continuation
        // lay out the pile.
        return 0.7f;
    }
    return 0.2f;
}

void GameManager::LiftFromPile(CardView& view) {
    // The stack's cards and a card shown open on the pile already lie where the person sees them.
    if (table.Card(view.id).locatedAtDeckPlacer || view.opened) return;
    view.StopFlight();
    view.Owner().SetLocalPosition(LayerPositionOf(*deckPlacer_) + engine::Vec2{0, kDrawnCardRise});
}

float GameManager::ShowDrew(const Event& event) {
    Host().PlaySound("sorvello_click", false);
    CardView& view = *cards.at(static_cast<size_t>(event.card));
    // From here the card belongs to the hand, so a pile laid out later must not include it.
    // CountDrawn moves the shown counters by the same card.
    std::erase(undrawn_, event.card);
    CountDrawn(event.seat);
    view.Owner().SetAsLastSibling();
    // Variant 18's hidden card stays where it lies, turned up, until the hands are laid out again.
    if (table.rules.variant == Variant::HiddenTrump && table.Card(event.card).nextSuitForHiddenTarvik) {
        view.SetFace(true);
        return 0.1f;
    }
    LiftFromPile(view);
    view.SetFace(event.seat == 1 || openBotCards);
    FlyToHand(event.card, event.seat, 0.2f);
    // Half the flight time, so the next card leaves while this one is still in the air: six draws
    // take about 0.6 seconds of pauses.
    return 0.1f;
}

float GameManager::ShowTrumpChanged(EventShow& show, const Event& event) {
    if (table.rules.variant != Variant::HiddenTrump) {
        if (suitController_) suitController_->SetSuit(event.other);
        return 0;
    }
    // Card and suit are copied into the continuation. The card turns up after half a second and is
    // left to be seen for one more, 1.5 seconds in all, while other variants change the sign at
    // once without a pause.
    show.then = [this, card = event.card, suit = event.other] {
        cards.at(static_cast<size_t>(card))->SetFace(true);
        if (suitController_) suitController_->SetSuit(suit);
        return 1.0f;
    };
    return 0.5f;
}

void GameManager::ShowOpenTopCard(int card) {
    CardView& view = *cards.at(static_cast<size_t>(card));
    if (!table.Card(card).locatedAtDeckPlacer) {
        view.StopFlight();
        view.Owner().SetLocalPosition(LayerPositionOf(*deckPlacer_) + engine::Vec2{0, kOpenTopCardRise});
        view.Owner().localRotation = deckPlacer_->localRotation;
    }
    view.SetFace(true);
    view.Owner().SetAsLastSibling();
}

float GameManager::ShowNewBout() {
    if (activeGadgets[3] && !table.deck.pile.empty()) ShowOpenTopCard(table.deck.pile.front());
    if (achievements_) achievements_->CheckAchievement();
    UpdateTimers();
    return 0;
}

engine::Routine GameManager::DealAnimation(EventLog log, std::vector<int> deckOrder) {
    Host().PlaySound("sorvello_flush", false);
    // A negative trump card id means that no single card stands for the trump, so the sign takes
    // the suit of the last card in the deck order. That order must therefore not be empty.
    if (suitController_)
        suitController_->SetSuit(
            table.Card(TrumpCardId(table.deck) >= 0 ? TrumpCardId(table.deck) : deckOrder.back()).suit);
    LayOutPile(deckOrder, table.rules.variant == Variant::HiddenTrump);
    if (suitController_ && table.deck.trump == kNoTrump) suitController_->SetSuit(4);
    for (auto& seat : seats) {
        for (const auto& o :
             {seat.attackingIndicator, seat.defendingIndicator, seat.attackingGlow, seat.defendingGlow})
            if (o) o->SetActive(false);
        if (seat.inactiveIndicator) seat.inactiveIndicator->SetActive(true);
    }
    // The counters start from the whole pile and empty hands and step with every card dealt.
    pileShown = static_cast<int>(deckOrder.size());
    handsShown.fill(0);
    co_await engine::NextFrame{};
    int shown = -1;
    for (const Event& event : log) {
        if (event.kind == EventKind::Dealt) {
            CardView& view = *cards.at(static_cast<size_t>(event.card));
            LiftFromPile(view);
            view.SetFace(event.seat == 1 || openBotCards);
            view.Owner().SetAsLastSibling();
            CountDrawn(event.seat);
            FlyToHand(event.card, event.seat, 0.2f);
            co_await engine::Seconds{0.1f};
        } else if (event.kind == EventKind::FirstAttacker) {
            shown = event.card;
        } else if (event.kind == EventKind::TopCardShown) {
            ShowOpenTopCard(event.card);
        } else if (event.kind == EventKind::PileDiscarded) {
            FlyPileAway(event.cards);
        }
    }
    // Variant 12's pile goes half a second after the deal, while the first attacker may already be
    // choosing: a quick bot still sees it.
    if (pileDiscardPending_) Invoke("discard_pile", 0.5f, [this] { DiscardPileNow(); });
    co_await engine::NextFrame{};
    CountTable();
    SortDeck();
    // The card is shown only after the last card is dealt and the hands are sorted. Waiting for
    // the nested routine keeps busy_ set, so nobody can move during its roughly 4.5 seconds.
    if (shown >= 0) co_await ShowMyCard(shown);
    if (achievements_) achievements_->CheckAchievement();
    co_await engine::NextFrame{};
    busy_ = false;
    AskNextMover();
}

void GameManager::DiscardPileNow() {
    // Called both by the timer set in DealAnimation and by PlayMove before a pass or take.
    // Whichever comes first clears the flag and cancels the timer, so the pile is discarded once.
    if (!pileDiscardPending_) return;
    pileDiscardPending_ = false;
    CancelInvoke("discard_pile");
    EventLog log;
    if (!DiscardPile(table, &log)) return;
    for (const Event& event : log)
        if (event.kind == EventKind::PileDiscarded) FlyPileAway(event.cards);
    pileShown = 0;
}

void GameManager::CountTable() {
    pileShown = static_cast<int>(table.deck.pile.size());
    for (int seat = 1; seat <= kMaxSeats; ++seat)
        handsShown.at(static_cast<size_t>(seat - 1)) =
            seat <= table.Seats() ? table.Seat(seat).CardsOnHands() : 0;
}

void GameManager::CountBeforeRefill(const EventLog& log) {
    CountTable();
    // The table already counts the drawn cards as held, so each draw is undone in the display.
    // With 10 cards in the pile and 6 in a hand after two draws, it starts at 12 and 4, and
    // CountDrawn steps it back to 10 and 6.
    for (const Event& event : log) {
        if (event.kind != EventKind::Drew) continue;
        ++pileShown;
        --handsShown.at(static_cast<size_t>(event.seat - 1));
    }
}

void GameManager::CountDrawn(int seat) {
    pileShown = std::max(0, pileShown - 1);
    ++handsShown.at(static_cast<size_t>(seat - 1));
}

void GameManager::FlyPileAway(const std::vector<int>& ids) {
    const engine::Vec2 away = LayerPositionOf(*deckPlacer_) + engine::Vec2{Canvas()->Size().x, 0};
    for (int id : ids) {
        const auto& view = cards.at(static_cast<size_t>(id));
        view->FlyTo(away, view->Owner().localRotation, 0.5f, 1);
    }
}

engine::Routine GameManager::ShowMyCard(int card) {
    co_await engine::Seconds{0.5f};
    const auto& view = cards.at(static_cast<size_t>(card));
    const int owner = table.Card(card).player;
    // Remembered before the card moves, because the last flight must bring it back to exactly this
    // place in the hand.
    const engine::Vec2 home = view->Owner().LocalPosition();
    const bool side = SidePlace(owner);
    const engine::Vec2 shift = side ? engine::Vec2{50, 0} : engine::Vec2{0, -50};
    view->Owner().SetAsLastSibling();
    view->FlyTo(home + shift, view->Owner().localRotation, 0.5f, view->Owner().localScale.x);
    co_await engine::Seconds{1.0f};
    view->Flip(true);
    co_await engine::Seconds{1.4f};
    // Turns the card back to how the hand is normally shown: face down, or still open when
    // openBotCards is set.
    view->Flip(openBotCards);
    co_await engine::Seconds{0.9f};
    view->FlyTo(home, view->Owner().localRotation, 0.25f, view->Owner().localScale.x);
    co_await engine::Seconds{0.75f};
}

engine::Routine GameManager::BotTurn() {
    engine::Debug("Manager: {}",
                  table.gameState == GameState::PlayerDefenderTurn ? "beat_phase" : "attack_phase");
    // Drawn even at the fast speed, where it goes unused, so the speed setting does not change the
    // sequence of random numbers that the bot's decision draws from.
    const float think = Rand().Range(0.2f, 1.2f);
    co_await engine::Seconds{gameSpeed == fastSpeed ? 0.35f : think};
    std::optional<Move> move = BotMove(table, Draws());
    // The decision is made after the pause, on the table as it is then. Without a move the routine
    // ends quietly; a refused move throws, since the game would otherwise stand still with no one
    // acting.
    if (!move) co_return;
    if (!PlayMove(*move)) throw std::runtime_error("a bot chose a move the table refused");
    co_await engine::NextFrame{};
}

// Closes the loop of the game: PlayEvents ends here, a bot's turn starts BotTurn, that calls
// PlayMove, and PlayMove starts the next PlayEvents. When the person is to move, the loop rests
// until a button or card leads to PlayMove.
void GameManager::AskNextMover() {
    if (busy_) return;
    if (table.finished) {
        if (!windowShown_) ShowWinWindow();
        return;
    }
    SetButtons();
    if (table.mover == 1) {
        UpdateSelectedCards();
        return;
    }
    flow_ = StartRoutine(BotTurn());
}

void GameManager::SetButtons() {
    const bool mine = table.mover == 1 && !table.finished && !busy_;
    // The rules decide which button appears, so the person is not offered a take or pass that
    // PlayMove would refuse.
    grab_->SetActive(mine && IsLegal(table, 1, Move::Take()));
    bito_->SetActive(mine && IsLegal(table, 1, Move::Pass()));
}

void GameManager::IamDone() {
    if (table.mover == 1) Host().PlaySound("button-press", false);
    engine::Debug("IamDone: {}", table.mover);
    PlayMove(Move::Pass());
}

void GameManager::GiveMeMoreCardsToGrab() {
    if (table.mover == 1) Host().PlaySound("button-press", false);
    engine::Debug("GiveMeMoreCardsToGrab: player{}", table.mover);
    PlayMove(Move::Take());
}

void GameManager::BeatCard() {
    const int card = currentCardInHand, target = cardToBeat;
    // Both fields are emptied before the move is tried, so neither a played nor a refused move
    // leaves an old choice behind for the next tap.
    currentCardInHand = cardToBeat = -1;
    if (card < 0 || target < 0 || !PlayMove(Move::Beat(card, target))) CancelPending();
}

void GameManager::TransferCard() {
    const int card = currentCardInHand;
    currentCardInHand = cardToBeat = -1;
    if (card < 0 || !PlayMove(Move::Transfer(card))) CancelPending();
}

void GameManager::PlaceCardsOnTable(const std::vector<int>& selectedCards) {
    std::vector<int> ids;
    for (int id : selectedCards) {
        // A chosen card that is no longer in the mover's hand is skipped.
        const auto& hand = table.Seat(std::max(1, table.mover)).cards;
        // The second search drops repeated ids, so a card chosen twice is laid once.
        if (std::find(hand.begin(), hand.end(), id) != hand.end() &&
            std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    if (ids.size() > static_cast<size_t>(kSlots)) ids.resize(kSlots);
    // Nothing left after the filter skips PlayMove and cancels, one card goes as a plain attack,
    // and several go as one group that is accepted or refused as a whole.
    const bool played =
        !ids.empty() && PlayMove(ids.size() == 1 ? Move::Attack(ids.front()) : Move::AttackMany(ids));
    if (!played) CancelPending();
}

void GameManager::ShowChatMessage(int id, int type) {
    // An id or type of 0 stands for no message and stays silent. Type 1 shows a phrase and any
    // other type a picture, both in the bubble of seat 1.
    if (id == 0 || type == 0) return;
    Host().PlaySound(Rand().Range(1, 3) == 1 ? "message1" : "message2", false);
    auto bubble = seats[0].chatBubble;
    if (!bubble) return;
    if (type == 1)
        bubble->ShowText(Host().Phrase(id), 5);
    else
        bubble->ShowImage(Host().SmilePicture(id), 5);
}

}  // namespace tarvik
