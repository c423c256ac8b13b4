// The clip that stands for a rewarded video: the felt of the card table, a hand of cards dealt into a slow
// fan under the logo, tea and a biscuit at the edges, a countdown ring in one corner and the close button
// in the other. RewardedVideoClip animates it and counts down.

#include "app/main_scene.h"
#include "core/ads/rewarded_clip.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "kit/widgets.h"

namespace tarvik {

void BuildRewardedVideoClip(engine::SceneObject& root) {
    auto& canvas = root.Add<engine::Canvas>();
    canvas.referenceSize = {2560, 1440};
    canvas.matchHeight = 1;
    // The felt catches every touch, so nothing under the clip can be tapped while it plays.
    kit::Background(root, true);

    kit::Picture(root, "Tea", "items/tea", {300, 300}, {-980, -420});
    kit::Picture(root, "Biscuit", "items/biscuit", {240, 240}, {990, -460});
    kit::Picture(root, "Logo", "logo", {900, 338}, {0, 390});

    auto& cards = root.AddChild("Cards");
    cards.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}, {256, 352});
    for (const char* face : {"4-10", "3-j", "2-q", "1-k", "4-a"}) {
        auto& card = kit::Picture(cards, face, std::string("covers/Cards/") + face, {256, 352});
        // Cards turn about their lower edge, as a fan held in a hand.
        card.Owner().layout.pivot = {0.5f, 0.1f};
    }

    // The countdown: an amber ring filling clockwise around the seconds left.
    auto& timer = root.AddChild("Timer");
    timer.Anchor({0, 1}, {0.5f, 0.5f}, {150, -150}, {180, 180});
    timer.Add<engine::Image>(kit::sprites::kCircle, kit::colors::kPanel);
    auto& ring = kit::Picture(timer, "Ring", kit::sprites::kCircle, {180, 180});
    ring.color = kit::colors::kAmber;
    ring.type = engine::Image::Type::Filled;
    ring.fill = engine::Image::Fill::Radial360;
    ring.fillAmount = 0;
    kit::Block(timer, "Hole", kit::colors::kPanel, {136, 136}).sprite = kit::sprites::kCircle;
    kit::Text(timer, "Countdown", "", {130, 100}, {0, 0},
              {.size = 64, .face = engine::FontFace::Bold, .literal = true});

    auto& close = kit::IconButton(root, "Close", "icons/close", 132, {0, 0});
    close.Owner().Anchor({1, 1}, {0.5f, 0.5f}, {-150, -150}, {132, 132});

    // Shown once the video has been watched: the key that closing now earns.
    auto& reward = root.AddChild("Reward");
    reward.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -560}, {400, 160});
    kit::Picture(reward, "Key", "items/key", {150, 150}, {-70, 0});
    kit::Picture(reward, "Tick", "icons/tick", {110, 110}, {80, 0}).color = kit::colors::kAmber;
    reward.SetActive(false);

    root.Add<RewardedVideoClip>();
}

}  // namespace tarvik
