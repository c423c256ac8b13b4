// The table host over the player's profile and the content: the next-game choice, the person, the bot
// groups, companions, phrases and smiles of the content, what of them the player owns, the texts in the
// player's language, the quest ladder and the sounds. Used whenever the registry of the world carries a
// profile; a text the text database lacks falls back to the local host's.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/global.h"
#include "core/global_component.h"
#include "core/l10n/localization_manager.h"
#include "core/sound/simple_audio_manager.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "data/metrics_types.h"
#include "engine/log.h"
#include "games/tarvik/table_host.h"
#include "profile/player_data.h"

namespace tarvik {

namespace {

// Replaces the local host's answers where the profile, the content or the language data can give
// them, and calls the base class where such a source is null. PlayerData is used without a check
// because MakeProfileTableHost creates no host without it. The host keeps a reference to Global,
// which must therefore outlive it.
class ProfileTableHost : public LocalTableHost {
  public:
    ProfileTableHost(engine::World& world, Global& global) : LocalTableHost(world), g_(global) {}

    // The values are matched by position, so their order has to follow the fields of
    // NextGameChoice.
    NextGameChoice NextGame() override {
        PlayerData& p = *g_.PlayerData;
        return {p.playersCount, p.gameTypeDiffLevel, p.gameTypeName, p.gameTypeID, p.botGroup};
    }
    void ClearBotGroup() override { g_.PlayerData->botGroup = 0; }
    // An id of 0 means nothing is chosen and skips the lookup. A picture also keeps its default
    // when the content has no row for the id, so one missing row does not affect the other two
    // pictures.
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
    // The fallback covers both a missing metrics source and a variable that cannot be read as a
    // flag: either failure arrives as an exception and is answered without a log entry.
    bool Setting(const std::string& key, bool fallback) override {
        if (!g_.Metrics) return fallback;
        try {
            return g_.Metrics->GetVariable(key).Flag();
        } catch (const std::exception&) {
            return fallback;
        }
    }
    // Each group carries three pictures and, through SeatNames, its localized names or the three
    // of the row. A content table without groups counts like missing content, so the local groups
    // are used rather than an empty list.
    std::vector<BotGroup> BotGroups() override {
        if (!g_.Dictionary) return LocalTableHost::BotGroups();
        std::vector<BotGroup> groups;
        for (auto& row : g_.Dictionary->GetTableData<DictTypes::bot_groups>())
            groups.push_back({row->id,
                              SeatNames(row->id, {row->name_1, row->name_2, row->name_3}),
                              {row->pic_1, row->pic_2, row->pic_3}});
        return groups.empty() ? LocalTableHost::BotGroups() : groups;
    }
    // The seat names of a bot group in the player's language: its text is a JSON array of names. Without a
    // readable text the content row's names stand in.
    std::vector<std::string> SeatNames(int group, std::vector<std::string> fallback) {
        if (!g_.L10n) return fallback;
        try {
            // A text of ["A", "B", "C"] gives three seat names. One entry that is not a string
            // makes the conversion throw, so the whole list is given up for the fallback and no
            // half-filled list is returned. An empty array is valid JSON and reaches the separate
            // warning below.
            const auto names = nlohmann::json::parse(g_.L10n->GetText<L10nTypes::Bot_groups>(group));
            std::vector<std::string> seats;
            for (const auto& name : names) seats.push_back(name.get<std::string>());
            if (!seats.empty()) return seats;
            engine::Warn("bot group {} has no names in its text", group);
        } catch (const std::exception& e) {
            engine::Warn("bot group {} text: {}", group, e.what());
        }
        return fallback;
    }
    // Unlike BotGroups, an empty content table here gives an empty list; the local pictures are
    // used just when there is no dictionary at all.
    std::vector<std::string> CompanionPictures() override {
        if (!g_.Dictionary) return LocalTableHost::CompanionPictures();
        std::vector<std::string> pictures;
        for (auto& row : g_.Dictionary->GetTableData<DictTypes::companions>()) pictures.push_back(row->pic);
        return pictures;
    }
    // A failed lookup is logged and then handed to the base class, so the caller gets the local
    // text instead of an exception. Without a localization source the base class is asked
    // directly, with no warning.
    std::string Text(const std::string& key) override {
        if (g_.L10n) {
            try {
                return g_.L10n->GetText(key);
            } catch (const std::exception& e) {
                engine::Warn("table text '{}': {}", key, e.what());
            }
        }
        return LocalTableHost::Text(key);
    }
    // Takes the same path as Text, but looks the phrase up by its number in the phrase table of
    // the language data.
    std::string Phrase(int id) override {
        if (g_.L10n) {
            try {
                return g_.L10n->GetText<L10nTypes::Phrases>(id);
            } catch (const std::exception& e) {
                engine::Warn("phrase {}: {}", id, e.what());
            }
        }
        return LocalTableHost::Phrase(id);
    }
    // Tries the row of the id, then the first row, and reaches the local host when the dictionary
    // is missing or its smile table is empty.
    std::string SmilePicture(int id) override {
        if (g_.Dictionary) {
            bool found = false;
            if (auto row = g_.Dictionary->GetRowData<DictTypes::smiles>(id, found); found) return row->pic;
            // An unknown id shows the content's first smile.
            auto rows = g_.Dictionary->GetTableData<DictTypes::smiles>();
            if (!rows.empty()) return rows.front()->pic;
        }
        return LocalTableHost::SmilePicture(id);
    }
    // Lists what the content offers, owned or not, in table order; OwnedPhrases gives the ids the
    // player has.
    std::vector<int> AllPhrases() override {
        if (!g_.Dictionary) return LocalTableHost::AllPhrases();
        std::vector<int> ids;
        for (auto& row : g_.Dictionary->GetTableData<DictTypes::phrases>()) ids.push_back(row->id);
        return ids;
    }
    std::vector<int> AllSmiles() override {
        if (!g_.Dictionary) return LocalTableHost::AllSmiles();
        std::vector<int> ids;
        for (auto& row : g_.Dictionary->GetTableData<DictTypes::smiles>()) ids.push_back(row->id);
        return ids;
    }
    // Returns content ids taken from the player's own rows, not the ids of those rows, so they can
    // be compared with the ones from AllPhrases. Without metrics the local host decides what is
    // owned.
    std::vector<int> OwnedPhrases() override {
        if (!g_.Metrics) return LocalTableHost::OwnedPhrases();
        std::vector<int> ids;
        for (auto& row : g_.Metrics->GetTableData<MetricsTypes::phrases>())
            Distinct(ids, row->dict_phrase_id);
        return ids;
    }
    std::vector<int> OwnedSmiles() override {
        if (!g_.Metrics) return LocalTableHost::OwnedSmiles();
        std::vector<int> ids;
        for (auto& row : g_.Metrics->GetTableData<MetricsTypes::smiles>()) Distinct(ids, row->dict_smile_id);
        return ids;
    }
    // Looped and single sounds take different calls of the audio manager. StopSound ends loops by
    // name, so a sound started without loop is not stopped through it.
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
    // Filled by position like NextGame, so a change to the fields of Quest must be matched here.
    Quest CurrentQuest() override {
        auto row = g_.PlayerData->getCurrentQuest();
        return {row.id, row.type, row.number, row.game_type, row.card_type, row.difficulty};
    }
    void RecordAction(int actionType, double actionValue) override {
        g_.PlayerData->recordAction(actionType, actionValue, false);
    }
    void SetDoubleKeys(bool on) override { g_.PlayerData->isDoubleKeys = on; }

  private:
    // Adds an id once and keeps the order of first appearance: rows 7, 3, 7 give 7, 3. The search
    // runs through the whole list for each id, which suits short lists.
    static void Distinct(std::vector<int>& ids, int id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    Global& g_;
};

}  // namespace

// Returns null when there is no global object or no player data, so the caller has to be ready to
// use another host. The other sources may be missing, as the methods check for them one by one.
std::unique_ptr<TableHost> MakeProfileTableHost(engine::World& world) {
    Global* global = G::Try();
    if (!global || !global->PlayerData) return nullptr;
    return std::make_unique<ProfileTableHost>(world, *global);
}

}  // namespace tarvik
