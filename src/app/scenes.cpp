#include "app/scenes.h"

#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "games/blocks/view_blocks.h"
#include "games/game2048/view_2048.h"
#include "games/klondike/view_klondike.h"
#include "games/spider/view_spider.h"
#include "kit/widgets.h"

namespace app {

namespace {

// The first screen until the menus stand: the table top, a title and a button that answers a tap.
void BuildStartScreen(engine::SceneObject& root) {
    auto& canvasObject = root.AddChild("Canvas");
    auto& canvas = canvasObject.Add<engine::Canvas>();
    canvas.referenceSize = {2560, 1440};
    canvas.matchHeight = 1;
    kit::Background(canvasObject);
    auto& panel = kit::Panel(canvasObject, "Panel", {1200, 700});
    kit::Title(panel, "Title", "Tarvik", {900, 160}, {0, 180}, 120);
    auto& status =
        kit::Text(panel, "Status", "An evening of cards", {900, 80}, {0, 40}, {.color = kit::colors::kQuiet});
    auto& play = kit::TextButton(panel, "Play", "Play", {420, 120}, {0, -160});
    engine::Label* statusLabel = &status;
    play.OnTap([statusLabel] { statusLabel->SetText("Shuffling the deck…"); });
}

// The side games: 2048, the block puzzle, Klondike and Spider, with their templates.
void RegisterSideGames(engine::World& world) {
    world.RegisterScene("2048", tarvik::Build2048Scene);
    world.RegisterTemplate(tarvik::kTileTemplate2048, tarvik::BuildTile2048);
    world.RegisterScene("PuzzleBlock", tarvik::BuildPuzzleBlockScene);
    world.RegisterTemplate(tarvik::kFigureTemplate, tarvik::BuildPuzzleFigure);
    world.RegisterScene("Klondike", tarvik::BuildKlondikeScene);
    world.RegisterScene("Spider", tarvik::BuildSpiderScene);
}

}  // namespace

void RegisterScenes(engine::World& world) {
    world.RegisterScene("MainMenu", BuildStartScreen);
    RegisterSideGames(world);
}

}  // namespace app
