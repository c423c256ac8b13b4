/*
 * Shows a division's icon by its number: setDivision records that a division was given, and Start
 * falls back to the one in the player's data only if none was.
 */
#include "screens/lobby/division_block.h"

#include "core/global.h"
#include "core/global_component.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "profile/player_data.h"

namespace tarvik {

void DivisionBlockController::Start() {
    if (isSetted) return;
    if (Global* global = G::Try(); global && global->PlayerData) Show(global->PlayerData->division);
}

// A number outside the list is logged as "none" and changes no icon, yet isSetted still becomes
// true and Start leaves the block alone.
void DivisionBlockController::setDivision(int division) {
    const bool known = division >= 0 && division < static_cast<int>(divisionIcons.size());
    engine::Debug("setDivision: {} NAME: {}", division,
                  known ? divisionIcons.at(static_cast<size_t>(division)) : std::string("none"));
    Show(division);
    isSetted = true;
}

void DivisionBlockController::Show(int division) {
    // A division without an icon leaves the icon as it is.
    if (division < 0 || division >= static_cast<int>(divisionIcons.size())) return;
    shown_ = division;
    if (divisionIcon) divisionIcon->sprite = divisionIcons.at(static_cast<size_t>(division));
}

}  // namespace tarvik
