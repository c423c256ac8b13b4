// The online table's set-up (seat data, channel, shared seed and deal) and its bout flow over the hub.
#include "games/online/game_manager_multiplayer.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "core/global.h"
#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/game_over_window.h"
#include "games/common/result_book.h"
#include "games/common/window_seam.h"
#include "games/online/online_rules.h"
#include "games/online/seat_blocks.h"
#include "games/tarvik/achievements.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/table_host.h"
#include "games/tarvik/table_widgets.h"
#include "games/tarvik/table_windows.h"
#include "net/online.h"
#include "net/online_context.h"
#include "profile/profile_rules.h"
#include "wire/json_members.h"

namespace tarvik {

namespace {

int IntOf(const nlohmann::json& value) {
    if (value.is_number()) return wire::AsInt(value).value_or(0);
    if (value.is_string()) {
        try {
            return std::stoi(value.get<std::string>());
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

std::int64_t IdOf(const nlohmann::json& value) {
    if (value.is_number()) return wire::AsInteger(value).value_or(0);
    if (value.is_string()) {
        try {
            return std::stoll(value.get<std::string>());
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

// A content row's picture by id, or the fallback when the content is not at hand.
template <class Row>
std::string PictureOf(int id, std::string fallback) {
    Global* global = G::Try();
    if (!global || !global->Dictionary || id <= 0) return fallback;
    bool found = false;
    auto row = global->Dictionary->template GetRowData<Row>(id, found);
    return found && row ? row->pic : fallback;
}

// An avatar id's picture: without the content at hand the id names it; an id that the content does not
// know shows the first avatar, not a missing picture.
std::string AvatarPicture(int id) {
    Global* global = G::Try();
    if (!global || !global->Dictionary) return std::to_string(id);
    for (int candidate : {id, 1}) {
        bool found = false;
        auto row = global->Dictionary->GetRowData<DictTypes::avatars>(candidate, found);
        if (found && row) return row->pic;
    }
    return "1";
}

}  // namespace

int GameManagerMultiplayer::GlobalToLocalPlayer(int global) const {
    return online::GlobalToLocalPlayer(global, myGlobalID, totalPlayers);
}

int GameManagerMultiplayer::LocalToGlobalPlayer(int local) const {
    return online::LocalToGlobalPlayer(local, myGlobalID, totalPlayers);
}

RandomInt GameManagerMultiplayer::Draws() const {
    engine::Random* random = &tableRandom_;
    return [random](int min, int maxExclusive) { return random->Range(min, maxExclusive); };
}

void GameManagerMultiplayer::Awake() {
    GameManager::Awake();
    isOnline = true;
    botReplicas = false;  // no bots speak here
    if (!online) online = Owner().GetInParent<Online>();
    if (!online)
        for (auto& root : GetWorld().Roots())
            if (auto* found = root->GetInChildren<Online>()) {
                online = found;
                break;
            }
    context_ = OnlineContext::Find(GetWorld());
    if (context_) context_->Pull();
    const NetGameChoice choice = context_ ? context_->choice : NetGameChoice{};
    totalPlayers = choice.playersCount == 0 ? 2 : std::clamp(choice.playersCount, 2, kMaxSeats);
    // The deck and the rules of the chosen variant, as every table builds them; a choice that names no
    // variant plays the online table's own.
    table = NewTable(choice.gameTypeName.empty()
                         ? Rules::For(choice.transfer ? Variant::Transfer : Variant::Classic, totalPlayers, 1)
                         : Rules::For(choice.gameTypeID, "type-" + choice.gameTypeName, totalPlayers, 1));
    engine::Debug("MultiPlayer table for {} seats", totalPlayers);
    menuButton = Canvas() ? Canvas()->FindPath("Menu Button") : nullptr;
    if (menuButton) menuButton->SetActive(false);
}

void GameManagerMultiplayer::Start() {
    if (!context_ || !online) {
        engine::Warn("GameManagerMultiplayer: no online context or hub component");
        return;
    }
    GameManager::Start();
    for (int seat = 1; seat <= table.Seats(); ++seat)
        if (auto timer = seats.at(static_cast<size_t>(seat - 1)).timer)
            timer->penaltyTime = PenaltySeconds(seat);
}

float GameManagerMultiplayer::PenaltySeconds(int seat) const {
    // The other devices wait as much longer for a seat as they do for its full ring.
    return seat == 1 ? ownPenaltySeconds : ownPenaltySeconds + otherTurnSeconds - ownTurnSeconds;
}

void GameManagerMultiplayer::InitOnlineSettings() {
    noAnswerFromServer = true;
    Host().SetDoubleKeys(false);
    activeGadgets.fill(false);
    timeouts_.fill(0);
    skipped_.fill(false);
    gameSpeed = normalSpeed;
    if (auto* achievements = Owner().Get<Achievements>()) achievements->SetCurrentAchievement();
    InitSettings(table);
    table.gameTurn = 2;
    currentCardInHand = cardToBeat = pendingCard_ = -1;
    // The lobby booked the start of this game; the table does not.
}

void GameManagerMultiplayer::StartRound() {
    InitOnlineSettings();
    busy_ = true;  // nothing to drag until the deal
    UpdateAvatars();
    SetActivePlayer();
    const std::string lobby = std::to_string(context_->choice.lobbyId);
    context_->api(
        "lobby",
        {{"action", "getGameData"}, {"id", std::to_string(context_->choice.playerId)}, {"lobby_id", lobby}},
        [self = engine::Ref<GameManagerMultiplayer>(this)](bool ok, const std::string& data) {
            if (ok && self) self->GameDataListener(data);
        });
    online->listener.Add([this](const std::string& action, const std::string& message) {
        MainThreadListener(action, message);
    });
    online->systemListener.Add([](const std::string& text) { engine::Debug("SystemListener: {}", text); });
    Invoke("join", 1.01f, [this, lobby] { online->ConnectToTheChannel("qz" + lobby); });
    Invoke("watchdog", 30, [this] {
        if (!isGameStarted) ReturnToMenu();
    });
}

void GameManagerMultiplayer::AnalyzeGame(int loser, int winner) {
    if (auto* achievements = Owner().Get<Achievements>())
        achievements->AfterGameResultsAndAnalyzeOnline(loser, winner);
}

void GameManagerMultiplayer::ReturnToMenu() {
    online->DisconnectFromTheChannel();
    ResultBookOf(GetWorld()).ReopenSelection();
    LoadScene("MainMenu");
}

void GameManagerMultiplayer::GameDataListener(const std::string& data) {
    if (data.empty()) return;
    auto reply = nlohmann::json::parse(data, nullptr, false);
    if (!reply.is_object() || !reply.contains("player_data") || !reply["player_data"].is_object()) return;
    const auto& members = reply["player_data"];
    myGlobalID = 0;
    // The reply comes from outside: a seat that is no record, an id that is no whole number or a key that is
    // no seat number names no seat of this device.
    for (auto it = members.begin(); it != members.end(); ++it) {
        const auto& seat = it.value();
        if (!seat.is_object() || IdOf(seat.value("id", nlohmann::json())) != context_->choice.playerId)
            continue;
        const std::string& key = it.key();
        int global = 0;
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), global);
        if (error == std::errc() && end == key.data() + key.size() && global > 0) myGlobalID = global;
    }
    context_->ownGlobalSeat = myGlobalID;
    if (myGlobalID < 1 || myGlobalID > totalPlayers) {
        myGlobalID = 0;
        ReturnToMenu();
        return;
    }
    for (auto it = members.begin(); it != members.end(); ++it) {
        const int global = std::atoi(it.key().c_str());
        if (global < 1 || global > totalPlayers || !it.value().is_object()) continue;
        const auto& member = it.value();
        OnlineSeat& record = records_.at(static_cast<size_t>(GlobalToLocalPlayer(global) - 1));
        record.id = IdOf(member.value("id", nlohmann::json()));
        // A peer's name is its own text: one that the server would not keep shows as the seat's default.
        record.name = member.value("name", nlohmann::json()).is_string()
                          ? profile_rules::ShownName(member["name"].get<std::string>(), "", "online table")
                          : "";
        record.level = IntOf(member.value("level_new", nlohmann::json()));
        record.avatarID = IntOf(member.value("avatar_new", nlohmann::json()));
        record.division = IntOf(member.value("division", nlohmann::json()));
        record.companion = IntOf(member.value("companion", nlohmann::json()));
        const auto cups = member.value("cups_array", nlohmann::json::object());
        for (int k = 1; k <= 6; ++k) {
            const std::string key = std::to_string(k);
            record.cups.at(static_cast<size_t>(k - 1)) =
                cups.is_object() && cups.contains(key) ? IntOf(cups[key]) : 0;
        }
    }
    UpdateAvatars();
    if (myGlobalID == 1) {
        Invoke("start", 7, [this] { StartTheGame(); });
    } else {
        InvokeRepeating("imhere", 0.5f, 0.5f, [this] {
            if (noAnswerFromServer)
                online->Publish("i'm_here", std::to_string(myGlobalID));
            else
                CancelInvoke("imhere");
        });
    }
}

void GameManagerMultiplayer::UpdateAvatars() {
    const PersonProfile person = Host().Person();
    for (int seat = 1; seat <= table.Seats(); ++seat) {
        SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
        const OnlineSeat& record = records_.at(static_cast<size_t>(seat - 1));
        std::string picture;
        std::string companion;
        if (seat == 1) {
            info.playerName = person.name;
            info.playerLevel = person.level;
            info.playerID = person.id;
            picture = person.avatar;
            companion = person.companion;
        } else {
            // The peer's server id, so that its half of the result window is filled on every device.
            info.playerID = static_cast<int>(record.id);
            info.playerName = "Player " + std::to_string(seat);
            info.playerLevel = 0;
        }
        if (!record.name.empty()) info.playerName = record.name;
        if (record.level > 0) info.playerLevel = record.level;
        if (picture.empty() && record.avatarID > 0) picture = AvatarPicture(record.avatarID);
        if (companion.empty() && record.companion > 0)
            companion = PictureOf<DictTypes::companions>(record.companion, "");
        info.playerAvatar = picture;
        if (info.avatar && !picture.empty()) info.avatar->sprite = "avatars/" + picture;
        if (info.username) info.username->SetText(NameWithLevel(info.playerName, info.playerLevel));
        if (!info.basePlayerObject) continue;
        ShowSeatDivision(info, record.division);
        ShowSeatCups(*info.basePlayerObject, record.cups, seat == 1);
        // The companions come from the seat data: no draw here.
        SeatCompanionModel(seat, companion);
        if (auto* model = info.basePlayerObject->FindChild("Companion"); model && info.companionIsActive)
            if (auto* name = model->FindPath("Name"))
                if (auto* text = name->Get<engine::Label>()) text->SetText(companion);
        if (seat == 1 && Canvas()) {
            for (const char* decoration : {"Cup", "Cookie"})
                if (auto* o = Canvas()->FindPath(decoration)) o->SetActive(!info.companionIsActive);
        }
    }
}

void GameManagerMultiplayer::StartTheGame() {
    isGameStarted = true;
    online->Publish("be_ready", "");
    NewGame();
}

void GameManagerMultiplayer::NewGame() {
    noAnswerFromServer = false;
    if (myGlobalID != 1 || dealt_) return;
    const auto seed = static_cast<std::int32_t>(GetWorld().GetPorts().device->UnixTime());
    // Published before this device deals, as every move is.
    online->Publish("shuffle_cards", std::to_string(seed));
    Shuffle(seed);
}

void GameManagerMultiplayer::Shuffle(std::int32_t seed) {
    GameRandomSeed = seed;
    // The shared generator is seeded as every device does, but the table draws from its own copy, so a
    // tune or a chat sound drawn meanwhile cannot change the deal or the first attacker.
    GetWorld().Rand().Seed(static_cast<std::uint32_t>(seed));
    tableRandom_.Seed(static_cast<std::uint32_t>(seed));
    EventLog log;
    online::StartOnlineGame(table, GlobalToLocalPlayer(1), myGlobalID, Draws(), &log);
    dealt_ = true;
    busy_ = true;
    std::vector<int> deckOrder;
    for (const Event& event : log)
        if (event.kind == EventKind::Dealt) deckOrder.push_back(event.card);
    deckOrder.insert(deckOrder.end(), table.deck.pile.begin(), table.deck.pile.end());
    engine::Debug("DealCards:{}", GlobalToLocalPlayer(1));
    engine::Debug("whatPlayerIsMakingTurn: {}", table.mover);
    if (onGameStarted) onGameStarted(table, deckOrder);
    ResetCardViews();
    StartRoutine(DealAnimation(std::move(log), std::move(deckOrder)));
    if (onStep) onStep(*this);
}

engine::Routine GameManagerMultiplayer::ShowMyCard(int card) {
    // The holder already sees its card: it is lifted towards the table and turned up on the others'
    // devices only. Nothing may be dragged meanwhile.
    dragBlocked = true;
    const auto& view = cards.at(static_cast<size_t>(card));
    const int owner = table.Card(card).player;
    const engine::Vec2 home = view->Owner().LocalPosition();
    const engine::Vec2 shift = owner == 1         ? engine::Vec2{0, 50}
                               : SidePlace(owner) ? engine::Vec2{50, 0}
                                                  : engine::Vec2{0, -50};
    co_await engine::Seconds{0.5f};
    view->Owner().SetAsLastSibling();
    view->FlyTo(home + shift, view->Owner().localRotation, 0.5f, view->Owner().localScale.x);
    co_await engine::Seconds{1.0f};
    if (owner != 1) view->Flip(true);
    co_await engine::Seconds{1.0f};
    if (owner != 1) view->Flip(false);
    co_await engine::Seconds{0.9f};
    view->FlyTo(home, view->Owner().localRotation, 0.25f, view->Owner().localScale.x);
    co_await engine::Seconds{0.75f};
    dragBlocked = false;
    if (auto* achievements = Owner().Get<Achievements>()) achievements->CheckAchievementOnline();
    ++table.gameTurn;
}

void GameManagerMultiplayer::MainThreadListener(const std::string& action, const std::string& message) {
    if (action == "warm up") return;
    engine::Debug("MainThreadListener: {}", action);
    if (action == "be_ready") {
        isGameStarted = true;
        NewGame();
    } else if (action == "shuffle_cards") {
        if (myGlobalID == 1 || dealt_ || myGlobalID == 0) return;
        if (message.empty()) {
            Shuffle(GameRandomSeed);  // no seed given: the stored one
            return;
        }
        try {
            Shuffle(static_cast<std::int32_t>(std::stol(message)));
        } catch (const std::exception&) {
            engine::Warn("shuffle_cards: bad seed '{}'", message);
        }
    } else if (action == "start_new_game") {
        NewGame();
    } else if (online::IsMoveAction(action)) {
        // Applied at the table's next update, so that the messages of one burst (the cards of a first
        // attack of several) are all in hand together.
        inbox_.emplace_back(action, message);
    } else if (action == "chat_message") {
        auto record = nlohmann::json::parse(message, nullptr, false);
        if (!record.is_object()) return;
        ShowingChatMessage(IntOf(record.value("id", nlohmann::json())),
                           IntOf(record.value("type", nlohmann::json())),
                           IntOf(record.value("myGlobalID", nlohmann::json())), true);
    } else if (action == "timeout") {
        const int global = std::atoi(message.c_str());
        if (global >= 1 && global <= totalPlayers && myGlobalID != 0)
            ++timeouts_.at(static_cast<size_t>(GlobalToLocalPlayer(global) - 1));
    } else if (action == "send_sync_info") {
        const std::string sync = SyncInfo();
        engine::Debug("---jsonData: {}", sync);
        online->Publish("sync", sync);
    }
    // "sync" and "i'm_here" change nothing here.
}

void GameManagerMultiplayer::ApplyHeld() {
    // A move that arrives while this table deals or animates waits for it, in order.
    while (!inbox_.empty() && dealt_ && !finished_ && !Busy()) {
        auto [action, message] = inbox_.front();
        inbox_.pop_front();
        if (CoalesceFirstAttack(action, message)) continue;
        ApplyRemote(action, message);
    }
}

// A first attack of several cards arrives as one "attack_phase" per card; those that came together are
// laid as the one move their sender made.
bool GameManagerMultiplayer::CoalesceFirstAttack(const std::string& action, const std::string& message) {
    if (action != "attack_phase" || !table.cardsOnTable.empty() || inbox_.empty() || table.mover == 1)
        return false;
    const int first = online::FindCard(table, message);
    if (first < 0) return false;
    std::vector<int> cards{first};
    std::size_t taken = 0;
    for (const auto& [nextAction, nextMessage] : inbox_) {
        if (nextAction != "attack_phase") break;
        const int card = online::FindCard(table, nextMessage);
        if (card < 0 || table.Card(card).value != table.Card(first).value ||
            table.Card(card).player != table.Card(first).player)
            break;
        cards.push_back(card);
        ++taken;
    }
    if (taken == 0 || !IsLegal(table, table.mover, Move::AttackMany(cards))) return false;
    inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(taken));
    if (!PlayMove(Move::AttackMany(cards))) Refuse("illegal remote first attack " + message);
    return true;
}

bool GameManagerMultiplayer::ApplyRemote(const std::string& action, const std::string& message) {
    auto move = online::FromHub(table, action, message);
    if (!move) {
        engine::Debug("ignored {} {}", action, message);
        return false;
    }
    // Seat 1 is this device's own player: no peer plays a card it holds. Refused before the rejoined attack
    // below can hand the move to anyone.
    if (!move->cards.empty() && table.Card(move->cards.front()).player == 1) {
        Refuse("a remote move named a card of seat 1: " + action + " " + message);
        return false;
    }
    // The further cards of a first attack of several cards come one message each, while the defender is
    // already to move: each joins the attack as its sender laid it.
    if (move->kind == MoveKind::Attack && table.gameState == GameState::PlayerDefenderTurn &&
        table.mover == table.defender && !table.cardsOnTable.empty() && !AnyCardBeaten(table)) {
        const int card = move->cards.front();
        const int attacker = table.attacker;
        bool sameRank = table.Card(card).player == attacker && attacker != table.defender;
        for (int id : table.cardsOnTable)
            sameRank = sameRank && table.Card(id).value == table.Card(card).value;
        for (int seat : online::BoutAttackers(table)) sameRank = sameRank && seat == attacker;
        const int room = std::min(table.Seat(table.defender).CardsOnHands(), kSlots);
        if (sameRank && static_cast<int>(table.cardsOnTable.size()) < room) {
            table.mover = attacker;
            table.gameState = GameState::PlayerAttackerTurn;
        }
    }
    if (table.mover == 1) {
        Refuse("a remote move arrived while seat 1 moves: " + action + " " + message);
        return false;
    }
    if (!PlayMove(*move)) {
        Refuse("illegal remote move of seat " + std::to_string(table.mover) + ": " + action + " " + message);
        return false;
    }
    return true;
}

// A received move that this table cannot take is written to the log and left out; the fault is kept, as
// the devices' tables have parted.
void GameManagerMultiplayer::Refuse(const std::string& what) {
    engine::Warn("refused {}", what);
    faults_.push_back(what);
}

bool GameManagerMultiplayer::PlayMove(const Move& move) {
    if (!dealt_ || finished_ || Busy() || table.finished) return false;
    const int mover = table.mover;
    const bool publish = mover == 1 && publishing_;
    // A received move goes first: the person's move waits for the table it was made against.
    if (publish && !inbox_.empty()) return false;
    // A pass that this device did not choose (a time-out, or another device's) may end an empty bout.
    const bool passesOpening = move.kind == MoveKind::Pass && !publish && online::OpensTheBout(table);
    if (!passesOpening && !IsLegal(table, mover, move)) return false;
    if (publish) {
        // Published before anything follows from it: the move's consequences can include leaving the hub.
        if (move.kind == MoveKind::Attack && move.cards.size() > 1) {
            for (int id : move.cards) online->Publish("attack_phase", CardName(table.deck[id]));
        } else {
            const auto hub = online::ToHub(table, move);
            online->Publish(hub.action, hub.message);
        }
    }
    lastMove_ = move.kind;
    const int winnerBefore = table.winner, loserBefore = table.loser;
    bool played = false;
    if (passesOpening) {
        played = PassOpeningTurn();
    } else {
        online::GameLongAttackers attackers(table, move);
        online::OnlineThrowIns throwIns(table);
        played = GameManager::PlayMove(move);
    }
    if (!played) {
        faults_.push_back("the table refused a legal move");
        return false;
    }
    // A seat taken out for its time-outs stays the loser when the game ends after it.
    if (loserBefore != 0) table.loser = loserBefore;
    ChooseWinnerInGlobalOrder(winnerBefore);
    gameSpeed = normalSpeed;  // no speed-up when seat 1 is out: the others play on at their pace
    if (move.kind == MoveKind::Pass)
        if (auto bubble = seats.at(static_cast<size_t>(mover - 1)).chatBubble)
            bubble->ShowText(Host().Text("pass_phrase"), 2);
    if (menuButton && table.Seat(1).cards.empty() && !table.finished) menuButton->SetActive(true);
    timerArmed_ = false;
    if (onStep) onStep(*this);
    return true;
}

bool GameManagerMultiplayer::PassOpeningTurn() {
    if (Busy() || WindowOpen()) return false;
    busy_ = true;
    pendingCard_ = -1;
    MoveContext context;
    context.move = Move::Pass();
    context.mover = table.mover;
    context.defender = table.defender;
    context.defenderCards = table.Seat(table.defender).CardsOnHands();
    context.pileEmpty = table.deck.pile.empty();
    if (onMove) onMove(table, context.move);
    EventLog log;
    online::PassOpeningTurn(table, Draws(), &log);
    SetButtons();
    StartRoutine(PlayEvents(std::move(context), std::move(log)));
    return true;
}

void GameManagerMultiplayer::IamDone(bool fromNetwork) {
    if (!fromNetwork && table.mover != 1) return;
    if (table.mover == 1) Host().PlaySound("button-press", false);
    engine::Debug("IamDone: {}", table.mover);
    PlayMove(Move::Pass());
}

void GameManagerMultiplayer::GiveMeMoreCardsToGrab(bool fromNetwork) {
    if (!fromNetwork && table.mover != 1) return;
    if (table.mover == 1) Host().PlaySound("button-press", false);
    engine::Debug("GiveMeMoreCardsToGrab: player{}", table.mover);
    PlayMove(Move::Take());
}

// When several seats run out in one refill, the table names the first of them in its own seat order, which
// starts at this device: every device would book another winner. The first in global order wins instead.
void GameManagerMultiplayer::ChooseWinnerInGlobalOrder(int winnerBefore) {
    if (table.winner == 0 || table.winner == winnerBefore) return;
    const Player& named = table.Seat(table.winner);
    // A seat out of cards wins by the refill's rule; one taken out for its time-outs, or the loser, never.
    if (!named.cards.empty() && named.isActive && table.winner != table.loser) return;
    table.winner = online::FirstWinnerInGlobalOrder(table, myGlobalID);
}

void GameManagerMultiplayer::RestartTimer() {
    timedMover_ = table.mover;
    turnStartedAt_ = GetWorld().Time();
    turnSeconds_ = skipped_.at(static_cast<size_t>(table.mover - 1)) ? PenaltySeconds(table.mover)
                   : table.mover == 1                                ? ownTurnSeconds
                                                                     : otherTurnSeconds;
    turnEndsAt_ = turnStartedAt_ + turnSeconds_;
    timerArmed_ = true;
    // The ring shows the same time: it starts short after a time-out, as this clock does.
    if (auto ring = seats.at(static_cast<size_t>(table.mover - 1)).timer) {
        ring->lastTurnSkipped = skipped_.at(static_cast<size_t>(table.mover - 1));
        ring->penaltyTime = PenaltySeconds(table.mover);
    }
}

void GameManagerMultiplayer::AskNextMover() {
    if (Busy() || !dealt_ || finished_) return;
    ApplyHeld();
    if (Busy()) return;
    if (table.finished) {
        Finish();
        GameManager::AskNextMover();  // the result window
        return;
    }
    RestartTimer();
    UpdateTimers();
    engine::Debug("next mover: {}", table.mover);
    if (table.mover != 1) {
        SetButtons();
        return;
    }
    GameManager::AskNextMover();  // the buttons and the hints over playable cards
    AutomaticMove();
}

bool GameManagerMultiplayer::AutomaticMove() {
    if (lastMove_ && (*lastMove_ == MoveKind::Attack || *lastMove_ == MoveKind::Transfer) &&
        online::MustTakeTrumpAce(table)) {
        GiveMeMoreCardsToGrab(false);
        return true;
    }
    if (table.mover == 1 && table.gameState == GameState::PlayerAttackerTurn &&
        online::FourPairsOnTable(table)) {
        IamDone(false);
        return true;
    }
    if (table.mover == 1 && online::AllFourOnTable(table)) {
        const int turn = table.gameTurn;
        Invoke("allfour", 0.7f, [this, turn] {
            if (table.gameTurn == turn && table.mover == 1 && online::AllFourOnTable(table)) IamDone(false);
        });
        return true;
    }
    return false;
}

// Every device runs the mover's clock and applies the same steps when it runs out, sending nothing.
void GameManagerMultiplayer::TimeIsOut() {
    if (!dealt_ || finished_ || Busy() || !timerArmed_ || timedMover_ != table.mover ||
        GetWorld().Time() < turnEndsAt_)
        return;  // the ring ran out before this table's own clock
    timerArmed_ = false;
    const int mover = table.mover;
    engine::Debug("TimeIsOut {}", mover);
    if (mover == 1) {
        Host().StopSound("ticking");
        CloseChoiceWindows();
    }
    skipped_.at(static_cast<std::size_t>(mover - 1)) = true;  // its next ring is short
    int& count = timeouts_.at(static_cast<std::size_t>(mover - 1));
    if (++count >= kTimeoutsToLeave && TakeOut(mover)) return;
    // On the seat's behalf, as if received: a defender takes, anyone else passes (an opener's pass
    // ends the empty bout and the defender attacks).
    publishing_ = false;
    if (!PlayMove(table.gameState == GameState::PlayerDefenderTurn ? Move::Take() : Move::Pass()))
        engine::Warn("TimeIsOut: the table refused the move on seat {}'s behalf", mover);
    publishing_ = true;
}

// The person's time ran out while a window waited for their choice (beat or pass on, several cards): the
// window goes with the turn, or it would stay over a table that has moved on, and the card it held waits
// for a choice that can no longer be made.
void GameManagerMultiplayer::CloseChoiceWindows() {
    for (auto& root : GetWorld().Roots()) {
        if (auto* several = root->GetInChildren<MakeTurnUsingSeveralCards>())
            CloseGameWindow(several->Owner());
        if (auto* transfer = root->GetInChildren<TransferWindow>()) CloseGameWindow(transfer->Owner());
    }
    pendingCard_ = -1;
    currentCardInHand = cardToBeat = -1;
}

bool GameManagerMultiplayer::TakeOut(int seat) {
    Player& player = table.Seat(seat);
    player.isActive = false;
    SeatInfo& info = seats.at(static_cast<size_t>(seat - 1));
    if (info.username) info.username->SetText("");
    engine::SceneObject* graveyard = Canvas() ? Canvas()->FindPath("Graveyard") : nullptr;
    for (int id : player.cards) {
        table.Card(id).status = CardStatus::InGraveyard;
        table.Card(id).player = 0;
        const auto& view = cards.at(static_cast<size_t>(id));
        if (graveyard) view->FlyTo(LayerPositionOf(*graveyard), view->Owner().localRotation, 0.2f, 1);
    }
    player.cards.clear();
    engine::Debug("After remove: {}", seat);
    if (table.loser == 0) table.loser = seat;
    engine::Debug("loser: {}", table.loser);
    int left = 0, last = 0;
    for (int s = 1; s <= table.Seats(); ++s)
        if (table.Seat(s).isActive) {
            engine::Debug("active: {}", s);
            ++left;
            last = s;
        }
    engine::Debug("playersLeft: {}", left);
    if (left > 1) return false;  // the bout goes on: the seat still takes or passes
    table.winner = last;
    table.finished = true;
    if (onStep) onStep(*this);
    AskNextMover();
    return true;
}

void GameManagerMultiplayer::Update() {
    // Half a second into a short ring the seat's penalty is spent: a move made before then keeps it.
    if (timerArmed_ && GetWorld().Time() - turnStartedAt_ > 0.5)
        skipped_.at(static_cast<std::size_t>(timedMover_ - 1)) = false;
    if (dealt_ && !finished_ && !Busy() && inbox_.empty() && timerArmed_ && GetWorld().Time() >= turnEndsAt_)
        TimeIsOut();
    ApplyHeld();
    if (person && dealt_ && !finished_ && inbox_.empty() && PersonToMove())
        if (auto move = person(table)) PlayMove(*move);
}

void GameManagerMultiplayer::Finish() {
    if (finished_) return;
    finished_ = true;
    timerArmed_ = false;
    table.lastTarvik = table.loser;
    StopTimers();
    Host().StopSound("ticking");
    CancelInvoke();
    online->DisconnectFromTheChannel();
    if (menuButton) menuButton->SetActive(false);
    const int winner = table.winner ? LocalToGlobalPlayer(table.winner) : 0;
    const int loser = table.loser ? LocalToGlobalPlayer(table.loser) : 0;
    if (context_ && context_->bookResult) context_->bookResult(winner, loser);
}

void GameManagerMultiplayer::ShowChatMessage(int id, int type) {
    if (id == 0 || type == 0) return;
    ShowingChatMessage(id, type, myGlobalID, false);
}

void GameManagerMultiplayer::ShowingChatMessage(int id, int type, int globalPlayerID, bool fromNetwork) {
    if (globalPlayerID < 1 || globalPlayerID > totalPlayers || myGlobalID == 0) return;
    if (!fromNetwork) {
        GameManager::ShowChatMessage(id, type);  // the own bubble
        nlohmann::ordered_json record;
        record["id"] = id;
        record["type"] = type;
        record["myGlobalID"] = myGlobalID;
        online->Publish("chat_message", record.dump());
        return;
    }
    Host().PlaySound(Rand().Range(1, 3) == 1 ? "message1" : "message2", false);
    auto bubble = seats.at(static_cast<size_t>(GlobalToLocalPlayer(globalPlayerID) - 1)).chatBubble;
    if (!bubble) return;
    if (type == 1)
        bubble->ShowText(Host().Phrase(id), 5);
    else
        bubble->ShowImage(Host().SmilePicture(id), 5);
}

std::string GameManagerMultiplayer::SyncInfo() const {
    nlohmann::ordered_json sync;
    sync["gWPliMT"] = table.globalWhatPlayerIsMakingTurn;
    sync["att"] = table.attacker;
    sync["def"] = table.defender;
    sync["wPiMT"] = table.mover;
    sync["st"] = 0;
    auto names = nlohmann::json::array(), holders = nlohmann::json::array(),
         statuses = nlohmann::json::array();
    for (const CardData& card : table.deck.cards) {
        names.push_back(CardName(card));
        holders.push_back(card.player);
        statuses.push_back(static_cast<int>(card.status));
    }
    sync["cids"] = names;
    sync["cp"] = holders;
    sync["cs"] = statuses;
    return sync.dump();
}

}  // namespace tarvik
