#include "app/scenes.h"

#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "games/tarvik/table_view.h"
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

// The card table: the scene "SinglePlayer" and its windows, the result windows included.
void RegisterCardTable(engine::World& world) {
    tarvik::RegisterCardTableScenes(world);
}

}  // namespace

void RegisterScenes(engine::World& world) {
    world.RegisterScene("MainMenu", BuildStartScreen);
    RegisterCardTable(world);
}

}  // namespace app
