// The selection's scene objects: the panel in its two layouts, the tile templates and the small windows.
#include <algorithm>

#include "core/widgets/widgets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "screens/menu/anims.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"
#include "screens/selection/selection.h"

namespace tarvik::menus {

namespace {

// Builds one scrolling list and returns its content object, which SinglePlayerSelect keeps as the
// container that it empties and refills. A wide page scrolls a row sideways, a narrow one scrolls
// a grid up and down.
engine::SceneObject& ListPage(engine::SceneObject& parent, const std::string& name, bool wide) {
    auto& page = parent.AddChild(name);
    page.Fill(0, 0, 0, 0);
    auto& scroll = page.Add<engine::ScrollView>();
    scroll.horizontal = wide;
    scroll.vertical = !wide;
    scroll.MakeParts();
    auto& content = scroll.Content();
    auto& layout = content.Add<engine::LayoutGroup>(wide ? engine::LayoutGroup::Kind::Row
                                                         : engine::LayoutGroup::Kind::Grid);
    layout.spacing = 36;
    layout.fitContent = true;
    layout.alignment = 0;
    for (float& p : layout.padding) p = 24;
    if (!wide) {
        // The grid sits in the middle of its list, with equal margins; its top stays at the list's top.
        content.layout.pivot = {0.5f, 1};
        layout.alignment = 0.5f;
        // Equal to the size of the "GameTileSmall" template, so change both together.
        layout.cellSize = {400, 470};
        layout.columns = 0;
    }
    return content;
}

template <class Fn>
void OnTile(engine::Button& b, engine::SceneObject& tile, Fn fn) {
    // Redraw destroys tiles, so the handler holds a Ref and looks the component up at each tap;
    // with the tile gone it does nothing.
    engine::Ref<engine::SceneObject> ref(tile);
    b.OnTap([ref, fn] {
        if (ref)
            if (auto* t = ref->Get<GameSelectElement>()) fn(*t);
    });
}

// Builds a tile's parts around its centre, with y growing upwards. initBlock, gameSelect and
// Redraw find these parts by name, so renaming one here breaks them: some skip a missing part
// silently.
void BuildTile(engine::SceneObject& root, engine::Vec2 size) {
    root.SetSize(size);
    auto& tile = root.Add<GameSelectElement>();
    (void)tile;
    auto& frame = kit::Panel(root, "FrameImage", size, {0, 0}, true);
    frame.Get<engine::Image>()->sprite = "ui/frame";
    float w = size.x, h = size.y;
    // Top down: the picture, the name, the figures, and the button at the foot, none over another.
    float pictureHeight = std::min((w - 60) * 0.75f, h - 300);
    // For a tile of 460 by 600 the picture is 300 high with its top at 270. The name then sits at
    // -66, the figures at -128 and the button at -230, with its upper edge at -180. In the 400 by
    // 470 tile the limit h - 300 cuts the picture to 170.
    float pictureTop = h * 0.5f - 30;
    kit::Picture(root, "GameImage", "game-types/type-perevodnoy", {w - 60, pictureHeight},
                 {0, pictureTop - pictureHeight * 0.5f});
    float nameY = pictureTop - pictureHeight - 36;
    kit::Text(root, "GameName", "", {w - 40, 60}, {0, nameY}, {.size = 40, .face = engine::FontFace::Title});
    float statY = nameY - 62;
    kit::Picture(root, "IconStat1", "icons/trophy", {44, 44}, {-w * 0.32f, statY});
    kit::Text(root, "GameStat1", "---", {w * 0.3f, 48}, {-w * 0.12f, statY}, {.size = 32});
    kit::Picture(root, "IconStat2", "icons/star", {44, 44}, {w * 0.12f, statY});
    kit::Text(root, "GameStat2", "--", {w * 0.3f, 48}, {w * 0.3f, statY}, {.size = 32});
    auto& start =
        kit::TextButton(root, "StartButton", T("play"), {w - 80, 100}, {0, -h * 0.5f + 70}, {.fontSize = 38});
    // Takes the same place and size as StartButton; initBlock shows one or the other.
    auto& locked = root.AddChild("LockedButton");
    locked.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -h * 0.5f + 70}, {w - 80, 100});
    kit::Block(locked, "Shade", kit::colors::kShade, {w - 80, 100});
    kit::Picture(locked, "Lock", "icons/lock", {56, 56}, {-(w - 80) * 0.5f + 50, 0});
    kit::Text(locked, "LockedLevel", "", {w - 200, 80}, {30, 0}, {.size = 28, .color = kit::colors::kQuiet});
    auto& check = kit::Picture(root, "SelectedCheck", "icons/tick", {64, 64}, {w * 0.5f - 44, h * 0.5f - 44});
    // Starts hidden because Selected reads this flag, so a new tile counts as not selected.
    check.Owner().SetActive(false);
    auto& info = kit::IconButton(root, "InfoButton", "icons/rules", 88, {-w * 0.5f + 56, h * 0.5f - 56});
    // Redraw shows it for the games that have a description.
    info.Owner().SetActive(false);
    // The kind is tested at the tap, not here, because Redraw sets isOther and isSolitaire only
    // after the template has been built.
    OnTile(start, root, [](GameSelectElement& t) {
        if (t.isOther)
            t.StartOtherGame();
        else if (t.isSolitaire)
            t.StartSolitaire();
        else
            t.StartGame();
    });
    OnTile(info, root, [](GameSelectElement& t) { t.showInfo(); });
    // A tap on the picture of a side game selects it, as the first press of its button does.
    auto& pick = kit::GenericButton(root.FindChild("GameImage")->Add<engine::Button>());
    pick.pressedScale = 0.97f;
    // The picture has to take part in hit testing, or its button would get no taps.
    root.FindChild("GameImage")->Get<engine::Image>()->raycastTarget = true;
    OnTile(pick, root, [](GameSelectElement& t) {
        // Pictures of card games and solitaires ignore taps, and so do those of locked tiles.
        if (t.isOther && !t.locked) t.gameSelect();
    });
}

}  // namespace

// Builds the whole panel and hands its parts to SinglePlayerSelect and DiffSelector. Both work
// through these references, so each one must be filled in here.
engine::SceneObject& BuildSelectionPanel(engine::SceneObject& canvas, const std::string& name, bool wide,
                                         engine::SceneObject& menu) {
    auto& panel = canvas.AddChild(name);
    panel.Fill();
    kit::Block(panel, "Shade", kit::colors::kShade, {10, 10}).Owner().Fill();
    // The shade covers the whole canvas and takes the taps that miss the frame, which keeps them
    // from the menu behind it.
    panel.FindChild("Shade")->Get<engine::Image>()->raycastTarget = true;
    auto& select = panel.Add<SinglePlayerSelect>();
    select.wide = wide;
    select.MainMenu = &menu;

    auto& frame = kit::Panel(panel, "Frame", {10, 10});
    frame.Fill(60, 40, 60, 40);
    kit::Title(frame, "Title", T("new_game"), {900, 100}, {0, 0}, 64)
        .Owner()
        .Anchor({0.5f, 1}, {0.5f, 1}, {0, -30}, {900, 100});
    auto& back = kit::IconButton(frame, "Back", "icons/back", 110, {0, 0});
    back.Owner().Anchor({0, 1}, {0.5f, 0.5f}, {90, -80}, {110, 110});

    std::vector<std::string> captions = {T("card_games"), T("solitaires_tab"), T("other_games_tab")};
    float tabWidth = wide ? 1500 : 1400;
    auto& tabs = kit::TabRow(frame, "Tabs", captions, {tabWidth, 110}, {0, 0});
    // The row's own object is reached as the parent of its first button, so the list of captions
    // must not be empty.
    tabs.buttons.front()->Owner().Parent()->Anchor({0.5f, 1}, {0.5f, 1}, {0, -150}, {tabWidth, 110});
    engine::Ref<SinglePlayerSelect> ref(select);
    tabs.onSelect = [ref](int index) {
        // The row counts from 0 and showTab from 1. Tapping the tab already shown is ignored,
        // which keeps its difficulty and selection untouched.
        if (ref && ref->ShownTab() != index + 1) ref->showTab(index + 1);
    };

    auto& lists = frame.AddChild("Lists");
    // The tabs end 260 below the frame's top (150 + 110) and the selector ends 230 above its foot
    // (40 + 190); these margins clear both.
    lists.Fill(40, 260, 40, 290);
    select.tabTarvik = &lists.AddChild("TabTarvik");
    select.tabTarvik->Fill();
    select.gamesContainer = &ListPage(*select.tabTarvik, "List", wide);
    select.tabSolitaire = &lists.AddChild("TabSolitaire");
    select.tabSolitaire->Fill();
    select.solitaireContainer = &ListPage(*select.tabSolitaire, "List", wide);
    // This is the page of the third tab, the other games, though the field is called tabCardGames.
    select.tabCardGames = &lists.AddChild("TabOther");
    select.tabCardGames->Fill();
    select.otherContainer = &ListPage(*select.tabCardGames, "List", wide);

    // The difficulty selector along the bottom, with the descriptions' button beside it.
    auto& diff = frame.AddChild("DiffSelector");
    diff.Anchor({0.5f, 0}, {0.5f, 0}, {0, 40}, {1400, 190});
    kit::Text(diff, "Caption", T("difficulty"), {1200, 50}, {0, 70},
              {.size = 32, .color = kit::colors::kQuiet});
    auto& selector = diff.Add<DiffSelector>();
    auto& marker = kit::Picture(diff, "SelectorObject", "ui/diff-1", {300, 110}, {0, -30});
    // selectOption relies on the marker being hidden at first: it then places it straight on the
    // option instead of letting it glide there.
    marker.Owner().SetActive(false);
    marker.Owner().Add<SimpleObjectMove>();
    selector.SelectorObject = &marker.Owner();
    engine::Ref<DiffSelector> sel(selector);
    // Options are numbered from 1, and Option[0] stays empty.
    for (int i = 1; i <= 4; ++i) {
        auto& option = diff.AddChild("Option" + std::to_string(i));
        // The centres fall at -480, -160, 160 and 480; with a width of 300 this leaves gaps of 20.
        option.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-480 + (i - 1) * 320.f, -30}, {300, 110});
        auto& img = option.Add<engine::Image>(kit::sprites::kButtonGhost);
        img.raycastTarget = true;
        // Fully transparent until the selector's fade raises its alpha.
        auto& highlight = kit::Block(option, "OptionImage", {1, 1, 1, 0}, {300, 110});
        highlight.sprite = "ui/button-amber";
        kit::Text(option, "Label", "", {270, 90}, {0, 0}, {.size = 36});
        // The number is captured by value, so each button keeps its own.
        kit::GenericButton(option.Add<engine::Button>()).OnTap([sel, i] {
            if (sel) sel->selectOption(i);
        });
        selector.Option[i] = &option;
    }
    auto& info = kit::IconButton(frame, "InfoButton", "icons/question", 110, {0, 0});
    info.Owner().Anchor({1, 0}, {0.5f, 0.5f}, {-110, 135}, {110, 110});
    // This is the panel's own button; tiles have a part of the same name, which Redraw controls
    // separately.
    select.InfoButton = &info.Owner();
    info.OnTap([ref] {
        if (ref) ref->buttonDiffInfo();
    });
    back.OnTap([ref] {
        if (ref) ref->buttonCloseNewGame();
    });
    return panel;
}

// The names are the strings that Redraw and the OpenPopup calls use, so a change to one needs the
// same change there. They have to be registered before the first list is drawn.
void RegisterSelectionTemplates(engine::World& world) {
    world.RegisterTemplate("GameTile", [](engine::SceneObject& root) { BuildTile(root, {460, 600}); });
    world.RegisterTemplate("GameTileSmall", [](engine::SceneObject& root) { BuildTile(root, {400, 470}); });
    world.RegisterTemplate("SelectPlayers", BuildSelectPlayers);
    world.RegisterTemplate("GameDiffInfo", BuildGameDiffInfo);
    world.RegisterTemplate("Windows/GameInDevWindow", BuildGameInDevWindow);
}

void BuildSelectPlayers(engine::SceneObject& root) {
    auto built = MakeWindow(root, {.size = {1300, 700}, .title = T("players_count")});
    auto& selector = root.Add<PlayersSelector>();
    engine::Ref<PlayersSelector> ref(selector);
    for (int i = 1; i <= 3; ++i) {
        // Buttons 1 to 3 stand for 2 to 4 players. The picture's object is named by button number
        // but its sprite by player count: "Dig1" shows "ui/players-2".
        int players = i + 1;
        auto& b = kit::TextButton(built.body(), "Players" + std::to_string(players), "", {330, 380},
                                  {-380 + (i - 1) * 380.f, 0}, {.kind = kit::ButtonKind::Wood});
        auto& dig = kit::Picture(b.Owner(), "Dig" + std::to_string(i),
                                 "ui/players-" + std::to_string(players), {260, 260}, {0, 0});
        // PlayersSelector::Start plays this animation by its name, so the two strings must match.
        anims::With(dig.Owner(), anims::Bounce("LoopBounce", 0.08f, 1.8f, true));
        b.OnTap([ref, players] {
            if (ref) ref->playerSelector(players);
        });
    }
}

void BuildGameDiffInfo(engine::SceneObject& root) {
    auto built = MakeWindow(root, {.size = {1500, 900}, .title = T("difficulty")});
    root.Add<GameDiffInfo>();
    auto& column = built.body().AddChild("Column");
    column.Fill();
    // These are the texts for the card games; SolitaireInfo overwrites them when another game asks
    // for its own.
    const char* keys[] = {"tarvik_devil_details", "tarvik_expert_details", "tarvik_advance_details",
                          "tarvik_noob_details"};
    for (int i = 0; i < 4; ++i) {
        // Rows stand at 240, 75, -90 and -255; at a height of 150 that leaves 15 between them.
        auto& row =
            kit::Panel(column, "Row" + std::to_string(i + 1), {1340, 150}, {0, 240 - i * 165.f}, true);
        kit::Picture(row, "Mark", "ui/diff-" + std::to_string(i + 1), {120, 110}, {-590, 0});
        // SolitaireInfo looks for "string1" to "string4", in the same order from devil to noob.
        kit::Text(row, "string" + std::to_string(i + 1), T(keys[i]), {1120, 130}, {70, 0},
                  {.size = 34, .align = engine::Label::Align::Left});
    }
}

// The notice that StartSolitaire opens for a game it does not load; its one button closes the
// window.
void BuildGameInDevWindow(engine::SceneObject& root) {
    auto built = MakeWindow(root, {.size = {1100, 560}, .title = T("game_in_dev")});
    kit::Picture(built.body(), "Tea", "items/tea", {200, 200}, {0, 70});
    auto& ok = kit::TextButton(built.body(), "Ok", T("ok"), {360, 110}, {0, -140});
    Bind(ok, built.window, [](Window& w) { w.Close(); });
}

}  // namespace tarvik::menus
