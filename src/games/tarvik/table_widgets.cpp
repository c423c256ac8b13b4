#include "games/tarvik/table_widgets.h"

#include "core/companions/companion_view.h"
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
    const int count = static_cast<int>(gameManager->table.deck.pile.size());
    if (count == prevValue) return;
    prevValue = count;
    label->SetText(std::to_string(count));
    // The label hides, not its object: the counter must go on watching the pile for the next game.
    label->SetEnabled(count > 1);
}

void CardsLeftPlayer::Update() {
    if (!gameManager || !label || playerID == 0) return;
    const int count = gameManager->table.Seat(playerID).CardsOnHands();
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
    firstStep_ = true;
    running_ = true;
    if (image) image->color = ColourFor(1);
}

void TimerFiller::Update() {
    if (!running_ || !image) return;
    const float dt = GetWorld().DeltaTime();
    if (!firstStep_ && infinite && image->fillAmount <= 0) image->fillAmount = 1;
    firstStep_ = false;
    if (image->fillAmount > 0) {
        if (lastTurnSkipped && timePassed > 0.5f) lastTurnSkipped = false;
        image->fillAmount -= dt / totalTime;
        timePassed += dt;
        image->color = ColourFor(image->fillAmount);
        return;
    }
    running_ = false;
    if (gameManager && gameManager->isOnline) {
        lastTurnSkipped = true;
        gameManager->TimeIsOut();
    }
}

void Chat::ShowText(const std::string& text, float seconds) {
    Owner().SetActive(true);
    CancelInvoke("Disable");
    if (image) image->Owner().SetActive(false);
    if (label) {
        label->Owner().SetActive(true);
        label->SetText(text);
    }
    if (seconds > 0) Invoke("Disable", seconds, [this] { Disable(); });
}

void Chat::ShowImage(const std::string& smilePicture, float seconds) {
    Owner().SetActive(true);
    CancelInvoke("Disable");
    if (label) label->SetText("");
    if (image) {
        image->Owner().SetActive(true);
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
