#include "core/companions/companion_view.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log.h"
#include "engine/model/model_file.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace tarvik {

namespace {

// Pictures of one view beyond this are dropped and drawn again: a loop of a large companion still fits.
constexpr std::size_t kCacheBudget = 24u << 20;
constexpr int kSmallest = 8, kLargest = 1024;

engine::Rect Bounds(const engine::SceneObject& object) {
    engine::Vec2 c[4];
    object.WorldCorners(c);
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

// The object's size in screen pixels, whatever its rotation.
engine::Vec2 PixelSize(const engine::SceneObject& object) {
    engine::Vec2 c[4];
    object.WorldCorners(c);
    auto length = [](engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); };
    return {length(c[1] - c[0]), length(c[3] - c[0])};
}

}  // namespace

std::string_view CompanionStateName(CompanionState state) {
    switch (state) {
        case CompanionState::Idle:
            return "Idle";
        case CompanionState::Joy:
            return "Joy";
        case CompanionState::Sad:
            return "Sad";
        case CompanionState::Aggression:
            return "Aggression";
    }
    return "Idle";
}

std::string CompanionModelFile(const std::string& assetFolder, const std::string& name) {
    return assetFolder + "/companions/" + name + ".json";
}

std::vector<std::string> CompanionModelNames(const std::string& assetFolder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(assetFolder + "/companions", error))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void CompanionView::SetModel(std::string name) {
    if (name == model_ && (loaded_ || loadFailed_)) return;
    model_ = std::move(name);
    loaded_.reset();
    loadFailed_ = false;
    cache_.clear();
    cachedBytes_ = 0;
    lastKey_ = {-1, -1, 0, 0, {}};
}

void CompanionView::SetModel(std::shared_ptr<const engine::model::Model> model) {
    model_ = model ? model->name : std::string();
    loaded_ = std::move(model);
    loadFailed_ = !loaded_;
    cache_.clear();
    cachedBytes_ = 0;
    lastKey_ = {-1, -1, 0, 0, {}};
}

void CompanionView::Play(CompanionState state) {
    if (state == state_) return;
    previous_ = state_;
    state_ = state;
    fadeStart_ = GetWorld().Time();
}

bool CompanionView::Visible() const {
    if (!ActiveAndEnabled()) return false;
    engine::Vec2 size = PixelSize(Owner());
    if (size.x < 1 || size.y < 1) return false;
    engine::Vec2 screen = GetWorld().ScreenSize();
    engine::Rect seen = Bounds(Owner()).Intersect({0, 0, screen.x, screen.y});
    for (const engine::SceneObject* o = &Owner(); o; o = o->Parent()) {
        if (auto* fade = o->Get<engine::FadeGroup>(); fade && fade->Enabled() && fade->alpha <= 0.002f)
            return false;
        if (auto* mask = o->Get<engine::Mask>(); mask && mask->Enabled() && o != &Owner())
            seen = seen.Intersect(Bounds(*o));
    }
    return seen.w > 0 && seen.h > 0;
}

std::string CompanionView::ActiveCamera() const {
    const std::string_view order[3] = {kCameraMenuProfile, kCameraGameLeft, kCameraGameRight};
    bool any = false;
    for (auto name : order)
        if (auto* child = Owner().FindChild(name)) {
            any = true;
            if (child->ActiveSelf()) return std::string(name);
        }
    // Every camera switched off draws nothing; no camera children: the field says.
    return any ? std::string() : camera;
}

void CompanionView::Awake() {
    image_ = &Owner().GetOrAdd<engine::Image>();
    // Nothing shows until the first picture is there (an Image without one draws a plain block).
    if (image_->sprite.empty()) image_->SetEnabled(false);
}

bool CompanionView::EnsureModel() {
    if (loaded_) return true;
    if (loadFailed_ || model_.empty()) return false;
    std::string file = CompanionModelFile(GetWorld().GetPorts().device->AssetFolder(), model_);
    try {
        loaded_ = std::make_shared<const engine::model::Model>(engine::model::LoadModel(file));
    } catch (const std::exception& e) {
        loadFailed_ = true;
        engine::Error("companion '{}' at {}: {}", model_, Owner().Path(), e.what());
        return false;
    }
    return true;
}

std::string CompanionView::PictureName() const {
    if (!picture.empty()) return picture;
    // The place in the tree: unique among the objects alive now, and the same when a window is built again.
    std::string place;
    for (const engine::SceneObject* o = &Owner(); o; o = o->Parent()) {
        int index = 0;
        if (o->Parent()) {
            index = o->SiblingIndex();
        } else {
            const auto& roots = GetWorld().Roots();
            for (std::size_t i = 0; i < roots.size(); ++i)
                if (roots[i].get() == o) index = static_cast<int>(i);
        }
        place = std::to_string(index) + (place.empty() ? "" : "." + place);
    }
    return "Companions/View/" + place;
}

void CompanionView::LateUpdate() {
    if (!Visible() || !EnsureModel()) return;
    std::string cameraName = ActiveCamera();
    if (cameraName.empty()) return;
    engine::Vec2 size = PixelSize(Owner());
    int width = std::clamp(static_cast<int>(std::ceil(size.x - 0.01f)), kSmallest, kLargest);
    int height = std::clamp(static_cast<int>(std::ceil(size.y - 0.01f)), kSmallest, kLargest);

    if (pictureName_.empty()) pictureName_ = PictureName();
    const double now = GetWorld().Time();
    const float fps = std::max(1.f, framesPerSecond);
    // Each view steps its frames at its own offset within a frame's time, so that the companions of one
    // screen seldom draw in the same step.
    std::uint32_t hash = 2166136261u;
    for (char c : pictureName_) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    const double offset = static_cast<double>(hash % 5) / 5.0;
    const long tick = static_cast<long>(std::floor(now * fps + offset));
    const auto& model = *loaded_;
    // A state's loop is cut into whole frames, so its last picture leads back into its first.
    auto frameOf = [&](CompanionState state, int& frames) {
        auto it = model.states.find(std::string(CompanionStateName(state)));
        float period = it != model.states.end() ? it->second.period : 1.f;
        frames = std::max(1, static_cast<int>(std::lround(period * fps)));
        return static_cast<int>(tick % frames);
    };
    int frames = 1;
    int frame = frameOf(state_, frames);
    auto timeOf = [&](CompanionState state, int f, int n) {
        auto it = model.states.find(std::string(CompanionStateName(state)));
        float period = it != model.states.end() ? it->second.period : 1.f;
        return static_cast<double>(f) * period / n;
    };
    float fade = fadeSeconds > 0 ? static_cast<float>((now - fadeStart_) / fadeSeconds) : 1.f;
    bool fading = fade < 1 && previous_ != state_;

    Key key{static_cast<int>(state_), frame, width, height, cameraName};
    if (!fading && key == lastKey_) return;  // the picture shown is still the right one
    if (fading && tick == lastTick_ && key.width == lastKey_.width && key.height == lastKey_.height) return;
    lastTick_ = tick;

    std::shared_ptr<const engine::model::Picture> shown;
    engine::model::RenderOptions options;
    options.width = width;
    options.height = height;
    options.outline = std::clamp(static_cast<float>(std::min(width, height)) / 110.f, 0.8f, 3.f);
    const engine::model::Camera view = engine::model::ModelCamera(model, cameraName);
    if (fading) {
        int previousFrames = 1;
        int previousFrame = frameOf(previous_, previousFrames);
        float t = fade * fade * (3 - 2 * fade);
        auto pose =
            engine::model::Blend(engine::model::Evaluate(model, std::string(CompanionStateName(previous_)),
                                                         timeOf(previous_, previousFrame, previousFrames)),
                                 engine::model::Evaluate(model, std::string(CompanionStateName(state_)),
                                                         timeOf(state_, frame, frames)),
                                 t);
        shown = std::make_shared<engine::model::Picture>(engine::model::Render(model, pose, view, options));
        ++renders_;
        lastKey_ = {-1, -1, width, height, {}};  // the next still picture must be drawn
    } else if (auto it = cache_.find(key); it != cache_.end()) {
        shown = it->second;
        lastKey_ = key;
    } else {
        auto pose = engine::model::Evaluate(model, std::string(CompanionStateName(state_)),
                                            timeOf(state_, frame, frames));
        shown = std::make_shared<engine::model::Picture>(engine::model::Render(model, pose, view, options));
        ++renders_;
        if (cachedBytes_ + shown->Bytes() > kCacheBudget) {
            cache_.clear();
            cachedBytes_ = 0;
        }
        cache_[key] = shown;
        cachedBytes_ += shown->Bytes();
        lastKey_ = key;
    }
    GetWorld().GetPorts().images->Upload(pictureName_, shown->width, shown->height, shown->rgba.data());
    ++uploads_;
    if (image_ && image_->IsAlive()) {
        image_->sprite = pictureName_;
        image_->SetEnabled(true);
    }
}

void CompanionHandler::SetAnimation(int animationType) {
    auto* view = Owner().Get<CompanionView>();
    if (!view) return;
    switch (animationType) {
        case static_cast<int>(AnimationType::Sad):
            view->Play(CompanionState::Sad);
            break;
        case static_cast<int>(AnimationType::Joy):
            view->Play(CompanionState::Joy);
            break;
        case static_cast<int>(AnimationType::Aggression):
            view->Play(CompanionState::Aggression);
            break;
        default:
            view->Play(CompanionState::Idle);
    }
}

void RegisterCompanionTemplates(engine::World& world, const std::string& assetFolder) {
    for (const auto& name : CompanionModelNames(assetFolder)) {
        world.RegisterTemplate("Companions/" + name, [name](engine::SceneObject& root) {
            root.Add<engine::Image>();
            root.Add<CompanionView>(name);
            root.Add<CompanionHandler>();
            for (auto cameraName : kCompanionCameras) root.AddChild(std::string(cameraName)).SetSize({0, 0});
        });
    }
}

}  // namespace tarvik
