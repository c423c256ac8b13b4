/*
 * Keeps the small parts of the card table in step with the game. The counters poll numbers that
 * the game manager publishes and touch their labels only on a change. The turn ring drains frame
 * by frame once started, and online it reports its end back to the manager. The bubble is driven
 * from outside: each show call sizes one of two shapes to its content and may schedule its own
 * hiding. The pointers are filled in by whoever builds the table, so the code checks them before
 * use.
 */
#include "games/tarvik/table_widgets.h"

#include <algorithm>

#include "core/companions/companion_view.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/tarvik/game_manager.h"

namespace tarvik {

std::string_view CompanionCamera(int seats, int seat) {
    if (seat == 1) return kCameraGameRight;
    if (seats == 2) return kCameraMenuProfile;
    if (seats == 3) return seat == 2 ? kCameraGameLeft : kCameraGameRight;
    return seat == 4 ? kCameraGameRight : kCameraGameLeft;
}

void CardsLeft::Update() {
    if (!gameManager || !label) return;
    const int count = gameManager->pileShown;
    // prevValue starts at -1, so a first count of 0 still gets written.
    if (count == prevValue) return;
    prevValue = count;
    label->SetText(std::to_string(count));
    // The label hides, not its object: the counter must go on watching the pile for the next game.
    label->SetEnabled(count > 1);
}

void CardsLeftPlayer::Update() {
    if (!gameManager || !label || playerID == 0) return;
    // Seats count from 1 and the array from 0; playerID 0 means no seat is assigned yet and has
    // already returned above.
    const int count = gameManager->handsShown.at(static_cast<size_t>(playerID - 1));
    if (count == prevValue) return;
    prevValue = count;
    label->SetText(std::to_string(count));
    // The badge and its text hide; the counter itself stays awake to show the next card taken.
    const bool shown = count > 0;
    label->SetEnabled(shown);
    if (auto* badge = Owner().Get<engine::Image>()) badge->SetEnabled(shown);
}

void SuitHandler::SetSuit(int suit) {
    Enable();
    shown = suit;
    // A suit outside 1 to 4 still turns the sign on and is recorded in shown, but the earlier
    // picture stays.
    if (image && suit >= 1 && suit <= 4) image->sprite = "suits/" + std::to_string(suit);
}

void SuitHandler::Enable() {
    Owner().SetActive(true);
}

void SuitHandler::Disable() {
    Owner().SetActive(false);
}

void TimerFiller::ResetTimer() {
    if (image) image->fillAmount = 1;
    timePassed = 0;
}

float TimerFiller::Fill() const {
    return image ? image->fillAmount : 0;
}

// Unlike StopTimer, which freezes the ring at its present fill, this also empties it. The table is
// not told.
void TimerFiller::DisableTimer() {
    running_ = false;
    if (image) image->fillAmount = 0;
}

engine::Color TimerFiller::ColourFor(float fill) const {
    auto blend = [](engine::Color a, engine::Color b, float t) {
        t = engine::Clamp01(t);
        return engine::Color(engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t),
                             engine::Lerp(a.a, b.a, t));
    };
    if (fill >= 0.5f) return blend(green, yellow, 2 - 2 * fill);
    if (fill >= 0) return blend(yellow, red, 1 - 2 * fill);
    return red;
}

void TimerFiller::StartTimer(int player) {
    engine::Debug("StartTimer");
    ResetTimer();
    player_ = player;
    const bool online = gameManager && gameManager->isOnline;
    if (player == 1) {
        infinite = !online;
        if (online && gameManager) gameManager->Host().PlaySound("ticking", true);
    } else {
        infinite = false;
        if (online && gameManager) gameManager->Host().StopSound("ticking");
    }
    if (lastTurnSkipped) totalTime = penaltyTime;
    engine::Debug("totalTime: {}", totalTime);
    firstStep_ = true;
    running_ = true;
    if (image) image->color = ColourFor(1);
}

void TimerFiller::Update() {
    if (!running_ || !image) return;
    const float dt = GetWorld().DeltaTime();
    // An infinite ring is refilled here, before the expiry branch below can see it empty.
    if (!firstStep_ && infinite && image->fillAmount <= 0) image->fillAmount = 1;
    firstStep_ = false;
    if (image->fillAmount > 0) {
        // The mark of a skipped turn is dropped only after the ring has run for more than half a
        // second, so a ring stopped sooner keeps it.
        if (lastTurnSkipped && timePassed > 0.5f) lastTurnSkipped = false;
        // With totalTime 20, a frame of 0.02 s takes 0.001 off the fill.
        image->fillAmount -= dt / totalTime;
        timePassed += dt;
        image->color = ColourFor(image->fillAmount);
        return;
    }
    // Cleared before the table is told, so that a StartTimer made from within TimeIsOut would stay
    // in effect.
    running_ = false;
    if (gameManager && gameManager->isOnline) {
        lastTurnSkipped = true;
        gameManager->TimeIsOut();
    }
}

namespace {
// The width a picture takes on screen: its box's, or less when it keeps its sprite's proportions.
float ShownWidth(const engine::Image& image) {
    const engine::Vec2 box = image.Owner().Size();
    const engine::Vec2 native = image.NativeSize();
    if (!image.preserveAspect || native.x <= 0 || native.y <= 0) return box.x;
    // In a 42 by 42 box, a 50 by 100 picture shows 21 wide; a 100 by 50 one would need 84 and is
    // held to 42.
    return std::min(box.x, box.y * native.x / native.y);
}
}  // namespace

// The shapes are switched only here, so isChatWindowUpsideDown must be set before this runs.
void Chat::Awake() {
    if (normal) normal->SetActive(!isChatWindowUpsideDown);
    if (upsideDown) upsideDown->SetActive(isChatWindowUpsideDown);
    if (image) image->Owner().SetActive(false);
}

// A width of 200 puts the content at x 100, or at -100 for the mirrored shape, which grows to the
// left.
void Chat::FitShape(float width) {
    engine::SceneObject* shape = ActiveShape();
    if (!shape) return;
    const float height = normal ? normal->Size().y : shape->Size().y;
    shape->SetSize({width, height});
    // The text and the smile sit in the middle of the shape, which grows away from its tail.
    const float middle = (isChatWindowUpsideDown ? -width : width) / 2;
    for (engine::Component* content :
         {static_cast<engine::Component*>(label), static_cast<engine::Component*>(image)})
        if (content) content->Owner().layout.anchoredPosition.x = middle;
}

void Chat::ShowText(const std::string& text, float seconds) {
    Owner().SetActive(true);
    // A hide still pending from an earlier message would close this one too soon.
    CancelInvoke("Disable");
    if (image) image->Owner().SetActive(false);
    if (label) {
        label->Owner().SetActive(true);
        label->SetText(text);
        // Measured on the spot: the text's own width, wrapped only past the widest bubble the label allows.
        FitShape(label->PreferredSize().x + kTextMargin);
    }
    // With 0 seconds or less the bubble stays until it is tapped or disabled.
    if (seconds > 0) Invoke("Disable", seconds, [this] { Disable(); });
}

void Chat::ShowImage(const std::string& smilePicture, float seconds) {
    Owner().SetActive(true);
    CancelInvoke("Disable");
    // The label is emptied rather than hidden, so no old text lies under the smile.
    if (label) label->SetText("");
    if (image) {
        image->Owner().SetActive(true);
        // The room is taken from the picture shown until now; smiles share one size.
        FitShape(ShownWidth(*image) + kSmileMargin);
        image->sprite = "smiles/" + smilePicture;
    }
    if (seconds > 0) Invoke("Disable", seconds, [this] { Disable(); });
}

void Chat::Disable() {
    Owner().SetActive(false);
}

bool Chat::Shown() const {
    return Owner().ActiveInHierarchy();
}

void CompanionClickHandler::OnPointerClick(engine::PointerData&) {
    if (!gameManager || companionNumber == 0) return;
    gameManager->ChangeCompanionAnimation(
        companionNumber,
        static_cast<int>(companionNumber == 1 ? CompanionHandler::AnimationType::Joy
                                              : CompanionHandler::AnimationType::Aggression),
        0);
}

bool CompanionClickHandler::HitArea(engine::Rect& local) const {
    if (companionNumber == 0) return false;
    local = Owner().LocalRect();
    return true;
}

}  // namespace tarvik
