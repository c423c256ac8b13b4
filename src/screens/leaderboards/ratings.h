#pragma once
// The leaderboards: all four tables (day, week, month, all time) come in one request and are shown in four
// tabs of player rows, built lazily on first display, with the player's own row when the shown table lists
// the player.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/windows/window.h"
#include "net/http_client.h"

namespace tarvik::menus {

using RatingRow = std::map<std::string, std::string>;
using RatingTable = std::vector<RatingRow>;

// The reply's data read as tables in the order they arrive: members "day", "week", "month" and "total",
// each an array of objects (or a text holding one) whose values become texts. Other members are dropped;
// a member that cannot be read gives an empty table, and an element that is not an object is skipped.
std::vector<RatingTable> ReadRatingTables(const std::string& data);
// The row's template text with "25" replaced by the level.
std::string LevelText(const std::string& templ, const std::string& level);
// A name without its double quotes.
std::string PlainName(std::string name);

class RatingsWnd : public Window {
  public:
    std::vector<std::string> tabsSprites;  // looks 0 to 4
    engine::Ref<engine::SceneObject> spinner;
    std::map<std::string, std::string> posesColors{{"1", "#FFC101"}, {"2", "#A0C5D4"}, {"3", "#A6410D"}};
    int currentTabID = 1;
    std::vector<RatingTable> ratingsData;  // index 0 is an empty placeholder
    std::array<const RatingRow*, 5> userData{};
    std::array<bool, 5> loadedTables{};

    void DownloadRatingsData();
    void OnReply(const ResponseData& response);
    void OnTabClicked(int tabID);
    void SelectTab(int selectedTabID);
    void ShowTable(int tabelID);
    void ShowUserData(int tabelID);
    // The look (index into tabsSprites) tab t shows now.
    int TabLook(int t) const;

  protected:
    void Start() override;

  private:
    void SetLook(int t, int look);
    void FillRow(engine::SceneObject& row, const RatingRow& data, bool own);
    RoutineHandle fade_;
    std::array<int, 5> looks_{0, 0, 2, 1, 1};
};

void RegisterRatingsTemplates(engine::World& world);

}  // namespace tarvik::menus
