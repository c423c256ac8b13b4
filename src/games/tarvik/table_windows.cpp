#include "games/tarvik/table_windows.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/card_pictures.h"
#include "games/common/window_seam.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/game_manager.h"
#include "kit/widgets.h"

namespace tarvik {

namespace {

using engine::SceneObject;

engine::SceneObject& WindowFrame(SceneObject& root, engine::Vec2 panelSize, const std::string& title,
                                 std::function<void()> onClose) {
    root.Fill();
    auto& dim = kit::Block(root, "Dim", engine::Color(0, 0, 0, 0.45f), {10, 10});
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

}  // namespace

GameManager* FindTable(engine::World& world) {
    for (auto& root : world.Roots()) {
        if (!root->IsAlive()) continue;
        if (auto* table = root->GetInChildren<GameManager>()) return table;
    }
    return nullptr;
}

// --- Beat or pass on -------------------------------------------------------------------------------

void TransferWindow::Start() {
    if (!gameManager) gameManager = FindTable(GetWorld());
}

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
    auto& panel = WindowFrame(root, {420, 200}, "Beat or pass on?", [w] { w->Close(); });
    kit::TextButton(panel, "Beat", "Beat", {160, 48}, {-95, -30},
                    {.kind = kit::ButtonKind::Wood, .fontSize = 24})
        .OnTap([w] { w->Beat(); });
    kit::TextButton(panel, "Transfer", "Pass on", {160, 48}, {95, -30}, {.fontSize = 24}).OnTap([w] {
        w->Transfer();
    });
}

// --- Several cards -----------------------------------------------------------------------------------

void MakeTurnUsingSeveralCards::Awake() {
    gameManager = FindTable(GetWorld());
    leftMarker = Owner().FindPath("Content/Panel/Left Marker");
    rightMarker = Owner().FindPath("Content/Panel/Right Marker");
    content = Owner().FindPath("Content/Panel");
}

void MakeTurnUsingSeveralCards::SetCards(int card) {
    if (!gameManager || !content) return;
    const TableState& table = gameManager->table;
    const int owner = table.Card(card).player;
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
        clone.front = CardFaceSprite(table.Card(id).suit, table.Card(id).value, table.Card(id).joker);
        clone.SetFace(true);
        picture.object->Add<MultipleCardTurnHandler>().controller = this;
        picture.object->Get<MultipleCardTurnHandler>()->cardData = &clone;
        cards.push_back(&clone);
    }
    const float L = leftMarker ? leftMarker->LocalPosition().x : -200;
    const float R = rightMarker ? rightMarker->LocalPosition().x : 200;
    const float y = leftMarker ? leftMarker->LocalPosition().y : 0;
    const float b = (R - L) / 5.6f;
    const int n = static_cast<int>(cards.size());
    const float spread = n > 1 ? static_cast<float>(n - 1) : 0.00001f;
    for (int i = 0; i < n; ++i) {
        auto& object = cards[static_cast<size_t>(i)]->Owner();
        object.SetLocalPosition({L + (R - L) / 2 + b * (2 * static_cast<float>(i) - spread) * 0.5f, y});
        object.localScale = {1.02f, 1.02f, 1};
    }
    for (CardView* clone : cards)
        if (clone->id == card) {
            clone->SetChecked(true);
            selectedCards.push_back(clone);
        }
}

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
    auto& panel = WindowFrame(root, {560, 290}, "Lay several cards?", [w] { w->Close(); });
    auto& left = panel.AddChild("Left Marker");
    left.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 16}, {4, 4});
    auto& right = panel.AddChild("Right Marker");
    right.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 16}, {4, 4});
    kit::Text(panel, "Hint", "Tap the cards to lay together", {420, 26}, {0, 94},
              {.size = 18, .color = kit::colors::kQuiet});
    kit::TextButton(panel, "Confirm", "Lay them", {180, 48}, {0, -108}, {.fontSize = 24}).OnTap([w] {
        w->PlaceCardsOnTable();
    });
}

// --- Phrases and smiles ------------------------------------------------------------------------------

void SocialItem::Choose() {
    if (isLocked || !socialParent || socialParent->isWindowLocked) return;
    socialParent->isWindowLocked = true;
    if (auto* back = Owner().Get<engine::Image>()) back->color = kit::colors::kAmber;
    Invoke("SendSocial", 1.0f, [this] { SendSocial(); });
}

void SocialItem::SendSocial() {
    if (isLocked) return;
    engine::Debug("{}{}", SocialItemType == SocialType::Smile ? "CALLING SMILE " : "CALLING PHRASE ",
                  socialID);
    if (auto* table = FindTable(GetWorld()))
        table->ShowChatMessage(socialID, SocialItemType == SocialType::Smile ? 2 : 1);
    if (socialParent) CloseGameWindow(socialParent->Owner());  // last: this item goes with its window
}

void SocialWindow::ShowPhrases() {
    if (isWindowLocked) return;
    if (PhraseContainer) PhraseContainer->SetActive(true);
    if (SmileContainer) SmileContainer->SetActive(false);
}

void SocialWindow::ShowSmiles() {
    if (isWindowLocked) return;
    if (PhraseContainer) PhraseContainer->SetActive(false);
    if (SmileContainer) SmileContainer->SetActive(true);
}

void SocialWindow::Fill() {
    isWindowLocked = false;
    GameManager* table = FindTable(GetWorld());
    TableHost& host = TableHostOf(GetWorld());
    auto ordered = [](std::vector<int> all, std::vector<int> owned, std::vector<int>& mine,
                      std::vector<int>& locked) {
        for (int id : all) {
            if (std::find(owned.begin(), owned.end(), id) != owned.end())
                mine.push_back(id);
            else
                locked.push_back(id);
        }
    };
    (void)table;
    if (PhraseContainer) {
        PhraseContainer->DestroyChildren();
        std::vector<int> mine, locked;
        ordered(host.AllPhrases(), host.OwnedPhrases(), mine, locked);
        int index = 0;
        auto add = [&](int id, bool isLocked) {
            const int column = index % 3, row = index / 3;
            ++index;
            if (row >= 8) return;
            auto& button = kit::TextButton(
                *PhraseContainer, "Phrase" + std::to_string(id), isLocked ? "" : host.Phrase(id), {176, 34},
                {-184.f + 184.f * static_cast<float>(column), 112.f - 38.f * static_cast<float>(row)},
                {.kind = kit::ButtonKind::Wood, .fontSize = 16, .icon = isLocked ? "icons/lock" : ""});
            auto& item = button.Owner().Add<SocialItem>();
            item.SocialItemType = SocialItem::SocialType::Phrase;
            item.socialID = id;
            item.socialParent = this;
            item.isLocked = isLocked;
            if (isLocked) button.Owner().Add<engine::Greyscale>();
            auto* chosen = &item;
            button.OnTap([chosen] { chosen->Choose(); });
        };
        for (int id : mine) add(id, false);
        for (int id : locked) add(id, true);
    }
    if (SmileContainer) {
        SmileContainer->DestroyChildren();
        std::vector<int> mine, locked;
        ordered(host.AllSmiles(), host.OwnedSmiles(), mine, locked);
        int index = 0;
        auto add = [&](int id, bool isLocked) {
            const int column = index % 6, row = index / 6;
            ++index;
            auto& button = kit::IconButton(
                *SmileContainer, "Smile" + std::to_string(id),
                isLocked ? "icons/lock" : "smiles/" + host.SmilePicture(id), 64,
                {-200.f + 80.f * static_cast<float>(column), 70.f - 84.f * static_cast<float>(row)});
            auto& item = button.Owner().Add<SocialItem>();
            item.SocialItemType = SocialItem::SocialType::Smile;
            item.socialID = id;
            item.socialParent = this;
            item.isLocked = isLocked;
            if (isLocked) button.Owner().Add<engine::Greyscale>();
            auto* chosen = &item;
            button.OnTap([chosen] { chosen->Choose(); });
        };
        for (int id : mine) add(id, false);
        for (int id : locked) add(id, true);
    }
    ShowPhrases();
}

void BuildSocialWindow(SceneObject& root) {
    auto& window = root.Add<SocialWindow>();
    auto* w = &window;
    auto& panel = WindowFrame(root, {600, 420}, "Say something", [w] {
        if (!w->isWindowLocked) CloseGameWindow(w->Owner());
    });
    auto& tabs = kit::TabRow(panel, "Tabs", {"Phrases", "Smiles"}, {300, 40}, {0, 150});
    tabs.onSelect = [w](int index) {
        if (index == 0)
            w->ShowPhrases();
        else
            w->ShowSmiles();
    };
    auto& phrases = panel.AddChild("Phrases");
    phrases.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {560, 320});
    auto& smiles = panel.AddChild("Smiles");
    smiles.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {560, 320});
    window.PhraseContainer = &phrases;
    window.SmileContainer = &smiles;
}

}  // namespace tarvik
