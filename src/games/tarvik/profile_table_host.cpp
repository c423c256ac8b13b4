// The table host over the player's profile and the content: the next-game choice, the person, the bot
// groups and companions of the content, the quest ladder and the sounds. Used whenever the registry of
// the world carries a profile; texts and phrases keep the local host's until the text database is
// reached through the localization service.
#include "core/global.h"
#include "core/global_component.h"
#include "core/sound/simple_audio_manager.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "games/tarvik/table_host.h"
#include "profile/player_data.h"

namespace tarvik {

namespace {

class ProfileTableHost : public LocalTableHost {
  public:
    ProfileTableHost(engine::World& world, Global& global) : LocalTableHost(world), g_(global) {}

    NextGameChoice NextGame() override {
        PlayerData& p = *g_.PlayerData;
        return {p.playersCount, p.gameTypeDiffLevel, p.gameTypeName, p.gameTypeID, p.botGroup};
    }
    void ClearBotGroup() override { g_.PlayerData->botGroup = 0; }
    PersonProfile Person() override {
        PlayerData& p = *g_.PlayerData;
        PersonProfile person;
        person.name = p.username;
        person.level = p.level;
        person.id = p.id;
        if (DataManager* d = g_.Dictionary) {
            bool found = false;
            if (p.currentAvatar != 0)
                if (auto row = d->GetRowData<DictTypes::avatars>(p.currentAvatar, found); found)
                    person.avatar = row->pic;
            if (p.currentCover != 0)
                if (auto row = d->GetRowData<DictTypes::covers>(p.currentCover, found); found)
                    person.cover = row->pic;
            if (p.currentCompanion != 0)
                if (auto row = d->GetRowData<DictTypes::companions>(p.currentCompanion, found); found)
                    person.companion = row->pic;
        }
        return person;
    }
    bool Setting(const std::string& key, bool fallback) override {
        if (!g_.Metrics) return fallback;
        try {
            return g_.Metrics->GetVariable(key).Flag();
        } catch (const std::exception&) {
            return fallback;
        }
    }
    std::vector<BotGroup> BotGroups() override {
        if (!g_.Dictionary) return LocalTableHost::BotGroups();
        std::vector<BotGroup> groups;
        for (auto& row : g_.Dictionary->GetTableData<DictTypes::bot_groups>())
            groups.push_back({{row->name_1, row->name_2, row->name_3}, {row->pic_1, row->pic_2, row->pic_3}});
        return groups.empty() ? LocalTableHost::BotGroups() : groups;
    }
    std::vector<std::string> CompanionPictures() override {
        if (!g_.Dictionary) return LocalTableHost::CompanionPictures();
        std::vector<std::string> pictures;
        for (auto& row : g_.Dictionary->GetTableData<DictTypes::companions>()) pictures.push_back(row->pic);
        return pictures;
    }
    void PlaySound(const std::string& name, bool loop) override {
        if (!g_.SimpleAudioManager) return LocalTableHost::PlaySound(name, loop);
        if (loop)
            g_.SimpleAudioManager->PlayLoopSound(name);
        else
            g_.SimpleAudioManager->PlayOneShot(name);
    }
    void StopSound(const std::string& name) override {
        if (!g_.SimpleAudioManager) return LocalTableHost::StopSound(name);
        g_.SimpleAudioManager->StopLoopSound(name);
    }
    void SingleGameStarted() override { g_.PlayerData->singleGameStarted(); }
    Quest CurrentQuest() override {
        auto row = g_.PlayerData->getCurrentQuest();
        return {row.id, row.type, row.number, row.game_type, row.card_type, row.difficulty};
    }
    void RecordAction(int actionType, double actionValue) override {
        g_.PlayerData->recordAction(actionType, actionValue, false);
    }
    void SetDoubleKeys(bool on) override { g_.PlayerData->isDoubleKeys = on; }

  private:
    Global& g_;
};

}  // namespace

std::unique_ptr<TableHost> MakeProfileTableHost(engine::World& world) {
    Global* global = G::Try();
    if (!global || !global->PlayerData) return nullptr;
    return std::make_unique<ProfileTableHost>(world, *global);
}

}  // namespace tarvik
