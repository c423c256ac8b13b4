// The quest ladder: level n's quest is the content row with id n; only an action of the quest's type moves
// the progress, and reaching the quest's count raises the level, gives 3 keys and raises the level-up event.

#include <fmt/format.h>

#include "data/data_manager.h"
#include "engine/log.h"
#include "profile/player_data.h"

namespace tarvik {

int PlayerData::getCurrentLevel() {
    level = static_cast<int>(Number("level"));
    return level;
}

DictTypes::achievements PlayerData::getCurrentQuest() {
    const int current = getCurrentLevel();
    DictTypes::achievements quest;
    for (const auto& row : Dictionary().GetTableData<DictTypes::achievements>()) {
        if (row->id == current) quest = *row;
    }
    return quest;
}

void PlayerData::recordAction(int actionType, double actionValue, bool isReplace) {
    engine::Debug("recordAction: {}, {}, {}", actionType, actionValue, isReplace ? "True" : "False");
    const auto quest = getCurrentQuest();
    const int current = getCurrentLevel();
    if (quest.type != actionType) return;
    DataManager& metrics = Metrics();
    DataManager::Transaction transaction(metrics);
    if (isReplace) {
        metrics.SetVariable("level_progress", actionValue);
    } else {
        metrics.SetVariable("level_progress", metrics.GetVariable("level_progress").number + actionValue);
        engine::Ref<PlayerData> self(this);
        Invoke("showLevelProgress", 0.5f, [self] {
            if (self) self->showLevelProgress();
        });
    }
    const double progress = metrics.GetVariable("level_progress").number;
    bool rose = false;
    if (progress >= quest.number && current < maxLevel) {
        metrics.SetVariable("level_progress", 0);
        metrics.SetVariable("level", metrics.GetVariable("level").Integer() + 1);
        changeKeys(3);
        getCurrentLevel();
        rose = true;
    }
    transaction.Commit();
    if (rose) {
        PublishLevelUp(level);
        RefreshUserBlock();
    }
}

void PlayerData::showLevelProgress() {
    // The scene's window layer first: the card table's first canvas is laid out in the table's small units,
    // where a menu window would open off the screen.
    OpenWindow("Windows/NextLevelWindow", true);
}

}  // namespace tarvik
