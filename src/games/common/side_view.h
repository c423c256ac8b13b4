#pragma once
// The pieces the side games' scenes are built from: their canvas, table top, panels and buttons in the
// pictures of the look, and `Glide`, the straight-line move (and scale) that tiles, figures and cards make.

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace tarvik {

// The canvas of a side game: 1440 units high, as wide as the screen's proportions make it.
engine::SceneObject& SideCanvas(engine::SceneObject& root, const std::string& name);
// At most 1.6 times as wide as high: the tablet layout.
bool IsTabletLayout(const engine::SceneObject& canvas);

// A table top over the whole canvas: felt for the solitaires, walnut for the puzzles.
engine::SceneObject& SideBackground(engine::SceneObject& canvas, bool felt);
// The panel's sliced picture and rim on an object of any size.
void SideFrame(engine::SceneObject& object);
engine::SceneObject& SidePanel(engine::SceneObject& parent, const std::string& name, engine::Vec2 size,
                               engine::Vec2 position);
// A button in the look: amber for the main action, wood otherwise; an icon from "icons/".
engine::Button& SideButton(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                           engine::Vec2 size, engine::Vec2 position, const std::string& icon = "",
                           bool main = false);
engine::Label& SideText(engine::SceneObject& parent, const std::string& name, const std::string& text,
                        engine::Vec2 size, engine::Vec2 position, float fontSize, bool quiet = false,
                        bool title = false);

// The solitaires' two layers over the whole desk: the cards', and above it the dragged cards'.
struct CardLayers {
    engine::SceneObject* cards = nullptr;
    engine::SceneObject* dragged = nullptr;
};
CardLayers AddCardLayers(engine::SceneObject& desk);
// The solitaires' dragged cards: lifted under a layer that follows the pointer, keeping where they are,
// and put back under the cards' layer where they are when the drag ends (the layout then sends them to
// their pile). Lifting returns the pointer's place in the layer's parent, the offset to follow with.
engine::Vec2 LiftCards(engine::SceneObject& dragLayer, const std::vector<engine::SceneObject*>& cards,
                       engine::Vec2 pointer);
void FollowPointer(engine::SceneObject& dragLayer, engine::Vec2 offset, engine::Vec2 pointer);
void PutCardsBack(engine::SceneObject& dragLayer, engine::SceneObject& cardsLayer);
// Nothing on the object under the pointer, nor above it, takes the pointer: the table top, or nothing at all.
bool IsScenery(const engine::SceneObject* hit);
// The pointer is in a column's lane: across the column's slot, from the slot's top edge down. A card let go
// there over the bare table goes to that column, as if let go on its last card or on its empty slot.
bool OverColumnLane(const engine::SceneObject& slot, engine::Vec2 pointer);
// A column's face-up spacing (face-down cards lie at half of it), made closer when the column's cards
// would need more than `room` units.
float FitColumnShift(float shift, int faceDown, int faceUp, float room);

// Moves the object's local position (and scale and turn) in a straight line to a target over a time.
// `onArrived` runs when a move ends; it may start the next move and replace itself.
class Glide : public engine::Component {
  public:
    void To(engine::Vec2 target, float seconds);
    void ScaleTo(float scale, float seconds);
    // Turns the object about the axis facing the viewer to an angle in degrees.
    void RotateTo(float degrees, float seconds);
    void Stop();
    bool Moving() const { return moving_; }
    engine::Vec2 Target() const { return to_; }
    // At a speed in units a second (at once when not animated); nothing when the object is there already.
    void AtSpeed(engine::Vec2 target, float unitsPerSecond, bool animate);
    std::function<void()> onArrived;

  protected:
    void Update() override;

  private:
    void Arrived();
    bool moving_ = false, scaling_ = false, turning_ = false;
    float turnFrom_ = 0, turnTo_ = 0, turnElapsed_ = 0, turnSeconds_ = 0;
    engine::Vec2 from_{}, to_{};
    float scaleFrom_ = 1, scaleTo_ = 1;
    float elapsed_ = 0, seconds_ = 0, scaleElapsed_ = 0, scaleSeconds_ = 0;
};

}  // namespace tarvik
