/*
 * Runs the companion store and the three division pop-ups, all of them one window class whose
 * windowType and filled-in references decide what it shows. The store makes a card for each
 * companion, and each card works out whether it is selected, owned or for sale. Purchases and
 * choices are written to the player's data, then the profile is refreshed and the cards are
 * redrawn from it. The division pop-ups send a request and close on its answer; two pending flags
 * keep a second press from sending or paying again. The builders at the end give the objects the
 * names and references that the code above them looks for.
 */
#include "screens/collection/companions_store.h"

#include <algorithm>

#include "data/data_manager.h"
#include "data/dict_types.h"
#include "data/metrics_types.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "screens/collection/companion_picture.h"
#include "screens/collection/pickers.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik::menus {

namespace {

// Replaces the first match only, which is enough for texts with one "@@1": "Division @@1" with "4"
// becomes "Division 4". A text without the match comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (auto pos = text.find(what); pos != std::string::npos) text.replace(pos, what.size(), with);
    return text;
}

std::int64_t StoredCrystals() {
    // The stored number is a double; the cast drops any fraction, so 19.9 would count as 19.
    return static_cast<std::int64_t>(Number("crystals"));
}

// A row in this table carries the companion's own id, as OnBuy writes it.
bool Purchased(int id) {
    return Player().Find<MetricsTypes::purchased_companions>([id](auto& r) { return r.id == id; }) != nullptr;
}

}  // namespace

// Index 0 is skipped whenever there is a choice. With 7 icons, division 0 gives 1, division 3
// gives 3 and division 9 gives 6. The early return also keeps the clamp valid, since its upper
// bound would otherwise fall below its lower one.
int DivisionIconIndex(int division, int icons) {
    if (icons <= 1) return 0;
    return std::clamp(division, 1, icons - 1);
}

// --- A companion's card ---

void CompanionBlock::Awake() {
    // These names are set in BuildCompanionBlock; a renamed child there would leave its reference
    // empty here.
    auto& o = Owner();
    price = o.FindDescendant("Price");
    selectedBlock = o.FindDescendant("SelectedBlock");
    notSelectedBlock = o.FindDescendant("NotSelectedBlock");
    buyBlock = o.FindDescendant("BuyBlock");
    buyButton = o.FindDescendant("BuyButton");
    renderTex = o.FindDescendant("RenderTex");
    // The card belongs to the scene's store.
    for (auto* p = o.Parent(); p; p = p->Parent())
        if (auto* store = p->Get<CompanionsStore>()) {
            // The nearest store above the card wins. PopulateCompanions sets the same pointer
            // itself, so this search serves cards that are placed in some other way.
            companionsStore = store;
            break;
        }
}

void CompanionBlock::InitCompanion(int companionID) {
    // 0 stands for no companion, the same value that current_companion holds when none is chosen.
    if (companionID == 0) return;
    id = companionID;
    auto row = Content().GetRowData<DictTypes::companions>(id);
    // Kept for the affordability tests, so it has to be set before UpdateBlock runs below.
    companionPrice = row->price;
    SetText(price.Get(), std::to_string(row->price));
    // The name in the player's language is the text "companion_<pic>"; the row's own name is English.
    SetText(Owner().FindDescendant("Name"), T("companion_" + row->pic));
    if (renderTex) ShowCompanion(*renderTex, row->pic, row->name);
    UpdateBlock();
}

// Being the current companion comes first, whatever the card would otherwise be. After that, a
// purchase row or a free companion makes it selectable, and the rest are for sale. Free companions
// therefore need no purchase row.
void CompanionBlock::UpdateBlock() {
    if (id == 0) return;
    if (Profile().currentCompanion == id) {
        ChangeBlockType(BlockType::Selected);
        return;
    }
    auto row = Content().GetRowData<DictTypes::companions>(id);
    ChangeBlockType(Purchased(id) || row->isfree == 1 ? BlockType::NotSelected : BlockType::Buy);
}

// Shows one of the three blocks, which lie over each other on the card, and remembers the type,
// because OnBuy acts only on a card that is for sale.
void CompanionBlock::ChangeBlockType(BlockType blockType) {
    type_ = blockType;
    Show(selectedBlock.Get(), blockType == BlockType::Selected);
    Show(notSelectedBlock.Get(), blockType == BlockType::NotSelected);
    Show(buyBlock.Get(), blockType == BlockType::Buy);
    if (blockType == BlockType::Buy && buyButton)
        if (auto* button = buyButton->Get<engine::Button>()) {
            // Having exactly the price is enough: 20 crystals buy a companion for 20. A dearer one
            // has its button locked and dimmed.
            bool affordable = StoredCrystals() >= companionPrice;
            button->interactable = affordable;
            buyButton->GetOrAdd<engine::FadeGroup>().alpha = affordable ? 1.f : 0.45f;
        }
}

void CompanionBlock::OnBuy() {
    // The balance is read again at the press, so the purchase does not rest on how the button
    // looked when the card was last drawn.
    if (type_ != BlockType::Buy || StoredCrystals() < companionPrice) return;
    auto& p = Profile();
    // Paying, choosing and owning are one purchase: all of it is written, or none.
    {
        DataManager::Transaction purchase(Player());
        SetNumber("current_companion", 0);
        SetNumber("crystals", static_cast<double>(StoredCrystals() - companionPrice));
        SetNumber("current_companion", id);
        Player().AddRowData(MetricsTypes::purchased_companions{.id = id});
        purchase.Commit();
    }
    // The purchase was written to the stored values, while UpdateBlock compares with the profile's
    // currentCompanion, so the profile is refreshed before any card is redrawn.
    p.updateValues();
    if (companionsStore) {
        companionsStore->UpdatePlayerCrystals();
        // A purchase touches other cards too: the one selected before has to give way, and a lower
        // balance may lock others. With 50 crystals, buying for 30 leaves 20, and a companion for
        // 25 is out of reach.
        companionsStore->UpdateAllCompanionBlocks();
    }
    p.getPlayerData(false);
    UpdateBlock();
}

// Works in two passes. First no companion is current and the cards are redrawn, which clears the
// old selection; then this id is written and this card alone is redrawn as selected.
void CompanionBlock::OnSelect() {
    auto& p = Profile();
    SetNumber("current_companion", 0);
    p.updateValues();
    if (companionsStore) companionsStore->UpdateAllCompanionBlocks();
    SetNumber("current_companion", id);
    p.updateValues();
    p.getPlayerData(false);
    UpdateBlock();
}

// Only this card was selected, so redrawing it is enough; it goes back to the block with the
// select button if it is owned or free.
void CompanionBlock::OnDeselect() {
    auto& p = Profile();
    SetNumber("current_companion", 0);
    p.updateValues();
    p.getPlayerData(false);
    UpdateBlock();
}

// --- The store and the division pop-ups ---

void CompanionsStore::Start() {
    Initialize();
    UpdatePlayerCrystals();
    Open();
    if (scrollViewContent) PopulateCompanions();
    SetText(divisionPrice.Get(), std::to_string(divisionPriceValue));
    if (windowType != PopupType::Companions) FillDivision();
}

void CompanionsStore::FillDivision() {
    auto& p = Profile();
    // A rise shows the division after the profile's current one: from division 3 the pop-up says
    // 4. The other two show the profile's number as it is.
    int n = p.division + (windowType == PopupType::DivisionUp ? 1 : 0);
    SetText(divisionName.Get(), T("division" + std::to_string(n)));
    if (divisionIcon && !divisionIcons.empty())
        if (auto* image = divisionIcon->Get<engine::Image>())
            image->sprite = divisionIcons[DivisionIconIndex(n, static_cast<int>(divisionIcons.size()))];
    switch (windowType) {
        case PopupType::DivisionDown:
        case PopupType::DivisionHold:
            SetText(divisionTitle.Get(),
                    Replace(T(windowType == PopupType::DivisionDown ? "you_relegated" : "you_staying"), "@@1",
                            std::to_string(n)));
            SetText(divisionDesc.Get(),
                    Replace(T("division_up_note"), "@@1", std::to_string(p.divisionThreshold2)));
            break;
        case PopupType::DivisionUp: {
            SetText(divisionTitle.Get(), Replace(T("you_advancing"), "@@1", std::to_string(n)));
            std::string desc = Replace(T("division_cup_desc"), "@@1", std::to_string(p.divisionThreshold3));
            // The cup needs divisionThreshold3 wins. With 4 wins and a threshold of 5, it is drawn
            // in grey and its description is greyed to match.
            if (p.divisionWins < p.divisionThreshold3) {
                // The effect is added only if it is not there yet, so filling the window twice
                // does not stack it.
                if (divisionCup && !divisionCup->Get<engine::Greyscale>())
                    divisionCup->Add<engine::Greyscale>();
                // The text may carry a colour of its own, which the label's colour would not
                // change, so that code is swapped for a grey one.
                desc = Replace(desc, "FC9900", "999999");
                if (auto* label = LabelOf(divisionDesc.Get()))
                    label->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
            }
            SetText(divisionDesc.Get(), desc);
            break;
        }
        case PopupType::Companions:
            break;
    }
}

void CompanionsStore::PopulateCompanions() {
    for (auto& row : Content().GetTableData<DictTypes::companions>()) {
        auto& card = GetWorld().Instantiate("CompanionBlock", *scrollViewContent);
        auto* block = card.Get<CompanionBlock>();
        // The store is set and the block listed before InitCompanion, so the card is already
        // connected when it first draws itself.
        block->companionsStore = this;
        companionBlocks.emplace_back(block);
        block->InitCompanion(row->id);
    }
}

void CompanionsStore::UpdatePlayerCrystals() {
    SetText(crystals.Get(), std::to_string(StoredCrystals()));
}

void CompanionsStore::UpdateAllCompanionBlocks() {
    // The blocks are held as references, and one whose card is gone is skipped.
    for (auto& block : companionBlocks)
        if (block) block->UpdateBlock();
}

// Sends the player's acceptance of the result. The flag goes up before Post, so an answer handled
// during that call would clear it and not be overwritten.
void CompanionsStore::UpdateDivisionRequest() {
    if (answerPending_) return;
    answerPending_ = true;
    engine::Ref<CompanionsStore> self(*this);
    bool sent = Post(
        "user_data", {{"id", std::to_string(Profile().id)}, {"action", "updateDivision"}},
        [self](const ResponseData& r) {
            // The answer may come after the window is gone, hence the test of the reference.
            if (self) self.Get()->dummyListener(r);
        },
        this);
    // Nothing went out: the window stays, and the next press sends again.
    if (!sent) answerPending_ = false;
}

void CompanionsStore::HelpDivisionRequest() {
    // One help at a time: a second press while the answer is on its way pays nothing.
    if (helpPending_ || answerPending_) return;
    auto& p = Profile();
    if (p.crystals < divisionPriceValue) {
        SetText(status.Get(), T("not_enough_crystals"));
        return;
    }
    // The price is taken before anything is sent; if the payment fails, no request goes out and
    // the flag stays down.
    if (!p.changeCrystals(-divisionPriceValue)) return;
    helpPending_ = true;
    UpdatePlayerCrystals();
    SetText(status.Get(), "");
    engine::Ref<CompanionsStore> self(*this);
    bool sent = Post(
        "user_data", {{"id", std::to_string(p.id)}, {"action", "helpDivision"}},
        [self](const ResponseData& r) {
            if (self) self.Get()->HelpListener(r);
        },
        this);
    // Nothing was sent: the crystals go back at once.
    if (!sent) HelpListener(ResponseData{.status = RequestStatus::NoConnection});
}

// Handles both a failed answer and a request that never left, so the refund stands in one place.
// With 50 crystals and a price of 20, the balance goes to 30 and back to 50 on failure. On success
// the payment stands and the window closes through dummyListener.
void CompanionsStore::HelpListener(const ResponseData& response) {
    // Lowered first, so that after a failure the button works again.
    helpPending_ = false;
    if (response.status != RequestStatus::OK) {
        // The help did not reach the server: the crystals go back and the window stays for another try.
        Profile().changeCrystals(divisionPriceValue);
        UpdatePlayerCrystals();
        SetText(status.Get(), T("no_connection"));
        return;
    }
    dummyListener(response);
}

// The content of the answer is not looked at: the profile is fetched anew and the window closes.
void CompanionsStore::dummyListener(const ResponseData&) {
    answerPending_ = false;
    Profile().getPlayerData(false);
    if (!IsClosing()) Close();
}

// Goes by the tag across the whole world, so it takes the models of any store that is open, not
// just those on this window's cards.
void CompanionsStore::RemoveModels() {
    for (auto* o : ObjectsWithTag(GetWorld(), kCompanionModelTag)) o->Destroy();
}

void CompanionsStore::OnDisable() {
    RemoveModels();
}

void CompanionsStore::OnDestroy() {
    // The base class has its own work to do on destruction, which this override would otherwise
    // replace.
    Window::OnDestroy();
    RemoveModels();
}

// --- Templates ---

namespace {

// The three blocks all fill the same card and overlap until ChangeBlockType picks one. The
// CompanionBlock component is added after them, so its Awake finds the children by name.
void BuildCompanionBlock(engine::SceneObject& root) {
    root.SetSize({400, 640});
    auto& card = kit::Panel(root, "Card", {400, 640}, {0, 0}, true);
    auto& picture = card.AddChild("RenderTex");
    picture.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 125}, {330, 330});
    kit::Text(card, "Name", "", {360, 60}, {0, -85},
              {.size = 40, .face = engine::FontFace::Title, .literal = true});

    auto& selected = card.AddChild("SelectedBlock");
    selected.Fill();
    kit::Picture(selected, "Tick", "icons/tick", {60, 60}, {-120, -160});
    kit::Text(selected, "Caption", T("selected"), {260, 60}, {30, -160},
              {.size = 34, .color = kit::colors::kAmber});
    auto& deselect = kit::TextButton(selected, "DeselectButton", T("deselect"), {330, 110}, {0, -250},
                                     {.kind = kit::ButtonKind::Ghost, .fontSize = 34});

    auto& notSelected = card.AddChild("NotSelectedBlock");
    notSelected.Fill();
    auto& select = kit::TextButton(notSelected, "SelectButton", T("select"), {330, 110}, {0, -220},
                                   {.kind = kit::ButtonKind::Wood, .fontSize = 36});

    auto& buy = card.AddChild("BuyBlock");
    buy.Fill();
    kit::Picture(buy, "Crystal", "items/crystal", {60, 60}, {-50, -160});
    kit::Text(buy, "Price", "0", {120, 60}, {30, -160},
              {.size = 40, .color = kit::colors::kCrystal, .align = engine::Label::Align::Left});
    auto& buyButton = kit::TextButton(buy, "BuyButton", T("buy"), {330, 110}, {0, -250}, {.fontSize = 38});

    auto& block = root.Add<CompanionBlock>();
    Bind(deselect, block, [](CompanionBlock& b) { b.OnDeselect(); });
    Bind(select, block, [](CompanionBlock& b) { b.OnSelect(); });
    Bind(buyButton, block, [](CompanionBlock& b) { b.OnBuy(); });
}

// Returns the object of the number and not the panel, because the caller keeps it as the window's
// crystals, whose text UpdatePlayerCrystals sets.
engine::SceneObject& CrystalsCounter(engine::SceneObject& parent, engine::Vec2 at) {
    auto& box = kit::Panel(parent, "CrystalsBlock", {300, 100}, at, true);
    kit::Picture(box, "Icon", "items/crystal", {70, 70}, {-90, 0});
    return kit::Text(box, "Crystals", "0", {160, 70}, {40, 0},
                     {.size = 44, .color = kit::colors::kCrystal, .align = engine::Label::Align::Left})
        .Owner();
}

void BuildStore(engine::SceneObject& root) {
    auto built = MakeWindow<CompanionsStore>(root, {.size = {1840, 1160}, .title = T("companions")});
    auto& w = built.window;
    auto& body = built.body();
    // This type keeps Start from filling in division texts, which this window has no labels for.
    w.windowType = CompanionsStore::PopupType::Companions;
    w.crystals = &CrystalsCounter(*built.frame.content, {700, 480});
    auto& list = body.AddChild("Cards");
    list.Fill(0, 0, 0, 0);
    w.scrollViewContent = &ScrollList(list, "List", {400, 640}, 4);
}

// Builds all three division pop-ups. A rise adds the cup, and a relegation adds the crystal
// counter and the paid offer.
void BuildDivision(engine::SceneObject& root, CompanionsStore::PopupType type) {
    const bool up = type == CompanionsStore::PopupType::DivisionUp;
    auto built = MakeWindow<CompanionsStore>(root, {.size = {1500, 1100}});
    auto& w = built.window;
    auto& body = built.body();
    w.windowType = type;
    // The list has seven entries and the first repeats picture 1, so the index equals the division
    // number from 1 to 6, as DivisionIconIndex expects.
    for (int i = 0; i <= 6; ++i) w.divisionIcons.push_back("divisions/" + std::to_string(std::max(i, 1)));
    if (type == CompanionsStore::PopupType::DivisionDown)
        w.crystals = &CrystalsCounter(*built.frame.content, {520, 430});
    // In a rise the icon moves left to make room for the cup on the right; otherwise it stands in
    // the centre.
    w.divisionIcon =
        &kit::Picture(body, "DivisionIcon", "divisions/1", {260, 260}, {up ? -200.f : 0.f, 250}).Owner();
    if (up) w.divisionCup = &kit::Picture(body, "DivisionCup", "cups/6", {220, 220}, {200, 250}).Owner();
    w.divisionName =
        &kit::Text(body, "DivisionName", "", {1200, 70}, {0, 90}, {.size = 40, .color = kit::colors::kAmber})
             .Owner();
    w.divisionTitle = &kit::Title(body, "DivisionTitle", "", {1300, 90}, {0, 10}, 56).Owner();
    w.divisionDesc = &kit::Text(body, "DivisionDesc", "", {1250, 120}, {0, -100}, {.size = 36}).Owner();
    w.status =
        &kit::Text(body, "Status", "", {1200, 50}, {0, -185}, {.size = 30, .color = kit::colors::kQuiet})
             .Owner();
    // Rising or staying, the player only acknowledges: the paid help keeps a division, which only the
    // relegated player is about to lose.
    if (type != CompanionsStore::PopupType::DivisionDown) {
        auto& ok = kit::TextButton(body, "ButtonOk", T("ok"), {480, 130}, {0, -320}, {.fontSize = 44});
        Bind(ok, w, [](CompanionsStore& s) { s.UpdateDivisionRequest(); });
        return;
    }
    // Keeping the division is the offer; the quieter answer accepts the result.
    // The price sits inside the button, after its caption.
    auto& help =
        kit::TextButton(body, "ButtonHelp", T("keep_division"), {700, 130}, {-300, -320}, {.fontSize = 38});
    if (auto* caption = help.Owner().FindChild("Text")) {
        // Makes room for the price. In a button 700 wide, a centred caption moved to -70 with a
        // width of 470 ends at 165, which is just where the price tag begins: its centre is at 350
        // - 105 = 245 and it is 160 wide.
        caption->layout.anchoredPosition.x -= 70;
        caption->SetSize({470, caption->Size().y});
    }
    auto& price = help.Owner().AddChild("PriceTag");
    price.Anchor({1, 0.5f}, {0.5f, 0.5f}, {-105, 0}, {160, 78});
    kit::Block(price, "Back", kit::colors::kWalnutDark.WithAlpha(0.85f), {160, 78});
    kit::Picture(price, "Icon", "items/crystal", {50, 50}, {-42, 0});
    // The "20" is a first value; Start writes divisionPriceValue over it.
    w.divisionPrice = &kit::Text(price, "DivisionPrice", "20", {80, 56}, {28, 0},
                                 {.size = 36, .color = kit::colors::kCrystal})
                           .Owner();
    Bind(help, w, [](CompanionsStore& s) { s.HelpDivisionRequest(); });
    auto& ok = kit::TextButton(body, "ButtonOk", T("ok"), {420, 130}, {380, -320},
                               {.kind = kit::ButtonKind::Wood, .fontSize = 44});
    Bind(ok, w, [](CompanionsStore& s) { s.UpdateDivisionRequest(); });
}

}  // namespace

void RegisterStoreTemplates(engine::World& world) {
    // PopulateCompanions creates its cards by this name, so it must be registered before a store
    // window starts.
    world.RegisterTemplate("CompanionBlock", BuildCompanionBlock);
    world.RegisterTemplate("Windows/CompanionsStore", BuildStore);
    // A template builder receives only the root object, so a small function for each pop-up
    // supplies its type.
    world.RegisterTemplate("Windows/DivisionsStay", [](engine::SceneObject& r) {
        BuildDivision(r, CompanionsStore::PopupType::DivisionHold);
    });
    world.RegisterTemplate("Windows/DivisionsRise", [](engine::SceneObject& r) {
        BuildDivision(r, CompanionsStore::PopupType::DivisionUp);
    });
    world.RegisterTemplate("Windows/DivisionsRelegate", [](engine::SceneObject& r) {
        BuildDivision(r, CompanionsStore::PopupType::DivisionDown);
    });
}

}  // namespace tarvik::menus
