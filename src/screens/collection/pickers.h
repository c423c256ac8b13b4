#pragma once
// The three pickers of owned things: avatars, card backs and gadgets. Each lists every item of its content
// table, the owned ones first and selectable, the rest as locked places, and makes a choice current in the
// profile and in the player's `Variables`. The gadget picker's in-game template also spends one use of the
// current gadget at the card table.

#include <functional>
#include <string>
#include <vector>

#include "core/windows/window.h"
#include "engine/scene_object.h"

namespace tarvik::menus {

// Every object of the world's live trees that carries the tag.
std::vector<engine::SceneObject*> ObjectsWithTag(engine::World& world, const std::string& tag);
// Puts the picture into every tagged object that has an image (the avatar and card back shown anywhere).
void Repaint(engine::World& world, const std::string& tag, const std::string& sprite);

class AvatarSelectWindow;

class AvatarItem : public engine::Component {
  public:
    std::string avatarPic;  // empty for a locked place
    engine::Ref<engine::SceneObject> avatarImage, avatarSelector;
    engine::Ref<AvatarSelectWindow> avatarWindow;
    int avatarId = 0;

    void Init(const std::string& picName);
    void Select();
    void Unselect();
    void chooseAvatar();
};

class AvatarSelectWindow : public Window {
  public:
    engine::Ref<engine::SceneObject> avatarContainer;
    void RefreshAvatar();

  protected:
    void Start() override;
};

class CoverSelectWindow;

class CoverItem : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> selectorBlock, coverImage, lockImage;
    engine::Ref<CoverSelectWindow> windowLink;
    int coverId = 0;  // 0 for a locked place
    void SelectCover();
};

class CoverSelectWindow : public Window {
  public:
    engine::Ref<engine::SceneObject> coverContainer;
    void RefreshCover();

  protected:
    void Start() override;
};

class GadgetItem : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> gadgetFront, gadgetBack, gadgetDesc, gadgetInfo, gadgetCountBack,
        gadgetCountText, gadgetSelector, gadgetSelector2;
    std::string SpriteActive, SpriteInactive;
    int currentSide = 1;  // 1 front, 2 back
    int gadgetId = 1;
    int gadgetCount = 0;

    void Refresh();
    void gadgetClick();
    void RotateBlock();
    void gadgetActivate();
    void setActiveGadg();
    void gadgetDeactivate();

  private:
    void Flip();
};

// What a card table offers the in-game picker: spending a gadget in the running game (the game's own table
// is found as it is; this serves anything else that stands for one).
class GadgetTarget {
  public:
    virtual ~GadgetTarget() = default;
    virtual void UseGadget(int gadgetID) = 0;
};

class GadgetSelectWindow : public Window {
  public:
    // The in-game picker's use button.
    void useGadget();

  protected:
    void Start() override;
};

void RegisterPickerTemplates(engine::World& world);

}  // namespace tarvik::menus
