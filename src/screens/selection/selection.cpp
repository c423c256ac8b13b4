/*
 * Runs the game selection: content tables become lists of tiles, the tiles write the chosen game
 * into the profile, and the difficulty selector writes the level beside it. SinglePlayerSelect
 * owns the lists and tabs and rebuilds tiles from them; a tile reaches back through ParentWindow
 * to adjust the shared selector. One DiffSelector serves all tabs, so its diffType has to be set
 * before SetDefValue, which picks the stored setting by it. Card games go through the player-count
 * window before their scene loads, while solitaires and other games load theirs directly.
 */
#include "screens/selection/selection.h"

#include <algorithm>
#include <map>

#include "core/scenes/scene_loader.h"
#include "core/widgets/widgets.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "data/l10n_types.h"
#include "data/metrics_types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "screens/menu/anims.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik::menus {

namespace {

const engine::Color kLockedText(181 / 255.f, 181 / 255.f, 181 / 255.f, 1);
const engine::Color kColorActive = kit::colors::kWalnutDark;
const engine::Color kColorInactive = kit::colors::kCream;

// Turns one content table into tile data sorted by unlocking level; Row is the table's row type
// and Texts the table of its translated names.
template <class Row, class Texts>
std::vector<GameType> TypesOf(bool solitaire, bool cardGame) {
    std::vector<GameType> out;
    for (auto& row : Content().GetTableData<Row>()) {
        GameType t;
        t.id = row->id;
        t.gameName = RowText<Texts>(row->id);
        // A game without a translated name shows the name from its content row.
        if (t.gameName.empty()) t.gameName = row->name;
        t.gameImage = row->pic;
        // The requires test lets row types without a scene field compile. Card games get
        // "SinglePlayer" from the next line whether or not their rows have that field.
        if constexpr (requires { row->scene; }) t.sceneName = cardGame ? "SinglePlayer" : row->scene;
        if (cardGame) t.sceneName = "SinglePlayer";
        t.lockLevel = row->level;
        // Reaching the row's level is enough: at level 7 a game of level 7 is open and one of
        // level 8 is locked.
        t.isLocked = Profile().level < row->level;
        t.isSolitaire = solitaire;
        out.push_back(t);
    }
    SortByLevel(out);
    return out;
}

// Brings the object to the wanted state from either one: repeated calls never stack a second
// Greyscale, and a missing object is ignored.
void Grey(engine::SceneObject* o, bool on) {
    if (!o) return;
    auto* g = o->Get<engine::Greyscale>();
    if (on && !g) o->Add<engine::Greyscale>();
    if (!on && g) o->DestroyComponent(*g);
}

}  // namespace

std::string FormatStat1(int value) {
    return value <= 0 ? "---" : std::to_string(value);
}

std::string FormatStat2(int value, bool solitaire) {
    // Zero counts as no result, like a negative value, because a tile without a statistics row
    // keeps its initial 0.
    if (value <= 0) return "--";
    if (!solitaire) return std::to_string(value);
    return std::to_string(value / 60) + ":" + std::to_string(value % 60);
}

void SortByLevel(std::vector<GameType>& list) {
    // The stable sort keeps games of equal level in the order of their table.
    std::stable_sort(list.begin(), list.end(),
                     [](const GameType& a, const GameType& b) { return a.lockLevel < b.lockLevel; });
}

// --- SinglePlayerSelect ---

void SinglePlayerSelect::BuildLists() {
    otherTypes = TypesOf<DictTypes::other_games, L10nTypes::other_games>(false, false);
    gameTypes = TypesOf<DictTypes::single_games, L10nTypes::Single_games>(false, true);
    solitaireTypes = TypesOf<DictTypes::solitaires, L10nTypes::solitaires>(true, false);
    // Start and OnEnable both check this flag, so whichever runs first builds the lists and the
    // other leaves them alone.
    built_ = true;
    redrawGameList();
    redrawSolitaireList();
    redrawOtherGameList();
}

void SinglePlayerSelect::Start() {
    if (!built_) BuildLists();
}

void SinglePlayerSelect::OnEnable() {
    if (!built_) BuildLists();
    // Redrawing on every opening brings in figures from games played since the last one.
    redrawGameList();
    redrawSolitaireList();
    // Only tabs 1 and 2 are ever stored under this key here, so the panel does not reopen on the
    // third.
    showTab(Integer("last_single_tab", 1));
}

void SinglePlayerSelect::Redraw(engine::SceneObject& container, std::vector<GameType>& list, int kind) {
    // Maps a game's id to its two figures, in the order in which the tile shows them. The kind is
    // 1 for card games, 2 for solitaires and 3 for other games, and decides both the table and the
    // columns.
    std::map<int, std::pair<int, int>> stats;
    // One row per game type is the rule; a second row is ignored rather than breaking the list.
    if (kind == 1)
        for (auto& r : Player().GetTableData<MetricsTypes::single_stats>())
            stats.try_emplace(r->dict_gametype_id, r->best, r->wins);
    if (kind == 2)
        for (auto& r : Player().GetTableData<MetricsTypes::solitaire_stats>())
            stats.try_emplace(r->dict_gametype_id, r->best_moves, r->best_time);
    // Other games show games played and then wins, except the game with id 2, whose second figure
    // is its best result.
    if (kind == 3)
        for (auto& r : Player().GetTableData<MetricsTypes::other_stats>())
            stats.try_emplace(r->dict_gametype_id, r->games, r->dict_gametype_id == 2 ? r->best : r->wins);
    // Tiles are rebuilt from nothing, so a pointer to an old tile must not outlive a redraw;
    // delayed and tap handlers hold a Ref instead.
    container.DestroyChildren();
    for (auto& t : list) {
        if (auto it = stats.find(t.id); it != stats.end()) {
            t.Stat1 = it->second.first;
            t.Stat2 = it->second.second;
        }
        auto& tileObject = container.GetWorld().Instantiate(wide ? "GameTile" : "GameTileSmall", container);
        tileObject.SetName(kind == 3 ? "GameOther" + std::to_string(t.id)
                                     : (kind == 1 ? "Game" : "Solitaire") + std::to_string(t.id));
        auto& tile = *tileObject.Get<GameSelectElement>();
        tile.isOther = kind == 3;
        tile.isSolitaire = kind == 2;
        if (kind == 3) {
            // The tag marks the tiles that take part in selection. gameSelect and
            // selectDefaultOther skip every tile without it.
            tileObject.AddTag("OtherGamesElement");
            tile.ParentWindow = this;
        }
        // Card-game tiles keep the button hidden as the template made it; solitaires show it, and
        // among other games only id 2 does.
        if (kind != 1) Show(tileObject.FindDescendant("InfoButton"), kind == 2 || t.id == 2);
        tile.initBlock(t);
        tileObject.localScale = {1, 1, 1};
    }
}

void SinglePlayerSelect::redrawGameList() {
    if (gamesContainer) Redraw(*gamesContainer, gameTypes, 1);
}
void SinglePlayerSelect::redrawSolitaireList() {
    if (solitaireContainer) Redraw(*solitaireContainer, solitaireTypes, 2);
}
void SinglePlayerSelect::redrawOtherGameList() {
    if (otherContainer) Redraw(*otherContainer, otherTypes, 3);
}

void SinglePlayerSelect::ShowDiffNames() {
    // Index 0 of Option and diffNames is unused, so that indexes match the option numbers 1 to 4.
    if (auto* selector = Owner().GetInChildren<DiffSelector>())
        for (int i = 1; i <= 4; ++i)
            if (selector->Option[i]) SetText(selector->Option[i]->FindChild("Label"), diffNames[i]);
}

void SinglePlayerSelect::showTab(int n) {
    const char* keys[] = {"", "devil", "expert", "advanced", "noob"};
    // The names start as difficulty words on every tab; the third tab may then replace them with
    // board sizes through updateRules.
    for (int i = 1; i <= 4; ++i) diffNames[i] = T(keys[i]);
    ShowDiffNames();
    // Anything below 2 counts as the first tab. A number above 3 passes both branches and leaves
    // the pages and the shown tab as they were.
    if (n <= 1 || n == 2) {
        Show(tabTarvik.Get(), n <= 1);
        Show(tabSolitaire.Get(), n == 2);
        Show(tabCardGames.Get(), false);
        Show(InfoButton.Get(), n <= 1);
        // An empty prefix makes the description window keep the texts it was built with.
        infoPrefix = "";
        if (n <= 1) n = 1;
    } else if (n == 3) {
        // Despite its name, tabCardGames is the page of the other games; the card games are on
        // tabTarvik.
        Show(tabCardGames.Get(), true);
        Show(tabTarvik.Get(), false);
        Show(tabSolitaire.Get(), false);
        Show(InfoButton.Get(), false);
        shownTab_ = 3;
        selectDefaultOther();
        // The repeat reads the stored id afresh, so a tile picked within these 0.2 seconds stays
        // picked.
        Invoke("selectDefaultOther", 0.2f, [this] { selectDefaultOther(); });
    }
    if (n == 1 || n == 2) {
        shownTab_ = n;
        SetNumber("last_single_tab", n);
        if (auto* selector = Owner().GetInChildren<DiffSelector>()) {
            // The type comes first because SetDefValue reads it to choose the setting and the
            // labels. It undoes the 2 or 3 that a tile of the third tab has left there.
            selector->diffType = 1;
            selector->SetDefValue();
        }
    }
    // The shown tab is lit, and every caption takes the colour that reads on its tab's face: a panel
    // reopened on another tab than the first must not leave the first one's dark caption on a dark tab.
    if (auto* tabs = Owner().FindDescendant("Tabs"))
        for (int i = 1; i <= 3; ++i)
            if (auto* tab = tabs->FindChild("Tab" + std::to_string(i - 1))) {
                if (auto* img = tab->Get<engine::Image>())
                    img->sprite = i == shownTab_ ? kit::sprites::kTabOn : kit::sprites::kTab;
                if (auto* caption = LabelOf(tab->FindChild("Text")))
                    caption->color = i == shownTab_ ? kit::colors::kWalnutDark : kit::colors::kCream;
            }
}

// With no tile matching the stored id nothing gets selected, and each tile then waits for a first
// press.
void SinglePlayerSelect::selectDefaultOther() {
    int last = Integer("last_selected_other");
    std::vector<GameSelectElement*> tiles;
    Owner().GetAllInChildren(tiles);
    // Ids come from separate tables and can repeat between the lists, so the tag is checked along
    // with the id.
    for (auto* tile : tiles)
        if (tile->Owner().HasTag("OtherGamesElement") && tile->gameTypeID == last) tile->gameSelect();
}

void SinglePlayerSelect::updateRules(int selectedGame) {
    // Only game 1 has board sizes for options; for the others the difficulty words set by showTab
    // stay.
    if (selectedGame != 1) return;
    const char* sizes[] = {"", "8x8", "6x6", "4x4", "3x3"};
    for (int i = 1; i <= 4; ++i) diffNames[i] = sizes[i];
    ShowDiffNames();
}

void SinglePlayerSelect::buttonCloseNewGame() {
    if (MainMenu) MainMenu->SetActive(true);
    Owner().SetActive(false);
}

void SinglePlayerSelect::buttonDiffInfo() {
    auto* window = OpenPopup("GameDiffInfo");
    // With the prefix "blocks" the window's texts are replaced; without one it opens with those
    // from BuildGameDiffInfo.
    if (window && !infoPrefix.empty())
        if (auto* info = window->Get<GameDiffInfo>()) info->SolitaireInfo(infoPrefix);
}

// --- GameSelectElement ---

void GameSelectElement::initBlock(const GameType& t) {
    auto& o = Owner();
    auto* frame = o.FindDescendant("FrameImage");
    if (frame) frame->Get<engine::Image>()->sprite = "ui/frame";
    locked = t.isLocked;
    // The two buttons share one place at the foot of the tile, so exactly one of them is shown.
    Show(o.FindDescendant("LockedButton"), t.isLocked);
    Show(o.FindDescendant("StartButton"), !t.isLocked);
    for (const char* part : {"InfoButton", "IconStat1", "IconStat2", "FrameImage", "GameImage"})
        Grey(o.FindDescendant(part), t.isLocked);
    for (const char* part : {"GameName", "GameStat1", "GameStat2"})
        if (auto* label = LabelOf(o.FindDescendant(part)))
            label->color = t.isLocked ? kLockedText : kit::colors::kCream;
    // The translation may hold "00" where the level belongs: at level 7, "Level 00" becomes "Level
    // 7". A text without it gets the number appended after a space. Only the first "00" is
    // replaced.
    std::string opens = T("opens_at_level");
    if (auto pos = opens.find("00"); pos != std::string::npos)
        opens.replace(pos, 2, std::to_string(t.lockLevel));
    else
        opens += " " + std::to_string(t.lockLevel);
    SetText(o.FindDescendant("LockedLevel"), opens);
    SetText(o.FindDescendant("GameName"), t.gameName);
    if (auto* image = o.FindDescendant("GameImage"))
        image->Get<engine::Image>()->sprite = "game-types/" + t.gameImage;
    SetText(o.FindDescendant("GameStat1"), FormatStat1(t.Stat1));
    SetText(o.FindDescendant("GameStat2"), FormatStat2(t.Stat2, t.isSolitaire));
    if (auto* icon = o.FindDescendant("IconStat2"))
        icon->Get<engine::Image>()->sprite = t.isSolitaire ? "icons/timer" : "icons/star";
    sceneName = t.sceneName;
    gameTypeID = t.id;
    // Drops the first five characters of the picture's name, so "type-perevodnoy" gives
    // "perevodnoy"; a name of five characters or fewer gives an empty string.
    gameTypeName = t.gameImage.size() > 5 ? t.gameImage.substr(5) : "";
}

// The tick's own active flag is the record of the selection; no field repeats it, so hiding the
// tick deselects the tile.
bool GameSelectElement::Selected() const {
    auto* check = Owner().FindDescendant("SelectedCheck");
    return check && check->ActiveSelf();
}

void GameSelectElement::gameSelect() {
    // Stored before anything is redrawn, so selectDefaultOther finds this tile again on the next
    // visit to the tab.
    SetNumber("last_selected_other", gameTypeID);
    std::vector<GameSelectElement*> tiles;
    // The search starts at the whole window, or at the tile's parent when no window was set.
    if (auto* panel = ParentWindow ? &ParentWindow->Owner() : Owner().Parent())
        panel->GetAllInChildren(tiles);
    // Visiting all tagged tiles makes this a single choice: this one gets the tick and the
    // selected frame, and the others lose theirs.
    for (auto* tile : tiles) {
        if (!tile->Owner().HasTag("OtherGamesElement")) continue;
        bool me = tile == this;
        auto& o = tile->Owner();
        Show(o.FindDescendant("SelectedCheck"), me);
        if (auto* frame = o.FindDescendant("FrameImage"))
            frame->Get<engine::Image>()->sprite = me ? "ui/frame-selected" : "ui/frame";
        // A grey button still answers a press, which selects its tile. Locked tiles keep the state
        // that initBlock gave them.
        if (!tile->locked) Grey(o.FindDescendant("StartButton"), !me);
    }
    if (auto* panel = ParentWindow.Get()) {
        if (auto* selector = panel->Owner().GetInChildren<DiffSelector>()) {
            // Game 1 uses the board sizes (type 2); every other game here uses the blocks setting
            // (type 3).
            selector->diffType = gameTypeID == 1 ? 2 : 3;
            selector->SetDefValue();
            engine::Ref<DiffSelector> ref(selector);
            // The default is applied again after half a second. The selector may be gone by then,
            // so the callback holds a Ref and tests it.
            Invoke("SetDiff", 0.5f, [ref] {
                if (ref) ref->SetDefValue();
            });
        }
        // The panel's description button serves only game 2 on this tab, and the prefix must
        // change with it.
        Show(panel->InfoButton.Get(), gameTypeID == 2);
        panel->infoPrefix = gameTypeID == 2 ? "blocks" : "";
        panel->updateRules(gameTypeID);
    }
}

void GameSelectElement::SetDiff() {
    if (ParentWindow)
        if (auto* selector = ParentWindow->Owner().GetInChildren<DiffSelector>()) selector->SetDefValue();
}

void GameSelectElement::StartGame() {
    // Repeats the lock check although the start button is hidden on a locked tile, so a call from
    // elsewhere starts nothing either.
    if (locked) return;
    auto& p = Profile();
    p.gameTypeID = gameTypeID;
    p.gameTypeName = gameTypeName;
    p.is_network = false;
    // PlayersSelector loads this scene once the number of players is chosen, so the profile has to
    // be filled before the popup opens.
    p.gameTypeScene = "SinglePlayer";
    OpenPopup("SelectPlayers");
}

void GameSelectElement::StartSolitaire() {
    if (locked) return;
    Profile().gameTypeID = gameTypeID;
    Profile().gameTypeName = gameTypeName;
    Profile().is_network = false;
    Profile().gameTypeScene = sceneName;
    // Solitaires with id 3 or higher open a notice instead of a scene; the profile already names
    // the game by then.
    if (gameTypeID >= 3) {
        OpenPopup("Windows/GameInDevWindow");
        return;
    }
    LoadScene(sceneName);
}

void GameSelectElement::StartOtherGame() {
    if (locked) return;
    // The first press only selects the tile, which also sets up its difficulty; a second press
    // starts the game.
    if (!Selected()) {
        gameSelect();
        return;
    }
    Profile().gameTypeID = gameTypeID;
    Profile().gameTypeName = gameTypeName;
    Profile().is_network = false;
    Profile().gameTypeScene = sceneName;
    LoadScene(sceneName);
}

void GameSelectElement::showInfo() {
    auto* window = OpenPopup("GameDiffInfo");
    if (!window) return;
    // The key prefix is the game's name without its first four characters: "abcdefg" gives "efg",
    // while a name of four or fewer is used whole.
    if (auto* info = window->Get<GameDiffInfo>())
        info->SolitaireInfo(gameTypeName.size() > 4 ? gameTypeName.substr(4) : gameTypeName);
}

// --- DiffSelector ---

void DiffSelector::SetDefValue() {
    // Each type has its own stored setting, and 1 is the default for all three.
    int value = diffType == 3   ? Integer("diff_blocks", 1)
                : diffType == 2 ? Integer("diff_2048", 1)
                                : Integer("diff_level", 1);
    const char* sizes[] = {"", "8x8", "6x6", "4x4", "3x3"};
    const char* keys[] = {"", "devil", "expert", "advanced", "noob"};
    // The labels are written here, before selectOption, because that returns early when the number
    // has not changed.
    for (int i = 1; i <= 4; ++i)
        if (Option[i]) SetText(Option[i]->FindChild("Label"), diffType == 2 ? sizes[i] : T(keys[i]));
    selectOption(value);
}

void DiffSelector::selectOption(int n) {
    if (n == lastOptionId) return;
    // It starts at 0, which is no option's number, so the first choice of 1 to 4 always gets past
    // the check above.
    lastOptionId = n;
    auto& p = Profile();
    // The level goes both into the profile and into the stored setting that SetDefValue reads
    // back.
    if (diffType == 2) {
        p.game2048DiffLevel = n;
        SetNumber("diff_2048", n);
    } else if (diffType == 3) {
        p.gameBlocksDiffLevel = n;
        SetNumber("diff_blocks", n);
    } else {
        p.gameTypeDiffLevel = n;
        SetNumber("diff_level", n);
    }
    // Every option is reset to a cream caption and a clear highlight first, so only the target set
    // below ends up lit.
    for (int i = 1; i <= 4; ++i) {
        if (!Option[i]) continue;
        if (auto* label = LabelOf(Option[i]->FindChild("Label"))) label->color = kColorInactive;
        if (auto* img = Option[i]->FindChild("OptionImage")) img->Get<engine::Image>()->color = {1, 1, 1, 0};
    }
    // Options 1 to 3 by number; every other value marks the last option.
    targetOption = n >= 1 && n <= 3 ? n : 4;
    auto& target = Option[targetOption];
    if (SelectorObject && target) {
        // The marker glides from option to option; when it first shows it stands on its option at once.
        const engine::Vec2 to = target->LocalPosition();
        if (!SelectorObject->ActiveSelf()) SelectorObject->SetLocalPosition(to);
        SelectorObject->SetActive(true);
        SelectorObject->Get<engine::Image>()->sprite = "ui/diff-" + std::to_string(targetOption);
        if (auto* move = SelectorObject->Get<SimpleObjectMove>()) {
            move->targetLocalX = static_cast<int>(to.x);
            move->targetLocalY = static_cast<int>(to.y);
        }
    }
    if (target)
        if (auto* label = LabelOf(target->FindChild("Label"))) label->color = kColorActive;
    // The highlight waits 0.3 seconds, during which the marker can travel, before startFade lets
    // Update raise it.
    Invoke("startFade", 0.3f, [this] { startFade(); });
}

void DiffSelector::startFade() {
    fadeAlpha_ = 0;
}

void DiffSelector::Update() {
    // A negative value means no fade is running; startFade sets 0 to begin one.
    if (fadeAlpha_ < 0) return;
    // At 2 per second the highlight is opaque after half a second; the fade ends just past 1.1,
    // about 0.55 seconds in.
    fadeAlpha_ += 2 * GetWorld().DeltaTime();
    auto& target = Option[targetOption];
    if (target)
        if (auto* img = target->FindChild("OptionImage"))
            img->Get<engine::Image>()->color = {1, 1, 1, std::min(1.f, fadeAlpha_)};
    if (fadeAlpha_ > 1.1f) {
        // The target may have changed during the fade, so the highlights of the other options are
        // cleared once more.
        fadeAlpha_ = -1;
        for (int i = 1; i <= 4; ++i)
            if (i != targetOption && Option[i])
                if (auto* img = Option[i]->FindChild("OptionImage"))
                    img->Get<engine::Image>()->color = {1, 1, 1, 0};
    }
}

// --- Players and descriptions ---

void PlayersSelector::Start() {
    for (int i = 1; i <= 3; ++i) {
        engine::Ref<engine::SceneObject> dig = Owner().FindDescendant("Dig" + std::to_string(i));
        // The three pictures start bouncing at 0, 0.6 and 1.2 seconds, one after another. The
        // window can close before the last, hence the Ref.
        Invoke("delay" + std::to_string(i), 0.6f * (i - 1), [dig] {
            if (dig)
                if (auto* a = dig->Get<engine::Animator>()) a->Play("LoopBounce");
        });
    }
}

void PlayersSelector::playerSelector(int n) {
    Profile().is_network = false;
    Profile().playersCount = n;
    Profile().sendGameStat(1);
    // Uses the scene that StartGame left in the profile; the player count is written first so that
    // the new scene can read it.
    LoadScene(Profile().gameTypeScene);
}

void GameDiffInfo::SolitaireInfo(const std::string& p) {
    const char* suffix[] = {"_devil_details", "_expert_details", "_advance_details", "_noob_details"};
    // The prefix "blocks" and the first suffix make the key "blocks_devil_details", whose text
    // goes to "string1".
    for (int i = 0; i < 4; ++i)
        SetText(Owner().FindDescendant("string" + std::to_string(i + 1)), T(p + suffix[i]));
}

}  // namespace tarvik::menus
