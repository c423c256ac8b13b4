#include "screens/menus.h"

#include "engine/world.h"
#include "screens/menu/main_menu.h"
#include "screens/prompts/prompts.h"
#include "screens/selection/selection.h"

namespace tarvik::menus {

void RegisterMenus(engine::World& world) {
    world.RegisterScene("MainMenu", BuildMainMenu);
    RegisterSelectionTemplates(world);
    RegisterPromptTemplates(world);
}

}  // namespace tarvik::menus
