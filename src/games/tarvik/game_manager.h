// The Tarvik table of the scene "SinglePlayer": it builds the seats, the deck's card objects and the
// companions, and drives every game of a series. The rules are the plain functions of rules.h and
// bots.h; this component asks who is to move, lets the person or a bot choose one move, applies it
// through the rules and animates what the rules did, and then asks again. The online table derives from
// it and overrides the virtual steps (how a game starts, how a move is made, who is asked next).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/object.h"
#include "games/common/result_book.h"
#include "games/tarvik/rules.h"
#include "games/tarvik/table_host.h"

namespace engine {
class Random;
class Image;
class Label;
class SceneObject;
}  // namespace engine

namespace tarvik {

class CardView;
class Chat;
class TimerFiller;
class CompanionHandler;
class Achievements;
class SuitHandler;

// A seat's person-facing record: who sits there and the objects of its screen place.
struct SeatInfo {
    std::string playerName;
    int playerLevel = 0;
    std::string playerAvatar;
    std::int64_t playerID = 0;
    int companionPosition = 0;  // the screen place 1..4
    bool companionIsActive = false;
    std::string companionPicture;

    engine::Ref<engine::SceneObject> basePlayerObject;
    engine::Ref<engine::SceneObject> attackingIndicator;
    engine::Ref<engine::SceneObject> defendingIndicator;
    engine::Ref<engine::SceneObject> inactiveIndicator;
    engine::Ref<engine::SceneObject> attackingGlow;
    engine::Ref<engine::SceneObject> defendingGlow;
    engine::Ref<engine::SceneObject> center;
    engine::Ref<engine::SceneObject> leftMarker;
    engine::Ref<engine::SceneObject> rightMarker;
    engine::Ref<engine::Label> username;
    engine::Ref<engine::Image> avatar;
    engine::Ref<Chat> chatBubble;
    engine::Ref<TimerFiller> timer;
    engine::Ref<CompanionHandler> companion;
};

// The table as a move found it, for showing the move after the rules have gone on.
struct MoveContext {
    Move move;
    int mover = 0;
    int defender = 0;
    int defenderCards = 0;
    bool pileEmpty = false;
    std::vector<int> freeSlots;  // in the order a laid card takes them
    int attackCards = 0;
    int targetSlot = 0;
    std::vector<int> attackers;  // seats that laid attack cards in the bout
};

// A move's events being shown, one at a time.
struct EventShow {
    MoveContext context;
    EventLog log;
    size_t at = 0;                // the event being shown
    size_t laid = 0;              // cards of the move laid so far
    int laidInMove = 0;           // cards the move lays in all
    float wait = 0;               // the longest flight of cards laid together
    std::function<float()> then;  // a step's second part, after its pause; returns the next pause
};

// Heights above "Deck Placer" in table units: each card of the visible stack lies one step above the card
// under it; the open top card; and a card taken from the pile that did not lie on the visible stack, which
// starts on top of the stack's seven cards.
inline constexpr float kPileStep = 2.25f;
inline constexpr float kOpenTopCardRise = 5;
inline constexpr float kDrawnCardRise = 7 * kPileStep;

// What the person's drop of a card came to.
enum class DropResult : std::uint8_t { Refused, Moved, Pending };

class GameManager : public engine::Component {
  public:
    // --- Scene values ---
    bool isOnline = false;
    bool openBotCards = false;
    bool botReplicas = true;
    bool highlightCards = true;
    float baseCardScale = 1, ingameCardScale = 0.8f, ingameCardScale3Cards = 1.2f, upliftedCardScale = 1.3f;
    float aiPlaceCardTime = 0.5f, placeCardTime = 0.3f;
    std::array<float, 2> cardRotationRange{-12, 12};
    int normalSpeed = 1, fastSpeed = 3, gameSpeed = 1;
    float globalScale = 1;
    engine::Vec2 cardSize{64, 88};  // a hand card, in the table's units
    bool dragBlocked = false;
    std::array<bool, 4> activeGadgets{};

    // --- State ---
    TableState table;
    std::array<SeatInfo, kMaxSeats> seats{};   // seat s is seats[s - 1]
    std::vector<engine::Ref<CardView>> cards;  // by card id
    int currentCardInHand = -1;
    int cardToBeat = -1;
    // What the counters show: the table's counts, stepping with each card while a deal or refill is shown.
    int pileShown = 0;
    std::array<int, kMaxSeats> handsShown{};

    // --- Observers (tools and tests) ---
    // The state just before a move, and the move.
    std::function<void(const TableState&, const Move&)> onMove;
    // A game has been shuffled; `deck` is the pile after the variant's set-up, before the deal.
    std::function<void(const TableState&, const std::vector<int>& deck)> onGameStarted;
    std::function<void(const TableState&)> onGameOver;

    // --- Virtual steps: the online table replaces these ---
    virtual void UpdateAvatars();
    virtual void IamDone();
    virtual void GiveMeMoreCardsToGrab();
    // Lays the hands out in their order (0.5 s) and marks the seats.
    virtual void SortDeck();
    virtual void BeatCard();
    virtual void TransferCard();
    virtual void TimeIsOut() {}
    virtual void PlaceCardsOnTable(const std::vector<int>& selectedCards);
    virtual void ShowChatMessage(int id, int type);
    // Starts a game of the series: reset, shuffle, deal and the first attacker, then the animation.
    virtual void StartRound();
    // Makes a move of the seat to move: checks it, applies it and animates it. False (and nothing
    // changes) when it is not legal now or a move is still being shown.
    virtual bool PlayMove(const Move& move);
    // After a move is shown: the person's turn, a bot's decision, or the end of the game.
    virtual void AskNextMover();
    // The quest tracker's look back at a game that has ended, by the table's own rules.
    virtual void AnalyzeGame(int loser, int winner);

    // --- Person input (card input, buttons, windows) ---
    // Whether the person may pick up this card now.
    bool CanDrag(int card) const;
    // Whether a move of the person would be taken now.
    bool PersonToMove() const;
    DropResult DropCard(int card, engine::Vec2 worldPosition);
    // A window that was waiting for the person's choice closed without one: the card goes home.
    void CancelPending();
    bool Busy() const { return busy_; }
    bool WindowOpen() const;

    // --- Table steps used by the windows and the scene ---
    void PlayNextGame();
    void UseGadget(int gadgetID);
    void GotoMenu();
    void ShowChatWindow();
    void ShowGadgetWindow();
    void ShowTransferWindow();
    void ShowFirstTurnUsingSeveralCards(int card);
    void UpdateTimers();
    void StopTimers();
    void UpdateSelectedCards();
    void SetActivePlayer();
    void ChangeCompanionAnimation(int seat, int animationType, float delay);
    // A bot's phrase by chance (`percent` of 100), one of `ids` in the seat's bubble; whether one was shown.
    bool ShowBotPhrase(int seat, int percent, std::initializer_list<int> ids);

    // --- Layout queries ---
    // A beating card lies over its attack card, shifted right and down.
    static engine::Vec2 BeaterOffset(float scale) { return {31 * scale * 0.55f, -31 * scale * 0.55f}; }
    engine::SceneObject* Canvas() const { return canvas_; }
    engine::SceneObject* CardLayer() const { return cardLayer_; }
    engine::SceneObject* TableCardLayer() const { return tableCardLayer_; }
    engine::SceneObject* DragLayer() const { return dragLayer_; }
    // A world point in the card layers' own space.
    engine::Vec2 LayerPoint(engine::Vec2 world) const;
    engine::Vec2 LayerPositionOf(const engine::SceneObject& object) const;
    bool InsideActiveZone(engine::Vec2 world) const;
    // Where a table card of this slot lies and how large, with the table as it is now.
    void SlotPlace(int slot, bool zones, engine::Vec2& position, float& scale) const;
    engine::Random& Rand() const;
    // The draws of the rules' steps; the online table draws them from its own shared-seed generator.
    virtual RandomInt Draws() const;
    TableHost& Host() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // The pieces of a game's animation, for subclasses that start games their own way.
    engine::Routine PlayEvents(MoveContext context, EventLog log);
    // Shows one event; returns the pause before the next.
    float ShowEvent(EventShow& show, const Event& event);
    float ShowLaid(EventShow& show, const Event& event);
    float ShowBeaten(const EventShow& show, const Event& event);
    float ShowWantsToTake(const Event& event);
    float ShowTook(const EventShow& show, const Event& event);
    float ShowHandDiscarded(const Event& event);
    float ShowBoutCleared(EventShow& show, const Event& event);
    float ShowDrew(const Event& event);
    float ShowTrumpChanged(EventShow& show, const Event& event);
    float ShowNewBout();
    // The pile's top card turned up where the person sees it.
    void ShowOpenTopCard(int card);
    void ToTable(CardView& view);
    // A card leaving the pile from off the screen first comes to the pile's place.
    void LiftFromPile(CardView& view);
    void CountTable();
    void CountBeforeRefill(const EventLog& log);
    void CountDrawn(int seat);
    engine::Routine DealAnimation(EventLog log, std::vector<int> deckOrder);
    void LayOutPile(const std::vector<int>& order, bool hiddenLast);
    void ShowWinWindow();
    void InitCompanion();
    // Seats the model of a companion at a seat, or clears the seat's companion when the picture is empty;
    // false when no companion sits there.
    bool SeatCompanionModel(int seat, const std::string& picture);
    void BuildDeckObjects();
    void FlyToHand(int card, int seat, float seconds);
    // The left and right places hold their hands across, turned a quarter.
    bool SidePlace(int seat) const;
    float CardTime(int seat) const;
    void SetButtons();
    // Lifts the first attacker's lowest trump and shows it; the online table shows it its own way.
    virtual engine::Routine ShowMyCard(int card);
    void ResetCardViews();
    // Variant 12: the pile leaves the table (once a game), and its cards fly off the screen.
    void DiscardPileNow();
    void FlyPileAway(const std::vector<int>& ids);

    bool busy_ = false;
    int pendingCard_ = -1;
    int gamesShown_ = 0;
    bool pileDiscardPending_ = false;
    std::vector<int> undrawn_;  // cards of a refill whose draw is not yet shown

  private:
    engine::Routine BotTurn();
    void FindLayout();
    void BuildSeats();
    void LayOutTable(float seconds);

    engine::SceneObject* gui_ = nullptr;
    engine::SceneObject* canvas_ = nullptr;
    engine::SceneObject* cardLayer_ = nullptr;
    engine::SceneObject* tableCardLayer_ = nullptr;
    engine::SceneObject* dragLayer_ = nullptr;
    engine::SceneObject* cardsLeftPlayerLayer_ = nullptr;
    engine::SceneObject* deckPlacer_ = nullptr;
    engine::SceneObject* trumpPlacer_ = nullptr;
    engine::SceneObject* graveyard_ = nullptr;
    engine::SceneObject* activeZone_ = nullptr;
    engine::SceneObject* bito_ = nullptr;
    engine::SceneObject* grab_ = nullptr;
    engine::SceneObject* cup_ = nullptr;
    engine::SceneObject* cookie_ = nullptr;
    std::array<engine::SceneObject*, kSlots> slots_{};
    SuitHandler* suitController_ = nullptr;
    Achievements* achievements_ = nullptr;
    std::string backSprite_;
    bool windowShown_ = false;
    RoutineHandle flow_;
};

}  // namespace tarvik
