#pragma once
// One component serves two kinds of pop-up. As the companion store it lists every companion as a card and
// lets the player buy one for crystals, make an owned one current or clear the current one. As a division
// pop-up it tells the player whether they stay, rise or drop after their division games, and sends the
// server the answer: acknowledge, or help (keep the division) paid with crystals.

#include <string>
#include <vector>

#include "core/windows/window.h"
#include "engine/scene_object.h"
#include "net/http_client.h"

namespace tarvik::menus {

class CompanionsStore;

class CompanionBlock : public engine::Component {
  public:
    enum class BlockType { Selected, NotSelected, Buy };

    int id = 0;
    int companionPrice = 0;
    engine::Ref<engine::SceneObject> price, selectedBlock, notSelectedBlock, buyBlock, buyButton, renderTex;
    engine::Ref<CompanionsStore> companionsStore;

    void InitCompanion(int companionID);
    void UpdateBlock();
    void ChangeBlockType(BlockType blockType);
    BlockType Type() const { return type_; }
    void OnBuy();
    void OnSelect();
    void OnDeselect();

  protected:
    void Awake() override;

  private:
    BlockType type_ = BlockType::Buy;
};

// The division icon shown for a division: its own, or the nearest one there is.
int DivisionIconIndex(int division, int icons);

class CompanionsStore : public Window {
  public:
    enum class PopupType { Companions = 0, DivisionHold = 1, DivisionUp = 2, DivisionDown = 3 };

    PopupType windowType = PopupType::Companions;
    engine::Ref<engine::SceneObject> crystals, scrollViewContent, divisionPrice, divisionName, divisionTitle,
        divisionDesc, divisionIcon, divisionCup, status;
    std::vector<engine::Ref<CompanionBlock>> companionBlocks;
    int divisionPriceValue = 20;
    std::vector<std::string> divisionIcons;  // by division number; index 0 unused

    void PopulateCompanions();
    void UpdateAllCompanionBlocks();
    void UpdatePlayerCrystals();
    void UpdateDivisionRequest();
    void HelpDivisionRequest();
    void dummyListener(const ResponseData& response);
    bool HelpPending() const { return helpPending_; }

  protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void FillDivision();
    void RemoveModels();
    void HelpListener(const ResponseData& response);
    bool helpPending_ = false;
    bool answerPending_ = false;
};

void RegisterStoreTemplates(engine::World& world);

}  // namespace tarvik::menus
