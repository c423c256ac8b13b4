// Set-up of the table: layout, seats, avatars, the deck's card objects, companions, the start of every
// game of a series, the result window and the windows the scene's buttons open.
#include "games/tarvik/game_manager.h"

#include <algorithm>

#include "core/companions/companion_view.h"
#include "core/scenes/scene_loader.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/card_pictures.h"
#include "games/common/game_over_window.h"
#include "games/common/window_seam.h"
#include "games/tarvik/achievements.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/table_widgets.h"
#include "games/tarvik/table_windows.h"

namespace tarvik {

namespace {

// Throwing here lets the members filled through Need be used without null checks, whereas objects
// looked up with FindPath alone are optional and may be null. A missing layout arrives as a null
// parent and is reported before any path is searched.
engine::SceneObject* Need(engine::SceneObject* parent, const std::string& path) {
    if (!parent) throw std::runtime_error("the card table has no layout");
    engine::SceneObject* found = parent->FindPath(path);
    if (!found) throw std::runtime_error("the card table has no object '" + path + "'");
    return found;
}

// Which screen place each seat takes, by the number of seats (0: hidden).
int PlaceOfSeat(int seats, int seat) {
    if (seat == 1) return 1;
    // A lone opponent sits at place 3 and two opponents at 3 and 4; with four seats the seat
    // number is the place.
    if (seats == 2) return 3;
    if (seats == 3) return seat == 2 ? 3 : 4;
    return seat;
}

}  // namespace

engine::Random& GameManager::Rand() const {
    return GetWorld().Rand();
}

RandomInt GameManager::Draws() const {
    // The function holds the world's generator itself, so draws made through it and through Rand()
    // advance one sequence; changing the order or number of either changes what is drawn
    // afterwards.
    engine::Random* random = &GetWorld().Rand();
    return [random](int min, int maxExclusive) { return random->Range(min, maxExclusive); };
}

TableHost& GameManager::Host() const {
    return TableHostOf(GetWorld());
}

void GameManager::Awake() {
    globalScale = GetWorld().ScreenSize().x / 784.f;
    TableHost& host = Host();
    const NextGameChoice next = host.NextGame();
    const int players = next.players == 0 ? 2 : next.players;
    std::string typeName = "type-" + next.gameTypeName;
    table = NewTable(Rules::For(next.gameTypeId, typeName, players, next.difficulty));
    botReplicas = host.Setting("bot_replicas", true);
    highlightCards = host.Setting("highlight_cards", true);
    FindLayout();
}

void GameManager::FindLayout() {
    engine::SceneObject* gui = GetWorld().Find("GUI Layer");
    if (!gui) throw std::runtime_error("the card table has no 'GUI Layer'");
    gui_ = gui;
    const engine::Vec2 screen = GetWorld().ScreenSize();
    // 1024 by 768 gives 1.33 and counts as narrow, 1920 by 1080 gives 1.78 and does not. A narrow
    // screen without an "Ipad" layout falls back to "Widescreen".
    const bool narrow = screen.x / screen.y <= 1.6f;
    engine::SceneObject* wide = gui->FindChild("Widescreen");
    engine::SceneObject* ipad = gui->FindChild("Ipad");
    if (wide) wide->SetActive(!narrow || !ipad);
    if (ipad) ipad->SetActive(narrow || !wide);
    canvas_ = narrow && ipad ? ipad : wide;
    cardsLeftPlayerLayer_ = Need(canvas_, "Cards Left Player Layer");
    cardLayer_ = Need(canvas_, "Card Layer");
    tableCardLayer_ = Need(canvas_, "Table Card Layer");
    dragLayer_ = Need(canvas_, "Drag Layer");
    deckPlacer_ = Need(canvas_, "Deck Placer");
    trumpPlacer_ = Need(canvas_, "Trump Placer");
    graveyard_ = Need(canvas_, "Graveyard");
    activeZone_ = Need(canvas_, "Active Zone");
    bito_ = Need(canvas_, "Bito");
    grab_ = Need(canvas_, "Grab");
    cup_ = canvas_->FindPath("Cup");
    cookie_ = canvas_->FindPath("Cookie");
    bito_->SetActive(false);
    grab_->SetActive(false);
    for (int i = 1; i <= kSlots; ++i)
        slots_.at(static_cast<size_t>(i - 1)) = Need(canvas_, "Card Layer/Position " + std::to_string(i));
    if (auto* sign = canvas_->FindPath("Trump Sign")) suitController_ = sign->Get<SuitHandler>();
    if (auto* counter = canvas_->FindPath("Cards Left")) {
        if (auto* left = counter->Get<CardsLeft>()) left->gameManager = this;
    }
}

// The order matters: UpdateAvatars writes into the labels and images BuildSeats has found, and
// StartRound resets the card views that BuildDeckObjects creates. The host is told about the table
// once both exist and before the first shuffle.
void GameManager::Start() {
    BuildSeats();
    achievements_ = Owner().Get<Achievements>();
    if (!achievements_) achievements_ = &Owner().Add<Achievements>();
    achievements_->gameManager = this;
    UpdateAvatars();
    BuildDeckObjects();
    Host().TableStarting(*this);
    StartRound();
}

void GameManager::OnDisable() {
    Host().StopSound("ticking");
}

void GameManager::BuildSeats() {
    const PersonProfile person = Host().Person();
    // The loop runs over screen places so that those without a seat get switched off. With two
    // seats, place 3 finds seat 2, while 2 and 4 find none and are hidden with their bubbles.
    for (int place = 1; place <= kMaxSeats; ++place) {
        int seat = 0;
        for (int s = 1; s <= table.Seats(); ++s)
            if (PlaceOfSeat(table.Seats(), s) == place) seat = s;
        engine::SceneObject* placeObject = Need(canvas_, "Player" + std::to_string(place));
        engine::SceneObject* bubble = canvas_->FindPath("Chat Bubbles/Player" + std::to_string(place));
        if (seat == 0) {
            placeObject->SetActive(false);
            if (bubble) bubble->SetActive(false);
            continue;
        }
        placeObject->SetActive(true);
        SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
        info.playerName = "Player " + std::to_string(seat);
        if (seat == 1) {
            info.playerName = person.name;
            info.playerLevel = person.level;
            info.playerID = person.id;
        }
        info.basePlayerObject = placeObject;
        info.companionPosition = place;
        info.attackingIndicator = placeObject->FindPath("Profile/Attacking Profile Icon");
        info.defendingIndicator = placeObject->FindPath("Profile/Defending Profile Icon");
        info.inactiveIndicator = placeObject->FindPath("Profile/Profile Icon");
        info.attackingGlow = placeObject->FindPath("Profile/Attacking Glow");
        info.defendingGlow = placeObject->FindPath("Profile/Defending Glow");
        info.center = Need(placeObject, "Panel/Center");
        info.leftMarker = Need(placeObject, "Panel/Left Marker");
        info.rightMarker = Need(placeObject, "Panel/Right Marker");
        if (auto* name = placeObject->FindPath("Username")) info.username = name->Get<engine::Label>();
        if (auto* image = placeObject->FindPath("Avatar/Image")) info.avatar = image->Get<engine::Image>();
        if (auto* timer = placeObject->FindPath("Avatar/Timer")) {
            info.timer = timer->Get<TimerFiller>();
            if (info.timer) {
                info.timer->gameManager = this;
                info.timer->DisableTimer();
            }
        }
        if (bubble) {
            info.chatBubble = bubble->Get<Chat>();
            bubble->SetActive(false);
        }
        if (auto* counter = placeObject->FindPath("Panel/Cards Left Shadow")) {
            if (auto* left = counter->Get<CardsLeftPlayer>()) {
                left->gameManager = this;
                left->playerID = seat;
            }
            // Once moved to the shared layer the counter is no longer below its place, so the
            // lookup by path has to come first.
            counter->SetParent(cardsLeftPlayerLayer_, true);
        }
        if (info.username) info.username->SetText(NameWithLevel(info.playerName, info.playerLevel));
    }
}

void GameManager::UpdateAvatars() {
    TableHost& host = Host();
    const PersonProfile person = host.Person();
    SeatInfo& me = seats[0];
    me.playerAvatar = person.avatar;
    if (me.avatar && !person.avatar.empty()) me.avatar->sprite = "avatars/" + person.avatar;
    if (me.username) me.username->SetText(NameWithLevel(me.playerName, me.playerLevel));

    const auto groups = host.BotGroups();
    if (groups.empty()) return;
    // The draw is made even when the lobby has chosen the group, which it names by its id.
    auto pick = static_cast<size_t>(Rand().Range(0, static_cast<int>(groups.size())));
    const NextGameChoice next = host.NextGame();
    // An id of 0 means no chosen group. An id that matches none leaves the random pick in force,
    // and the choice is cleared either way so that it does not carry over to a later table.
    if (next.botGroup != 0) {
        const auto named = std::find_if(groups.begin(), groups.end(),
                                        [&](const BotGroup& g) { return g.id == next.botGroup; });
        if (named != groups.end())
            pick = static_cast<size_t>(named - groups.begin());
        else
            engine::Warn("the lobby's bot group {} is not in the content", next.botGroup);
        host.ClearBotGroup();
    }
    const BotGroup& group = groups.at(pick);
    for (int seat = 2; seat <= table.Seats(); ++seat) {
        SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
        // Seat 2 takes entry 0, seat 3 entry 1. A group with too few names or pictures leaves the
        // seat what it had.
        const auto index = static_cast<size_t>(seat - 2);
        if (index < group.pictures.size()) {
            info.playerAvatar = group.pictures[index];
            if (info.avatar) info.avatar->sprite = "avatars/" + info.playerAvatar;
        }
        if (index < group.names.size()) info.playerName = group.names[index];
        if (info.username) info.username->SetText(NameWithLevel(info.playerName, 0));
    }
}

void GameManager::BuildDeckObjects() {
    backSprite_ = CardBackSprite(Host().Person().cover);
    cards.clear();
    for (int id = 0; id < table.deck.Size(); ++id) {
        const CardData& data = table.deck[id];
        CardPicture picture = MakeCardPicture(*cardLayer_, CardName(data), cardSize, true);
        auto& view = picture.object->Add<CardView>();
        view.id = id;
        view.face = picture.face;
        view.selected = picture.glow;
        view.checkbox = picture.tick;
        view.back = backSprite_;
        view.front = FrontSprite(data);
        view.SetFace(false);
        auto& drag = picture.object->Add<CardDragHandler>();
        drag.gameManager = this;
        drag.card = &view;
        picture.object->SetLocalPosition(LayerPositionOf(*deckPlacer_));
        // Views are added in id order, so cards[id] is the view of card id; UseGadget indexes the
        // list that way and would turn the wrong cards if it were reordered.
        cards.push_back(&view);
    }
}

// Decides first whether a companion can be shown: a missing "Companion" object or template counts
// as none, with a warning. Only then are the record and the objects changed, so the seat's fields
// and the return value agree.
bool GameManager::SeatCompanionModel(int seat, const std::string& picture) {
    engine::World& world = GetWorld();
    SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
    bool has = !picture.empty();
    engine::SceneObject* place = info.basePlayerObject.Get();
    engine::SceneObject* companion = place ? place->FindChild("Companion") : nullptr;
    engine::SceneObject* shadow = place ? place->FindChild("Companion Shadow") : nullptr;
    const std::string modelTemplate = "Companions/" + picture;
    if (has && (!companion || !world.HasTemplate(modelTemplate))) {
        engine::Warn("the table has no companion model '{}'", picture);
        has = false;
    }
    info.companionIsActive = has;
    info.companionPicture = has ? picture : std::string();
    // Cleared before the old model's objects are destroyed; if no companion follows, it stays null
    // and ChangeCompanionAnimation does nothing for the seat.
    info.companion = nullptr;
    if (!has) {
        if (companion) companion->SetActive(false);
        if (shadow) shadow->SetActive(false);
        return false;
    }
    companion->SetActive(true);
    if (shadow) shadow->SetActive(true);
    companion->DestroyChildren();
    auto& model = world.Instantiate(modelTemplate, *companion);
    model.Fill();
    const std::string_view camera = CompanionCamera(table.Seats(), seat);
    // Of the known camera children, only the one named for this seat and number of seats stays
    // active.
    for (auto name : kCompanionCameras)
        if (auto* child = model.FindChild(name)) child->SetActive(name == camera);
    // The texture goes by screen place and not by seat: in a game of two, seat 2 sits at place 3
    // and uses CompanionTex3.
    if (auto* view = model.Get<CompanionView>())
        view->picture = "Companions/CompanionTex" + std::to_string(info.companionPosition);
    info.companion = model.Get<CompanionHandler>();
    if (auto* click = companion->Get<CompanionClickHandler>()) {
        click->gameManager = this;
        click->companionNumber = seat;
    }
    if (seat == 1) {
        if (cup_) cup_->SetActive(false);
        if (cookie_) cookie_->SetActive(false);
    } else {
        // A bot's companion sits in place of its picture, drawn over the avatar's ring.
        if (info.avatar) info.avatar->color.a = 0;
        companion->SetAsLastSibling();
    }
    return true;
}

void GameManager::InitCompanion() {
    std::vector<std::string> pictures = Host().CompanionPictures();
    const std::string mine = Host().Person().companion;
    for (int seat = 1; seat <= table.Seats(); ++seat) {
        bool has = false;
        std::string picture;
        if (seat == 1) {
            has = !mine.empty();
            picture = mine;
        } else {
            // One bot in ten brings a companion; two bots never bring the same one.
            has = Rand().Range(0, 10) == 0;
            // A second draw follows only when the first succeeded and pictures are left, so a bot
            // uses one or two draws. Taking the picked entry out of the local list prevents
            // repeats among bots.
            if (has && !pictures.empty()) {
                const int pick = Rand().Range(0, static_cast<int>(pictures.size()));
                picture = pictures.at(static_cast<size_t>(pick));
                pictures.erase(pictures.begin() + pick);
            } else {
                has = false;
            }
        }
        SeatCompanionModel(seat, has ? picture : std::string());
    }
}

void GameManager::ChangeCompanionAnimation(int seat, int animationType, float delay) {
    if (seat < 1 || seat > table.Seats()) return;
    SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
    if (!info.companionIsActive || !info.companion) return;
    // The delayed call holds a Ref rather than a pointer because SeatCompanionModel can destroy
    // the model in the meantime; the call then finds the Ref empty and does nothing.
    engine::Ref<CompanionHandler> handler(*info.companion);
    if (delay <= 0) {
        info.companion->SetAnimation(animationType);
        return;
    }
    Invoke("companion" + std::to_string(seat), delay, [handler, animationType] {
        if (handler) handler->SetAnimation(animationType);
    });
}

void GameManager::ResetCardViews() {
    for (const auto& view : cards) {
        const CardData& data = table.deck[view->id];
        // A flight left from the last game is stopped first, or it could go on moving the card
        // after the reset.
        view->StopFlight();
        // Only the joker of this game changes its face; a stripped suit or a raised value changes the rules.
        view->front = FrontSprite(data);
        view->SetFace(false);
        view->SetSelected(false);
        view->SetChecked(false);
        view->Owner().SetParent(cardLayer_);
        view->Owner().localRotation = 0;
    }
}

// Runs the rules for shuffle and deal to the end at once and leaves only the showing to
// DealAnimation, which receives the collected log. The table is thus already in its dealt state
// when the animation begins.
void GameManager::StartRound() {
    TableHost& host = Host();
    host.SetDoubleKeys(false);
    activeGadgets.fill(false);
    gameSpeed = normalSpeed;
    currentCardInHand = cardToBeat = pendingCard_ = -1;
    // Set before anything is dealt, so that moves are refused while the cards are still being
    // shown.
    busy_ = true;
    if (achievements_) achievements_->SetCurrentAchievement();
    host.SingleGameStarted();
    for (auto& seat : seats)
        if (seat.chatBubble) seat.chatBubble->Disable();
    StopTimers();

    EventLog log;
    // The first game keeps the round number of the new table; each later one adds one.
    if (gamesShown_ > 0) ++table.gameRound;
    // Cancelled before the shuffle, so a call still waiting under this name cannot touch the new
    // game's pile.
    CancelInvoke("discard_pile");
    ShuffleForGame(table, Draws());
    // The companions are drawn once a series, after its first shuffle and before the deal.
    if (gamesShown_ == 0) InitCompanion();
    DealGame(table, Draws(), &log, false);
    // Read after the deal, since it depends on whether any cards were left over.
    pileDiscardPending_ = table.rules.variant == Variant::NoPile && !table.deck.pile.empty();
    ++gamesShown_;
    // The pile as it lay after the shuffle: the cards dealt, in order, then what is left (or what the
    // variant discarded, bottom up, so reversed).
    std::vector<int> deckOrder;
    // If 5, 9 and 2 are dealt and 7, 4 remain, the result is 5, 9, 2, 7, 4. A discard logs the
    // rest as 4, 7, and the reverse iterators restore the same order.
    for (const Event& event : log)
        if (event.kind == EventKind::Dealt) deckOrder.push_back(event.card);
    bool discarded = false;
    for (const Event& event : log)
        if (event.kind == EventKind::PileDiscarded) {
            deckOrder.insert(deckOrder.end(), event.cards.rbegin(), event.cards.rend());
            discarded = true;
        }
    if (!discarded) deckOrder.insert(deckOrder.end(), table.deck.pile.begin(), table.deck.pile.end());
    if (onGameStarted) onGameStarted(table, deckOrder);
    ResetCardViews();
    // The log and the order are moved into the new routine, so everything that reads them has to
    // stand above. The routine of the last game is stopped first so that two do not move the same
    // cards.
    StopRoutine(flow_);
    flow_ = StartRoutine(DealAnimation(std::move(log), std::move(deckOrder)));
}

void GameManager::PlayNextGame() {
    // StartRound is virtual, so the result window's button also starts the next game in a derived
    // table's own way.
    windowShown_ = false;
    StartRound();
}

void GameManager::ShowWinWindow() {
    Host().StopSound("ticking");
    StopTimers();
    bito_->SetActive(false);
    grab_->SetActive(false);
    const int winner = table.winner;
    const int loser = table.loser;
    engine::Debug("winner: {}", winner);
    engine::Debug("loser: {}", loser);
    // Every game the rules end has a seat that ran out; should one ever end without, nobody is shown as the
    // winner rather than the loser, whose win would then be booked.
    if (winner < 1 || winner > table.Seats() || winner == loser)
        engine::Error("a game ended without a winner");
    if (onGameOver) onGameOver(table);
    if (winner == 1 && loser != 1) Host().PlaySound("aplo", false);
    auto side = [&](int seat, bool won) {
        // An invalid seat gives an empty side. If winner and loser are both 2, the winner's side
        // stays empty and seat 2 appears only as the loser.
        if (seat < 1 || seat > table.Seats() || (won && seat == loser)) return ResultSide{};
        const SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
        return ResultSide{info.playerName, info.playerLevel, info.playerAvatar, info.playerID, seat == 1};
    };
    engine::SceneObject* window = OpenGameWindow(GetWorld(), "GameOverWindow");
    windowShown_ = true;
    if (window) {
        if (auto* over = window->Get<GameOverWindow>()) {
            over->onContinue = [this] { PlayNextGame(); };
            over->InitBlock(side(winner, true), side(loser, false));
        }
    }
    // Stands outside the window check, so the achievements see the result even when no window
    // could be opened.
    AnalyzeGame(loser, winner);
}

void GameManager::AnalyzeGame(int loser, int winner) {
    if (achievements_) achievements_->AfterGameResultsAndAnalyze(loser, winner);
}

// Counts every live, active child of the GUI layer as a window except the three named here. A new
// permanent object placed directly below that layer would therefore make a window seem open all
// the time unless its name is added.
bool GameManager::WindowOpen() const {
    engine::SceneObject* gui = gui_;
    if (!gui) return false;
    for (auto& child : gui->Children()) {
        if (!child->IsAlive() || !child->ActiveSelf()) continue;
        if (child->Name() == "Widescreen" || child->Name() == "Ipad" || child->Name() == "Background")
            continue;
        return true;
    }
    return false;
}

// Gadget ids start at 1 and map to activeGadgets[id - 1], so 1 to 4 are valid and others are
// ignored. Gadget 3 only sets its flag here; 1, 2 and 4 also act at once. StartRound clears the
// flags, which limits them to one game.
void GameManager::UseGadget(int gadgetID) {
    if (gadgetID < 1 || gadgetID > static_cast<int>(activeGadgets.size())) return;
    activeGadgets.at(static_cast<size_t>(gadgetID - 1)) = true;
    if (gadgetID == 1) Host().SetDoubleKeys(true);
    if (gadgetID == 2) {
        for (int seat = 2; seat <= table.Seats(); ++seat)
            for (int id : table.Seat(seat).cards) cards.at(static_cast<size_t>(id))->SetFace(true);
    }
    if (gadgetID == 4 && !table.deck.pile.empty()) ShowOpenTopCard(table.deck.pile.front());
}

void GameManager::GotoMenu() {
    // If the confirmation window cannot be opened, the menu is loaded directly, so the person is
    // not stuck at the table.
    if (OpenGameWindow(GetWorld(), "ConfirmExitGame")) return;
    LoadScene("MainMenu");
}

void GameManager::ShowChatWindow() {
    OpenGameWindow(GetWorld(), "SelectSocial");
}

void GameManager::ShowGadgetWindow() {
    OpenGameWindow(GetWorld(), "SelectGadgetIngame");
}

void GameManager::ShowTransferWindow() {
    OpenGameWindow(GetWorld(), "TransferWindow");
}

}  // namespace tarvik

namespace tarvik {

// Normally hands the card over to the window and returns without a move. If the window or its
// component is missing, the card is played alone.
void GameManager::ShowFirstTurnUsingSeveralCards(int card) {
    engine::SceneObject* window = OpenGameWindow(GetWorld(), "MakeTurnUsingSeveralCardsWindow");
    auto* several = window ? window->Get<MakeTurnUsingSeveralCards>() : nullptr;
    if (!several) {
        pendingCard_ = -1;
        // A refused move changes nothing, so the card has to be sent home by CancelPending.
        if (!PlayMove(Move::Attack(card))) CancelPending();
        return;
    }
    several->gameManager = this;
    several->SetCards(card);
}

}  // namespace tarvik
