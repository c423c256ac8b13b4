/*
 * Builds the online scene on top of the single-player one: the ordinary builder lays out the table
 * and the GUI, then the manager on "Table" is exchanged and a menu button goes into each of the
 * two GUI layouts that is present. A scene without a table or a GUI layer throws.
 */
#include "games/online/multiplayer_view.h"

#include <stdexcept>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "games/online/game_manager_multiplayer.h"
#include "games/tarvik/table_host.h"
#include "games/tarvik/table_view.h"
#include "kit/widgets.h"
#include "net/online.h"

namespace tarvik {

void BuildMultiPlayer(engine::SceneObject& root) {
    root.Add<Online>();
    BuildSinglePlayer(root);
    engine::SceneObject* tableObject = root.FindChild("Table");
    engine::SceneObject* gui = root.FindChild("GUI Layer");
    if (!tableObject || !gui) throw std::runtime_error("the card table scene has no table");
    // The single-player table gives way before it starts; only the online one plays here.
    if (auto* single = tableObject->Get<GameManager>()) tableObject->DestroyComponent(*single);
    const std::string menuText = TableHostOf(root.GetWorld()).Text("menu");
    for (auto& child : gui->Children()) {
        if (child->Name() != "Widescreen" && child->Name() != "Ipad") continue;
        auto& menu = kit::TextButton(*child, "Menu Button", menuText, {110, 40}, {0, -60},
                                     {.kind = kit::ButtonKind::Wood, .fontSize = 20});
        engine::World* world = &root.GetWorld();
        // The tap looks the table up in the world when it happens, because the button is made
        // before the online table is added below.
        menu.OnTap([world] {
            for (auto& top : world->Roots())
                if (auto* table = top->GetInChildren<GameManagerMultiplayer>()) {
                    table->GotoMenu();
                    return;
                }
        });
    }
    tableObject->Add<GameManagerMultiplayer>();
}

}  // namespace tarvik
