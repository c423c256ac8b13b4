#include "games/tarvik/table_view.h"

#include <algorithm>
#include <iterator>

#include <string>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/game_over_window.h"
#include "games/tarvik/achievements.h"
#include "games/tarvik/game_manager.h"
#include "games/tarvik/table_widgets.h"
#include "games/tarvik/table_windows.h"
#include "kit/widgets.h"

namespace tarvik {

namespace {

using engine::SceneObject;
using engine::Vec2;

SceneObject& Marker(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size = {4, 4}) {
    auto& o = parent.AddChild(name);
    o.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return o;
}

SceneObject& Layer(SceneObject& parent, const std::string& name) {
    auto& o = parent.AddChild(name);
    o.Fill();
    return o;
}

struct PlaceGeometry {
    Vec2 avatar, name, left, right;
    bool side = false;
};

// Screen places 1 (the person, below), 2 (left), 3 (across), 4 (right), relative to the half height.
PlaceGeometry Place(int place, float h, float w) {
    switch (place) {
        case 1:
            return {{-w + 52, -h + 62}, {-w + 52, -h + 19}, {-266, -h + 56}, {134, -h + 56}};
        case 2:
            return {{-w + 46, h - 104}, {-w + 46, h - 146}, {-w + 58, -h + 132}, {-w + 58, h - 194}, true};
        case 3:
            return {{-200, h - 50}, {-200, h - 94}, {-120, h - 52}, {120, h - 52}};
        default:
            return {{w - 46, h - 104}, {w - 46, h - 146}, {w - 58, -h + 132}, {w - 58, h - 194}, true};
    }
}

void BuildPlace(SceneObject& parent, int place, float h, float w) {
    const PlaceGeometry g = Place(place, h, w);
    auto& root = parent.AddChild("Player" + std::to_string(place));
    root.Fill();
    // The companion's place: the table puts the seat's model in it. A bot's companion takes the place of
    // its picture, a little larger; the person's sits in the corner right of the buttons, looking in.
    const bool person = place == 1;
    const Vec2 companionAt = person ? Vec2{w - 50, -h + 50} : g.avatar + Vec2{0, 4};
    const Vec2 companionSize = person ? Vec2{84, 84} : Vec2{96, 96};
    auto& companionShadow =
        Marker(root, "Companion Shadow", companionAt - Vec2{0, companionSize.y * 0.42f}, {64, 14});
    companionShadow.Add<engine::Image>("kit/shadow", engine::Color(0, 0, 0, 0.35f));
    auto& profile = Marker(root, "Profile", g.avatar, {76, 76});
    auto glow = [&](const std::string& name, engine::Color colour) {
        auto& o = profile.AddChild(name);
        o.Fill(-9, -9, -9, -9);
        o.Add<engine::Image>("kit/circle", colour.WithAlpha(0.55f));
        o.SetActive(false);
    };
    glow("Attacking Glow", kit::colors::kRed);
    glow("Defending Glow", kit::colors::kCrystal);
    auto icon = [&](const std::string& name, engine::Color colour, bool on) {
        auto& o = profile.AddChild(name);
        o.Fill(-3, -3, -3, -3);
        o.Add<engine::Image>("kit/circle", colour);
        o.SetActive(on);
    };
    icon("Profile Icon", kit::colors::kRim, true);
    icon("Attacking Profile Icon", kit::colors::kAmberDeep, false);
    icon("Defending Profile Icon", kit::colors::kCrystal, false);
    auto& avatar = Marker(root, "Avatar", g.avatar, {64, 64});
    auto& timer = avatar.AddChild("Timer");
    timer.Fill(-6, -6, -6, -6);
    auto& ring = timer.Add<engine::Image>("kit/circle", engine::Color::Hex(0x5FBF5A));
    ring.type = engine::Image::Type::Filled;
    ring.fill = engine::Image::Fill::Radial360;
    ring.fillAmount = 0;
    timer.Add<TimerFiller>().image = &ring;
    auto& image = avatar.AddChild("Image");
    image.Fill(2, 2, 2, 2);
    image.Add<engine::Image>("avatars/" + std::to_string(place == 1 ? 1 : place + 1));
    // The name lies under the picture on one line, within the screen's edge: a long one is set smaller.
    const float room = 2 * std::min(g.name.x + w, w - g.name.x) - 8;
    auto& name =
        kit::Text(root, "Username", "", {std::min(132.f, room), 22}, g.name, {.size = 16, .shadow = true});
    name.minSize = 8;
    name.wrap = false;
    auto& panel = root.AddChild("Panel");
    panel.Fill();
    Marker(panel, "Center", (g.left + g.right) * 0.5f);
    Marker(panel, "Left Marker", g.left);
    Marker(panel, "Right Marker", g.right);
    auto& count = Marker(panel, "Cards Left Shadow", g.avatar + Vec2{27, 27}, {26, 26});
    count.Add<engine::Image>("kit/circle", kit::colors::kPanel);
    auto& countText =
        kit::Text(count, "Cards Left", "", {24, 20}, {0, 0}, {.size = 14, .color = kit::colors::kAmber});
    count.Add<CardsLeftPlayer>().label = &countText;
    countText.SetEnabled(false);
    count.Get<engine::Image>()->SetEnabled(false);
    auto& companion = Marker(root, "Companion", companionAt, companionSize);
    companion.Add<CompanionClickHandler>();
    companion.SetActive(false);
    companionShadow.SetActive(false);
}

// The bubble picture's nine slices, in its pixels (left, bottom, right, top): the left border holds the
// tail, the bottom one the tail's height, so that only the plain middle stretches.
constexpr float kBubbleBorder[4] = {100, 64, 28, 30};
constexpr float kBubbleScale = 0.4f;  // table units per picture pixel
constexpr float kBubbleHeight = 72;
// The middle of the bubble's body stands this far above the middle of the picture, past the tail.
constexpr float kBubbleBodyRise = (48 - 12) * kBubbleScale / 2;

// One of a seat's two bubble shapes: the picture as drawn, or mirrored so that its tail is on the right.
SceneObject& BubbleShape(SceneObject& bubble, const std::string& name, bool mirrored) {
    auto& shape = bubble.AddChild(name);
    // The shape's tail side is fixed at the bubble's place; the shape grows away from it.
    shape.Anchor({0.5f, 0.5f}, {mirrored ? 1.f : 0.f, 0.5f}, {0, 0}, {Chat::kMaxWidth / 2, kBubbleHeight});
    auto& image = shape.Add<engine::Image>("ui/bubble");
    image.type = engine::Image::Type::Sliced;
    std::copy(std::begin(kBubbleBorder), std::end(kBubbleBorder), image.border);
    image.borderScale = kBubbleScale;
    image.flipX = mirrored;
    image.raycastTarget = true;
    return shape;
}

void BuildBubble(SceneObject& parent, int place, float h, float w) {
    const PlaceGeometry g = Place(place, h, w);
    // The right-hand seat's bubble stands left of its picture, so its tail is turned to the right.
    const bool mirrored = place == 4;
    Vec2 at = g.avatar + Vec2{mirrored ? -35.f : 35.f, place == 1 ? 40.f : -8.f};
    auto& bubble = Marker(parent, "Player" + std::to_string(place), at);
    auto& chat = bubble.Add<Chat>();
    chat.normal = &BubbleShape(bubble, "Normal", false);
    chat.upsideDown = &BubbleShape(bubble, "Upside Down", true);
    chat.isChatWindowUpsideDown = mirrored;
    chat.label =
        &kit::Text(bubble, "Text", "", {Chat::kMaxWidth - Chat::kTextMargin, kBubbleHeight - 28},
                   {0, kBubbleBodyRise}, {.size = 16, .color = kit::colors::kWalnutDark, .literal = true});
    // A text keeps its size and the bubble widens to it; one too long for the widest bubble wraps, and
    // only one that then needs more than the body's two lines is set a little smaller.
    chat.label->minSize = 12;
    chat.image = &kit::Picture(bubble, "Smile", "smiles/1", {42, 42}, {0, kBubbleBodyRise});
    chat.image->Owner().SetActive(false);
    bubble.SetActive(false);
}

void BuildLayout(SceneObject& gui, const std::string& name, float width, float height) {
    const float h = height / 2, w = width / 2;
    auto& canvas = Layer(gui, name);
    // The felt, darker towards its edge, on the walnut.
    auto& felt = Marker(canvas, "Felt", {0, 0}, {2 * w - 24, height - 24});
    felt.Add<engine::Image>("backgrounds/felt");
    auto& edge = felt.AddChild("Edge");
    edge.Fill();
    // Lamp light in the middle, the felt falling off into shade at the rim.
    edge.Add<engine::Image>("kit/vignette", engine::Color(1, 1, 1, 0.9f));

    auto& zone = Marker(canvas, "Active Zone", {0, 8}, {420, std::max(120.f, height - 210)});
    (void)zone;
    const float slotsTop = h * 0.28f;
    const float slotsBottom = -h * 0.17f;
    for (int place = 1; place <= 4; ++place) BuildPlace(canvas, place, h, w);

    Marker(canvas, "Deck Placer", {-252, 12}, {64, 88});
    auto& trump = Marker(canvas, "Trump Placer", {-216, 12}, {64, 88});
    trump.localRotation = 90;
    auto& sign = Marker(canvas, "Trump Sign", {-252, -54}, {30, 30});
    auto& signImage = sign.Add<engine::Image>("suits/1");
    sign.Add<SuitHandler>().image = &signImage;
    sign.SetActive(false);
    auto& pileCount = kit::Text(canvas, "Cards Left", "", {40, 22}, {-252, 86},
                                {.size = 16, .color = kit::colors::kCream, .shadow = true});
    pileCount.Owner().Add<CardsLeft>().label = &pileCount;
    Marker(canvas, "Graveyard", {w + 90, 30});

    auto& tableLayer = Layer(canvas, "Table Card Layer");
    (void)tableLayer;
    auto& cardLayer = Layer(canvas, "Card Layer");
    const float xs[3] = {-122, 0, 122};
    for (int i = 1; i <= 6; ++i)
        Marker(cardLayer, "Position " + std::to_string(i),
               {xs[(i - 1) % 3], i <= 3 ? slotsTop : slotsBottom});
    Layer(canvas, "Cards Left Player Layer");

    // Tea and a biscuit beside the person's seat.
    kit::Picture(canvas, "Cup", "items/tea", {46, 46}, {w - 40, h - 34});
    kit::Picture(canvas, "Cookie", "items/biscuit", {34, 34}, {w - 84, h - 28});

    // Done and take never share a place: take stands above done.
    TableHost& host = TableHostOf(canvas.GetWorld());
    auto& bito = kit::TextButton(canvas, "Bito", host.Text("done"), {110, 40}, {w - 165, -h + 40},
                                 {.kind = kit::ButtonKind::Wood, .fontSize = 20});
    auto& grab = kit::TextButton(canvas, "Grab", host.Text("take_button"), {110, 40}, {w - 165, -h + 92},
                                 {.fontSize = 20});
    // The table sounds the person's done and take itself.
    bito.tapSound = grab.tapSound = false;
    auto& exit = kit::IconButton(canvas, "Exit", "icons/exit", 40, {-w + 28, h - 28});
    auto& social = kit::IconButton(canvas, "Social", "icons/chat", 40, {-w + 76, h - 28});
    auto& gadget = kit::IconButton(canvas, "Gadget", "icons/gadget", 40, {-w + 124, h - 28});
    auto& bubbles = Layer(canvas, "Chat Bubbles");
    for (int place = 1; place <= 4; ++place) BuildBubble(bubbles, place, h, w);
    Layer(canvas, "Drag Layer");

    engine::World* world = &gui.GetWorld();
    auto table = [world]() { return FindTable(*world); };
    bito.OnTap([table] {
        if (auto* t = table()) t->IamDone();
    });
    grab.OnTap([table] {
        if (auto* t = table()) t->GiveMeMoreCardsToGrab();
    });
    exit.OnTap([table] {
        if (auto* t = table()) t->GotoMenu();
    });
    social.OnTap([table] {
        if (auto* t = table()) t->ShowChatWindow();
    });
    gadget.OnTap([table] {
        if (auto* t = table()) t->ShowGadgetWindow();
    });
}

}  // namespace

void BuildSinglePlayer(SceneObject& root) {
    engine::World& world = root.GetWorld();
    const Vec2 screen = world.ScreenSize();
    auto& gui = root.AddChild("GUI Layer");
    auto& canvas = gui.Add<engine::Canvas>();
    canvas.referenceSize = {784, 441};
    auto& wood = Layer(gui, "Background");
    wood.Fill(-40, -40, -40, -40);
    wood.Add<engine::Image>("backgrounds/walnut");
    // The table is 784 units wide, or 441 high on a screen wider than 16:9, so that a wide phone gets more
    // felt at the sides rather than a table too low for the side seats' hands.
    const float aspect = screen.x / std::max(1.f, screen.y);
    const bool wider = aspect > 784.f / 441.f;
    canvas.matchHeight = wider ? 1.f : 0.f;
    const float width = wider ? 441.f * aspect : 784.f;
    const float height = wider ? 441.f : 784.f / aspect;
    // The scene is laid out once for the screen it starts on, so only that screen's layout is made: a
    // tablet's (at most 1.6 wide to 1 high) or a wide screen's.
    const bool narrow = aspect <= 1.6f;
    BuildLayout(gui, narrow ? "Ipad" : "Widescreen", width, height);
    auto& tableObject = root.AddChild("Table");
    tableObject.Add<Achievements>();
    tableObject.Add<GameManager>();
    // The menus' windows that the table opens (the exit question, the gadgets) are laid out in the menus'
    // units; they open in a layer of their own above the table, not in the table's small units.
    auto& popups = root.AddChild("Popups");
    auto& popupCanvas = popups.Add<engine::Canvas>();
    popupCanvas.referenceSize = {2560, 1440};
    popupCanvas.matchHeight = 1;
    popups.AddChild("PopupLayer").Fill();
}

void RegisterCardTableScenes(engine::World& world) {
    world.RegisterScene("SinglePlayer", BuildSinglePlayer);
    world.RegisterTemplate("GameOverWindow", BuildGameOverWindow);
    world.RegisterTemplate("GameOverSolitaire", BuildGameOverSolitaire);
    world.RegisterTemplate("GameOverWindow/Record", [](SceneObject& row) { BuildRecordRow(row); });
    world.RegisterTemplate("TransferWindow", BuildTransferWindow);
    world.RegisterTemplate("MakeTurnUsingSeveralCardsWindow", BuildSeveralCardsWindow);
    world.RegisterTemplate("SelectSocial", BuildSocialWindow);
}

}  // namespace tarvik
