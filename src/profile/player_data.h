#pragma once
// The player's profile in memory: one component of "Main" reached as G::O().PlayerData. It mirrors the
// profile rows of the player's `Variables`, carries the choice of the next game between scenes, books every
// game's start and result in the statistics rows and the quest ladder, and keeps the profile in step with
// the server. Every change is written to the player's database at once; writes that belong together (a
// booking, a profile reply) are one transaction.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/dict_types.h"
#include "engine/component.h"
#include "net/http_client.h"
#include "profile/player_info_short.h"
#include "profile/quest_types.h"

namespace engine {
class SceneObject;
}

namespace tarvik {

class DataManager;

// What the profile needs from services that are built above the data layer. Each has a working default, so
// the profile runs alone in tests; "Main" plugs in the event bus, the window base and the settings.
struct ProfileHooks {
    // The level-up event: the bus publishes PlayerEvent {NewLevel, level}.
    std::function<void(int level)> levelUp;
    // Opens a window just instantiated from its template (the window base's Open).
    std::function<void(engine::SceneObject& window)> openWindow;
    // Refreshes the main menu's user block; set by the menu's controller while it lives.
    std::function<void()> refreshUserBlock;
    // A text of the text database by key (default: the key).
    std::function<std::string(const std::string& key)> text;
    // The keys that open a chest (default 5).
    std::function<int()> keysPerChest;
    // The application version of the settings (default: the device's version).
    std::function<std::string()> gameVersion;
};

class PlayerData : public engine::Component {
  public:
    // --- Next game (not stored, except the difficulties, which mirror their `Variables` keys) ---
    std::string gameTypeName = "perevodnoy";
    int gameTypeID = 1;
    std::string gameTypeScene = "SinglePlayer";
    int gameTypeDiffLevel = 1;
    int game2048DiffLevel = 1;
    int gameBlocksDiffLevel = 1;
    int playersCount = 2;
    bool is_network = false;
    bool is_tournament = false;
    int isPrivate = 0;
    int pin_code = 0;
    int lobbyId = 0;
    int joinLobby = 0;
    int botGroup = 0;
    bool isDoubleKeys = false;
    int menuOpens = 0;
    bool autoShowSingleSelect = false;
    bool autoShow2048 = false;
    bool autoShowNetworkSelect = false;

    // --- Profile, loaded from `Variables` ---
    std::int64_t id = 0;  // whole numbers stay exact: ids pass 2^24
    int level = 1;
    std::int64_t keys = 0;
    std::int64_t crystals = 0;
    int is_authorized = 0;
    std::string username = "-=Nickname=-";
    int currentAvatar = 0;
    int currentGadget = 0;
    int currentCover = 0;
    int currentCompanion = 0;
    int tournamentWins = 0;
    int netplayGames = 0;
    int netplayWins = 0;
    int cupsCount1 = 0, cupsCount2 = 0, cupsCount3 = 0;
    int netPlayers2 = 222, netPlayers4 = 333, netPlayersTotal = 555;
    int division = 1;
    int divisionGames = 0, divisionWins = 0;
    // Hold limit, rise limit, cup limit.
    int divisionThreshold1 = 0, divisionThreshold2 = 0, divisionThreshold3 = 0;
    int Position2048 = 0, Leader2048 = 0;

    // --- From the server's last profile reply, in memory only ---
    int cupStage = 0, cupCurrent = 0;
    std::int64_t cupEnd = 0;  // Unix seconds
    int PositionBlocks = 0, LeaderBlocks = 0;
    int Position2048_1 = 0, Position2048_2 = 0, Position2048_3 = 0, Position2048_4 = 0;
    int Leader2048_1 = 0, Leader2048_2 = 0, Leader2048_3 = 0, Leader2048_4 = 0;
    int PositionBlocks_1 = 0, PositionBlocks_2 = 0, PositionBlocks_3 = 0, PositionBlocks_4 = 0;
    int LeaderBlocks_1 = 0, LeaderBlocks_2 = 0, LeaderBlocks_3 = 0, LeaderBlocks_4 = 0;

    // The highest quest level; the ladder does not rise above it.
    int maxLevel = 1;

    ProfileHooks hooks;

    // --- Profile and currencies ---
    // The start-up work: the ladder's top, the profile, the name default and the booking of games left
    // unfinished. Runs from Start; callable again by tests.
    void LoadAtStart();
    // Stores the player's id in "id" and keeps a copy as the `var_settings` row "playerid", which
    // getPlayerData takes back when "id" is lost with its table: a lost table never makes a new player.
    void KeepId(std::int64_t playerId);
    void updateValues();
    // Adds delta (may be negative) and returns true; a spend that would take the balance below 0 changes
    // nothing and returns false.
    bool changeKeys(std::int64_t delta);
    bool changeCrystals(std::int64_t delta);
    static std::string Md5Sum(const std::string& text);

    // --- Statistics ---
    void singleGameStarted();
    void networkGameStarted(bool isBotGame);
    void solitaireGameStarted();
    void singleGameWon();
    void singleGameNeutral();
    void singleGameLose();
    void networkGameWon();
    void networkGameNeutral();
    void networkGameLose();
    // Returns the id of the new `solitaire_log` row.
    std::int32_t solitaireWon(int movesNumber, int secondSpent);
    void otherGameStart();
    void otherGameOver(bool isWin, int scoreValue, int secondSpent);
    // The game-start report; kind 1 bots, 2 online, 3 solitaire, 4 2048, 5 block puzzle.
    void sendGameStat(int kind);

    // --- Quest ladder ---
    int getCurrentLevel();
    // The content row of the current level; an empty row (type 0) when there is none.
    DictTypes::achievements getCurrentQuest();
    void recordAction(int actionType, double actionValue, bool isReplace = false);
    void recordAction(QuestType type, double actionValue, bool isReplace = false) {
        recordAction(static_cast<int>(type), actionValue, isReplace);
    }
    void showLevelProgress();

    // --- Synchronisation ---
    void getPlayerData(bool checkGames);
    void netListener(const ResponseData& reply);
    static void dummyListener(const ResponseData&) {}

    // Instantiates a window template under "PopupLayer" (when asked and present) or the scene's first
    // canvas and opens it; a template that is not registered, or no parent, is logged and skipped (null).
    engine::SceneObject* OpenWindow(const std::string& path, bool popupLayerFirst);

  protected:
    void Start() override { LoadAtStart(); }

  private:
    DataManager& Metrics() const;
    DataManager& Dictionary() const;
    HTTPClient* Client() const;
    void Send(const std::string& method, const RequestData& fields, bool toProfileHandler);
    double Now() const;
    std::int64_t Number(const char* key);
    void RefreshKeysLabel();
    void RefreshUserBlock();
    void PublishLevelUp(int newLevel);
    std::string Text(const std::string& key) const;
    void SendGameStart(bool network, bool solitaire, std::optional<bool> isBot);
    // Opens a division pop-up unless one is open already: replies can come twice for one request.
    void OpenDivisionPopup(const std::string& path);

    class ProfileReply;
    engine::Ref<engine::SceneObject> divisionPopup_;
};

}  // namespace tarvik
