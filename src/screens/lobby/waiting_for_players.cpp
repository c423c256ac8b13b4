/*
 * Runs the wait for opponents: it asks the server for a lobby, follows the lobby over a hub
 * channel, shows the seats and moves on to a table. Hub messages carry little more than a player's
 * id, so a greeting leads to a fresh request for the game data, and the seats are filled from that
 * reply. A clock in Update ends a search that stays lonely, and a bot game can then take its
 * place. Server replies arrive later through references that are tested first, because the window
 * may be gone by then. The choice is pulled at the start and pushed just before a scene loads.
 */
#include "screens/lobby/waiting_for_players.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <fmt/format.h>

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
#include "kit/widgets.h"
#include "net/hub_client.h"
#include "net/online.h"
#include "net/online_context.h"
#include "profile/player_data.h"
#include "profile/profile_rules.h"
#include "screens/lobby/division_block.h"
#include "screens/lobby/friend_games.h"
#include "screens/lobby/online_profile_link.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"
#include "wire/json_members.h"

namespace tarvik {

namespace {

// A seat tile's turn when its player arrives: the tile folds to its edge, shows its back (the player)
// instead of its front (the free seat), and unfolds.
class PlayerConnected : public engine::Component {
  public:
    engine::SceneObject* frontSide = nullptr;
    engine::SceneObject* backSide = nullptr;
    // The turn waits for the delay and then takes this many seconds.
    float delay = 0, seconds = 0.5f;

  protected:
    // Progress stays at 0 during the delay and then runs to 1. The width is 1 at progress 0, 0.5
    // at 0.25, almost nothing at 0.5 and 1 again at the end.
    void Update() override {
        t_ += GetWorld().DeltaTime();
        const float p = std::clamp((t_ - delay) / seconds, 0.f, 1.f);
        // The faces change at the halfway point, where the tile is narrowest. The flag makes it
        // happen once, even when a long frame jumps past the middle.
        if (p >= 0.5f && !swapped_) swapFaces();
        // The lower bound of 0.02 keeps the width from reaching zero.
        Owner().localScale.x = std::max(0.02f, std::abs(1 - 2 * p));
        if (p >= 1) {
            Owner().localScale.x = 1;
            // The turn runs once, so the component stops its own updates.
            SetEnabled(false);
        }
    }

  private:
    void swapFaces() {
        swapped_ = true;
        if (frontSide) frontSide->SetActive(false);
        if (backSide) backSide->SetActive(true);
    }
    float t_ = 0;
    bool swapped_ = false;
};

// The picture of an avatars row; none (the tile's default picture) when no row has that id.
std::string AvatarPicture(int id) {
    if (id <= 0) return "";
    if (Global* global = G::Try(); global && global->Dictionary) {
        bool found = false;
        auto row = global->Dictionary->GetRowData<DictTypes::avatars>(id, found);
        if (found && row) return row->pic;
    }
    return "";
}

// The bot groups of the content, in their stored order: group g (from 1) is row g - 1, as the card table
// reads them when it seats the bots of a lobby that gave up.
std::vector<std::shared_ptr<DictTypes::bot_groups>> BotGroupRows() {
    if (Global* global = G::Try(); global && global->Dictionary)
        return global->Dictionary->GetTableData<DictTypes::bot_groups>();
    return {};
}

// A seat's name as the creator line shows it: the stock names say whose table it is by the id.
std::string CreatorName(const std::string& name, long long id) {
    // Stock names are shared by many players, so the id is added to tell them apart: id 42 shows
    // as "Player (ID: 42)".
    if (name == "Player" || name == "Demo Player") return fmt::format("Player (ID: {})", id);
    return name;
}

}  // namespace

// Needs both the online context and a hub component; without them it warns and starts no search.
// The listener is added before the search begins, so it is in place when the channel is joined.
void WaitingForPlayers::Start() {
    context_ = OnlineContext::Find(GetWorld());
    if (!online) online = Owner().GetInChildren<Online>();
    if (!context_ || !online) {
        engine::Warn("WaitingForPlayers: no online context or hub component");
        return;
    }
    online->listener.Add([this](const std::string& a, const std::string& m) { MainThreadListener(a, m); });
    context_->Pull();
    auto& choice = context_->choice;
    // A group left over from an earlier search would make AbortSearch bring in bots, so it is
    // cleared after the pull.
    choice.botGroup = 0;
    seats.push_back({});  // one free tile
    RefreshView();
    // Cup 3 is played by four and the other cups by two, whatever count the profile held. Setting
    // the cup type also enables the second try in Update and rules out the 21-second fallback in
    // AbortSearch.
    if (choice.is_tournament) {
        cupType = static_cast<float>(choice.cupCurrent);
        choice.playersCount = choice.cupCurrent == 3 ? 4 : 2;
    }
    try_number = 1;
    DoSearch();
}

// Used for the first search and for the retry; the try number tells the server which one it is. A
// usable lobby number leads on to LobbyGotNumber, while a reply without one closes the window.
void WaitingForPlayers::DoSearch() {
    auto& c = context_->choice;
    // A particular lobby is joined in private games alone, so a number left from an earlier one is
    // dropped for a public search.
    if (!c.isPrivate) c.joinLobby = 0;
    const std::string node = online->hubClient ? online->hubClient->serverName : "";
    context_->api("lobby",
                  {{"action", "findOpponent"},
                   {"game_type", std::to_string(c.gameTypeID)},
                   {"id", std::to_string(c.playerId)},
                   {"players_count", std::to_string(c.playersCount)},
                   {"cup_type", fmt::format("{}", cupType)},
                   {"try_number", std::to_string(try_number)},
                   {"is_private", std::to_string(c.isPrivate)},
                   {"pin_code", std::to_string(c.pin_code)},
                   {"join_lobby", std::to_string(c.joinLobby)},
                   {"node", node}},
                  [self = engine::Ref<WaitingForPlayers>(this)](bool ok, const std::string& data) {
                      // A failed or empty reply changes nothing here; the window stays open and
                      // the clock in Update goes on.
                      if (!ok || !self || data.empty()) return;
                      engine::Debug("jsonData: {}", data);
                      // Exceptions are turned off, so malformed text yields a discarded value
                      // instead of a throw.
                      auto reply = nlohmann::json::parse(data, nullptr, false);
                      const int id = wire::IntOr(reply, "lobby_id", 0);
                      if (id > 0) {
                          self->lobbyNumber = id;
                          engine::Debug("FOUND GAME: {}", id);
                          engine::Debug("HUB CONNECT");
                          self->LobbyGotNumber();
                      } else {
                          // The friend list, when there is one, is reloaded before the window
                          // goes, so that it can show the current lobbies.
                          if (self->fgController) self->fgController->LoadList();
                          self->Owner().Destroy();
                      }
                  });
}

// Asks for the seats at once and joins the lobby's channel, so lobby 57 uses "tarvik_57". The
// greeting three seconds later makes the other players there request the game data again and so
// see the newcomer.
void WaitingForPlayers::LobbyGotNumber() {
    RequestGameData();
    online->ConnectToTheChannel("tarvik_" + std::to_string(lobbyNumber));
    Invoke("hello", 3,
           [this] { online->Publish("hello_search", std::to_string(context_->choice.playerId)); });
}

void WaitingForPlayers::RequestGameData() {
    context_->api("lobby",
                  {{"action", "getGameData"},
                   {"id", std::to_string(context_->choice.playerId)},
                   {"lobby_id", std::to_string(lobbyNumber)}},
                  [self = engine::Ref<WaitingForPlayers>(this)](bool ok, const std::string& data) {
                      if (ok && self) self->GameDataListener(data);
                  });
}

// The tiles, one per seat shown, and the close button, which goes once a table is on its way.
void WaitingForPlayers::RefreshView() {
    // Rebuilds every tile from the seats instead of changing single ones, so it can be called
    // after any change. What must outlast a rebuild is kept outside the tiles, in the seats and in
    // the list of players already turned.
    menus::SetText(Owner().FindDescendant("timerText"), timerText);
    if (moveScheduled) menus::Show(Owner().FindDescendant("Close"), false);
    auto* container = Owner().FindDescendant("UsersCountainer");
    if (!container) return;
    container->DestroyChildren();
    const float width = 300, gap = 20;
    // Centres the row: four tiles of 300 with gaps of 20 stand at -480, -160, 160 and 480, and a
    // single tile stands at 0.
    const float left = -(static_cast<float>(seats.size()) - 1) * (width + gap) / 2;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const Seat& seat = seats[i];
        auto& tile = kit::Panel(*container, "PlayerBlockUnit" + std::to_string(i + 1), {width, 320},
                                {left + static_cast<float>(i) * (width + gap), 0}, true);
        auto& front = tile.AddChild("FrontSide");
        front.Fill();
        kit::Text(front, "PlayerName", "…", {width - 20, 60}, {0, -100}, {.size = 30, .literal = true});
        auto& back = tile.AddChild("BackSide");
        back.Fill();
        kit::Text(back, "PlayerName", seat.name, {width - 20, 60}, {0, -100}, {.size = 30, .literal = true});
        kit::Picture(back, "PlayerAvatar", seat.avatar.empty() ? "avatars/1" : "avatars/" + seat.avatar,
                     {150, 150}, {0, 50});
        // A level of 0 counts as unknown, and the level texts are left out.
        if (seat.level > 0) {
            kit::Text(back, "PlayerLevelFull", fmt::format("level <color=#FFDE00>[{}]</color>", seat.level),
                      {width - 20, 40}, {0, -140}, {.size = 24});
            kit::Text(back, "PlayerLevelShort", std::to_string(seat.level), {60, 40}, {100, 110},
                      {.size = 24});
        }
        auto& division = kit::Picture(back, "PlayerDivision", "divisions/1", {64, 64}, {-100, 110});
        auto& block = division.Owner().Add<DivisionBlockController>();
        block.divisionIcon = &division;
        block.setDivision(seat.division);
        // Player number 0 marks a free seat, which shows its front and needs no turn.
        const bool filled = seat.player_number != 0;
        front.SetActive(!filled);
        back.SetActive(false);
        if (!filled) continue;
        const bool turned = std::find(turned_.begin(), turned_.end(), seat.player_number) != turned_.end();
        if (turned) {
            front.SetActive(false);
            back.SetActive(true);
            continue;
        }
        // Recorded when the turn begins and not when it ends, so a rebuild in the middle shows the
        // player's side at once and does not start the turn again.
        turned_.push_back(seat.player_number);
        // The turn ("PlayerConnected") on the tile's rotating part.
        auto& turn = tile.Add<PlayerConnected>();
        turn.frontSide = &front;
        turn.backSide = &back;
        turn.delay = seat.delay;
    }
}

void WaitingForPlayers::FillPlayerSlot(Seat seat) {
    // The search sits in a lambda called on the spot, so its returns leave the search and the view
    // is still refreshed. A tile with the same player number is replaced first, which keeps
    // repeated replies from adding a player twice; then a free tile is used, and after that the
    // row grows.
    [&] {
        for (auto& tile : seats)
            if (tile.player_number == seat.player_number) {
                tile = seat;
                return;
            }
        for (auto& tile : seats)
            if (tile.player_number == 0) {
                tile = seat;
                return;
            }
        seats.push_back(seat);
    }();
    RefreshView();
}

// Handles each game data reply in full, and replies repeat as players greet. Seats already known
// are overwritten, and the move to the table is guarded by a flag. A reply that is not an object
// or has no game data is ignored.
void WaitingForPlayers::GameDataListener(const std::string& data) {
    auto reply = nlohmann::json::parse(data, nullptr, false);
    if (!reply.is_object() || !reply.contains("game_data")) return;
    const auto& game = reply["game_data"];
    // A table has four seats at most, whatever the reply claims.
    const int n = std::min(wire::IntOr(game, "players_number", 0), 4);
    engine::Debug("GAME FOR {} PLAYERS", n);
    bool anyFree = false;
    std::string creator;
    const bool seated = reply.contains("player_data") && reply["player_data"].is_object();
    for (int i = 1; i <= n; ++i) {
        engine::Debug("CHECK PLAYER {}", i);
        const std::string key = std::to_string(i);
        if (seated && reply["player_data"].contains(key) && reply["player_data"][key].is_object()) {
            const auto& p = reply["player_data"][key];
            const long long id = wire::IntegerOr(p, "id", 0);
            // A name that the server would not keep shows as the default one.
            const std::string name = profile_rules::ShownName(wire::TextOr(p, "name"), "Player", "lobby");
            engine::Debug("FINDING PLACE FOR PLAYER {}", i);
            engine::Debug("AVATAR VALUE {}", wire::IntOr(p, "avatar_new", 0));
            engine::Debug("DIVISION VALUE {}", wire::IntOr(p, "division", 0));
            // The delay grows by half a second per seat, the length of one turn, so players 1 to 4
            // start at 0, 0.5, 1 and 1.5 seconds and the tiles turn one after another.
            FillPlayerSlot({i, id, name, AvatarPicture(wire::IntOr(p, "avatar_new", 0)),
                            wire::IntOr(p, "division", 0), wire::IntOr(p, "level_new", 0),
                            0.5f * static_cast<float>(i - 1)});
            creator = CreatorName(name, id);
        }
        // Whether a seat is free is read from the game's own "player1" to "player4" entries and
        // not from the player data, so a seat can be taken before its player's details arrive.
        if (wire::IntegerOr(game, "player" + key, 0) == 0) anyFree = true;
    }
    // A friends' table says whose it is and, when it is closed, its code. The name is the player's own
    // text: it shows as typed, never as tags.
    if (wire::IntOr(game, "is_private", 0) == 1) {
        std::string line = fmt::format("{}  <color=#FCAD00>{}</color>", menus::T("game_created_by"),
                                       engine::Label::Escape(creator));
        // The code is added just when it is above 0; an open friends' table shows the name alone.
        if (const int pin = wire::IntOr(game, "pin", 0); pin > 0)
            line += fmt::format(", {}  <color=#FCAD00>{}</color>", menus::T("code"), pin);
        menus::SetText(Owner().FindDescendant("searchInfo"), line);
    }
    if ((n <= 0 || !anyFree) && !moveScheduled) {
        // Scheduled once: a later reply that finds the table full does not schedule it again.
        moveScheduled = true;
        // Run after the flag is set, because RefreshView hides the close button by that flag.
        RefreshView();
        // The five seconds leave time for the turns, the last of which ends two seconds after its
        // tile is built.
        Invoke("go", 5, [this] { GoToGame(); });
    }
    if (wire::IntOr(game, "status", 0) == 2) AbortSearch(0);
}

// Reacts to the other players' messages. Those that carry the player's own id are passed over, so
// the player's own greeting does not cause another request.
void WaitingForPlayers::MainThreadListener(const std::string& action, const std::string& message) {
    if (action == "warm up") return;
    engine::Debug("MainThreadListener: {}", action);
    const std::string own = std::to_string(context_->choice.playerId);
    if (action == "hello_search" && message != own) {
        RequestGameData();
    } else if (action == "cancel_search" && message != own) {
        // At a table for two the only opponent has gone, so the channel is left; at a larger table
        // just that player's tile is removed.
        if (context_->choice.playersCount == 2) {
            LeaveChannel();
        } else {
            // Runs from the last tile down to index 1, so erasing one does not shift those still
            // to be checked, and the first tile is not removed.
            for (std::size_t i = seats.size(); i-- > 1;)
                if (std::to_string(seats[i].player_id) == message) seats.erase(seats.begin() + i);
            RefreshView();
        }
    }
}

void WaitingForPlayers::Update() {
    if (!context_) return;
    // Counts up in spite of its name: it holds the seconds waited so far.
    timeLeft += GetWorld().DeltaTime();
    const int whole = static_cast<int>(timeLeft);
    // Everything below runs at most once per whole second, so the limits are met at 31, 61 and 181
    // seconds.
    if (whole <= timeLeftRegistered) return;
    timeLeftRegistered = whole;
    timerText = fmt::format("{}:{:02}", whole / 60, whole % 60);
    menus::SetText(Owner().FindDescendant("timerText"), timerText);
    const bool alone = seats.size() <= 1;
    const bool isPrivate = context_->choice.isPrivate != 0;
    // A cup search that is still alone gets one second try. The window must outlive it, so
    // needClose is cleared before the channel is left. The clock runs on, and the 60-second limit
    // below still counts from the first try.
    if (whole > 30 && alone && try_number == 1 && cupType > 0 && !isPrivate) {
        needClose = false;
        try_number = 2;
        LeaveChannel();
        AbortSearch(1);
        Invoke("again", 3, [this] { DoSearch(); });
    } else if (whole > 60 && alone && !isPrivate) {
        // Starting the clock again keeps this branch from running every second while the bots are
        // being seated.
        timeLeft = 0;
        timeLeftRegistered = 0;
        needClose = true;
        // Groups are numbered from 1; 0 means none and would end the search with nobody to play.
        const auto rows = BotGroupRows();
        // The content's own rows give the count when they are loaded; otherwise the count held by
        // the context is used.
        const int count = rows.empty() ? context_->botGroupRows : static_cast<int>(rows.size());
        // Must be set before AbortSearch, whose reply reads it to choose between bots and simply
        // leaving.
        context_->choice.botGroup = GetWorld().Rand().Range(1, count + 1);
        engine::Debug("G.O.PlayerData.botGroup: {}", context_->choice.botGroup);
        AbortSearch(1);
    } else if (whole > 180 && isPrivate) {
        needClose = true;
        timeLeft = 0;
        timeLeftRegistered = 0;
        AbortSearch(0);
    }
}

// Tells the server to drop the lobby and then ends the wait in one of two ways. With a bot group
// drawn, the reply seats bots and starts a bot game; without one, it tells the other players and
// leaves the channel. The argument goes to the server and also selects the timers set below, which
// do not wait for the reply.
void WaitingForPlayers::AbortSearch(int destroy) {
    engine::Debug("SENDING ABORT: {}", destroy);
    context_->api("lobby",
                  {{"action", "abortGame"},
                   {"id", std::to_string(context_->choice.playerId)},
                   {"lobby_id", std::to_string(lobbyNumber)},
                   {"destroy", std::to_string(destroy)}},
                  [self = engine::Ref<WaitingForPlayers>(this)](bool ok, const std::string& data) {
                      if (!ok || !self || data.empty()) return;
                      if (self->context_->choice.botGroup != 0) {
                          self->moveScheduled = true;
                          // One bot for each opponent: a table for four schedules seats 2, 3 and
                          // 4. Each arrives after 1 to 3 seconds, well before the game starts at
                          // 6.
                          for (int seat = 2; seat <= self->context_->choice.playersCount; ++seat)
                              self->Invoke("bot" + std::to_string(seat),
                                           self->GetWorld().Rand().Range(1.0f, 3.0f), [s = self] {
                                               if (s) s->FakeConnect();
                                           });
                          self->Invoke("fake", 6, [s = self] { s->GoToFakeGame(); });
                      } else {
                          self->online->Publish("cancel_search",
                                                std::to_string(self->context_->choice.playerId));
                          self->Invoke("leave", 1, [s = self] { s->LeaveChannel(); });
                      }
                  });
    // Leaves after a second even if the server does not answer.
    if (destroy == 0) Invoke("leave", 1, [this] { LeaveChannel(); });
    // Outside a cup the bot game starts after 21 seconds even when no usable reply comes.
    // GoToFakeGame cancels this timer if the reply's own one runs first.
    if (destroy == 1 && cupType <= 0 && !IsInvoking("fake21"))
        Invoke("fake21", 21, [this] { GoToFakeGame(); });
}

// A bot of the drawn group takes the next opponent seat: its name and picture are the group's, its level 1.
void WaitingForPlayers::FakeConnect() {
    // A group row holds three names and pictures, so there are at most three bots; the bound also
    // keeps the array lookups below in range.
    if (playerIndex >= 3) return;
    const int k = ++playerIndex;
    // Bot 1 takes seat 2, since seat 1 is not for bots. The id -1 stands for no real player, and
    // "Player 2" remains as its name when the group has no row.
    Seat bot{k + 1, -1, fmt::format("Player {}", k + 1), "", 0, 1};
    const auto rows = BotGroupRows();
    const int group = context_->choice.botGroup;
    if (group >= 1 && group <= static_cast<int>(rows.size())) {
        const auto& row = *rows.at(static_cast<std::size_t>(group - 1));
        // Pointers avoid copying the strings; the row they point into is kept alive by the local
        // list of rows.
        const std::string* names[] = {&row.name_1, &row.name_2, &row.name_3};
        const std::string* pictures[] = {&row.pic_1, &row.pic_2, &row.pic_3};
        bot.name = *names[k - 1];
        bot.avatar = *pictures[k - 1];
    }
    engine::Debug("FINDING PLACE FOR PLAYER {}", bot.player_number);
    FillPlayerSlot(bot);
}

// Leaves the channel and closes the window just when needClose is set, so the cup's second try can
// change lobbies with the window still open. The disconnect comes first because the window's
// destruction may take the hub component with it.
void WaitingForPlayers::LeaveChannel() {
    online->DisconnectFromTheChannel();
    if (needClose) Owner().Destroy();
}

// The choice is completed and pushed before the scene loads, so the profile already holds the
// lobby number and the network flag by then. The start is booked as a game without bots.
void WaitingForPlayers::GoToGame() {
    context_->choice.is_network = true;
    context_->choice.lobbyId = lobbyNumber;
    online->DisconnectFromTheChannel();
    context_->Push();
    BookNetworkGameStart(false);
    LoadScene("MultiPlayer");
}

// Can be reached from two timers, "fake" and "fake21"; whichever fires first cancels the other, so
// the start is booked once.
void WaitingForPlayers::GoToFakeGame() {
    if (IsInvoking("fake")) CancelInvoke("fake");
    CancelInvoke("fake21");
    // The game is marked as a network game although it loads the single-player scene; the push
    // also carries the drawn bot group into the profile.
    context_->choice.is_network = true;
    online->DisconnectFromTheChannel();
    context_->Push();
    // The bots play at the first difficulty.
    if (auto* global = G::Try(); global && global->PlayerData) global->PlayerData->gameTypeDiffLevel = 1;
    BookNetworkGameStart(true);
    LoadScene("SinglePlayer");
}

}  // namespace tarvik
