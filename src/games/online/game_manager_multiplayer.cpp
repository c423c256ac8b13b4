#include "games/online/game_manager_multiplayer.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "engine/log.h"
#include "engine/world.h"
#include "games/online/online_rules.h"
#include "net/online.h"
#include "net/online_context.h"

namespace tarvik {

bool GameManagerMultiplayer::Busy() const {
    return GetWorld().Time() < busyUntil_;
}

int GameManagerMultiplayer::GlobalToLocalPlayer(int global) const {
    return online::GlobalToLocalPlayer(global, myGlobalID, totalPlayers);
}

int GameManagerMultiplayer::LocalToGlobalPlayer(int local) const {
    return online::LocalToGlobalPlayer(local, myGlobalID, totalPlayers);
}

void GameManagerMultiplayer::Start() {
    if (!online) online = Owner().GetInParent<Online>();
    if (!online)
        for (auto& root : GetWorld().Roots())
            if (auto* found = root->GetInChildren<Online>()) {
                online = found;
                break;
            }
    context_ = OnlineContext::Find(GetWorld());
    if (!context_ || !online) {
        engine::Warn("GameManagerMultiplayer: no online context or hub component");
        return;
    }
    context_->Pull();
    const NetGameChoice& choice = context_->choice;
    totalPlayers = choice.playersCount == 0 ? 2 : choice.playersCount;
    table_ = NewTable(Rules::For(choice.transfer ? Variant::Transfer : Variant::Classic, totalPlayers, 1));
    InitSettings(table_);
    noAnswerFromServer = true;

    online->listener.Add([this](const std::string& action, const std::string& message) {
        MainThreadListener(action, message);
    });
    online->systemListener.Add([](const std::string& text) { engine::Debug("SystemListener: {}", text); });

    const std::string lobby = std::to_string(choice.lobbyId);
    context_->api("lobby",
                  {{"action", "getGameData"}, {"id", std::to_string(choice.playerId)}, {"lobby_id", lobby}},
                  [self = engine::Ref<GameManagerMultiplayer>(this)](bool ok, const std::string& data) {
                      if (ok && self) self->GameDataListener(data);
                  });
    Invoke("join", 1.01f, [this, lobby] { online->ConnectToTheChannel("qz" + lobby); });
    Invoke("watchdog", 30, [this] {
        if (isGameStarted) return;
        online->DisconnectFromTheChannel();
        if (GetWorld().HasScene("MainMenu")) GetWorld().LoadScene("MainMenu");
    });
}

void GameManagerMultiplayer::GameDataListener(const std::string& data) {
    auto reply = nlohmann::json::parse(data, nullptr, false);
    if (!reply.is_object() || !reply.contains("player_data") || !reply["player_data"].is_object()) return;
    const auto& seats = reply["player_data"];
    myGlobalID = 0;
    // The reply comes from outside: a seat that is no record, an id that is no whole number or a key that is
    // no seat number names no seat of this device.
    for (auto it = seats.begin(); it != seats.end(); ++it) {
        const auto& seat = it.value();
        if (!seat.is_object() || !seat.contains("id") || !seat["id"].is_number_integer()) continue;
        if (seat["id"].get<std::int64_t>() != context_->choice.playerId) continue;
        const std::string& key = it.key();
        int global = 0;
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), global);
        if (error == std::errc() && end == key.data() + key.size() && global > 0) myGlobalID = global;
    }
    context_->ownGlobalSeat = myGlobalID;
    if (myGlobalID == 0) {
        online->DisconnectFromTheChannel();
        if (GetWorld().HasScene("MainMenu")) GetWorld().LoadScene("MainMenu");
        return;
    }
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

void GameManagerMultiplayer::StartTheGame() {
    isGameStarted = true;
    online->Publish("be_ready", "");
    NewGame();
}

void GameManagerMultiplayer::NewGame() {
    noAnswerFromServer = false;
    if (myGlobalID != 1) return;
    const auto seed = static_cast<std::int32_t>(GetWorld().GetPorts().device->UnixTime());
    // Published before this device deals, as every move is.
    online->Publish("shuffle_cards", std::to_string(seed));
    Shuffle(seed);
}

void GameManagerMultiplayer::Shuffle(std::int32_t seed) {
    GameRandomSeed = seed;
    // The shared generator is reseeded as every device does, but the table draws from its own copy, so a
    // tune or a chat sound drawn meanwhile cannot change the deal or the first attacker.
    GetWorld().Rand().Seed(static_cast<std::uint32_t>(seed));
    tableRandom_.Seed(static_cast<std::uint32_t>(seed));
    RandomInt draw = [this](int min, int maxExclusive) { return tableRandom_.Range(min, maxExclusive); };
    online::StartOnlineGame(table_, GlobalToLocalPlayer(1), myGlobalID, draw);
    dealt_ = true;
    int dealtCards = 0;
    for (int s = 1; s <= table_.Seats(); ++s) dealtCards += table_.Seat(s).CardsOnHands();
    busyUntil_ = GetWorld().Time() + dealSecondsPerCard * dealtCards + 0.2;
    engine::Debug("DealCards:{} whatPlayerIsMakingTurn: {}", GlobalToLocalPlayer(1), table_.mover);
    timeouts_.fill(0);
    RestartTimer();
    if (onStep) onStep(*this);
}

void GameManagerMultiplayer::MainThreadListener(const std::string& action, const std::string& message) {
    if (action == "warm up") return;
    engine::Debug("MainThreadListener: {}", action);
    if (action == "be_ready") {
        isGameStarted = true;
        NewGame();
    } else if (action == "shuffle_cards") {
        if (myGlobalID == 1 || dealt_) return;
        try {
            Shuffle(static_cast<std::int32_t>(std::stol(message)));
        } catch (const std::exception&) {
            engine::Warn("shuffle_cards: bad seed '{}'", message);
        }
    } else if (action == "start_new_game") {
        NewGame();
    } else if (online::IsMoveAction(action)) {
        inbox_.emplace_back(action, message);
        ApplyHeld();
    }
}

void GameManagerMultiplayer::ApplyHeld() {
    // A move that arrives while this table deals or animates waits for it, in order.
    while (!inbox_.empty() && dealt_ && !finished_ && !Busy()) {
        auto [action, message] = inbox_.front();
        inbox_.pop_front();
        const int mover = table_.mover;
        if (mover == 1) {
            faults_.push_back("a remote move arrived while seat 1 moves: " + action);
            continue;
        }
        auto move = online::FromHub(table_, action, message);
        if (!move) {
            engine::Debug("ignored {} {}", action, message);
            continue;
        }
        if (!ApplyMove(mover, *move)) faults_.push_back("illegal remote move " + action + " " + message);
    }
}

bool GameManagerMultiplayer::ApplyMove(int seat, const Move& move) {
    if (!IsLegal(table_, seat, move)) return false;
    RandomInt draw = [this](int min, int maxExclusive) { return tableRandom_.Range(min, maxExclusive); };
    const int winnerBefore = table_.winner;
    Apply(table_, move, draw);
    ChooseWinnerInGlobalOrder(winnerBefore);
    busyUntil_ = GetWorld().Time() + moveSeconds;
    RestartTimer();
    if (onStep) onStep(*this);
    if (table_.finished) Finish();
    return true;
}

bool GameManagerMultiplayer::PlayPersonMove(const Move& move) {
    if (!dealt_ || finished_ || Busy() || !inbox_.empty() || table_.mover != 1) return false;
    if (!IsLegal(table_, 1, move)) return false;
    // Published first: the move's consequences can include leaving the hub.
    const auto hub = online::ToHub(table_, move);
    online->Publish(hub.action, hub.message);
    return ApplyMove(1, move);
}

// When several seats run out in one refill, the table names the first of them in its own seat order, which
// starts at this device: every device would book another winner. The first in global order wins instead.
void GameManagerMultiplayer::ChooseWinnerInGlobalOrder(int winnerBefore) {
    if (table_.winner == 0 || table_.winner == winnerBefore) return;
    if (const int first = online::FirstWinnerInGlobalOrder(table_, myGlobalID)) table_.winner = first;
}

void GameManagerMultiplayer::RestartTimer() {
    timedMover_ = table_.mover;
    turnEndsAt_ = busyUntil_ + (table_.mover == 1 ? ownTurnSeconds : otherTurnSeconds);
}

// Every device runs the mover's clock and applies the same steps when it runs out, sending nothing.
void GameManagerMultiplayer::TimeIsOut() {
    const int mover = table_.mover;
    engine::Debug("TimeIsOut {}", mover);
    int& count = timeouts_.at(static_cast<std::size_t>(mover - 1));
    if (++count >= kTimeoutsToLeave) {
        TakeOut(mover);
        return;
    }
    RandomInt draw = [this](int min, int maxExclusive) { return tableRandom_.Range(min, maxExclusive); };
    // On the seat's behalf: a defender takes, anyone else passes; an attacker who must open the bout
    // lays its first legal card, as a pass is no move on an empty table.
    Move move = table_.gameState == GameState::PlayerDefenderTurn ? Move::Take() : Move::Pass();
    if (!IsLegal(table_, mover, move)) {
        const auto moves = LegalMoves(table_);
        if (moves.empty()) return;
        move = moves.front();
    }
    const int winnerBefore = table_.winner;
    Apply(table_, move, draw);
    ChooseWinnerInGlobalOrder(winnerBefore);
    busyUntil_ = GetWorld().Time() + moveSeconds;
    RestartTimer();
    if (onStep) onStep(*this);
    if (table_.finished) Finish();
}

void GameManagerMultiplayer::TakeOut(int seat) {
    Player& player = table_.Seat(seat);
    player.isActive = false;
    for (int id : player.cards) {
        table_.Card(id).status = CardStatus::InGraveyard;
        table_.Card(id).player = 0;
    }
    player.cards.clear();
    engine::Debug("After remove: {}", seat);
    if (table_.loser == 0) table_.loser = seat;
    int left = 0, last = 0;
    for (int s = 1; s <= table_.Seats(); ++s)
        if (table_.Seat(s).isActive) {
            ++left;
            last = s;
        }
    engine::Debug("playersLeft: {}", left);
    if (left <= 1) {
        table_.winner = last;
        table_.finished = true;
        if (onStep) onStep(*this);
        Finish();
        return;
    }
    // The bout ends without the seat: its table cards go to the discard pile and the next seat opens.
    for (int id : table_.cardsOnTable) {
        table_.Card(id).status = CardStatus::InGraveyard;
        table_.Card(id).player = 0;
    }
    table_.cardsOnTable.clear();
    table_.slotOccupied.fill(false);
    const int next = GetNextPlayerWithCards(table_, seat);
    table_.mover = table_.globalWhatPlayerIsMakingTurn = table_.attacker = next;
    table_.defender = GetNextPlayerWithCards(table_, next);
    for (int s = 1; s <= table_.Seats(); ++s) table_.Seat(s).turnEnded = false;
    table_.gameState = GameState::PlayerAttackerTurn;
    RestartTimer();
    if (onStep) onStep(*this);
}

void GameManagerMultiplayer::Update() {
    if (dealt_ && !finished_ && !Busy() && inbox_.empty() && timedMover_ == table_.mover &&
        GetWorld().Time() >= turnEndsAt_)
        TimeIsOut();
    ApplyHeld();
    if (person && dealt_ && !finished_ && !Busy() && inbox_.empty() && table_.mover == 1)
        if (auto move = person(table_)) PlayPersonMove(*move);
}

void GameManagerMultiplayer::Finish() {
    finished_ = true;
    table_.lastTarvik = table_.loser;
    online->DisconnectFromTheChannel();
    CancelInvoke();
    const int winner = table_.winner ? LocalToGlobalPlayer(table_.winner) : 0;
    const int loser = table_.loser ? LocalToGlobalPlayer(table_.loser) : 0;
    if (context_ && context_->bookResult) context_->bookResult(winner, loser);
}

}  // namespace tarvik
