/*
 * Renders a companion's model into pictures and puts the one for the current moment on the
 * object's Image. World time is cut into ticks: LateUpdate turns the tick, state, pixel size and
 * camera into a Want, files the picture the worker was drawing, shows the match if there is one
 * and asks for the next. Loop pictures are reused from cache_, while those of a cross-fade pass
 * through the single ahead_ slot. Play only records the change of state for the next LateUpdate,
 * and the handler at the end maps stored numbers onto it.
 */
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
// Limits for each side of a picture in pixels, applied separately: an object of 2000 by 500 is
// drawn at 1024 by 500.
constexpr int kSmallest = 8, kLargest = 1024;

// The upright box around the four corners. For a rotated object it is larger than the object
// itself, so Visible() may count a view as seen when just a corner of its box is on the screen.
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
    // Measures the two edges that meet at corner 0: an edge from (0, 0) to (30, 40) counts as 50.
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
    // With an error code the iterator of a folder that cannot be opened is simply at its end, so
    // the list comes back empty instead of an exception being thrown.
    for (const auto& entry : std::filesystem::directory_iterator(assetFolder + "/companions", error))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void CompanionView::Forget() {
    // A picture still being drawn belongs to what is forgotten.
    if (worker_ && worker_->Busy()) worker_->Collect();
    cache_.clear();
    cachedBytes_ = 0;
    ahead_.reset();
    aheadWant_ = {};
    // A default Want has state -1, which no real one has, so the next LateUpdate sees a difference
    // and uploads again even if the tick has not moved on.
    shown_ = {};
}

void CompanionView::SetModel(std::string name) {
    // The same name is ignored once it has loaded or failed, so repeating a name does not retry a
    // failed load. Setting another name first, or handing over a loaded model, clears the failure.
    if (name == model_ && (loaded_ || loadFailed_)) return;
    model_ = std::move(name);
    loaded_.reset();
    loadFailed_ = false;
    Forget();
}

void CompanionView::SetModel(std::shared_ptr<const engine::model::Model> model) {
    model_ = model ? model->name : std::string();
    loaded_ = std::move(model);
    loadFailed_ = !loaded_;
    Forget();
}

void CompanionView::Play(CompanionState state) {
    if (state == state_) return;
    previous_ = state_;
    state_ = state;
    fadeStart_ = GetWorld().Time();
    // A new serial keeps a picture drawn ahead for an earlier fade from matching a Want of this
    // one.
    ++fadeSerial_;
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
        // A mask clips what lies below it, so one on the view's own object is left out.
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
    // A failure is remembered. Without the flag a visible view would read the file and log the
    // error again on every LateUpdate.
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
        // Built from the object upwards, so the root's index ends up in front: child 2 of child 0
        // of root 3 gives "2", then "0.2", then "3.0.2".
        place = std::to_string(index) + (place.empty() ? "" : "." + place);
    }
    return "Companions/View/" + place;
}

namespace {

float Period(const engine::model::Model& model, CompanionState state) {
    auto it = model.states.find(std::string(CompanionStateName(state)));
    return it != model.states.end() ? it->second.period : 1.f;
}

}  // namespace

// What tick `tick` shows: the state's frame, or, while a fade runs, the blend as it stands at the tick's end
// (so the last picture of a fade is nearly the new state and the first already moves away from the old).
CompanionView::Want CompanionView::WantAt(long tick, int width, int height, const std::string& camera) const {
    const float fps = std::max(1.f, framesPerSecond);
    const auto& model = *loaded_;
    // A state's loop is cut into whole frames, so its last picture leads back into its first.
    const int frames = std::max(1, static_cast<int>(std::lround(Period(model, state_) * fps)));
    Want want;
    // The frame comes from the world's tick, not from the moment Play was called. With 24 frames,
    // ticks 26 and 50 both give frame 2 and so share one cached picture.
    want.key = {static_cast<int>(state_), static_cast<int>(tick % frames), width, height, camera};
    // Inverts the tick formula in LateUpdate, offset included: at 12 ticks a second with offset
    // 0.4, tick 12 ends at 12.6 / 12 = 1.05 s. The two must change together.
    const double tickEnd = (static_cast<double>(tick) + 1 - tickOffset_) / fps;
    const bool fading = previous_ != state_ && fadeSeconds > 0 && tickEnd - fadeStart_ < fadeSeconds;
    if (fading) {
        want.tick = tick;
        want.fade = fadeSerial_;
    }
    return want;
}

engine::model::PictureWorker::Job CompanionView::JobFor(const Want& want, int width, int height,
                                                        const std::string& camera) const {
    engine::model::RenderOptions options;
    options.width = width;
    options.height = height;
    // The outline grows with the shorter side: 220 pixels give 2, anything under 88 stays at 0.8
    // and anything over 330 at 3.
    options.outline = std::clamp(static_cast<float>(std::min(width, height)) / 110.f, 0.8f, 3.f);
    const auto& model = *loaded_;
    const float fps = std::max(1.f, framesPerSecond);
    auto timeOf = [&](CompanionState state, long tick) {
        const float period = Period(model, state);
        const int frames = std::max(1, static_cast<int>(std::lround(period * fps)));
        return static_cast<double>(tick % frames) * period / frames;
    };
    const auto state = static_cast<CompanionState>(want.key.state);
    const std::string stateName(CompanionStateName(state));
    // Spreads the frames evenly over the period, with the same frame count as WantAt. A period of
    // 2.04 s at 12 a second is 24.48, rounded to 24 frames, 0.085 s apart.
    const double time = static_cast<double>(want.key.frame) * Period(model, state) /
                        std::max(1, static_cast<int>(std::lround(Period(model, state) * fps)));
    engine::model::Camera view = engine::model::ModelCamera(model, camera);
    if (want.fade < 0) {
        // The job holds its own share of the model and copies of the rest, because it runs on the
        // worker's thread while the view may change state or model.
        return [model = loaded_, stateName, time, view, options] {
            return engine::model::Render(*model, engine::model::Evaluate(*model, stateName, time), view,
                                         options);
        };
    }
    const double tickEnd = (static_cast<double>(want.tick) + 1 - tickOffset_) / fps;
    const float fade = std::clamp(static_cast<float>((tickEnd - fadeStart_) / fadeSeconds), 0.f, 1.f);
    // Eases the blend in and out. A tick ending 0.25 s into a fade of 0.3 s has fade 0.833, which
    // gives t about 0.926.
    const float t = fade * fade * (3 - 2 * fade);
    const std::string previousName(CompanionStateName(previous_));
    const double previousTime = timeOf(previous_, want.tick);
    return [model = loaded_, stateName, time, previousName, previousTime, t, view, options] {
        auto pose = engine::model::Blend(engine::model::Evaluate(*model, previousName, previousTime),
                                         engine::model::Evaluate(*model, stateName, time), t);
        return engine::model::Render(*model, pose, view, options);
    };
}

std::shared_ptr<const engine::model::Picture> CompanionView::Find(const Want& want) const {
    if (want.fade >= 0) return ahead_ && aheadWant_ == want ? ahead_ : nullptr;
    auto it = cache_.find(want.key);
    return it != cache_.end() ? it->second : nullptr;
}

void CompanionView::Ask(const Want& want, bool forNow, int width, int height, const std::string& camera) {
    if (!worker_) worker_ = std::make_unique<engine::model::PictureWorker>();
    worker_->Start(JobFor(want, width, height, camera));
    // Remembers which Want the running job answers; LateUpdate files the collected picture under
    // it, even if the view has moved on since.
    asked_ = want;
    askedForNow_ = forNow;
}

void CompanionView::Show(const Want& want, const engine::model::Picture& picture) {
    shown_ = want;
    GetWorld().GetPorts().images->Upload(pictureName_, picture.width, picture.height, picture.rgba.data());
    ++uploads_;
    if (image_ && image_->IsAlive()) {
        image_->sprite = pictureName_;
        image_->SetEnabled(true);
    }
}

void CompanionView::LateUpdate() {
    if (!Visible() || !EnsureModel()) return;
    std::string cameraName = ActiveCamera();
    if (cameraName.empty()) return;
    engine::Vec2 size = PixelSize(Owner());
    // The 0.01 absorbs rounding noise: 100.004 gives 100, while 100.3 gives 101. Each size is a
    // key of its own, so a flickering size would have pictures drawn again.
    int width = std::clamp(static_cast<int>(std::ceil(size.x - 0.01f)), kSmallest, kLargest);
    int height = std::clamp(static_cast<int>(std::ceil(size.y - 0.01f)), kSmallest, kLargest);

    if (pictureName_.empty()) {
        // Fixed at the first draw; changing picture or moving the object afterwards does not
        // rename it.
        pictureName_ = PictureName();
        // Each view steps its frames at its own offset within a frame's time, so that the companions of
        // one screen seldom draw in the same step.
        std::uint32_t hash = 2166136261u;
        for (char c : pictureName_) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
        // One of 0, 0.2, 0.4, 0.6 or 0.8 of a tick; at 12 ticks a second these steps are 1/60 s
        // apart.
        tickOffset_ = static_cast<double>(hash % 5) / 5.0;
    }
    const float fps = std::max(1.f, framesPerSecond);
    const long tick = static_cast<long>(std::floor(GetWorld().Time() * fps + tickOffset_));
    const Want now = WantAt(tick, width, height, cameraName);

    // The picture asked for last: a still one is kept; a fade's is held for its tick.
    std::shared_ptr<const engine::model::Picture> arrived;
    // Must come before any Ask below, so that the worker has handed over its last picture before
    // it gets a new job.
    if (worker_ && worker_->Busy()) {
        auto picture = std::make_shared<const engine::model::Picture>(worker_->Collect());
        ++renders_;
        if (asked_.fade < 0) {
            if (cachedBytes_ + picture->Bytes() > kCacheBudget) {
                // Drops the whole cache rather than its oldest entries; the new picture is then
                // added and counted from zero.
                cache_.clear();
                cachedBytes_ = 0;
            }
            // Ask is called only for a Want that Find did not have, so this adds a new entry and
            // its bytes are counted once.
            cache_[asked_.key] = picture;
            cachedBytes_ += picture->Bytes();
        } else {
            aheadWant_ = asked_;
            ahead_ = picture;
        }
        if (askedForNow_) arrived = picture;
    }
    if (now != shown_) {
        if (auto picture = Find(now)) {
            Show(now, *picture);
        } else {
            // The exact picture comes a frame later; meanwhile the one asked for a frame ago is nearer than
            // what is shown (the size or the tick moved on while it was drawn).
            if (arrived && asked_ != shown_) Show(asked_, *arrived);
            Ask(now, true, width, height, cameraName);
            // The worker has just been given a job, so the look-ahead below must not start
            // another.
            return;
        }
    }
    // Draw the next tick's picture ahead while the worker is free.
    const Want next = WantAt(tick + 1, width, height, cameraName);
    // By now the current picture is on the Image, so a fade's next picture may replace it in
    // ahead_. Once the next one is found, nothing more is drawn until the tick, state, size or
    // camera changes.
    if (!Find(next)) Ask(next, false, width, height, cameraName);
}

void CompanionHandler::SetAnimation(int animationType) {
    auto* view = Owner().Get<CompanionView>();
    if (!view) return;
    // The stored numbers do not follow CompanionState: 0 is Sad here but Idle there, so they are
    // mapped by name and not cast.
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
        // The name is captured by value because the builder outlives the loop and its list of
        // names.
        world.RegisterTemplate("Companions/" + name, [name](engine::SceneObject& root) {
            root.Add<engine::Image>();
            root.Add<CompanionView>(name);
            root.Add<CompanionHandler>();
            // The children only mark cameras: ActiveCamera reads their names and active flags, so
            // they need no size.
            for (auto cameraName : kCompanionCameras) root.AddChild(std::string(cameraName)).SetSize({0, 0});
        });
    }
}

}  // namespace tarvik
