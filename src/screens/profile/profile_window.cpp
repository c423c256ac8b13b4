/*
 * Builds the profile window and fills it from the profile, the player's database and the content
 * database. BuildProfileWindow lays out named objects, ProfileMenu::Awake finds them again by
 * those names, and Fill writes the current values into them. Fill runs whenever the window is
 * enabled and again when a child window opened through OpenChild closes, so it sets both states of
 * whatever it shows or hides. The object names are therefore the contract between the template and
 * the controller.
 */
#include "screens/profile/profile_window.h"

#include <nlohmann/json.hpp>

#include <set>

#include "data/dict_types.h"
#include "data/l10n_types.h"
#include "data/metrics_types.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "kit/widgets.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"
#include "wire/json_members.h"

namespace tarvik::menus {

namespace {

const engine::Color kCupNameOff(48 / 255.f, 41 / 255.f, 33 / 255.f, 1);
const engine::Color kCupNameOn(196 / 255.f, 167 / 255.f, 135 / 255.f, 1);
// The tile behind a cup: dark wood when won, quiet tan when not, so that either name colour reads.
const engine::Color kCupTileOn = kit::colors::kPanel;
const engine::Color kCupTileOff = kit::colors::kQuiet;

// Replaces the first occurrence only, and returns the text unchanged when the marker is absent, so
// a translation may leave a marker out.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (auto pos = text.find(what); pos != std::string::npos) text.replace(pos, what.size(), with);
    return text;
}

}  // namespace

// Keys are the cup numbers from 1 and the result is indexed from 0: {"1": 3, "4": "12"} gives 3,
// 0, 0, 12, 0, 0. Text that is not valid JSON does not throw, because exceptions are switched off
// in the parse; it comes back as a non-object and all six counts stay 0.
std::array<int, 6> ParseCups(const std::string& cupsArray) {
    std::array<int, 6> counts{};
    auto doc = nlohmann::json::parse(cupsArray, nullptr, false);
    if (!doc.is_object()) return counts;
    for (int i = 0; i < 6; ++i) {
        auto it = doc.find(std::to_string(i + 1));
        if (it == doc.end()) continue;
        if (it->is_number()) counts[i] = wire::AsInt(*it).value_or(0);
        // The server writes some counts as text.
        else if (it->is_string())
            try {
                // stoi throws on text that does not start with a number or does not fit an int;
                // the count then stays 0 and the remaining cups are still read.
                counts[i] = std::stoi(it->get<std::string>());
            } catch (const std::exception&) {
            }
    }
    return counts;
}

// Rich text with the owned part in orange: 3 of 20 reads as "3/20" with the 3 coloured.
std::string OwnedOfTotal(int owned, int total) {
    return "<color=#FF9900>" + std::to_string(owned) + "</color>/" + std::to_string(total);
}

// Each name must match one given in BuildProfileWindow. Renaming an object there without changing
// it here leaves its Ref empty, and Fill then passes over that part without an error.
void ProfileMenu::Awake() {
    auto& o = Owner();
    auto find = [&](const char* name) { return o.FindDescendant(name); };
    profileLevel = find("profileLevel");
    profileAvatar = find("profileAvatar");
    CoverImage = find("CoverImage");
    profileBlockAuth = find("profileBlockAuth");
    profileBlockUnauth = find("profileBlockUnauth");
    userBG = find("userBG");
    currentLevelDescBig = find("currentLevelDescBig");
    currentLevelDescSmall = find("currentLevelDescSmall");
    currentLevelProgress = find("currentLevelProgress");
    CoverCount = find("CoverCount");
    GadgetCount = find("GadgetCount");
    CompanionsCount = find("CompanionsCount");
    // Objects are numbered from 1 and the arrays from 0, so CupItem1 lands in CupItem[0], the same
    // shift that ParseCups makes.
    for (int i = 0; i < 6; ++i) {
        std::string n = std::to_string(i + 1);
        CupItem[i] = o.FindDescendant("CupItem" + n);
        CupName[i] = o.FindDescendant("CupName" + n);
        CupCount[i] = o.FindDescendant("CupCount" + n);
    }
}

void ProfileMenu::OnEnable() {
    Fill();
}

void ProfileMenu::Fill() {
    auto& p = Profile();
    // 1-2. Cups; the names of cups 4 and 5 carry the progress towards their next trophy.
    auto counts = ParseCups(TextVar("cups_array", "{}"));
    // The inner call puts in the progress and the outer one the target. With a text of "@@1/@@2"
    // and a progress of 7 the caption becomes "7/20". The template leaves these two captions
    // empty, so this is where they get their text.
    SetText(CupName[3].Get(),
            Replace(Replace(T("joker_cup"), "@@1", std::to_string(Integer("joker_progress"))), "@@2", "20"));
    SetText(CupName[4].Get(),
            Replace(Replace(T("solitaire_cup"), "@@1", std::to_string(Integer("solitaire_progress"))), "@@2",
                    "10"));
    for (int i = 0; i < 6; ++i) {
        // One win is enough to light a cup: name, picture and tile switch together, and the count
        // appears only then. Cup 3 with a count of 2 uses "cups/3" and shows "2"; with 0 it uses
        // "cups/off/3" and its count is hidden.
        bool won = counts[i] >= 1;
        if (auto* label = LabelOf(CupName[i].Get())) label->color = won ? kCupNameOn : kCupNameOff;
        if (CupCount[i]) {
            CupCount[i]->SetActive(won);
            SetText(CupCount[i].Get(), std::to_string(counts[i]));
        }
        if (CupItem[i]) {
            if (auto* image = CupItem[i]->Get<engine::Image>())
                image->sprite = std::string(won ? "cups/" : "cups/off/") + std::to_string(i + 1);
            // The tile is reached as the picture's parent, so the template must keep CupItem
            // directly inside its tile for the background to change colour.
            if (auto* tile = CupItem[i]->Parent())
                if (auto* back = tile->Get<engine::Image>()) back->color = won ? kCupTileOn : kCupTileOff;
        }
    }
    // 3. Account block.
    bool signedIn = p.is_authorized >= 1;
    // Exactly one of the two blocks is visible, which lets the template put their buttons in the
    // same place.
    Show(profileBlockAuth.Get(), signedIn);
    Show(profileBlockUnauth.Get(), !signedIn);
    if (userBG)
        if (auto* image = userBG->Get<engine::Image>())
            image->sprite = signedIn ? "ui/frame-selected" : "ui/frame";
    // 4. Avatar and card back.
    if (p.currentAvatar != 0 && profileAvatar)
        profileAvatar->Get<engine::Image>()->sprite =
            "avatars/" + Content().GetRowData<DictTypes::avatars>(p.currentAvatar)->pic;
    // A cover id of 0 means none is chosen, and the picture set by the template stays.
    if (p.currentCover != 0 && CoverImage)
        CoverImage->Get<engine::Image>()->sprite =
            "covers/" + Content().GetRowData<DictTypes::covers>(p.currentCover)->pic;
    // 5. The current quest; at the top level every row is gone through and the last one decides.
    for (auto& row : Content().GetTableData<DictTypes::achievements>()) {
        if (row->id != p.level && p.level != 99) continue;
        // Types 9 and 4 count as a single step whatever their number says, so they take the big
        // layout without a progress line. For another type with number 5 and a level_progress of
        // 2, the small layout shows "2", the translated "from" and "5".
        int n = (row->type == 9 || row->type == 4) ? 1 : row->number;
        // An empty result means there is no text for this row in the interface language; the text
        // stored in the content row then stands in.
        std::string text = RowText<L10nTypes::achievements>(row->id);
        if (text.empty()) text = row->text;
        bool big = n < 2;
        Show(currentLevelDescBig.Get(), big);
        Show(currentLevelDescSmall.Get(), !big);
        Show(currentLevelProgress.Get(), !big);
        if (big) {
            SetText(currentLevelDescBig.Get(), text);
        } else {
            SetText(currentLevelDescSmall.Get(), text);
            SetText(currentLevelProgress.Get(),
                    std::to_string(Integer("level_progress")) + " " + T("from") + " " + std::to_string(n));
        }
    }
    // 6. What the player owns out of all there is. Card back 1 belongs to every player.
    std::set<int> covers{1}, gadgets, companions;
    // The set starts with 1 and ignores repeats, so rows for 1, 4 and 4 count as two owned covers,
    // and a player without rows still owns one.
    for (auto& r : Player().GetTableData<MetricsTypes::covers>()) covers.insert(r->dict_cover_id);
    // A gadget counts once, however many rows it has.
    for (auto& r : Player().GetTableData<MetricsTypes::gadgets>())
        if (r->number > 0) gadgets.insert(r->dict_gadget_id);
    for (auto& r : Player().GetTableData<MetricsTypes::purchased_companions>()) companions.insert(r->id);
    SetText(CoverCount.Get(),
            OwnedOfTotal(static_cast<int>(covers.size()),
                         static_cast<int>(Content().GetTableData<DictTypes::covers>().size())));
    SetText(GadgetCount.Get(),
            OwnedOfTotal(static_cast<int>(gadgets.size()),
                         static_cast<int>(Content().GetTableData<DictTypes::gadgets>().size())));
    SetText(CompanionsCount.Get(),
            OwnedOfTotal(static_cast<int>(companions.size()),
                         static_cast<int>(Content().GetTableData<DictTypes::companions>().size())));
    // 7. Level.
    SetText(profileLevel.Get(), "level <color=#FAD700>[" + std::to_string(p.level) + "]</color>");
}

// Opens a picker or the account window and hooks its closing. When no window opens there is
// nothing to hook, and the profile stays as it is.
void ProfileMenu::OpenChild(const std::string& path) {
    auto* child = OpenPopup(path);
    if (!child) return;
    // What a child changes (a purchase, a name) shows here when it closes.
    engine::Ref<ProfileMenu> self(*this);
    if (auto* w = child->Get<Window>())
        w->eventClose.Add([self](Window&) {
            // The profile may be gone or hidden by the time the child closes. Skipping the refill
            // is harmless for a hidden one, since OnEnable fills it again when it returns.
            if (self && self->Owner().ActiveInHierarchy()) self.Get()->Fill();
        });
}

void ProfileMenu::showRename() {
    OpenChild("AuthWindow");
}
// Login and rename open the same window; what differs is which of the two buttons Fill leaves
// visible for the player's sign-in state.
void ProfileMenu::showLogin() {
    OpenChild("AuthWindow");
}
void ProfileMenu::showAvatar() {
    OpenChild("SelectAvatar");
}
void ProfileMenu::showGadget() {
    OpenChild("SelectGadget");
}
void ProfileMenu::showCover() {
    OpenChild("SelectCover");
}
void ProfileMenu::showCompanion() {
    OpenChild("Windows/CompanionsStore");
}

// --- The template ---

void BuildProfileWindow(engine::SceneObject& root) {
    // Texts created empty below are placeholders that Fill writes, while captions that do not
    // depend on progress are set once here.
    auto built = MakeWindow<ProfileMenu>(root, {.size = {1840, 1240}, .title = T("profile")});
    auto& body = built.body();
    auto& w = built.window;
    using Fn = void (ProfileMenu::*)();
    // Adapts a member function to the tap callback. The lambda copies fn, because the parameter no
    // longer exists when the button is tapped.
    auto bind = [&w](engine::Button& b, Fn fn) { Bind(b, w, [fn](ProfileMenu& m) { (m.*fn)(); }); };

    // The player, left: avatar (opens the avatar picker), name, level and the account block.
    auto& user = kit::Panel(body, "userBG", {560, 980}, {-590, -20}, true);
    auto& avatar = kit::IconButton(user, "Avatar", "avatars/1", 300, {0, 260});
    // The icon button names its picture "Icon"; it is renamed so that Awake finds it as
    // profileAvatar and Fill can change its sprite. The insets of 14 keep it inside the button's
    // edge.
    if (auto* icon = avatar.Owner().FindChild("Icon")) {
        icon->SetName("profileAvatar");
        icon->AddTag("AvatarImage");
        icon->Fill(14, 14, 14, 14);
    }
    bind(avatar, &ProfileMenu::showAvatar);
    kit::Text(user, "profileUsername", Profile().username, {500, 80}, {0, 60},
              {.size = 48, .face = engine::FontFace::Title, .literal = true})
        .Owner()
        .AddTag("PlayerUsernameText");
    kit::Text(user, "profileLevel", "", {500, 70}, {0, -20}, {.size = 42});
    auto& auth = user.AddChild("profileBlockAuth");
    auth.Fill();
    auto& rename = kit::TextButton(auth, "Rename", T("nick_change"), {460, 120}, {0, -200},
                                   {.kind = kit::ButtonKind::Wood, .fontSize = 38});
    bind(rename, &ProfileMenu::showRename);
    auto& unauth = user.AddChild("profileBlockUnauth");
    unauth.Fill();
    auto& login = kit::TextButton(unauth, "Login", T("login"), {460, 120}, {0, -200}, {.fontSize = 40});
    bind(login, &ProfileMenu::showLogin);

    // The cups, top right: six tiles, each a picture, a name and a count.
    auto& cups = body.AddChild("Cups");
    cups.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {1160, 380});
    // Cups 4 and 5 have no key here because their captions contain progress markers, which Fill
    // replaces. An empty key must skip T, which would otherwise look up a text with no name.
    const char* names[6] = {"daily_cup", "weekly_cup", "royal_cup", "", "", "division_cup"};
    for (int i = 0; i < 6; ++i) {
        std::string n = std::to_string(i + 1);
        // Tiles stand 194 apart and are 182 wide, leaving gaps of 12. The centres run from -485
        // for cup 1 to 485 for cup 6, which keeps the row centred and inside the 1160 of its
        // parent.
        auto& tile = kit::Block(cups, "Cup" + n, kCupTileOff, {182, 360}, {-485 + i * 194.f, 0});
        auto& cup = kit::Picture(tile.Owner(), "CupItem" + n, "cups/off/" + n, {150, 150}, {0, 80});
        (void)cup;
        kit::Text(tile.Owner(), "CupName" + n, names[i][0] ? T(names[i]) : "", {170, 130}, {0, -60},
                  {.size = 26, .color = kCupNameOff});
        kit::Text(tile.Owner(), "CupCount" + n, "0", {120, 50}, {0, -150},
                  {.size = 32, .color = kit::colors::kAmber});
    }

    // The current quest, under the cups.
    auto& quest = kit::Panel(body, "Quest", {1160, 250}, {300, -10}, true);
    kit::Text(quest, "Caption", T("current_quest"), {1080, 50}, {0, 85},
              {.size = 30, .color = kit::colors::kQuiet});
    // The big and the small description overlap on purpose: Fill shows one and hides the other,
    // and the progress line goes with the small one.
    kit::Text(quest, "currentLevelDescBig", "", {1080, 150}, {0, -25}, {.size = 40});
    kit::Text(quest, "currentLevelDescSmall", "", {1080, 100}, {0, 0}, {.size = 36});
    kit::Text(quest, "currentLevelProgress", "", {600, 60}, {0, -85},
              {.size = 36, .color = kit::colors::kAmber});

    // The collections, bottom right: card backs, gadgets, companions.
    struct Entry {
        const char* name;
        const char* caption;
        const char* icon;
        const char* count;
        Fn fn;
    };
    // Covers must stay first, since the loop below gives entry 0 special treatment. Each count
    // name has to match the one that Awake looks for.
    const Entry entries[] = {
        {"Covers", "card_backs", "covers/1", "CoverCount", &ProfileMenu::showCover},
        {"Gadgets", "gadgets", "icons/gadget", "GadgetCount", &ProfileMenu::showGadget},
        {"Companions", "companions", "icons/companion", "CompanionsCount", &ProfileMenu::showCompanion}};
    for (int i = 0; i < 3; ++i) {
        auto& e = entries[i];
        // The centres fall at -90, 300 and 690; with a width of 370 that leaves gaps of 20 between
        // the buttons.
        auto& b = kit::TextButton(body, e.name, "", {370, 300}, {-90 + i * 390.f, -330},
                                  {.kind = kit::ButtonKind::Wood});
        // Only the card back's picture gets a name of its own, because Fill replaces it with the
        // player's current cover. The other two keep their fixed icons.
        auto& picture = kit::Picture(b.Owner(), i == 0 ? "CoverImage" : "Icon", e.icon, {130, 130}, {0, 60});
        if (i == 0) picture.Owner().AddTag("CoverImage");
        kit::Text(b.Owner(), "Caption", T(e.caption), {330, 56}, {0, -40}, {.size = 34});
        kit::Text(b.Owner(), e.count, "", {300, 56}, {0, -100}, {.size = 36});
        bind(b, e.fn);
    }
}

}  // namespace tarvik::menus
