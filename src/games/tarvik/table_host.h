// What the card table needs from the rest of the application: the next-game choice, the person's
// profile, the content rows it dresses the seats with, texts, sounds, the quest ladder and the game
// start booking. The profile and the services plug their own host in; without one, a local host gives a
// plain offline table (English texts, numbered bot names, no quest), so the table runs on its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace tarvik {

class GameManager;

struct NextGameChoice {
    int players = 2;
    int difficulty = 4;
    std::string gameTypeName = "perevodnoy";  // the content picture name less "type-"
    int gameTypeId = 1;
    int botGroup = 0;  // set by the lobby when it fills a table with bots
};

struct PersonProfile {
    std::string name = "Player";
    int level = 1;
    std::int64_t id = 0;
    std::string avatar;     // picture under "avatars/", empty without one
    std::string cover;      // card back picture under "covers/", empty for the first
    std::string companion;  // companion picture, empty without one
};

struct BotGroup {
    int id = 0;                      // the content row's id, as the lobby names it
    std::vector<std::string> names;  // seats 2, 3, 4
    std::vector<std::string> pictures;
};

struct Quest {
    int id = 0;
    int type = 0;
    int number = 0;
    int gameType = 0;
    int cardType = 0;
    int difficulty = 0;
};

class TableHost {
  public:
    virtual ~TableHost() = default;
    virtual NextGameChoice NextGame() = 0;
    // The lobby's bot group is used once.
    virtual void ClearBotGroup() = 0;
    virtual PersonProfile Person() = 0;
    virtual bool Setting(const std::string& key, bool fallback) = 0;  // "bot_replicas", "highlight_cards"
    virtual std::vector<BotGroup> BotGroups() = 0;
    virtual std::vector<std::string> CompanionPictures() = 0;
    virtual std::string Text(const std::string& key) = 0;
    virtual std::string Phrase(int id) = 0;
    virtual std::string SmilePicture(int id) = 0;
    virtual std::vector<int> OwnedPhrases() = 0;
    virtual std::vector<int> AllPhrases() = 0;
    virtual std::vector<int> OwnedSmiles() = 0;
    virtual std::vector<int> AllSmiles() = 0;
    virtual void PlaySound(const std::string& name, bool loop) = 0;
    virtual void StopSound(const std::string& name) = 0;
    virtual void SingleGameStarted() = 0;
    virtual Quest CurrentQuest() = 0;
    virtual void RecordAction(int actionType, double actionValue) = 0;
    // Double keys for this game (the gadget); cleared at every game.
    virtual void SetDoubleKeys(bool on) = 0;
    // The table has built its seats and deck and is about to start its first game (tools observe it).
    virtual void TableStarting(GameManager&) {}
};

// The plain offline host. Its fields can be set by tests and the lab.
class LocalTableHost : public TableHost {
  public:
    explicit LocalTableHost(engine::World& world) : world_(world) {}
    NextGameChoice next;
    PersonProfile person;
    std::vector<std::pair<int, double>> recorded;
    Quest quest;
    int gamesStarted = 0;
    bool doubleKeys = false;
    bool botReplicas = true, highlightCards = true;
    std::vector<std::string> sounds;  // every sound asked for, in order
    std::vector<BotGroup> botGroups;  // empty: three built-in groups

    NextGameChoice NextGame() override { return next; }
    void ClearBotGroup() override { next.botGroup = 0; }
    PersonProfile Person() override { return person; }
    bool Setting(const std::string& key, bool fallback) override;
    std::vector<BotGroup> BotGroups() override;
    std::vector<std::string> CompanionPictures() override;
    std::string Text(const std::string& key) override;
    std::string Phrase(int id) override;
    // An unknown smile shows the first one, not a missing picture.
    std::string SmilePicture(int id) override;
    std::vector<int> OwnedPhrases() override { return {1, 2, 3, 4, 5, 6}; }
    std::vector<int> AllPhrases() override;
    std::vector<int> OwnedSmiles() override { return {1, 2, 3, 4}; }
    std::vector<int> AllSmiles() override;
    void PlaySound(const std::string& name, bool loop) override;
    void StopSound(const std::string& name) override;
    void SingleGameStarted() override { ++gamesStarted; }
    Quest CurrentQuest() override { return quest; }
    void RecordAction(int actionType, double actionValue) override {
        recorded.emplace_back(actionType, actionValue);
    }
    void SetDoubleKeys(bool on) override { doubleKeys = on; }
    std::function<void(GameManager&)> onTable;
    void TableStarting(GameManager& table) override {
        if (onTable) onTable(table);
    }

  private:
    engine::World& world_;
    std::vector<std::pair<std::string, int>> loops_;
};

// The host over the player's profile when the world's registry has one, else null.
std::unique_ptr<TableHost> MakeProfileTableHost(engine::World& world);
// The host of a world: the installed one, else the profile's, else a local host kept for the life of
// the world.
TableHost& TableHostOf(engine::World& world);
LocalTableHost& LocalTableHostOf(engine::World& world);
void SetTableHost(engine::World& world, TableHost* host);

}  // namespace tarvik
