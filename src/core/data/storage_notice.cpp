/*
 * Shows the two messages about the player's saved data and builds their windows. At each step
 * Update compares what the database component and its manager report with what was already told,
 * and Tell opens the matching window by template name. RegisterStorageNotices ties those names to
 * the builders, so it has to run before a notice can open.
 */
#include "core/data/storage_notice.h"

#include "core/data/database_component.h"
#include "core/l10n/localization_manager.h"
#include "core/windows/popups.h"
#include "core/windows/window.h"
#include "core/windows/window_frame.h"
#include "engine/ui/label.h"
#include "kit/widgets.h"

namespace tarvik {

void StorageNotices::Update() {
    auto* database = Owner().Get<DataManagerComponent>();
    if (!database) return;
    // The flag takes Tell's result, so a scene with no place for the window leaves it false and
    // the next step tries again. This stands before the manager test because a file can be set
    // aside and the new manager still fail to open.
    if (database->MovedAside() && !toldReplaced_) toldReplaced_ = Tell(kReplacedTemplate);
    const DataManager* manager = database->Manager();
    // Failures are compared by count: if it goes from 0 to 3 between steps, one window opens and
    // the next waits for a fourth.
    if (manager && manager->StorageFailures() > toldFailures_ && Tell(kDiskFullTemplate))
        toldFailures_ = manager->StorageFailures();
}

bool StorageNotices::Tell(const char* window) {
    engine::World& world = GetWorld();
    engine::SceneObject* layer = FindInActiveScene(world, "PopupLayer");
    if (!layer) layer = FindInActiveScene(world, "GUI Layer");
    if (!layer) layer = FirstCanvas(world);
    if (!layer) return false;
    return OpenWindow(world, window, *layer) != nullptr;
}

namespace {

// A title, one paragraph and an OK button that closes the window. The English texts stand where there is
// no text database (tests of single pieces); the Localizators put the chosen language's in their place.
void BuildStorageWindow(engine::SceneObject& root, const char* english, const char* key) {
    auto frame = BuildWindowFrame(root, {.size = {1100, 640}, .title = "Saved data", .closeButton = true});
    if (auto* title = root.FindDescendant("Title")) title->Add<Localizator>("storage_title");
    auto& window = root.Add<Window>();
    BindCloseButton(window, frame);
    auto& text = kit::Text(*frame.body, "Message", english, {960, 260}, {0, 60}, {.size = 38});
    text.Owner().Add<Localizator>(key);
    auto& ok = kit::TextButton(*frame.body, "Ok", "OK", {360, 110}, {0, -170});
    // A Localizator writes to the label on its own object, so it goes on the button's Text child.
    ok.Owner().FindChild("Text")->Add<Localizator>("ok");
    engine::Ref<Window> target(&window);
    // The Ref is tested at the tap, so nothing is closed when the window is already gone.
    ok.OnTap([target] {
        if (target) target.Get()->Close();
    });
}

}  // namespace

void BuildDatabaseReplacedWindow(engine::SceneObject& root) {
    BuildStorageWindow(
        root,
        "Your saved data could not be read, so the game has started afresh. The old file is kept "
        "beside the new one.",
        "database_replaced_text");
}

void BuildDiskFullWindow(engine::SceneObject& root) {
    BuildStorageWindow(
        root,
        "The disk is full, so your progress cannot be saved now. The game goes on and saves it as "
        "soon as there is room.",
        "disk_full_text");
}

void RegisterStorageNotices(engine::World& world) {
    world.RegisterTemplate(StorageNotices::kReplacedTemplate, BuildDatabaseReplacedWindow);
    world.RegisterTemplate(StorageNotices::kDiskFullTemplate, BuildDiskFullWindow);
}

}  // namespace tarvik
