/*
 * Turns the leaderboard reply into tables of text fields and shows them one tab at a time. Start
 * sends the request; OnReply stores the tables, hides the spinner and shows tab 1. A tab click
 * then runs SelectTab for the tab pictures, ShowTable for the rows and ShowUserData for the
 * player's own row. ShowTable must come before ShowUserData, because it finds the player's row and
 * keeps a pointer to it in userData. The templates at the end create the objects that the methods
 * look up by name, so a name has to change in both places.
 */
#include "screens/leaderboards/ratings.h"

#include <nlohmann/json.hpp>

#include "core/base/utils.h"
#include "core/tween/transition.h"
#include "core/widgets/scroll_table.h"
#include "core/widgets/widgets.h"
#include "data/dict_types.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "profile/profile_rules.h"
#include "screens/collection/companions_store.h"
#include "screens/lobby/division_block.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik::menus {

namespace {

// Tabs are numbered from 1, and userData, loadedTables and looks_ have five entries so that a tab
// number is also the index. Another tab needs larger arrays, another caption and new limits in
// SelectTab.
constexpr int kTabs = 4;
// Has to equal the size of DivisionBlockController's divisionIcons, which ignores numbers past its
// end.
constexpr int kDivisionIcons = 7;  // "divisions/1" to "divisions/6"; index 0 unused

// A string is taken as it is, since dump would put quotes around it; the number 12 becomes "12"
// and true becomes "true".
std::string AsText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

// A whole number, or nothing for a text that is not one.
std::optional<int> Whole(const RatingRow& row, const std::string& key) {
    auto it = row.find(key);
    if (it == row.end()) return std::nullopt;
    try {
        // stoi stops at the first character it cannot use, and used tells how far it got: "12"
        // uses 2 of 2 and passes, "3.5" uses 1 of 3 and counts as no number.
        std::size_t used = 0;
        int value = std::stoi(it->second, &used);
        if (used != it->second.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        // An empty text, a word or a number beyond int's range makes stoi throw and ends here.
        return std::nullopt;
    }
}

// A missing key gives an empty text; find is needed because operator[] does not work on a const
// map.
std::string Field(const RatingRow& row, const std::string& key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second;
}

}  // namespace

std::vector<RatingTable> ReadRatingTables(const std::string& data) {
    std::vector<RatingTable> tables;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so the
    // result is an empty list. The ordered type keeps the members in the order of the text; the
    // plain json type would sort them by name.
    auto doc = nlohmann::ordered_json::parse(data, nullptr, false);
    if (!doc.is_object()) return tables;
    for (auto& [name, value] : doc.items()) {
        if (name != "day" && name != "week" && name != "month" && name != "total") continue;
        // A member may be JSON packed in a string, which needs a second parse; if that fails, the
        // list is no array and the table stays empty.
        auto list = value.is_string()
                        ? nlohmann::ordered_json::parse(value.get<std::string>(), nullptr, false)
                        : value;
        RatingTable table;
        if (list.is_array())
            for (auto& element : list) {
                if (!element.is_object()) continue;
                RatingRow row;
                for (auto& [field, v] : element.items()) row[field] = AsText(v);
                table.push_back(std::move(row));
            }
        // Pushed even when empty, so that an unreadable table does not shift the later ones to
        // another tab.
        tables.push_back(std::move(table));
    }
    return tables;
}

std::string LevelText(const std::string& templ, const std::string& level) {
    std::string out = templ;
    // Only the first "25" is replaced: "Lv 25" with level "7" gives "Lv 7". A text already filled
    // in has no "25" left to find, so each fill needs the fresh template text.
    if (auto pos = out.find("25"); pos != std::string::npos) out.replace(pos, 2, level);
    return out;
}

std::string PlainName(std::string name) {
    std::erase(name, '"');
    return name;
}

void RatingsWnd::Start() {
    Initialize();
    // The empty table at index 0 makes the first table read land at index 1, the number of the
    // first tab.
    ratingsData.assign(1, {});
    userData.fill(nullptr);
    DownloadRatingsData();
}

void RatingsWnd::DownloadRatingsData() {
    // The window can be closed before the answer comes, so the callback holds a Ref and checks it
    // instead of using this.
    engine::Ref<RatingsWnd> self(*this);
    Post(
        "user_data", {{"action", "getLeaderboards"}, {"id", std::to_string(Profile().id)}},
        [self](const ResponseData& r) {
            if (self) self.Get()->OnReply(r);
        },
        this);
}

void RatingsWnd::OnReply(const ResponseData& response) {
    // A failed request leaves the spinner turning; the player closes the window.
    if (response.status != RequestStatus::OK || !response.data) return;
    for (auto& table : ReadRatingTables(*response.data)) ratingsData.push_back(std::move(table));
    // Reached for any successful reply with data, even one that held no readable table; ShowTable
    // then shows an empty list.
    Show(spinner.Get(), false);
    ShowTable(1);
    ShowUserData(1);
}

// Hides all four tables, fades in table t and, on its first showing, builds its rows. A tab
// without data is still shown, but it is not marked as loaded.
void RatingsWnd::ShowTable(int t) {
    for (int i = 1; i <= kTabs; ++i)
        if (auto* table = Owner().FindDescendant("RatingTable" + std::to_string(i))) {
            table->SetActive(false);
            table->GetOrAdd<engine::FadeGroup>().alpha = 0;
        }
    // The previous fade is stopped first, or it would go on raising the alpha of a table that has
    // just been hidden.
    StopRoutine(fade_);
    auto* shown = Owner().FindDescendant("RatingTable" + std::to_string(t));
    if (!shown) return;
    shown->SetActive(true);
    fade_ = StartRoutine(Transition::FadeIn(&shown->GetOrAdd<engine::FadeGroup>(), 0.3f));
    // The size test comes first and keeps the indexing below it in range; before the reply only
    // index 0 exists.
    if (t >= static_cast<int>(ratingsData.size()) || loadedTables[t]) return;
    auto* scroll = shown->GetInChildren<ScrollTable>();
    // The loop must take rows by reference, because userData keeps the address of one of them. The
    // rows of a table must therefore not be added to, removed or reordered once it has been shown.
    for (auto& row : ratingsData[t]) {
        auto& object = GetWorld().Instantiate("RatingRow", *shown);
        FillRow(object, row, false);
        if (scroll) {
            auto& line = scroll->AddRow(object);
            object.Fill();
            if (auto* back = line.Get<engine::Image>())
                for (float& b : back->border) b = kit::sprites::kSmallBorder;
        }
        // Ids are compared as text, so a player_id sent as the number 42 or as the string "42"
        // matches alike.
        if (Field(row, "player_id") == std::to_string(Profile().id)) userData[t] = &row;
    }
    loadedTables[t] = true;
}

// Fills both the list rows and the player's own row; parts that a template leaves out are skipped.
// With own set, the avatar comes from the profile and not from the table.
void RatingsWnd::FillRow(engine::SceneObject& o, const RatingRow& row, bool own) {
    auto position = Field(row, "position");
    SetText(o.FindDescendant("NumLabel"), position);
    // The colours are keyed by the position's text, so "1", "2" and "3" get one and other places
    // keep the label's colour.
    if (auto it = posesColors.find(position); it != posesColors.end())
        if (auto* label = LabelOf(o.FindDescendant("NumLabel")))
            label->color = Utils::ColorHexToRGB(it->second);
    SetText(o.FindDescendant("PlayerNickname"),
            PlainName(profile_rules::ShownName(Field(row, "name"), "Player", "ratings")));
    // The label's present text serves as the template, so it must still contain "25" when this
    // runs.
    if (auto* level = LabelOf(o.FindDescendant("PlayerLevel")))
        level->SetText(LevelText(level->Text(), Field(row, "level")));
    SetText(o.FindDescendant("GamesLabel"), Field(row, "games"));
    SetText(o.FindDescendant("WinsLabel"), Field(row, "wins"));
    SetText(o.FindDescendant("PercWinsLabel"), Field(row, "winrate"));
    SetText(o.FindDescendant("CupsLabel"), Field(row, "cups"));
    if (auto* division = o.FindDescendant("DivisionBlock")) {
        // A division that is missing or not a number shows the first; one without an icon the nearest.
        const int d = Whole(row, "division").value_or(1);
        // setDivision also marks the block as set, which keeps its Start from putting the viewing
        // player's division on someone else's row.
        if (auto* block = division->Get<DivisionBlockController>())
            block->setDivision(DivisionIconIndex(d, kDivisionIcons));
    }
    auto* avatar = o.FindDescendant("Avatar");
    if (!avatar) return;
    std::optional<int> id = own ? std::optional<int>(Profile().currentAvatar) : Whole(row, "avatar");
    // Without a usable avatar id the picture stays as it was, which is "avatars/1" in a new row.
    if (!id || *id == 0) return;
    bool exists = false;
    auto content = Content().GetRowData<DictTypes::avatars>(*id, exists);
    if (exists)
        if (auto* image = avatar->Get<engine::Image>()) image->sprite = "avatars/" + content->pic;
}

// Shows the own row for tab t, or hides it when t is out of range or ShowTable found no row of the
// player there.
void RatingsWnd::ShowUserData(int t) {
    auto* own = Owner().FindDescendant("UserRatingRow");
    if (!own) return;
    const RatingRow* row = t >= 0 && t < static_cast<int>(userData.size()) ? userData[t] : nullptr;
    own->SetActive(row != nullptr);
    if (!row) return;
    // The level is put into the template's text each time, so the text is made fresh from its template.
    if (auto* level = LabelOf(own->FindDescendant("PlayerLevel"))) level->SetText(T("level") + " 25");
    FillRow(*own, *row, true);
}

int RatingsWnd::TabLook(int t) const {
    return t >= 1 && t <= kTabs ? looks_[t] : -1;
}

// Stores the look even if the tab or its sprite is not found. The index is not checked here, so
// callers pass 1 to 4.
void RatingsWnd::SetLook(int t, int look) {
    looks_[t] = look;
    if (auto* tab = Owner().FindDescendant("Tab" + std::to_string(t)))
        if (auto* image = tab->Get<engine::Image>())
            if (look >= 0 && look < static_cast<int>(tabsSprites.size())) image->sprite = tabsSprites[look];
}

// Look 0 is the selected tab; 2 marks a tab whose left neighbour was selected, 3 one whose right
// neighbour was, and 4 both. From the starting looks 0, 2, 1, 1, selecting tab 3 gives 1, 4, 0, 2.
void RatingsWnd::SelectTab(int t) {
    if (t < 1 || t > kTabs) return;
    SetLook(t, 0);
    // Index 3 is the last place among the four tabs. The reordering does not disturb the lookups,
    // which go by name.
    if (auto* tab = Owner().FindDescendant("Tab" + std::to_string(t))) tab->SetSiblingIndex(3);
    if (t >= 2) {
        int left = looks_[t - 1];
        if (left == 1)
            SetLook(t - 1, 3);
        else if (left == 2)
            SetLook(t - 1, 4);
    }
    if (t <= 3) {
        int right = looks_[t + 1];
        if (right == 1)
            SetLook(t + 1, 2);
        else if (right == 3)
            SetLook(t + 1, 4);
    }
    // currentTabID still holds the former tab here, so OnTabClicked may update it only afterwards.
    // Done last, this leaves a former tab that is also a neighbour at look 1: its 0 matched
    // neither test above.
    if (currentTabID != t) SetLook(currentTabID, 1);
}

void RatingsWnd::OnTabClicked(int t) {
    if (t == currentTabID) return;
    SelectTab(t);
    ShowTable(t);
    ShowUserData(t);
    currentTabID = t;
}

// --- Templates ---

namespace {

// One part of a row: the name FillRow looks it up by, its horizontal place and its width. The
// avatar and the division use the width as their height too.
struct Column {
    const char* name;
    float x, width;
};
// Place, avatar, name and level, games, wins, win rate, cups, division.
constexpr Column kColumns[] = {{"NumLabel", -760, 100},       {"Avatar", -640, 96},
                               {"PlayerNickname", -380, 400}, {"GamesLabel", 40, 160},
                               {"WinsLabel", 220, 160},       {"PercWinsLabel", 400, 160},
                               {"CupsLabel", 580, 160},       {"DivisionBlock", 750, 96}};

void BuildRowParts(engine::SceneObject& root, bool own) {
    for (auto& c : kColumns) {
        std::string name = c.name;
        if (name == "Avatar") {
            kit::Picture(root, name, "avatars/1", {c.width, c.width}, {c.x, 0});
        } else if (name == "DivisionBlock") {
            // The own row has no division icon, so FillRow finds no block there and passes over
            // it.
            if (!own) {
                auto& icon = kit::Picture(root, name, "divisions/1", {c.width, c.width}, {c.x, 0});
                icon.Owner().Add<DivisionBlockController>().divisionIcon = &icon;
            }
        } else if (name == "PlayerNickname") {
            kit::Text(root, name, "", {c.width, 56}, {c.x, 18},
                      {.size = 36, .align = engine::Label::Align::Left, .literal = true});
            // The "25" is the mark that LevelText replaces with the real level.
            kit::Text(root, "PlayerLevel", T("level") + " 25", {c.width, 40}, {c.x, -28},
                      {.size = 28, .color = kit::colors::kQuiet, .align = engine::Label::Align::Left});
        } else {
            kit::Text(root, name, "", {c.width, 60}, {c.x, 0}, {.size = 36});
        }
    }
}

void BuildRatingRow(engine::SceneObject& root) {
    root.SetSize({1700, 120});
    BuildRowParts(root, false);
}

void BuildRatingsWindow(engine::SceneObject& root) {
    auto built = MakeWindow<RatingsWnd>(root, {.size = {1840, 1300}, .title = T("leaderboards")});
    auto& w = built.window;
    auto& body = built.body();
    // One picture for each look; looks 1 to 4 share the same one here, so only the selected tab
    // stands out.
    w.tabsSprites = {kit::sprites::kTabOn, kit::sprites::kTab, kit::sprites::kTab, kit::sprites::kTab,
                     kit::sprites::kTab};
    auto& tabs = body.AddChild("Tabs");
    tabs.Anchor({0.5f, 1}, {0.5f, 1}, {0, -10}, {1520, 110});
    const char* captions[] = {"rating_day", "rating_week", "rating_month", "rating_total"};
    for (int i = 1; i <= kTabs; ++i) {
        auto& tab = tabs.AddChild("Tab" + std::to_string(i));
        // The centres lie at -570, -190, 190 and 570; a step of 380 with a width of 370 leaves a
        // gap of 10.
        tab.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-570 + (i - 1) * 380.f, 0}, {370, 110});
        // Tab 1 starts as selected, in step with the initial values of currentTabID and looks_.
        auto& image = tab.Add<engine::Image>(i == 1 ? kit::sprites::kTabOn : kit::sprites::kTab);
        image.type = engine::Image::Type::Sliced;
        for (float& b : image.border) b = kit::sprites::kSmallBorder;
        image.raycastTarget = true;
        auto& button = kit::GenericButton(tab.Add<engine::Button>());
        kit::Text(tab, "Text", T(captions[i - 1]), {330, 70}, {0, 0}, {.size = 36});
        Bind(button, w, [i](RatingsWnd& r) { r.OnTabClicked(i); });
    }
    // Column heads.
    auto& heads = body.AddChild("Heads");
    heads.Anchor({0.5f, 1}, {0.5f, 1}, {0, -130}, {1700, 60});
    const char* headKeys[] = {"rating_games", "rating_wins", "rating_winrate", "rating_cups"};
    // Heads take their x from entries 3 to 6 of kColumns, games to cups, so a column inserted
    // before those would put the heads over the wrong numbers.
    for (int i = 0; i < 4; ++i)
        kit::Text(heads, std::string("Head") + std::to_string(i + 1), T(headKeys[i]), {170, 50},
                  {kColumns[3 + i].x, 0}, {.size = 28, .color = kit::colors::kQuiet});

    for (int i = 1; i <= kTabs; ++i) {
        auto& table = body.AddChild("RatingTable" + std::to_string(i));
        table.Fill(0, 150, 0, 200);
        auto& scroll = table.Add<engine::ScrollView>();
        scroll.vertical = true;
        scroll.MakeParts();
        auto& content = scroll.Content();
        content.layout.anchorMin = {0, 1};
        content.layout.pivot = {0.5f, 1};
        auto& list = table.Add<ScrollTable>();
        list.content = &content.Add<VexaObject>();
        list.rowHeight = 124;
        list.rowBackground = kit::sprites::kRow;
        // Tables start hidden and fully faded, the state ShowTable returns them to before it shows
        // one.
        table.Add<engine::FadeGroup>().alpha = 0;
        table.SetActive(false);
    }
    // The player's own row, under the table.
    auto& own = kit::Panel(body, "UserRatingRow", {1720, 130}, {0, 0}, false);
    own.Anchor({0.5f, 0}, {0.5f, 0}, {0, 10}, {1720, 130});
    BuildRowParts(own, true);
    // Stays hidden until ShowUserData has a row to put in it.
    own.SetActive(false);
    auto& spinner = kit::Picture(body, "Spinner", "icons/refresh", {140, 140}, {0, 0});
    spinner.Owner().Add<Spinner>();
    w.spinner = &spinner.Owner();
}

}  // namespace

void RegisterRatingsTemplates(engine::World& world) {
    world.RegisterTemplate("RatingRow", BuildRatingRow);
    world.RegisterTemplate("Windows/RatingsWindow/RatingsWindow", BuildRatingsWindow);
}

}  // namespace tarvik::menus
