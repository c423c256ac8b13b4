/*
 * Hands the world the builder functions of the menu screens, keyed by the names under which they
 * are later asked for.
 */
#include "screens/menus.h"

#include "engine/world.h"
#include "screens/collection/award.h"
#include "screens/collection/companion_picture.h"
#include "screens/collection/companions_store.h"
#include "screens/collection/pickers.h"
#include "screens/leaderboards/ratings.h"
#include "screens/menu/main_menu.h"
#include "screens/profile/profile_window.h"
#include "screens/prompts/prompts.h"
#include "screens/prompts/rate.h"
#include "screens/selection/selection.h"

namespace tarvik::menus {

void RegisterMenus(engine::World& world) {
    // The builder is passed as a function and not called here, so registering creates no objects.
    // The name is the lookup key: changing it means changing whoever loads the scene by it.
    world.RegisterScene("MainMenu", BuildMainMenu);
    RegisterSelectionTemplates(world);
    RegisterPromptTemplates(world);
    RegisterRateTemplates(world);
    world.RegisterTemplate("ProfileWindowNew", BuildProfileWindow);
    RegisterPickerTemplates(world);
    world.RegisterTemplate("Windows/AwardWindow", BuildAwardWindow);
    RegisterStoreTemplates(world);
    RegisterCompanionModels(world);
    RegisterRatingsTemplates(world);
}

}  // namespace tarvik::menus
