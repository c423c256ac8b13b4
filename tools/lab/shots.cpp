// `shots`: a picture of every scene in mid-game and of every window, by the real renderer, with the
// faults a player would see: a missing picture or text, a text outside its box, a button off the screen.
// Beside them, under sheets/, one contact sheet a picture folder: every built picture, labelled, to look
// the pictures over side by side.

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/device.h"
#include "core/global.h"
#include "core/global_component.h"
#include "core/windows/popups.h"
#include "core/windows/window.h"
#include "engine/draw.h"
#include "engine/headless/headless_ports.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/common/game_over_window.h"
#include "games/common/side_services.h"
#include "games/common/window_seam.h"
#include "games/tarvik/game_manager.h"
#include "games/tarvik/table_windows.h"
#include "kit/theme.h"
#include "lab.h"
#include "platform/renderer.h"
#include "platform/sdl_media.h"
#include "profile/player_data.h"
#include "screens/sample_data.h"

namespace lab {

namespace {

// Makes a flat file name of a scene or template path, so no subfolders are needed:
// "SinglePlayer/ConfirmExitGame" becomes "SinglePlayer-ConfirmExitGame.png".
std::string FileName(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '/') c = '-';
    return out + ".png";
}

// The part of an object that can be seen: inside every mask above it (a scrolling list's viewport).
// Returns false when nothing of it shows (scrolled away, not lost).
bool VisibleCorners(const engine::SceneObject& object, engine::Vec2& low, engine::Vec2& high) {
    engine::Vec2 c[4];
    object.WorldCorners(c);
    // Corner 0 is the low one and corner 2 the one opposite, so these two describe the whole
    // upright rectangle.
    low = c[0];
    high = c[2];
    for (auto* p = object.Parent(); p; p = p->Parent()) {
        if (!p->Get<engine::Mask>()) continue;
        engine::Vec2 m[4];
        p->WorldCorners(m);
        // Each mask can only shrink the rectangle. A button from y 0 to 100 under a viewport from
        // 150 to 400 ends with low 150 and high 100, which the last line reads as nothing visible.
        low = {std::max(low.x, m[0].x), std::max(low.y, m[0].y)};
        high = {std::min(high.x, m[2].x), std::min(high.y, m[2].y)};
    }
    return low.x < high.x && low.y < high.y;
}

// Reports what can be told from the objects and not from the pixels: texts too big for their
// boxes, buttons partly off the screen, and the exceptions the world has logged. It looks at the
// state as it was drawn, so call it before the world steps again.
void Inspect(engine::World& world, const std::string& shot, Report& report, const std::string& replay) {
    engine::World::Scope scope(world);
    engine::Vec2 screen = world.ScreenSize();
    for (auto& root : world.Roots()) {
        std::vector<engine::Label*> labels;
        root->GetAllInChildren(labels);
        for (auto* label : labels) {
            // Hidden and empty labels show the player nothing, so their boxes do not matter.
            if (!label->Owner().ActiveInHierarchy() || label->Text().empty()) continue;
            if (label->Overflows())
                report.Fault(shot + ": text outside its box at " + label->Owner().Path(), replay);
        }
        std::vector<engine::Button*> buttons;
        root->GetAllInChildren(buttons);
        for (auto* button : buttons) {
            engine::Vec2 low, high;
            if (!button->Owner().ActiveInHierarchy() || !VisibleCorners(button->Owner(), low, high)) continue;
            // The corners of the visible part alone: a button half scrolled out of its list is
            // judged by the half that shows.
            const engine::Vec2 c[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
            // One unit of slack lets a button that touches the edge pass despite rounding. The
            // break leaves one fault a button, however many corners are out.
            for (auto& p : c)
                if (p.x < -1 || p.y < -1 || p.x > screen.x + 1 || p.y > screen.y + 1) {
                    report.Fault(shot + ": button off the screen at " + button->Owner().Path(), replay);
                    break;
                }
        }
    }
    for (auto& line : world.ExceptionLog()) report.Fault(shot + ": exception: " + line, replay);
}

// A card of the person's hand that shares its rank with the most others, for the several-cards window.
int CardOfCommonestRank(const tarvik::GameManager& table) {
    const auto& hand = table.table.Seat(1).cards;
    // An empty hand gives -1, which the caller must check.
    int best = hand.empty() ? -1 : hand.front(), bestCount = 0;
    for (int id : hand) {
        int count = 0;
        for (int other : hand) count += table.table.Card(other).value == table.table.Card(id).value;
        // Strictly greater, so the first of equals stays: in a hand of 7, 9, 9, K, K the first 9
        // is returned. A card counts itself, so any card beats the starting 0.
        if (count > bestCount) best = id, bestCount = count;
    }
    return best;
}

// Opens a window of the card table the way the table does.
template <void (*Open)(tarvik::GameManager&)>
void AtTable(engine::World& world) {
    // The window's function is a template argument, so each entry below becomes a plain function
    // pointer that fits a constexpr table. Without a table in the scene nothing is opened.
    if (auto* table = tarvik::FindTable(world)) Open(*table);
}

// The windows of the game scenes, each opened the way its scene opens it, over a game under way. A window
// template that is neither a menu window nor listed here has no way to be shown, which is a fault.
struct SceneWindow {
    // The scene to load before opening; it also begins the picture's name.
    const char* scene;
    // Has to equal the template's path exactly, because Shots compares the two to decide whether a
    // window can be reached.
    const char* path;
    void (*open)(engine::World&);
};
constexpr SceneWindow kSceneWindows[] = {
    {"SinglePlayer", "SelectSocial", AtTable<[](tarvik::GameManager& t) { t.ShowChatWindow(); }>},
    {"SinglePlayer", "SelectGadgetIngame", AtTable<[](tarvik::GameManager& t) { t.ShowGadgetWindow(); }>},
    {"SinglePlayer", "TransferWindow", AtTable<[](tarvik::GameManager& t) { t.ShowTransferWindow(); }>},
    {"SinglePlayer", "MakeTurnUsingSeveralCardsWindow", AtTable<[](tarvik::GameManager& t) {
         // With an empty hand there is no card to offer, and the window stays closed.
         if (int card = CardOfCommonestRank(t); card >= 0) t.ShowFirstTurnUsingSeveralCards(card);
     }>},
    {"SinglePlayer", "ConfirmExitGame", AtTable<[](tarvik::GameManager& t) { t.GotoMenu(); }>},
    {"SinglePlayer", "GameOverWindow", AtTable<[](tarvik::GameManager& t) {
         // The game is still running, so the result window is opened directly and filled from the
         // seats, with the person as the first side and seat 2 as the second.
         auto* window = tarvik::OpenGameWindow(t.GetWorld(), "GameOverWindow");
         auto* over = window ? window->Get<tarvik::GameOverWindow>() : nullptr;
         if (!over) return;
         auto side = [&](int seat) {
             // Seats count from 1 and the list from 0. Seat 1 is the person, which the last field
             // marks.
             const auto& info = t.seats.at(static_cast<std::size_t>(seat - 1));
             return tarvik::ResultSide{info.playerName, info.playerLevel, info.playerAvatar, info.playerID,
                                       seat == 1};
         };
         over->InitBlock(side(1), side(2));
     }>},
    {"SinglePlayer", "Windows/NextLevelWindow",
     [](engine::World&) {
         if (auto* player = tarvik::G::O().PlayerData) player->showLevelProgress();
     }},
    {"Klondike", "GameOverSolitaire",
     [](engine::World& world) { tarvik::side::ShowSolitaireResult(world, 143, 412); }},
};

// The manifest's pictures by folder ("top" for those at the top): resource name and pixel size.
struct SheetPicture {
    std::string resource;
    engine::Vec2 size;
};
std::map<std::string, std::vector<SheetPicture>> ManifestByFolder(const std::string& assets) {
    std::map<std::string, std::vector<SheetPicture>> groups;
    // A manifest that cannot be read yields no groups, and ContactSheets reports that as a fault.
    std::ifstream in(assets + "/images.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string path;
        float w = 0, h = 0;
        // Lines that lack a path or a size, or that name something other than a PNG under images/,
        // are passed over.
        if (!(fields >> path >> w >> h) || !path.starts_with("images/") || !path.ends_with(".png")) continue;
        // Cuts the 7 characters of "images/" and the 4 of ".png": "images/cards/ace.png" becomes
        // "cards/ace", which is filed under "cards", while "images/logo.png" goes under "top".
        std::string resource = path.substr(7, path.size() - 11);
        auto slash = resource.find('/');
        groups[slash == std::string::npos ? "top" : resource.substr(0, slash)].push_back({resource, {w, h}});
    }
    return groups;
}

// A sheet a folder, drawn by the game's own image and label components on the software target.
void ContactSheets(const std::string& assets, const std::string& folder, const engine::Ports& base,
                   const std::shared_ptr<platform::Atlas>& atlas, Report& report, const std::string& replay) {
    constexpr int kColumns = 10;
    // A row is a square cell for the picture with a strip for its name below, 200 units high in
    // all; the padding stays free on each side of the picture.
    constexpr float kCell = 176, kLabel = 24, kPad = 10;
    auto groups = ManifestByFolder(assets);
    if (groups.empty()) report.Fault("no pictures listed in " + assets + "/images.txt", replay);
    std::filesystem::create_directories(std::filesystem::path(folder) / "sheets");
    for (auto& [group, pictures] : groups) {
        report.Run();
        // Rounds up, so that a last row that is not full still gets its space: 23 pictures make 3
        // rows and a sheet of 1760 by 600.
        const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
        const engine::Vec2 size{kColumns * kCell, static_cast<float>(rows) * (kCell + kLabel)};
        // Every folder gets a world of its own, as large as its sheet, so nothing carries over and
        // one unit is one pixel of the target.
        engine::World world(base, 1);
        world.SetScreenSize(size);
        {
            engine::World::Scope scope(world);
            auto& root = world.CreateRoot("Sheet");
            root.SetRootRect({size.x / 2, size.y / 2, size.x, size.y});
            root.Add<engine::Image>("", kit::colors::kWalnut);
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                const auto& picture = pictures[i];
                // x is the middle of the column and y the top of the row, counted down from the
                // sheet's top edge. Picture 12 stands in column 2 of row 1, so x is 440 and y is
                // 200.
                const float x = static_cast<float>(i % kColumns) * kCell + kCell / 2;
                const float y = static_cast<float>(i / kColumns) * (kCell + kLabel);
                // The smaller ratio keeps the shape and fits both sides into 156 units: a 312 by
                // 78 picture is halved to 156 by 39. Small pictures are enlarged by the same rule.
                const float fit =
                    std::min((kCell - 2 * kPad) / picture.size.x, (kCell - 2 * kPad) / picture.size.y);
                auto& image = root.AddChild(picture.resource);
                // Anchored at the top left corner with y pointing up, hence the minus sign:
                // picture 12 has its centre at -288.
                image.Anchor({0, 1}, {0.5f, 0.5f}, {x, -(y + kCell / 2)}, picture.size * fit);
                image.Add<engine::Image>(picture.resource);
                auto& name = root.AddChild(picture.resource + "#name");
                name.Anchor({0, 1}, {0.5f, 0.5f}, {x, -(y + kCell + kLabel / 2 - 4)}, {kCell - 6, kLabel});
                // The folder is dropped from the label, since the sheet already stands for it. For
                // a picture at the top find gives npos, and npos + 1 wraps to 0, which keeps the
                // whole name.
                auto& label =
                    name.Add<engine::Label>(picture.resource.substr(picture.resource.find('/') + 1), 15);
                label.literal = true;
                label.color = kit::colors::kCream;
            }
        }
        world.Step(1.0 / 60);
        engine::DrawList list;
        world.Draw(list);
        platform::Offscreen target(static_cast<int>(size.x), static_cast<int>(size.y), atlas);
        target.Render(list, size);
        std::string file = (std::filesystem::path(folder) / "sheets" / (group + ".png")).string();
        // A sheet that cannot be written is a fault, but the other folders are still drawn.
        if (!target.SavePng(file)) report.Fault("cannot write " + file, replay);
        for (auto& line : world.ExceptionLog())
            report.Fault("sheet " + group + ": exception: " + line, replay);
    }
}

// Plays the puzzles a little, the way a person would, so that their pictures show a game under way: 2048
// swiped round, the block puzzle's figures dragged over the board (those that do not fit fly back).
void PlayAWhile(tarvik::Device& device, const std::string& scene) {
    // Distances are shares of the screen's height, so the gestures scale with the --size asked
    // for.
    const engine::Vec2 screen = device.World().ScreenSize();
    if (scene == "2048") {
        auto* board = device.Find("GameFieldBlock");
        if (!board) return;
        const engine::Vec2 c = device.Center(*board);
        const float d = screen.y * 0.2f;
        const engine::Vec2 directions[] = {{0, d}, {d, 0}, {0, -d}, {-d, 0}};
        // The index runs 0, 3, 2, 1 and starts again, so the swipes go up, left, down, right,
        // three times round. The pause after each lets the tiles settle before the next.
        for (int i = 0; i < 12; ++i) {
            device.DragAt(c, c + directions[(i * 3) % 4], 6);
            device.Run(0.4);
        }
    } else if (scene == "PuzzleBlock") {
        auto* field = device.Find("GameFieldBlock");
        auto* board = field ? field->FindDescendant("Board") : nullptr;
        auto* figures = device.Find("CellLayer");
        if (!board || !figures) return;
        const engine::Vec2 c = device.Center(*board);
        const float step = screen.y * 0.2f;
        // Aims at nine points, three by three, around the middle of the board: i = 5 gives one
        // step to the right in the middle row.
        for (int i = 0; i < 9; ++i) {
            // Without figures there is nothing to drag, and the remainder below would divide by
            // zero.
            if (figures->ChildCount() == 0) break;
            const engine::Vec2 to =
                c + engine::Vec2{static_cast<float>(i % 3 - 1) * step, static_cast<float>(i / 3 - 1) * step};
            // The count is read anew each time, because a figure that was placed may have left the
            // layer.
            device.DragAt(device.Center(figures->Child(i % figures->ChildCount())), to, 6);
            device.Run(0.6);
        }
    }
}

}  // namespace

// First a probe lists the scenes and sorts the window templates, then the pictures are taken in
// turn: scenes, menu windows, game windows, selection panels and contact sheets. Faults are
// gathered all the way and printed at the end, so one bad window does not stop the rest. Returns 0
// without faults and 1 with any.
int Shots(const ShotsOptions& options) {
    Report report;
    std::filesystem::create_directories(options.folder);
    // Must come before SDL_Init. It keeps SDL from catching the interrupt signals, so Ctrl+C still
    // ends the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // No subsystem is started, so no display is needed; everything is drawn off screen.
    SDL_Init(0);
    const char* assetsEnv = std::getenv("TARVIK_ASSETS");
    std::string assets = assetsEnv ? assetsEnv : "";
    // The picture loader, the fonts and every offscreen target share this one atlas, so what a
    // world draws with is what the target finds.
    auto atlas = std::make_shared<platform::Atlas>();
    auto images = std::make_shared<platform::SdlImages>(atlas, assets + "/images");
    auto fonts = std::make_shared<platform::SdlFonts>(atlas);
    engine::Vec2 size{static_cast<float>(options.width), static_cast<float>(options.height)};
    // The replay covers the whole command, since there is no option for a single picture; every
    // fault of the run carries it.
    std::string replayBase = "tarvik-lab shots " + options.folder + " --size " +
                             std::to_string(options.width) + "x" + std::to_string(options.height) +
                             " --lang " + options.language;
    // Saved player data goes under a folder named after the process, so parallel runs do not meet
    // and the user's own data is not touched.
    auto data = std::filesystem::temp_directory_path() / ("tarvik-shots-" + std::to_string(::getpid()));

    std::vector<std::string> scenes, windows, unreachable;
    {
        // This device only answers what exists. It ends with its block, before the first picture
        // is taken.
        tarvik::Device probe({.dataFolder = (data / "probe").string(),
                              .assetFolder = assets,
                              .screen = size,
                              .images = images,
                              .fonts = fonts});
        scenes = probe.World().SceneNames();
        engine::World::Scope scope(probe.World());
        auto& bench = probe.World().CreateRoot("TemplateProbe");
        for (auto& path : probe.World().TemplatePaths()) {
            // Whether a template is a window shows only in its components, so each is built once,
            // looked at and destroyed again.
            auto& object = probe.World().Instantiate(path, bench);
            const bool menuWindow = object.Get<tarvik::Window>() || object.Get<tarvik::WindowUIE>();
            if (menuWindow) windows.push_back(path);
            const bool inScene = std::any_of(std::begin(kSceneWindows), std::end(kSceneWindows),
                                             [&](const SceneWindow& w) { return path == w.path; });
            // Tagged as a window, yet without a menu window component and without an entry in
            // kSceneWindows: nothing below would picture it, so it is kept to be reported.
            if (object.HasTag("Window") && !menuWindow && !inScene) unreachable.push_back(path);
            object.Destroy();
        }
    }
    platform::Offscreen target(options.width, options.height, atlas);
    engine::DrawList list;
    for (auto& scene : scenes) {
        if (scene == "Main" || scene == "First") continue;
        report.Run();
        // Starts the scene from an empty data folder, so that an earlier save cannot change the
        // picture.
        std::filesystem::remove_all(data / scene);
        tarvik::Device device({.dataFolder = (data / scene).string(),
                               .assetFolder = assets,
                               .screen = size,
                               .scene = scene,
                               .language = options.language == "ru" ? "Russian" : "English",
                               .images = images,
                               .fonts = fonts});
        // Simulated seconds, enough for the scene to start before anything is played or drawn.
        device.Run(3);
        PlayAWhile(device, scene);
        // The list is reused for all pictures, so it is cleared before each drawing.
        list.Clear();
        device.World().Draw(list);
        target.Render(list, size);
        std::string file = (std::filesystem::path(options.folder) / FileName(scene)).string();
        if (!target.SavePng(file)) report.Fault("cannot write " + file, replayBase);
        Inspect(device.World(), scene, report, replayBase);
    }
    // Every window template, opened with the window base over a menu with a seasoned player, run until it
    // has opened, with the data it would show. A template without a window (a tile, a row, a model) is a
    // part of something else and has no picture of its own.
    auto windowDevice = [&](const std::string& folder) {
        // Callers reuse the folder name, so it is wiped for each device; otherwise one window's
        // purchases or settings would show in the next.
        std::filesystem::remove_all(data / folder);
        auto device = std::make_unique<tarvik::Device>(
            tarvik::Device::Options{.dataFolder = (data / folder).string(),
                                    .assetFolder = assets,
                                    .screen = size,
                                    .language = options.language == "ru" ? "Russian" : "English",
                                    .images = images,
                                    .fonts = fonts});
        device->Run(0.5);
        // The profile is filled before the menu loads, so the menu is built from the sample data.
        tarvik::menus::SeedSampleProfile(device->World());
        device->World().LoadScene("MainMenu");
        device->Run(0.5);
        return device;
    };
    // Draws, saves and then inspects the device as it stands. The name serves both the file and
    // the fault messages, and the inspection runs even when the file could not be written.
    auto shoot = [&](tarvik::Device& device, const std::string& name) {
        list.Clear();
        device.World().Draw(list);
        target.Render(list, size);
        std::string file = (std::filesystem::path(options.folder) / FileName(name)).string();
        if (!target.SavePng(file)) report.Fault("cannot write " + file, replayBase);
        Inspect(device.World(), name, report, replayBase);
    };
    for (auto& path : windows) {
        report.Run();
        auto device = windowDevice("window");
        engine::SceneObject* window = nullptr;
        {
            engine::World::Scope scope(device->World());
            auto* layer = device->World().Find("PopupLayer");
            if (!layer) {
                report.Fault(path + ": the menu has no PopupLayer", replayBase);
                continue;
            }
            window = tarvik::OpenWindow(device->World(), path, *layer);
        }
        // One frame passes between opening the window and filling it. The window may be gone after
        // that, so it is checked again before the sample data goes in.
        device->Step();
        {
            engine::World::Scope scope(device->World());
            if (window && window->IsAlive()) tarvik::menus::FillSampleWindow(*window);
        }
        // The opening takes 0.4 s; the chest's award shows after about 2 s.
        device->Run(3);
        shoot(*device, path);
    }
    // The game scenes' windows over a game under way, with the seasoned player.
    for (const auto& entry : kSceneWindows) {
        report.Run();
        auto device = windowDevice("scene-window");
        device->World().LoadScene(entry.scene);
        // Gives the scene time to load and the game to get under way before the window is opened
        // over it.
        device->Run(4);
        {
            engine::World::Scope scope(device->World());
            entry.open(device->World());
        }
        device->Run(1.5);
        shoot(*device, std::string(entry.scene) + "/" + entry.path);
    }
    // Listed as faults and not passed over, so that a new window template must get an entry in
    // kSceneWindows.
    for (auto& path : unreachable)
        report.Fault(path + ": a window that no scene here opens, so it has no picture", replayBase);
    // The game selection in both of its layouts, whatever the screen.
    for (const char* panel : {"WindowSinglePlayer", "WindowSinglePlayerNarrow"}) {
        report.Run();
        auto device = windowDevice("panel");
        {
            engine::World::Scope scope(device->World());
            auto* menu = device->World().FindPath("MainMenu/Canvas/MainMenu");
            auto* object = device->World().FindPath(std::string("MainMenu/Canvas/") + panel);
            if (!menu || !object) {
                report.Fault(std::string("no selection panel ") + panel, replayBase);
                continue;
            }
            // The panel is switched on by hand and the menu hidden, so both layouts are pictured
            // whichever one this screen size would pick.
            object->SetActive(true);
            menu->SetActive(false);
        }
        device->Run(1.5);
        shoot(*device, std::string("MainMenu/") + panel);
    }
    {
        // The sheets need no game, so a bare set of headless ports will do, with only the pictures
        // and fonts replaced by the real ones.
        engine::headless::HeadlessPorts headless;
        engine::Ports ports = headless.Make();
        ports.images = images;
        ports.fonts = fonts;
        ContactSheets(assets, options.folder, ports, atlas, report, replayBase);
    }
    // All devices and sheets load through the same images object, so its list covers the whole
    // run. It is read last for that reason, and names each missing picture once.
    for (auto& [path, count] : images->Missing()) report.Fault("missing picture '" + path + "'", replayBase);
    // Every device that wrote here has been destroyed by now.
    std::filesystem::remove_all(data);
    return report.Finish();
}

}  // namespace lab
