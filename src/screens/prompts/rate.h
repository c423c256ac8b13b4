#pragma once
// Two dialogs that ask for a rate from 1 to 5 and keep it in "game_rate": the digit wheel turned with two
// arrows (the one the scene changes offer), and the older slider dialog, where a rate below 4 leads to a
// list of problems the player can tick and send as feedback.

#include <array>
#include <string>

#include "core/widgets/widgets.h"
#include "core/windows/window.h"
#include "engine/input.h"

namespace tarvik::menus {

class RateGameWindowUIE : public WindowUIE {
  public:
    engine::Ref<engine::SceneObject> digits;
    float digitsRotationTime = 0.4f;
    std::array<float, 6> digitsRotation{0, 0, 72, 144, 216, 288};  // by rate
    int maxRate = 5;
    int currentRate = 5;

    void OnLeftButtonPress();   // raises the rate
    void OnRightButtonPress();  // lowers it
    void OnButtonRatePress();
    void SwithDigit();

  protected:
    void Start() override;

  private:
    RoutineHandle turn_, bounce_;
};

// One step of the slider: where the handle goes, the rate and the wheel's angle after a drag to x.
struct SliderStep {
    int rate;
    float handleX;
    float angle;
    bool snapped;  // the handle jumped to a stop (and the drag pauses)
    bool changed;  // anything moved
};
SliderStep SliderDrag(const std::array<float, 6>& poses, const std::array<float, 6>& rotations, int rate,
                      float x0, float x);
SliderStep SliderRelease(const std::array<float, 6>& poses, const std::array<float, 6>& rotations, int rate,
                         float x);

class RateGameWnd : public VexaObject {
  public:
    int defaultRate = 5;
    std::array<float, 6> digitsRotation{0, 0, 72, 144, 216, 288};
    std::array<float, 6> handlePoses{0, -430, -215, 0, 215, 430};
    int rateValue = 5;
    std::array<int, 5> selectedProblems{};

    void OnSliderHandleDrag(engine::PointerData& eventData, DragPhase phase);
    void OnButtonRatePress();
    void OnButtonSendPress();
    void SelectProblemItem(int itemIndex);
    void ShowProblemsList();

  protected:
    void Start() override;

  private:
    void Apply(const SliderStep& step);
    void CloseWindow();
};

void RegisterRateTemplates(engine::World& world);

}  // namespace tarvik::menus
