#include "screens/lobby/friend_games.h"

#include <nlohmann/json.hpp>
#include "core/windows/popups.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"
#include "net/online_context.h"
#include "profile/profile_rules.h"
#include "screens/lobby/online_profile_link.h"
#include "screens/lobby/waiting_for_players.h"
#include "wire/json_members.h"

namespace tarvik {

namespace {

// The list that opened the lobby, if any, reloads when the search finds no table.
void OpenLobby(engine::Component& from, engine::SceneObject* popupLayer, FriendGamesController* list) {
    // The lobby reads the choice from the profile when it opens.
    if (auto* context = OnlineContext::Find(from.GetWorld())) context->Push();
    auto* window = OpenWindow(from.GetWorld(), "AwaitingPlayers", popupLayer ? *popupLayer : from.Owner());
    if (auto* lobby = window ? window->Get<WaitingForPlayers>() : nullptr; lobby && list)
        lobby->fgController = list;
}

}  // namespace

int WheelDigit(const std::string& itemName) {
    if (itemName.size() <= 5) return 0;
    try {
        return std::stoi(itemName.substr(5));
    } catch (const std::exception&) {
        return 0;
    }
}

int PinFromWheels(const std::array<std::string, 3>& itemNames) {
    return 100 * WheelDigit(itemNames[0]) + 10 * WheelDigit(itemNames[1]) + WheelDigit(itemNames[2]);
}

void FriendGamesController::Start() {
    context_ = OnlineContext::Find(GetWorld());
    if (context_) context_->Pull();
    LoadList();
}

void FriendGamesController::LoadList() {
    rows.clear();
    if (!context_) return;
    context_->api("lobby", {{"action", "getPrivateGames"}, {"id", std::to_string(context_->choice.playerId)}},
                  [self = engine::Ref<FriendGamesController>(this)](bool ok, const std::string& data) {
                      if (ok && self) self->ListListener(data);
                  });
}

void FriendGamesController::ListListener(const std::string& data) {
    engine::Debug("jsonData: {}", data);
    auto reply = nlohmann::json::parse(data, nullptr, false);
    if (!reply.is_object() || wire::TextOr(reply, "action") != "getPrivateGames" ||
        !reply.contains("games_list") || !reply["games_list"].is_array())
        return;
    rows.clear();
    const auto& list = reply["games_list"];
    for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(kMaxRows); ++i) {
        const auto& game = list[i];
        // An entry that is no record, or whose fields are of another type, comes from outside: it is
        // skipped or read as far as it goes, never thrown over.
        if (!game.is_object()) continue;
        GameListItem row;
        row.lobbyId = wire::IntOr(game, "id", 0);
        row.pinCode = wire::IntOr(game, "pin", 0);
        row.joined = wire::IntOr(game, "joined", 0);
        row.playersNumber = wire::IntOr(game, "players_number", 2);
        row.avatar = wire::IntOr(game, "avatar", 0);
        row.ownerName =
            profile_rules::ShownName(wire::TextOr(game, "owner_name"), "Player", "friends' games");
        engine::Debug("FOUND LOBBY: {}", row.lobbyId);
        rows.push_back(row);
    }
    if (onListChanged) onListChanged();
}

bool FriendGamesController::JoinGameButton(const GameListItem& row) {
    engine::Debug("CONNECTING LOBBY {}", row.lobbyId);
    if (row.pinCode != 0) return false;  // the PIN window asks first
    StartJoin(row, 0);
    return true;
}

bool FriendGamesController::CheckPin(const GameListItem& row, int typedPin) {
    if (typedPin != row.pinCode) return false;
    Invoke("join", 1, [this, row, typedPin] { StartJoin(row, typedPin); });
    return true;
}

void FriendGamesController::StartJoin(const GameListItem& row, int pin) {
    if (!context_) return;
    auto& c = context_->choice;
    ChooseOnlineVariant(c);
    c.isPrivate = 1;
    c.is_tournament = false;
    c.joinLobby = row.lobbyId;
    // The joined table decides the seats; the count of the last search would leave the table waiting
    // for a player who never comes, or deal to one who is not there.
    c.playersCount = row.playersNumber;
    // The server checks the typed PIN against the table's.
    c.pin_code = pin;
    OpenLobby(*this, popupLayer, this);
}

namespace {

void ShowObject(engine::SceneObject* object, bool on) {
    if (object) object->SetActive(on);
}

void SetAlpha(engine::SceneObject* object, float alpha) {
    if (object) object->GetOrAdd<engine::FadeGroup>().alpha = alpha;
}

}  // namespace

void FriendGameCreate::Start() {
    ShowPrivacy();
    selectNumber(2);
}

void FriendGameCreate::selectNumber(int plNum) {
    playersCount = plNum;
    if (auto* context = OnlineContext::Find(GetWorld())) context->choice.playersCount = plNum;
    const bool two = plNum == 2;
    ShowObject(button2check, two);
    ShowObject(button4check, !two);
    SetAlpha(button2, two ? 1.f : 0.5f);
    SetAlpha(button4, two ? 0.5f : 1.f);
}

void FriendGameCreate::togglePrivate() {
    isPrivate = isPrivate ? 0 : 1;
    ShowPrivacy();
}

void FriendGameCreate::ShowPrivacy() {
    const bool closed = isPrivate != 0;
    ShowObject(clickBlocker, !closed);
    ShowObject(checkImage, closed);
    SetAlpha(privateBlock, closed ? 1.f : 0.5f);
}

void FriendGameCreate::StartGame(const std::array<std::string, 3>& wheelItems) {
    pinCode = isPrivate ? PinFromWheels(wheelItems) : 0;
    engine::Debug("isPrivate: {} pinCode: set", isPrivate);
    auto* context = OnlineContext::Find(GetWorld());
    if (!context) return;
    context->Pull();
    auto& c = context->choice;
    c.joinLobby = 0;
    c.isPrivate = 1;
    c.pin_code = pinCode;
    c.is_tournament = false;
    if (playersCount != 2 && playersCount != 4) return;
    c.playersCount = playersCount;
    ChooseOnlineVariant(c);
    OpenLobby(*this, popupLayer, nullptr);
}

}  // namespace tarvik
