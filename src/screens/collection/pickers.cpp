/*
 * Builds the pickers' windows and tiles as templates and carries out what a click on a tile does.
 * A window fills its tiles from the player's tables when it starts, and a bound button then calls
 * the tile's component, which writes the choice to both the profile and the player's variables.
 * Avatar and cover tiles are made at run time, and choosing one rebuilds the whole list, the
 * clicked tile included. The four gadget tiles are fixed parts of their window and change in
 * place. Several parts are found by object name or tag, so the builders and the lookups must agree
 * on them.
 */
#include "screens/collection/pickers.h"

#include <algorithm>
#include <map>

#include "data/dict_types.h"
#include "data/l10n_types.h"
#include "data/metrics_types.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "games/tarvik/game_manager.h"
#include "kit/widgets.h"
#include "profile/quest_types.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik::menus {

namespace {

// The quest codes these pickers book.
constexpr int kActionAvatarChosen = 18;
constexpr int kActionGadgetUsed = static_cast<int>(QuestType::GadgetUsed);

// Goes depth first, parent before children. An object that is no longer alive ends the search of
// its whole branch, so nothing below it is collected.
void Collect(engine::SceneObject& o, const std::string& tag, std::vector<engine::SceneObject*>& out) {
    if (!o.IsAlive()) return;
    if (o.HasTag(tag)) out.push_back(&o);
    for (auto& child : o.Children()) Collect(*child, tag, out);
}

// A null object or one without an image is skipped, so callers can pass the result of a lookup
// unchecked.
void SetSprite(engine::SceneObject* o, const std::string& sprite) {
    if (o)
        if (auto* image = o->Get<engine::Image>()) image->sprite = sprite;
}

// The avatar tile keeps its button in a child, so the lookup goes through the children. An object
// without a button is left as it is.
void EnableButton(engine::SceneObject& o, bool on) {
    if (auto* button = o.GetInChildren<engine::Button>()) button->interactable = on;
}

// The tile sits in its container as built, at scale 1.
engine::SceneObject& Tile(engine::SceneObject& container, const std::string& templ) {
    auto& tile = container.GetWorld().Instantiate(templ, container);
    tile.localScale = {1, 1, 1};
    return tile;
}

// Turns one face of a gadget tile edge-on, or back.
engine::AnimationClip FlipClip(const std::string& name, bool open) {
    // The closing face narrows to nothing by 0.3, and the opening one stays at zero width until
    // 0.3 and is full at 0.6. Played together, the two clips therefore never show both faces at
    // once.
    engine::AnimationClip clip{.name = name};
    engine::AnimationTrack track{.path = "", .property = engine::AnimatedProperty::Scale};
    if (open)
        track.keys = {{0, {0, 1, 0, 0}}, {0.3f, {0, 1, 0, 0}}, {0.6f, {1, 1, 0, 0}}};
    else
        track.keys = {{0, {1, 1, 0, 0}}, {0.3f, {0, 1, 0, 0}}};
    clip.tracks.push_back(track);
    return clip;
}

void PlayOn(engine::SceneObject* face, const char* state) {
    if (face)
        if (auto* animator = face->Get<engine::Animator>()) animator->Play(state);
}

}  // namespace

// The result holds plain pointers that do not follow the objects' lifetime, so use it before
// anything in the trees is destroyed.
std::vector<engine::SceneObject*> ObjectsWithTag(engine::World& world, const std::string& tag) {
    std::vector<engine::SceneObject*> out;
    for (auto& root : world.Roots()) Collect(*root, tag, out);
    return out;
}

void Repaint(engine::World& world, const std::string& tag, const std::string& sprite) {
    for (auto* o : ObjectsWithTag(world, tag)) SetSprite(o, sprite);
}

// --- Avatars ---

void AvatarItem::Init(const std::string& picName) {
    // The frame is cleared here, so a caller must call Select after Init, as RefreshAvatar does.
    // An empty name makes a locked place: button off, lock shown, picture hidden.
    Show(avatarSelector.Get(), false);
    avatarPic = picName;
    EnableButton(Owner(), !picName.empty());
    Show(Owner().FindChild("Lock"), picName.empty());
    Show(avatarImage.Get(), !picName.empty());
    if (!picName.empty()) SetSprite(avatarImage.Get(), "avatars/" + picName);
}

void AvatarItem::Select() {
    Show(avatarSelector.Get(), true);
}
void AvatarItem::Unselect() {
    Show(avatarSelector.Get(), false);
}

void AvatarItem::chooseAvatar() {
    if (avatarPic.empty()) return;
    auto& p = Profile();
    SetNumber("current_avatar", avatarId);
    // This must be set before RefreshAvatar, which reads the profile to decide which new tile gets
    // the frame.
    p.currentAvatar = avatarId;
    // The name and the world are fetched while the tile still exists. RefreshAvatar destroys it,
    // and the repaint below needs both afterwards.
    std::string pic = avatarPic;
    auto& world = GetWorld();
    if (avatarWindow) avatarWindow->RefreshAvatar();  // this tile is gone after this
    Repaint(world, "AvatarImage", "avatars/" + pic);
    p.recordAction(kActionAvatarChosen, 1);
}

void AvatarSelectWindow::Start() {
    Initialize();
    RefreshAvatar();
}

void AvatarSelectWindow::RefreshAvatar() {
    // The template sets the container only after MakeWindow has returned. Without a container the
    // list is left untouched.
    if (!avatarContainer) return;
    std::vector<int> owned;
    // Several rows for one avatar give one tile. The order of the player's table is kept.
    for (auto& r : Player().GetTableData<MetricsTypes::avatars>())
        if (std::find(owned.begin(), owned.end(), r->dict_avatar_id) == owned.end())
            owned.push_back(r->dict_avatar_id);
    auto& container = *avatarContainer;
    auto& children = container.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Destroy();
    const int current = Profile().currentAvatar;
    for (int id : owned) {
        auto& tile = Tile(container, "AvatarTile");
        tile.SetName("Avatar" + std::to_string(id));
        auto& item = *tile.Get<AvatarItem>();
        item.avatarWindow = this;
        // Init comes before the id and the frame because it hides the selector. The tile gets its
        // window link so that a click can rebuild the list.
        item.Init(Content().GetRowData<DictTypes::avatars>(id)->pic);
        item.avatarId = id;
        // A current avatar of 0 frames no tile.
        if (id == current && current != 0) item.Select();
    }
    // Locked places are only counted, not matched to particular avatars. With 12 avatars in the
    // content and 3 owned, i runs from 3 to 11 and makes nine tiles, Locked4 to Locked12. If the
    // player owns as many as there are, none is made.
    const int total = static_cast<int>(Content().GetTableData<DictTypes::avatars>().size());
    for (int i = static_cast<int>(owned.size()); i < total; ++i) {
        auto& tile = Tile(container, "AvatarTile");
        tile.SetName("Locked" + std::to_string(i + 1));
        tile.Get<AvatarItem>()->Init("");
    }
}

// --- Card backs ---

void CoverItem::SelectCover() {
    // Locked places carry id 0, so they can never become the current card back.
    if (coverId <= 0) return;
    auto& p = Profile();
    SetNumber("current_cover", coverId);
    p.currentCover = coverId;
    // The sprite name is built before RefreshCover, because coverId belongs to a tile that the
    // refresh destroys. Unlike an avatar, a card back books no quest action.
    std::string sprite = "covers/" + Content().GetRowData<DictTypes::covers>(coverId)->pic;
    auto& world = GetWorld();
    if (windowLink) windowLink->RefreshCover();
    Repaint(world, "CoverImage", sprite);
}

void CoverSelectWindow::Start() {
    Initialize();
    RefreshCover();
}

void CoverSelectWindow::RefreshCover() {
    if (!coverContainer) return;
    // Card back 1 belongs to every player.
    std::vector<int> owned{1};
    // Since 1 is already in the list, a row for it adds no second tile. Rows for 4, 1 and 4 give
    // the order 1, 4.
    for (auto& r : Player().GetTableData<MetricsTypes::covers>())
        if (std::find(owned.begin(), owned.end(), r->dict_cover_id) == owned.end())
            owned.push_back(r->dict_cover_id);
    auto& container = *coverContainer;
    auto& children = container.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Destroy();
    const int current = Profile().currentCover;
    for (int id : owned) {
        auto& tile = Tile(container, "CoverTile");
        tile.SetName("Cover" + std::to_string(id));
        auto& item = *tile.Get<CoverItem>();
        item.windowLink = this;
        item.coverId = id;
        Show(item.lockImage.Get(), false);
        Show(item.coverImage.Get(), true);
        SetSprite(item.coverImage.Get(), "covers/" + Content().GetRowData<DictTypes::covers>(id)->pic);
        // A player who never chose one plays with card back 1.
        Show(item.selectorBlock.Get(), id == current || (current == 0 && id == 1));
    }
    // Card back 1 counts as owned here even without a row. With 10 in the content and only a row
    // for 4, two are owned and eight locked places follow.
    const int total = static_cast<int>(Content().GetTableData<DictTypes::covers>().size());
    for (int i = static_cast<int>(owned.size()); i < total; ++i) {
        auto& tile = Tile(container, "CoverTile");
        tile.SetName("Locked" + std::to_string(i + 1));
        auto& item = *tile.Get<CoverItem>();
        item.coverId = 0;
        Show(item.selectorBlock.Get(), false);
        Show(item.lockImage.Get(), true);
        Show(item.coverImage.Get(), false);
        // The template makes this background a target for the pointer; a locked place gives that
        // up as well as its button.
        if (auto* image = tile.Get<engine::Image>()) image->raycastTarget = false;
        EnableButton(tile, false);
    }
}

// --- Gadgets ---

void GadgetItem::Refresh() {
    // The frame and tick follow the profile alone, whatever the number of uses left.
    bool current = Profile().currentGadget == gadgetId;
    Show(gadgetSelector.Get(), current);
    Show(gadgetSelector2.Get(), current);
    // At speed 3 a face is edge-on after 0.1 s and the other fully open after 0.2 s. The delay in
    // Flip relies on this, so change the two together.
    for (auto* face : {gadgetFront.Get(), gadgetBack.Get()})
        if (face)
            if (auto* animator = face->Get<engine::Animator>()) animator->speed = 3;
    // The count must be set before Refresh is called. At zero the badge is hidden, so its text
    // need not be updated.
    bool usable = gadgetCount > 0;
    if (gadgetFront) SetSprite(gadgetFront->FindChild("Picture"), usable ? SpriteActive : SpriteInactive);
    Show(gadgetCountBack.Get(), usable);
    Show(gadgetInfo.Get(), usable);
    if (usable) SetText(gadgetCountText.Get(), std::to_string(gadgetCount));
    SetText(gadgetDesc.Get(), RowText<L10nTypes::Gadgets>(gadgetId));
}

void GadgetItem::Flip() {
    // The face coming up was switched off by the last turn, or built that way, so it has to be
    // shown before its clip plays.
    Show(gadgetFront.Get(), true);
    Show(gadgetBack.Get(), true);
    // The face turned away is put aside once it is edge-on, so that nothing of it shows.
    engine::Ref<engine::SceneObject> away(currentSide == 1 ? gadgetFront.Get() : gadgetBack.Get());
    // A second turn within 0.15 s must drop the pending call. Otherwise the first turn, from front
    // to back, would still hide the front just as the second brings it up again.
    CancelInvoke("face-away");
    Invoke("face-away", 0.15f, [away] {
        if (away) away->SetActive(false);
    });
    if (currentSide == 1) {
        PlayOn(gadgetFront.Get(), "GadgetClose");
        PlayOn(gadgetBack.Get(), "GadgetOpen");
        currentSide = 2;
    } else {
        PlayOn(gadgetBack.Get(), "GadgetClose");
        PlayOn(gadgetFront.Get(), "GadgetOpen");
        currentSide = 1;
    }
}

void GadgetItem::RotateBlock() {
    if (gadgetCount > 0) Flip();
}

void GadgetItem::gadgetClick() {
    // A gadget with no uses left can be neither chosen nor turned.
    if (gadgetCount <= 0) return;
    // The first click on a tile chooses the gadget; a click on the one already chosen turns it
    // over to its description.
    auto& p = Profile();
    if (p.currentGadget == gadgetId) {
        Flip();
        return;
    }
    p.currentGadget = gadgetId;
    SetNumber("current_gadget", gadgetId);
    // Every live gadget tile is visited, so the old choice loses its frame in the same pass that
    // lights the new one.
    for (auto* o : ObjectsWithTag(GetWorld(), "GadgetItemButton"))
        if (auto* tile = o->Get<GadgetItem>()) {
            if (tile->gadgetId == gadgetId)
                tile->gadgetActivate();
            else
                tile->gadgetDeactivate();
        }
}

void GadgetItem::gadgetActivate() {
    setActiveGadg();
}
void GadgetItem::setActiveGadg() {
    Show(gadgetSelector.Get(), true);
    Show(gadgetSelector2.Get(), true);
}
void GadgetItem::gadgetDeactivate() {
    Show(gadgetSelector.Get(), false);
    Show(gadgetSelector2.Get(), false);
}

void GadgetSelectWindow::Start() {
    Initialize();
    std::map<int, int> uses;
    // A gadget without a row here is later given 0 uses, which shows it as unavailable.
    for (auto& r : Player().GetTableData<MetricsTypes::gadgets>()) uses[r->dict_gadget_id] = r->number;
    for (int i = 1; i <= 4; ++i)
        if (auto* o = Owner().FindDescendant("GadgetItem" + std::to_string(i)))
            if (auto* tile = o->Get<GadgetItem>()) {
                auto it = uses.find(i);
                tile->gadgetCount = it == uses.end() ? 0 : it->second;
                // Refresh comes after the count because the picture, badge and question mark
                // depend on it.
                tile->Refresh();
            }
}

namespace {

// The card table of the active scene (or whatever stands for it), through the one method the picker needs.
std::function<void(int)> TableOfScene(engine::World& world) {
    // In each root a GameManager is preferred, then any component that is a GadgetTarget; the
    // first root with either wins. Roots that survive are passed over, as they are not part of the
    // active scene.
    for (auto& root : world.Roots()) {
        if (!root->IsAlive() || root->Survives()) continue;
        if (auto* table = root->GetInChildren<GameManager>()) {
            engine::Ref<GameManager> ref(table);
            return [ref](int id) {
                if (ref) ref.Get()->UseGadget(id);
            };
        }
        std::vector<engine::Component*> all;
        root->GetAllInChildren(all);
        for (auto* c : all)
            if (auto* target = dynamic_cast<GadgetTarget*>(c)) {
                // GadgetTarget is not a component, so no Ref can be made from it directly. The Ref
                // watches the component, and the plain pointer to the same object is used only
                // while that Ref holds.
                engine::Ref<engine::Component> ref(c);
                return [ref, target](int id) {
                    if (ref) target->UseGadget(id);
                };
            }
    }
    // The empty function tests false in useGadget, which then spends nothing.
    return nullptr;
}

}  // namespace

void GadgetSelectWindow::useGadget() {
    if (auto table = TableOfScene(GetWorld())) {
        auto& p = Profile();
        const int gadget = p.currentGadget;
        for (auto& row : Player().GetTableData<MetricsTypes::gadgets>()) {
            // Only a row of the current gadget with uses left is spent: 3 becomes 2, while 0 stays
            // 0 and the table is not called.
            if (row->dict_gadget_id != gadget || row->number <= 0) continue;
            row->number -= 1;
            Player().UpdateRowData(row);
            // The flag for gadget 1 is set before the table is called, so it is already in place
            // when UseGadget runs.
            if (gadget == 1) p.isDoubleKeys = true;
            table(gadget);
            p.recordAction(kActionGadgetUsed, 1);
        }
    }
    // The window closes whether or not a use was spent. A window already closing is not closed
    // again.
    if (!IsClosing()) Close();
}

// --- Templates ---

namespace {

// The lit frame around a chosen tile, stretched from its corners.
engine::SceneObject& SelectionFrame(engine::SceneObject& parent, const std::string& name, engine::Vec2 size) {
    // Each caller passes a size a little larger than its tile, so the frame stands out evenly: 216
    // around a 200 tile leaves 8 on each side.
    auto& o = parent.AddChild(name);
    o.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto& image = o.Add<engine::Image>("ui/frame-selected");
    image.type = engine::Image::Type::Sliced;
    for (float& b : image.border) b = 40;
    return o;
}

void BuildAvatarTile(engine::SceneObject& root) {
    root.SetSize({200, 200});
    auto& button = kit::TextButton(root, "Button", "", {200, 200}, {0, 0}, {.kind = kit::ButtonKind::Wood});
    (void)button;
    auto& image = kit::Picture(root, "Image", "avatars/1", {170, 170});
    // AvatarItem has no reference to the lock; Init finds it by this name.
    auto& lock = kit::Picture(root, "Lock", "icons/lock", {80, 80});
    (void)lock;
    auto& selector = SelectionFrame(root, "Selector", {216, 216});
    auto& item = root.Add<AvatarItem>();
    item.avatarImage = &image.Owner();
    item.avatarSelector = &selector;
    Bind(button, item, [](AvatarItem& a) { a.chooseAvatar(); });
}

void BuildCoverTile(engine::SceneObject& root) {
    root.SetSize({170, 250});
    // Background and button sit on the root itself, which is why RefreshCover can get the image
    // straight from the tile.
    auto& back = root.Add<engine::Image>(kit::sprites::kRow);
    back.raycastTarget = true;
    auto& button = kit::GenericButton(root.Add<engine::Button>());
    auto& image = kit::Picture(root, "Image", "covers/1", {150, 230});
    auto& lock = kit::Picture(root, "Lock", "icons/lock", {80, 80});
    auto& selector = SelectionFrame(root, "Selector", {190, 270});
    auto& item = root.Add<CoverItem>();
    item.coverImage = &image.Owner();
    item.lockImage = &lock.Owner();
    item.selectorBlock = &selector;
    Bind(button, item, [](CoverItem& c) { c.SelectCover(); });
}

void BuildGadgetTile(engine::SceneObject& parent, int id, engine::Vec2 at) {
    auto& b = kit::TextButton(parent, "GadgetItem" + std::to_string(id), "", {380, 500}, at,
                              {.kind = kit::ButtonKind::Wood});
    auto& root = b.Owner();
    // gadgetClick finds the tiles to update by this tag; a tile without it would keep its old
    // frame.
    root.AddTag("GadgetItemButton");
    auto& item = root.Add<GadgetItem>();
    item.gadgetId = id;
    item.SpriteActive = "gadgets/" + std::to_string(id);
    item.SpriteInactive = "gadgets/off/" + std::to_string(id);

    // Picture, question mark and badge are children of the front, so they turn away with it. Both
    // faces carry clips of the same names, because Flip plays either clip on either face.
    auto& front = root.AddChild("Front");
    front.Fill();
    auto& frontAnimator = front.Add<engine::Animator>();
    frontAnimator.AddClip(FlipClip("GadgetOpen", true));
    frontAnimator.AddClip(FlipClip("GadgetClose", false));
    // Refresh looks this picture up by name. It starts with the inactive sprite until the window
    // knows the count.
    kit::Picture(front, "Picture", item.SpriteInactive, {280, 280}, {0, 40});
    // The description is on the back: the question mark says so.
    auto& info = kit::Picture(front, "Info", "icons/question", {70, 70}, {135, 190});
    // The uses left, under the picture.
    auto& badge = kit::Panel(front, "Badge", {150, 76}, {0, -170}, true);
    kit::Text(badge, "Count", "0", {120, 60}, {0, 0}, {.size = 40, .color = kit::colors::kAmber});

    auto& back = root.AddChild("Back");
    back.Fill();
    // The back starts at zero width and switched off, which matches a currentSide of 1.
    back.localScale = {0, 1, 1};
    back.SetActive(false);
    auto& backAnimator = back.Add<engine::Animator>();
    backAnimator.AddClip(FlipClip("GadgetClose", false));
    backAnimator.AddClip(FlipClip("GadgetOpen", true));
    auto& desc = kit::Text(back, "Desc", "", {330, 440}, {0, 0}, {.size = 32});

    // Frame and tick hang on the tile, not on a face, so they neither turn nor vanish when it is
    // flipped.
    auto& selector = SelectionFrame(root, "Selector", {404, 524});
    auto& tick = kit::Picture(root, "Selector2", "icons/tick", {70, 70}, {-135, 190});
    item.gadgetFront = &front;
    item.gadgetBack = &back;
    item.gadgetDesc = &desc.Owner();
    item.gadgetInfo = &info.Owner();
    item.gadgetCountBack = &badge;
    item.gadgetCountText = badge.FindChild("Count");
    item.gadgetSelector = &selector;
    item.gadgetSelector2 = &tick.Owner();
    Bind(b, item, [](GadgetItem& g) { g.gadgetClick(); });
}

void BuildGadgetPicker(engine::SceneObject& root, bool ingame) {
    auto built = MakeWindow<GadgetSelectWindow>(
        root, {.size = {1840, ingame ? 1000.f : 900.f}, .title = T("gadgets")});
    auto& body = built.body();
    // In the game the row moves up by 70 and the window is 100 taller, which leaves room for the
    // use button below.
    float y = ingame ? 70 : 0;
    // The centres fall at -630, -210, 210 and 630, so the row is symmetric and tiles 380 wide have
    // gaps of 40. The ids 1 to 4 form the names that Start looks for.
    for (int i = 1; i <= 4; ++i) BuildGadgetTile(body, i, {-630 + (i - 1) * 420.f, y});
    if (ingame) {
        auto& use = kit::TextButton(body, "Use", T("use_gadget"), {520, 130}, {0, -370}, {.fontSize = 42});
        Bind(use, built.window, [](GadgetSelectWindow& w) { w.useGadget(); });
    }
}

}  // namespace

void RegisterPickerTemplates(engine::World& world) {
    // These two names are the ones the refresh methods instantiate for every place in their lists.
    world.RegisterTemplate("AvatarTile", BuildAvatarTile);
    world.RegisterTemplate("CoverTile", BuildCoverTile);
    world.RegisterTemplate("SelectAvatar", [](engine::SceneObject& root) {
        auto built = MakeWindow<AvatarSelectWindow>(root, {.size = {1840, 1100}, .title = T("avatars")});
        // The size given to the list equals the one BuildAvatarTile sets on its root; keep the two
        // in step.
        built.window.avatarContainer = &ScrollList(built.body(), "List", {200, 200}, 7);
    });
    world.RegisterTemplate("SelectCover", [](engine::SceneObject& root) {
        auto built = MakeWindow<CoverSelectWindow>(root, {.size = {1840, 900}, .title = T("card_backs")});
        built.window.coverContainer = &ScrollList(built.body(), "List", {170, 250}, 0);
    });
    world.RegisterTemplate("SelectGadget", [](engine::SceneObject& root) { BuildGadgetPicker(root, false); });
    world.RegisterTemplate("SelectGadgetIngame",
                           [](engine::SceneObject& root) { BuildGadgetPicker(root, true); });
}

}  // namespace tarvik::menus
