/*
 * Runs two rating dialogs that share a digit wheel and store the chosen rate in "game_rate". In
 * the first, arrow presses change currentRate and SwithDigit turns the wheel to it. In the second,
 * drag events go through OnSliderHandleDrag to SliderDrag or SliderRelease, which work out a step
 * without touching the scene, and Apply carries it out. Its rates of 4 and 5 go on to the store
 * page, and lower ones to a problem list whose ticks are posted as feedback. Rates run from 1 to 5
 * and index the pose and rotation arrays directly, so entry 0 is filler.
 */
#include "screens/prompts/rate.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/tween/transition.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "screens/menu/anims.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik::menus {

namespace {

// The gap between neighbouring entries of handlePoses (-430, -215, 0, 215, 430). SliderDrag
// divides by it, so the two must be changed together.
constexpr float kStopDistance = 215;

// Without a device port the answer is no, and no store page opens.
bool OnAndroid() {
    auto* device = engine::World::Current().GetPorts().device.get();
    return device && device->Platform() == "Android";
}

// The store page is opened on Android only; other platforms rate nowhere.
void OpenStorePage() {
    if (OnAndroid()) OpenLink(AppSettings().links.store);
}

}  // namespace

// --- The wheel dialog ---

void RateGameWindowUIE::Start() {
    Initialize();
    // The builder normally sets digits; the lookup covers a window made without it. The wheel is
    // then put at the starting rate without a turn.
    if (!digits) digits = Owner().FindDescendant("Digits");
    if (digits) digits->localRotation = digitsRotation[currentRate];
}

// A step up always makes lowering possible, so the right arrow comes back. The limit is tested
// separately afterwards, so the press that goes from 4 to 5 also greys the left arrow. maxRate
// must stay within digitsRotation, which ends at 5.
void RateGameWindowUIE::OnLeftButtonPress() {
    if (currentRate < maxRate) {
        ++currentRate;
        SwithDigit();
        Show(Owner().FindDescendant("ButtonRightOff"), false);
        Show(Owner().FindDescendant("ButtonRightOn"), true);
    }
    if (currentRate == maxRate) {
        Show(Owner().FindDescendant("ButtonLeftOn"), false);
        Show(Owner().FindDescendant("ButtonLeftOff"), true);
    }
}

// The mirror of the left arrow: going from 5 to 4 brings the left arrow back, and reaching 1 greys
// the right one.
void RateGameWindowUIE::OnRightButtonPress() {
    if (currentRate > 1) {
        --currentRate;
        SwithDigit();
        Show(Owner().FindDescendant("ButtonLeftOn"), true);
        Show(Owner().FindDescendant("ButtonLeftOff"), false);
    }
    if (currentRate == 1) {
        Show(Owner().FindDescendant("ButtonRightOn"), false);
        Show(Owner().FindDescendant("ButtonRightOff"), true);
    }
}

// Turns the wheel to currentRate and gives the frame a bounce near the end of the turn. Quick
// presses overlap, so the running turn and bounce are stopped first.
void RateGameWindowUIE::SwithDigit() {
    StopRoutine(turn_);
    StopRoutine(bounce_);
    auto* frame = Owner().FindDescendant("DigitsFrame");
    // A bounce stopped halfway leaves the frame at some odd scale; without this reset the next one
    // would start from there.
    if (frame) frame->localScale = {1, 1, 1};
    if (!digits) return;
    turn_ = StartRoutine(Transition::RotateLocal(digits, digitsRotation[currentRate], digitsRotationTime));
    engine::Ref<RateGameWindowUIE> self(*this);
    engine::Ref<engine::SceneObject> target(frame);
    // With a turn of 0.4 the bounce starts at 0.36, just before the wheel comes to rest. Its
    // handle is kept in bounce_ so that the next press can stop it.
    Invoke("bounce", 0.9f * digitsRotationTime, [self, target] {
        if (self && target)
            self.Get()->bounce_ = self->StartRoutine(Transition::Bounce(target, 0.08f, 0.1f, 0.7f));
    });
}

// The rate is stored and the window closed on every platform, even where no store page opens.
void RateGameWindowUIE::OnButtonRatePress() {
    OpenStorePage();
    SetNumber("game_rate", currentRate);
    if (!IsClosing()) Close();
}

// --- The slider dialog ---

SliderStep SliderDrag(const std::array<float, 6>& poses, const std::array<float, 6>& rotations, int r,
                      float x0, float x) {
    // f is the stop the handle is heading for and h its place between two stops, counted from the
    // left one: 0 at the left stop, 1 at the right. Leaving f at r means there is nowhere to go.
    int f = r;
    float h = 0;
    if (x < poses[1]) {
        x = poses[1];
        f = 1;
    } else if (x > poses[5]) {
        // Beyond the last stop the handle is held at 430 while h stays 0. From rate 4 that does
        // not pass the 0.65 test below, so the handle parks there with the rate unchanged until
        // SliderRelease settles it.
        x = poses[5];
        f = 5;
    } else if (x < x0) {
        // The direction comes from this movement, not from the side of the stop the handle is on.
        // At rate 3, moving back from 100 to 90 gives f = 2 and h = 305 / 215, about 1.42; the
        // angle below is then 72 + 1.42 * 72, about 174, the same as 90 / 215 of the way from 3 to
        // 4, so the wheel does not jump.
        if (r > 1) {
            f = r - 1;
            h = (x - poses[f]) / kStopDistance;
        }
    } else if (x > x0) {
        if (r < 5) {
            f = r + 1;
            h = (x - poses[r]) / kStopDistance;
        }
    }
    // No movement, or no neighbour on that side: the old position is returned and the caller
    // applies nothing.
    if (f == r) return {r, x0, rotations[r], false, false};
    // The handle jumps after about 65% of the way in either direction. From rate 3, x = -150 gives
    // h = 65 / 215, about 0.30, and snaps to 2; x = 150 gives about 0.70 and snaps to 4.
    if ((f < r && h < 0.35f) || (f > r && h > 0.65f)) return {f, poses[f], rotations[f], true, true};
    // Between stops the wheel follows the handle while the rate stays r. At rate 3 with x = 100, h
    // is about 0.47 and the angle 144 + 0.47 * 72, about 177.
    float a = rotations[std::min(f, r)], b = rotations[std::max(f, r)];
    return {r, x, a + h * std::abs(b - a), false, true};
}

SliderStep SliderRelease(const std::array<float, 6>& poses, const std::array<float, 6>& rotations, int r,
                         float x) {
    // The search starts at 1 to pass over the filler entry. The strict comparison gives a tie to
    // the lower rate: 107.5, halfway between 3 and 4, settles on 3.
    int nearest = 1;
    for (int i = 2; i < static_cast<int>(poses.size()); ++i)
        if (std::abs(poses[i] - x) < std::abs(poses[nearest] - x)) nearest = i;
    // A handle left at a stop that is not the rate (parked at the far end) takes that stop's rate.
    if (std::abs(poses[nearest] - x) <= 0.01f && nearest == r) return {r, x, rotations[r], false, false};
    // Reported as snapped even when the rate stays the same, because Apply takes the rate over and
    // bounces the frame just for snapped steps.
    return {nearest, poses[nearest], rotations[nearest], true, true};
}

// Puts wheel, handle and rateValue at the same default rate; SliderDrag measures from rateValue,
// so the three have to agree before the first drag.
void RateGameWnd::Start() {
    rateValue = defaultRate;
    auto& o = Owner();
    SetText(o.FindDescendant("Title"), T("rate_tittle"));
    if (auto* d = o.FindDescendant("Digits")) d->localRotation = digitsRotation[defaultRate];
    if (auto* handle = o.FindDescendant("SliderHandle"))
        handle->layout.anchoredPosition.x = handlePoses[defaultRate];
    if (auto* b = o.FindDescendant("ButtonRate")) SetText(b->FindDescendant("ButtonText"), T("rate_button"));
    if (auto* b = o.FindDescendant("ButtonSend")) SetText(b->FindDescendant("ButtonText"), T("rate_send"));
}

void RateGameWnd::Apply(const SliderStep& step) {
    auto& o = Owner();
    auto* handle = o.FindDescendant("SliderHandle");
    if (handle) handle->layout.anchoredPosition.x = step.handleX;
    if (auto* d = o.FindDescendant("Digits")) d->localRotation = step.angle;
    // A step between stops moves the picture but leaves rateValue alone, so the next drag event is
    // still measured from the same stop.
    if (!step.snapped) return;
    rateValue = step.rate;
    if (auto* frame = o.FindDescendant("Frame"))
        if (auto* animator = frame->Get<engine::Animator>()) animator->SetTrigger("Bounce");
}

void RateGameWnd::OnSliderHandleDrag(engine::PointerData& eventData, DragPhase phase) {
    if (phase != DragPhase::Drag && phase != DragPhase::End) return;
    auto* handle = Owner().FindDescendant("SliderHandle");
    if (!handle || !handle->Parent()) return;
    // The pointer moves in screen pixels; the handle in its parent's units.
    engine::Vec2 c[4];
    handle->Parent()->WorldCorners(c);
    float width = handle->Parent()->Size().x;
    // Pixels per unit of the slider, taken from its bottom or top edge on screen. A slider 1000
    // units wide drawn over 500 pixels gives 0.5, so a pointer movement of 20 pixels moves the
    // handle 40 units. Zero width falls back to 1.
    float perUnit = width > 0 ? (c[1].x - c[0].x) / width : 1;
    float x0 = handle->layout.anchoredPosition.x;
    float x = x0 + (perUnit != 0 ? eventData.delta.x / perUnit : 0);
    if (phase == DragPhase::Drag) {
        auto step = SliderDrag(handlePoses, digitsRotation, rateValue, x0, x);
        if (!step.changed) return;
        Apply(step);
        if (step.snapped)
            if (auto* relay = handle->Get<DraggHandler>()) {
                // The relay is disabled briefly after a jump, so that the rest of the same gesture
                // does not pull the handle straight off its stop. The Ref covers a handle
                // destroyed before the pause ends.
                relay->disableHandler = true;
                engine::Ref<DraggHandler> ref(relay);
                Invoke("drag-pause", 0.12f, [ref] {
                    if (ref) ref->disableHandler = false;
                });
            }
    } else {
        auto step = SliderRelease(handlePoses, digitsRotation, rateValue, x);
        if (step.changed) Apply(step);
    }
}

// This class is not a window itself; BuildRateWnd puts it on the same object as one, and that is
// the one closed here.
void RateGameWnd::CloseWindow() {
    if (auto* w = Owner().Get<Window>(); w && !w->IsClosing()) w->Close();
}

void RateGameWnd::OnButtonRatePress() {
    // Rate 3 leads to the list and rate 4 to the store. On the way to the list nothing is stored
    // yet; OnButtonSendPress does that.
    if (rateValue < 4) {
        ShowProblemsList();
        return;
    }
    OpenStorePage();
    SetNumber("game_rate", rateValue);
    CloseWindow();
}

void RateGameWnd::ShowProblemsList() {
    auto& o = Owner();
    SetText(o.FindDescendant("Title"), T("rate_tittle2"));
    Show(o.FindDescendant("Frame"), false);
    // With the slider hidden rateValue can no longer be dragged, so the low rate stays as chosen
    // until it is sent.
    Show(o.FindDescendant("Slider"), false);
    if (auto* list = o.FindDescendant("ProblemsList")) {
        // Activated before the fade begins; the builder left the list inactive at alpha 0, so it
        // comes in from nothing.
        list->SetActive(true);
        auto& fade = list->GetOrAdd<engine::FadeGroup>();
        fade.interactable = true;
        StartRoutine(Transition::FadeIn(&fade, 0.35f));
    }
    Show(o.FindDescendant("ButtonRate"), false);
    Show(o.FindDescendant("ButtonSend"), true);
    for (int i = 1; i <= 5; ++i)
        if (auto* item = o.FindDescendant("ProblemItem" + std::to_string(i)))
            SetText(item->FindDescendant("ProblemText"), T("rate_answer" + std::to_string(i)));
}

void RateGameWnd::SelectProblemItem(int i) {
    // The item number minus one indexes selectedProblems, which holds five entries.
    if (i < 1 || i > 5) return;
    auto* item = Owner().FindDescendant("ProblemItem" + std::to_string(i));
    if (!item) return;
    auto* tick = item->FindDescendant("ProblemTick");
    // As in the settings window, the visible tick is the state being flipped; selectedProblems
    // follows it for sending.
    bool on = !(tick && tick->ActiveSelf());
    Show(tick, on);
    if (auto* label = LabelOf(item->FindDescendant("ProblemText")))
        label->color = engine::Color::Hex(on ? 0xFFAB00 : 0xA38D6C);
    selectedProblems[i - 1] = on ? 1 : 0;
}

void RateGameWnd::OnButtonSendPress() {
    // One 0 or 1 for each problem in list order: items 2 and 5 ticked are sent as "[0,1,0,0,1]".
    // Sending with nothing ticked is allowed and gives five zeros.
    nlohmann::json answers = nlohmann::json::array();
    for (int v : selectedProblems) answers.push_back(v);
    // The id is cast to a whole number so that its text has no decimal part.
    RequestData fields{{"player_id", std::to_string(static_cast<std::int64_t>(Number("id")))},
                       {"answers", answers.dump()},
                       {"game_version", AppSettings().appVersion}};
    // The answer is only logged; the window does not wait for it.
    Post("feedback", fields, [](const ResponseData& r) {
        engine::Debug("FEEDBACK RESULT: {} {}", r.result, r.data.value_or(""));
    });
    // Stored without regard to the answer, so a failed request leaves the rate and the review mark
    // in place.
    SetNumber("game_rate", rateValue);
    SetNumber("left_review", 1);
    CloseWindow();
}

// --- Templates ---

namespace {

// Five digits on a wheel; only the one at the top shows through the frame's window.
engine::SceneObject& DigitWheel(engine::SceneObject& parent, engine::Vec2 at) {
    auto& frame = parent.AddChild("DigitsFrame");
    frame.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, at, {240, 240});
    auto& face = kit::Panel(frame, "Face", {240, 240}, {0, 0}, true);
    auto& window = face.AddChild("Window");
    window.Fill(10, 10, 10, 10);
    window.Add<engine::Mask>();
    auto& wheel = window.AddChild("Digits");
    // The wheel's centre lies 360 below the frame's, which equals its radius, so the digit at the
    // top of the wheel falls in the middle of the masked window.
    wheel.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -360}, {10, 10});
    for (int r = 1; r <= 5; ++r) {
        // Digit 1 stands at 90 degrees and each next one 72 further clockwise. Digit 2 is at 18
        // degrees, about (342, 111); turning the wheel by 72, its entry in digitsRotation, brings
        // it to the top.
        float angle = (90.f - (r - 1) * 72.f) * 3.14159265f / 180.f;
        auto& digit = kit::Text(wheel, "Digit" + std::to_string(r), std::to_string(r), {200, 200},
                                {360 * std::cos(angle), 360 * std::sin(angle)},
                                {.size = 170, .color = kit::colors::kAmber, .face = engine::FontFace::Bold});
        // Each digit is tilted against its wheel turn, so it stands upright at the top: for digit
        // 2, -72 + 72 = 0.
        digit.Owner().localRotation = -(r - 1) * 72.f;
    }
    return frame;
}

void BuildRateUIE(engine::SceneObject& root) {
    WindowFrame frame = BuildWindowFrame(root, {.size = {1300, 980}, .title = T("rate_game")});
    frame.content->SetName("WindowFrame");
    auto& w = root.Add<RateGameWindowUIE>();
    BindCloseButton(w, frame);
    auto& body = *frame.body;
    kit::Text(body, "Question", T("rate_tittle"), {1100, 80}, {0, 300}, {.size = 44});
    auto& wheelFrame = DigitWheel(body, {0, 70});
    w.digits = wheelFrame.FindDescendant("Digits");
    kit::Picture(body, "Star", "icons/star", {90, 90}, {0, -110});
    // The left arrow raises the rate, the right one lowers it; each points outward, the way it turns the
    // wheel, and has an active and a spent look. The picture points left.
    auto arrow = [&](const char* on, const char* off, float x, float flip, void (RateGameWindowUIE::*fn)()) {
        auto& active = kit::IconButton(body, on, "icons/back", 150, {x, 70});
        if (auto* icon = active.Owner().FindChild("Icon")) icon->localScale = {flip, 1, 1};
        auto& tap = active.Owner().Add<ButtonUIE>();
        // The arrows have to take many presses; the rate button below is left without this flag,
        // as its one press closes the window.
        tap.isReusable = true;
        engine::Ref<RateGameWindowUIE> ref(w);
        // The method pointer is captured by value, since the handler runs after this builder has
        // returned.
        tap.OnTap.Add([ref, fn](ButtonUIE&) {
            if (ref) (ref.Get()->*fn)();
        });
        auto& spent = kit::Picture(body, off, "icons/back", {90, 90}, {x, 70});
        spent.Owner().localScale = {flip, 1, 1};
        spent.color = kit::colors::kQuiet.WithAlpha(0.5f);
        return std::pair<engine::SceneObject*, engine::SceneObject*>{&active.Owner(), &spent.Owner()};
    };
    auto left = arrow("ButtonLeftOn", "ButtonLeftOff", -330, 1, &RateGameWindowUIE::OnLeftButtonPress);
    auto right = arrow("ButtonRightOn", "ButtonRightOff", 330, -1, &RateGameWindowUIE::OnRightButtonPress);
    // The rate starts at 5: raising is spent, lowering is on.
    left.first->SetActive(false);
    right.second->SetActive(false);
    auto& rate =
        kit::TextButton(body, "ButtonRate", T("rate_button"), {520, 140}, {0, -300}, {.fontSize = 46});
    auto& rateTap = rate.Owner().Add<ButtonUIE>();
    engine::Ref<RateGameWindowUIE> ref(w);
    rateTap.OnTap.Add([ref](ButtonUIE&) {
        if (ref) ref.Get()->OnButtonRatePress();
    });
}

engine::AnimationClip FrameBounce() {
    engine::AnimationClip clip = anims::Bounce("Bounce", 0.08f, 0.3f);
    return clip;
}

void BuildRateWnd(engine::SceneObject& root) {
    auto built = MakeWindow(root, {.size = {1500, 1100}, .title = T("rate_game")});
    auto& body = built.body();
    auto& c = root.Add<RateGameWnd>();
    auto& wheel = DigitWheel(body, {0, 130});
    // Apply and ShowProblemsList look the wheel's frame up as "Frame", not under the name
    // DigitWheel gives it.
    wheel.SetName("Frame");
    auto& frameAnimator = wheel.Add<engine::Animator>();
    frameAnimator.AddClip(anims::Fade("Rest", 1, 1, 0.01f));
    frameAnimator.AddClip(FrameBounce());
    frameAnimator.AddTransition("", "Bounce", "Bounce");

    auto& slider = body.AddChild("Slider");
    slider.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {1000, 140});
    kit::Block(slider, "Track", kit::colors::kWalnutDark, {900, 18});
    for (int r = 1; r <= 5; ++r) {
        // Stops, marks and handle are placed from the same handlePoses that the drag uses, so what
        // is drawn and what snaps cannot drift apart.
        kit::Block(slider, "Stop" + std::to_string(r), kit::colors::kRim, {10, 44}, {c.handlePoses[r], 0});
        kit::Text(slider, "Mark" + std::to_string(r), std::to_string(r), {60, 44}, {c.handlePoses[r], -90},
                  {.size = 30, .color = kit::colors::kQuiet});
    }
    auto& handle = kit::IconButton(slider, "SliderHandle", "icons/star", 120, {c.handlePoses[5], 0});
    auto& relay = handle.Owner().Add<DraggHandler>();
    engine::Ref<RateGameWnd> ref(c);
    relay.onDrag.Add([ref](engine::PointerData& d, DragPhase phase) {
        if (ref) ref.Get()->OnSliderHandleDrag(d, phase);
    });

    auto& problems = body.AddChild("ProblemsList");
    problems.Fill(60, 200, 60, 120);
    for (int i = 1; i <= 5; ++i) {
        auto& item = kit::TickRow(problems, "ProblemItem" + std::to_string(i), "", {1250, 110},
                                  {0, 260 - (i - 1) * 125.f}, false);
        // The row's parts get the names under which ShowProblemsList and SelectProblemItem look
        // for them. The captions stay empty until the list is shown.
        if (auto* caption = item.Owner().FindDescendant("Caption")) caption->SetName("ProblemText");
        if (auto* tick = item.Owner().FindDescendant("Tick")) tick->SetName("ProblemTick");
        if (auto* label = LabelOf(item.Owner().FindDescendant("ProblemText")))
            label->color = kit::colors::kQuiet;
        Bind(item, c, [i](RateGameWnd& r) { r.SelectProblemItem(i); });
    }
    problems.GetOrAdd<engine::FadeGroup>().alpha = 0;
    problems.SetActive(false);

    auto& rate =
        kit::TextButton(body, "ButtonRate", T("rate_button"), {520, 140}, {0, -380}, {.fontSize = 46});
    rate.Owner().FindDescendant("Text")->SetName("ButtonText");
    Bind(rate, c, [](RateGameWnd& r) { r.OnButtonRatePress(); });
    // Takes the same place as the rate button and stays hidden until ShowProblemsList swaps the
    // two.
    auto& send = kit::TextButton(body, "ButtonSend", T("rate_send"), {520, 140}, {0, -380}, {.fontSize = 46});
    send.Owner().FindDescendant("Text")->SetName("ButtonText");
    Bind(send, c, [](RateGameWnd& r) { r.OnButtonSendPress(); });
    send.Owner().SetActive(false);
}

}  // namespace

void RegisterRateTemplates(engine::World& world) {
    world.RegisterTemplate("RateGameWindowUIE", BuildRateUIE);
    world.RegisterTemplate("Windows/RateWindow/RateGameWnd", BuildRateWnd);
}

}  // namespace tarvik::menus
