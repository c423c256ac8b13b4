/*
 * Puts three small windows over the card table and turns the player's choice into a call on
 * GameManager. Each Build function adds the window's component to the root, then hangs a shared
 * frame under it whose buttons call back into that component through a raw pointer. The
 * beat-or-pass and several-cards windows answer in a fixed order: set the guard flag, copy out
 * what is still needed, close the window, then call the table. The social window instead holds a
 * choice for a second, sends it, and closes last. The several-cards window is built without cards
 * and needs SetCards afterwards.
 */
#include "games/tarvik/table_windows.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/world.h"
#include "games/common/card_pictures.h"
#include "games/common/window_seam.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/game_manager.h"
#include "kit/widgets.h"

namespace tarvik {

namespace {

using engine::SceneObject;

// Lays the dimming layer first and the content after it, and returns the panel for the caller to
// fill. The names "Content" and "Panel" are part of the paths that MakeTurnUsingSeveralCards looks
// up, so renaming them here breaks that lookup.
engine::SceneObject& WindowFrame(SceneObject& root, engine::Vec2 panelSize, const std::string& title,
                                 std::function<void()> onClose) {
    root.Fill();
    root.AddTag("Window");
    auto& dim = kit::Block(root, "Dim", engine::Color(0, 0, 0, 0.45f), {10, 10});
    // The layer reaches 2000 units past the root on each side, so that it still covers the screen
    // where the root is smaller. As a raycast target it takes the presses that miss the panel,
    // keeping them from the table behind.
    dim.Owner().Fill(-2000, -2000, -2000, -2000);
    dim.raycastTarget = true;
    auto& content = root.AddChild("Content");
    content.Add<ScaleToFit>().designSize = {784, 441};
    auto& panel = kit::Panel(content, "Panel", panelSize);
    kit::Title(panel, "Title", title, {panelSize.x - 120, 34}, {0, panelSize.y / 2 - 30}, 26);
    auto& close =
        kit::IconButton(panel, "Close", "icons/close", 44, {panelSize.x / 2 - 30, panelSize.y / 2 - 30});
    close.OnTap(std::move(onClose));
    return panel;
}

// The cells must fit the 564-unit page with 8 between columns and 6 of padding at each side: three
// phrases take 3 * 172 + 16 + 12 = 544, six smiles take 6 * 72 + 40 + 12 = 484.
constexpr engine::Vec2 kPhraseCell{172, 44};
constexpr engine::Vec2 kSmileCell{72, 72};

// A page of the social window: a list that scrolls up and down, its entries in a grid.
SceneObject& ScrollingGrid(SceneObject& panel, const std::string& name, engine::Vec2 cell, int columns) {
    auto& page = panel.AddChild(name);
    page.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -34}, {564, 300});
    auto& scroll = page.Add<engine::ScrollView>();
    scroll.bounds = engine::ScrollView::Bounds::Clamped;
    // One wheel step moves one row: the cell's height plus the grid spacing set below, so 52 for
    // phrases and 80 for smiles. The 8 here and grid.spacing must change together.
    scroll.wheelStep = cell.y + 8;
    scroll.MakeParts();
    auto& content = scroll.Content();
    // The content hangs from the top edge with its pivot there too, so a list that grows by
    // fitContent extends downwards and keeps its first row in place.
    content.layout.anchorMin = {0, 1};
    content.layout.pivot = {0.5f, 1};
    content.layout.sizeDelta = {0, 300};
    auto& grid = content.Add<engine::LayoutGroup>(engine::LayoutGroup::Kind::Grid);
    grid.cellSize = cell;
    grid.columns = columns;
    grid.spacing = 8;
    grid.alignment = 0;
    grid.fitContent = true;
    for (float& p : grid.padding) p = 6;
    return page;
}

std::string Text(SceneObject& root, const std::string& key) {
    return TableHostOf(root.GetWorld()).Text(key);
}

}  // namespace

// Returns the first GameManager found under a live root. Dead roots can still be in the world's
// list and are skipped, so a table on its way out is not picked. The result is null when there is
// no table, which callers have to check.
GameManager* FindTable(engine::World& world) {
    for (auto& root : world.Roots()) {
        if (!root->IsAlive()) continue;
        if (auto* table = root->GetInChildren<GameManager>()) return table;
    }
    return nullptr;
}

// --- Beat or pass on -------------------------------------------------------------------------------

void TransferWindow::Start() {
    // A table assigned before Start is kept; the search is only the fallback.
    if (!gameManager) gameManager = FindTable(GetWorld());
}

// Without a table this returns before the guard is set, so the window can still be closed. The
// table pointer is copied to a local because closing may take this component away with its window,
// and no member is read after that.
void TransferWindow::Beat() {
    if (answered_ || !gameManager) return;
    answered_ = true;
    GameManager* table = gameManager;
    CloseGameWindow(Owner());
    table->BeatCard();
}

void TransferWindow::Transfer() {
    if (answered_ || !gameManager) return;
    answered_ = true;
    GameManager* table = gameManager;
    CloseGameWindow(Owner());
    table->TransferCard();
}

// Unlike Beat and Transfer, this works without a table: the window still closes, and only the
// cancelling is left out.
void TransferWindow::Close() {
    if (answered_) return;
    answered_ = true;
    GameManager* table = gameManager;
    CloseGameWindow(Owner());
    if (table) table->CancelPending();
}

void BuildTransferWindow(SceneObject& root) {
    auto& window = root.Add<TransferWindow>();
    auto* w = &window;
    auto& panel = WindowFrame(root, {420, 200}, Text(root, "beat_or_pass"), [w] { w->Close(); });
    kit::TextButton(panel, "Beat", Text(root, "beat"), {160, 48}, {-95, -30},
                    {.kind = kit::ButtonKind::Wood, .fontSize = 24})
        .OnTap([w] { w->Beat(); });
    kit::TextButton(panel, "Transfer", Text(root, "pass_on"), {160, 48}, {95, -30}, {.fontSize = 24})
        .OnTap([w] { w->Transfer(); });
}

// --- Several cards -----------------------------------------------------------------------------------

void MakeTurnUsingSeveralCards::Awake() {
    // These paths must match the names given in WindowFrame and BuildSeveralCardsWindow. A missing
    // panel makes SetCards do nothing, while a missing marker is replaced there by a fixed
    // position.
    gameManager = FindTable(GetWorld());
    leftMarker = Owner().FindPath("Content/Panel/Left Marker");
    rightMarker = Owner().FindPath("Content/Panel/Right Marker");
    content = Owner().FindPath("Content/Panel");
}

// Makes one clone for each card in the owner's hand with the same value as the given card, that
// card included, and ticks the given one. Call it once per window: clones are appended to the
// list, and nothing here clears it.
void MakeTurnUsingSeveralCards::SetCards(int card) {
    if (!gameManager || !content) return;
    const TableState& table = gameManager->table;
    const int owner = table.Card(card).player;
    // Read once, as the cards are set: this hand size later limits how many cards Toggle lets the
    // player choose.
    nextPlayerCards = table.Seat(GetNextPlayerWithCards(table, owner)).CardsOnHands();
    for (int id : table.Seat(owner).cards) {
        if (table.Card(id).value != table.Card(card).value) continue;
        CardPicture picture =
            MakeCardPicture(*content, CardName(table.Card(id)), gameManager->cardSize * 1.4f);
        auto& clone = picture.object->Add<CardView>();
        clone.id = id;
        clone.face = picture.face;
        clone.selected = picture.glow;
        clone.checkbox = picture.tick;
        // The clone shows the face its card object shows.
        clone.front = gameManager->cards.at(static_cast<size_t>(id))->front;
        clone.SetFace(true);
        picture.object->Add<MultipleCardTurnHandler>().controller = this;
        picture.object->Get<MultipleCardTurnHandler>()->cardData = &clone;
        cards.push_back(&clone);
    }
    const float L = leftMarker ? leftMarker->LocalPosition().x : -200;
    const float R = rightMarker ? rightMarker->LocalPosition().x : 200;
    const float y = leftMarker ? leftMarker->LocalPosition().y : 0;
    // Side by side with a gap, so that every card's tick shows; squeezed only when they would not fit.
    const int n = static_cast<int>(cards.size());
    // The 1.4 is the scale the pictures were made at and the 1.02 is the localScale set below; a
    // change to either belongs here too.
    const float cardWidth = gameManager->cardSize.x * 1.4f * 1.02f;
    // The step from centre to centre is a card plus 12, or less if the row would pass the markers.
    // With markers at -220 and 220 and four cards 100 wide, the step is min(112, 146.7) = 112,
    // giving -168, -56, 56 and 168. At 150 wide it is 146.7, and the outer cards stand on the
    // markers. A single card has step 0 and stands in the middle.
    const float b = n > 1 ? std::min(cardWidth + 12, (R - L) / static_cast<float>(n - 1)) : 0.f;
    const float spread = n > 1 ? static_cast<float>(n - 1) : 0.f;
    for (int i = 0; i < n; ++i) {
        auto& object = cards[static_cast<size_t>(i)]->Owner();
        object.SetLocalPosition({L + (R - L) / 2 + b * (static_cast<float>(i) - spread * 0.5f), y});
        object.localScale = {1.02f, 1.02f, 1};
    }
    // The card that opened the window starts out chosen and comes first in selectedCards, so it
    // already counts towards the limit in Toggle.
    for (CardView* clone : cards)
        if (clone->id == card) {
            clone->SetChecked(true);
            selectedCards.push_back(clone);
        }
}

// Taking a card back is possible at any count, but adding one stops at the smaller of the next
// player's hand and kSlots. If that player holds two cards, a third choice changes nothing until
// one is taken back. Removing and choosing again moves a card to the end of the order.
void MakeTurnUsingSeveralCards::Toggle(CardView* clone) {
    if (answered_) return;
    auto it = std::find(selectedCards.begin(), selectedCards.end(), clone);
    if (it != selectedCards.end()) {
        clone->SetChecked(false);
        selectedCards.erase(it);
    } else if (static_cast<int>(selectedCards.size()) < std::min(nextPlayerCards, kSlots)) {
        clone->SetChecked(true);
        selectedCards.push_back(clone);
    }
}

void MakeTurnUsingSeveralCards::PlaceCardsOnTable() {
    if (answered_ || !gameManager) return;
    answered_ = true;
    // The ids are copied out before the window closes, since the clones are its children. They
    // keep the order of choosing.
    std::vector<int> ids;
    for (CardView* clone : selectedCards) ids.push_back(clone->id);
    GameManager* table = gameManager;
    CloseGameWindow(Owner());
    table->PlaceCardsOnTable(ids);
}

void MakeTurnUsingSeveralCards::Close() {
    if (answered_) return;
    answered_ = true;
    GameManager* table = gameManager;
    CloseGameWindow(Owner());
    if (table) table->CancelPending();
}

void MultipleCardTurnHandler::OnPointerDown(engine::PointerData&) {
    if (controller && cardData) controller->Toggle(cardData);
}

void BuildSeveralCardsWindow(SceneObject& root) {
    auto& window = root.Add<MakeTurnUsingSeveralCards>();
    auto* w = &window;
    auto& panel = WindowFrame(root, {600, 330}, Text(root, "lay_several"), [w] { w->Close(); });
    auto& left = panel.AddChild("Left Marker");
    left.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-220, 4}, {4, 4});
    auto& right = panel.AddChild("Right Marker");
    right.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {220, 4}, {4, 4});
    kit::Text(panel, "Hint", Text(root, "lay_several_hint"), {420, 24}, {0, 94},
              {.size = 18, .color = kit::colors::kQuiet});
    kit::TextButton(panel, "Confirm", Text(root, "lay_them"), {180, 48}, {0, -128}, {.fontSize = 24})
        .OnTap([w] { w->PlaceCardsOnTable(); });
}

// --- Phrases and smiles ------------------------------------------------------------------------------

void SocialItem::Choose() {
    // The first choice locks the whole window, not just this item: other items, page switching and
    // the close button do nothing while it waits. The amber colour shows the choice for the second
    // before it is sent.
    if (isLocked || !socialParent || socialParent->isWindowLocked) return;
    socialParent->isWindowLocked = true;
    if (auto* back = Owner().Get<engine::Image>()) back->color = kit::colors::kAmber;
    Invoke("SendSocial", 1.0f, [this] { SendSocial(); });
}

void SocialItem::SendSocial() {
    if (isLocked) return;
    engine::Debug("{}{}", SocialItemType == SocialType::Smile ? "CALLING SMILE " : "CALLING PHRASE ",
                  socialID);
    // The message kind is 2 for a smile and 1 for a phrase, which differs from the SocialType
    // values 1 and 0, so the enum must not be cast here.
    if (auto* table = FindTable(GetWorld()))
        table->ShowChatMessage(socialID, SocialItemType == SocialType::Smile ? 2 : 1);
    if (socialParent) CloseGameWindow(socialParent->Owner());  // last: this item goes with its window
}

void SocialWindow::ShowPhrases() {
    if (isWindowLocked) return;
    if (PhraseTab) PhraseTab->SetActive(true);
    if (SmileTab) SmileTab->SetActive(false);
}

void SocialWindow::ShowSmiles() {
    if (isWindowLocked) return;
    if (PhraseTab) PhraseTab->SetActive(false);
    if (SmileTab) SmileTab->SetActive(true);
}

void SocialWindow::Fill() {
    // Unlocking has to come first, because ShowPhrases at the end returns at once while the window
    // is locked.
    isWindowLocked = false;
    TableHost& host = TableHostOf(GetWorld());
    // Splits the ids into owned and locked, both in the order of the full list. All {1, 2, 3, 4}
    // with owned {3, 1} gives mine {1, 3} and locked {2, 4}. An owned id that is not in the full
    // list is dropped.
    auto ordered = [](std::vector<int> all, std::vector<int> owned, std::vector<int>& mine,
                      std::vector<int>& locked) {
        for (int id : all) {
            if (std::find(owned.begin(), owned.end(), id) != owned.end())
                mine.push_back(id);
            else
                locked.push_back(id);
        }
    };
    // Every entry is a button with its item: a locked one greyed, each choosing itself when tapped.
    auto makeItem = [this](engine::Button& button, SocialItem::SocialType type, int id, bool isLocked) {
        auto& item = button.Owner().Add<SocialItem>();
        item.SocialItemType = type;
        item.socialID = id;
        item.socialParent = this;
        item.isLocked = isLocked;
        if (isLocked) button.Owner().Add<engine::Greyscale>();
        auto* chosen = &item;
        button.OnTap([chosen] { chosen->Choose(); });
    };
    if (PhraseContainer) {
        // Clearing first lets Fill run again without doubling the entries.
        PhraseContainer->DestroyChildren();
        std::vector<int> mine, locked;
        ordered(host.AllPhrases(), host.OwnedPhrases(), mine, locked);
        auto add = [&](int id, bool isLocked) {
            auto& button = kit::TextButton(
                *PhraseContainer, "Phrase" + std::to_string(id), isLocked ? "" : host.Phrase(id), kPhraseCell,
                {0, 0},
                {.kind = kit::ButtonKind::Wood, .fontSize = 16, .icon = isLocked ? "icons/lock" : ""});
            // A locked phrase has no caption, so TextButton makes no "Text" child and the lookup
            // finds nothing. For the others the flag is set afterwards, as ButtonStyle has no
            // field for it.
            if (auto* text = button.Owner().FindChild("Text"))
                if (auto* label = text->Get<engine::Label>()) label->literal = true;
            makeItem(button, SocialItem::SocialType::Phrase, id, isLocked);
        };
        for (int id : mine) add(id, false);
        for (int id : locked) add(id, true);
    }
    if (SmileContainer) {
        SmileContainer->DestroyChildren();
        std::vector<int> mine, locked;
        ordered(host.AllSmiles(), host.OwnedSmiles(), mine, locked);
        auto add = [&](int id, bool isLocked) {
            auto& button = kit::IconButton(*SmileContainer, "Smile" + std::to_string(id),
                                           isLocked ? "icons/lock" : "smiles/" + host.SmilePicture(id),
                                           kSmileCell.x, {0, 0});
            makeItem(button, SocialItem::SocialType::Smile, id, isLocked);
        };
        for (int id : mine) add(id, false);
        for (int id : locked) add(id, true);
    }
    ShowPhrases();
}

void BuildSocialWindow(SceneObject& root) {
    auto& window = root.Add<SocialWindow>();
    auto* w = &window;
    // While a choice waits to be sent the close button is ignored; SendSocial closes the window
    // itself.
    auto& panel = WindowFrame(root, {600, 420}, Text(root, "say_something"), [w] {
        if (!w->isWindowLocked) CloseGameWindow(w->Owner());
    });
    auto& tabs =
        kit::TabRow(panel, "Tabs", {Text(root, "phrases"), Text(root, "smiles")}, {300, 36}, {0, 136});
    // The callback is attached after TabRow has already lit the first tab, so it does not run for
    // that one. Fill shows the phrases page to match.
    tabs.onSelect = [w](int index) {
        if (index == 0)
            w->ShowPhrases();
        else
            w->ShowSmiles();
    };
    // Pages and containers have to be in place before Start calls Fill, which skips a container
    // that is null.
    window.PhraseTab = &ScrollingGrid(panel, "Phrases", kPhraseCell, 3);
    window.SmileTab = &ScrollingGrid(panel, "Smiles", kSmileCell, 6);
    window.PhraseContainer = window.PhraseTab->FindPath("Viewport/Content");
    window.SmileContainer = window.SmileTab->FindPath("Viewport/Content");
}

}  // namespace tarvik
