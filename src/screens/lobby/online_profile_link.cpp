/*
 * Connects the online code to the profile, the content tables and the HTTP client through
 * callbacks stored in the context. Pull copies the profile into the choice and push copies it
 * back, so edits to the choice belong between the two. The callbacks hold no pointers to the
 * services and fetch them anew on each call.
 */
#include "screens/lobby/online_profile_link.h"

#include "core/global.h"
#include "core/global_component.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "net/http_client.h"
#include "net/online_context.h"
#include "profile/player_data.h"

namespace tarvik {

void ChooseOnlineVariant(NetGameChoice& choice) {
    constexpr int kOnlineVariant = 2;
    std::string name = "obychniy";
    if (auto* global = G::Try(); global && global->Dictionary) {
        bool found = false;
        auto row = global->Dictionary->GetRowData<DictTypes::single_games>(kOnlineVariant, found);
        // The name is what follows the first five characters of the picture's name. The length
        // test guarantees that something is left; otherwise the default name stands.
        if (found && row && row->pic.size() > 5) name = row->pic.substr(5);
    }
    choice.gameTypeID = kOnlineVariant;
    choice.gameTypeName = name;
    // Derived from the name, so the two must be set together; the pull below applies the same
    // rule.
    choice.transfer = name == "perevodnoy";
}

void BookNetworkGameStart(bool withBots) {
    auto* global = G::Try();
    if (!global || !global->PlayerData) return;
    global->PlayerData->sendGameStat(2);
    global->PlayerData->networkGameStarted(withBots);
}

void LinkOnlineToProfile(OnlineContext& context) {
    context.api = [](const std::string& method, ApiFields fields, ApiReply reply) {
        auto* global = G::Try();
        if (!global || !global->HTTPClient) {
            // The caller still gets its answer when there is no client, but then it arrives before
            // the call returns.
            reply(false, {});
            return;
        }
        RequestData data;
        for (auto& [name, value] : fields) data.Set(name, value);
        global->HTTPClient->SendRequest(method, data, [reply](const ResponseData& response) {
            // Success needs both an OK status and a body; a missing body is passed on as an empty
            // text.
            reply(response.status == RequestStatus::OK && response.data.has_value(),
                  response.data.value_or(""));
        });
    };
    context.pull = [](NetGameChoice& c) {
        auto* global = G::Try();
        if (!global || !global->PlayerData) return;
        const PlayerData& p = *global->PlayerData;
        c.playerId = p.id;
        c.playerName = p.username;
        c.playerLevel = p.level;
        c.playersCount = p.playersCount;
        c.gameTypeID = p.gameTypeID;
        c.lobbyId = p.lobbyId;
        c.isPrivate = p.isPrivate;
        c.pin_code = p.pin_code;
        c.joinLobby = p.joinLobby;
        c.is_tournament = p.is_tournament;
        c.is_network = p.is_network;
        c.botGroup = p.botGroup;
        c.cupCurrent = p.cupCurrent;
        c.gameTypeName = p.gameTypeName;
        c.transfer = p.gameTypeName == "perevodnoy";
    };
    // The player's name, level and current cup are read by the pull but not written back, so
    // changes to them in the choice do not reach the profile.
    context.push = [](const NetGameChoice& c) {
        auto* global = G::Try();
        if (!global || !global->PlayerData) return;
        PlayerData& p = *global->PlayerData;
        p.id = c.playerId;
        p.playersCount = c.playersCount;
        p.gameTypeID = c.gameTypeID;
        // An empty name means that no variant was chosen, and the stored one is kept.
        if (!c.gameTypeName.empty()) p.gameTypeName = c.gameTypeName;
        p.lobbyId = c.lobbyId;
        p.isPrivate = c.isPrivate;
        p.pin_code = c.pin_code;
        p.joinLobby = c.joinLobby;
        p.is_tournament = c.is_tournament;
        p.is_network = c.is_network;
        p.botGroup = c.botGroup;
    };
    // The result is booked by the table's result window, through the profile's result book: booking it
    // here as well would count every online game twice.
    context.bookResult = nullptr;
}

}  // namespace tarvik
