/*
 * Draws one award from a chest, books it for the player and then plays the opening that reveals
 * it. The draw happens first and in one go: a fraction picks the kind, an integer picks the item,
 * and the result is kept in awardType and awardId. Two timed routines follow, Chain for the key
 * and the chest and Reveal for the award, the rays and the button, and both read what was drawn.
 * They reach the pieces of the window by object name, so the names given in the template at the
 * end must match those used in the routines and in the booking.
 */
#include "screens/collection/award.h"

#include "core/tween/transition.h"
#include "data/dict_types.h"
#include "data/l10n_types.h"
#include "data/metrics_types.h"
#include "engine/routine.h"
#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "screens/menu/anims.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik::menus {

using AwardType = AwardWnd::AwardType;

// The upper bounds belong to their own kind: 0.3 is still a Smile, while 0.300001 is already a
// Phrase. The tests run upwards, so each one relies on the smaller values having returned. The
// bounds give about 10% for a Shirt, 20% each for Smile, Phrase, Gadget and Crystals, 9% for an
// Avatar, and the last 1% is nothing.
AwardType AwardKindFor(double r) {
    if (r <= 0.1) return AwardType::Shirt;
    if (r <= 0.3) return AwardType::Smile;
    if (r <= 0.5) return AwardType::Phrase;
    if (r <= 0.7) return AwardType::Gadget;
    if (r <= 0.9) return AwardType::Crystals;
    if (r <= 0.99) return AwardType::Avatar;
    return AwardType::None;
}

// These strings are the names of the children that the template puts under "Award", and Reveal
// looks the child up by them. A new kind needs its name here, its child in the template and its
// case in DefineAward.
std::string AwardChildName(AwardType type) {
    switch (type) {
        case AwardType::Shirt:
            return "Shirt";
        case AwardType::Smile:
            return "Smile";
        case AwardType::Phrase:
            return "Phrase";
        case AwardType::Gadget:
            return "Gadget";
        case AwardType::Avatar:
            return "Avatar";
        case AwardType::Crystals:
            return "Crystals";
        case AwardType::None:
            break;
    }
    return {};
}

int AwardItemId(int rows, const std::function<int(int, int)>& drawInteger) {
    // The last id is never drawn, as the chest has always drawn; a table of one row gives its only row.
    if (rows <= 1) return 1;
    // The upper bound is exclusive: with 5 rows the draw is 1 to 4. A table too short for a choice
    // has returned above without using up a draw.
    return drawInteger(1, rows);
}

namespace {

// The number of rows serves as the range of ids, so a table's ids have to run from 1 without gaps,
// or a drawn id could have no row.
template <class Row>
int Rows() {
    return static_cast<int>(Content().GetTableData<Row>().size());
}

// A missing object or a missing image is passed over, so a template without that piece still books
// its award.
void SetSprite(engine::SceneObject* o, const std::string& sprite) {
    if (o)
        if (auto* image = o->Get<engine::Image>()) image->sprite = sprite;
}

void Play(engine::SceneObject* o, const char* state) {
    if (o)
        if (auto* animator = o->Get<engine::Animator>()) animator->Play(state);
}

// The first half of the show, about 1.4 seconds from the start of the window to ShowAward. The
// waits are matched to the lengths of the clips, so a change to KeyMove or ChestOpen may need a
// change here.
engine::Routine Chain(engine::Ref<AwardWnd> self) {
    co_await engine::Seconds{0.3f};
    auto& o = self->Owner();
    // The glow fades in as a routine of its own and is not waited for, so the key starts to move
    // at the same moment.
    if (auto* magic = o.FindDescendant("Magic"))
        self->StartRoutine(Transition::FadeIn(&magic->GetOrAdd<engine::FadeGroup>(), 0.2f));
    if (auto* key = o.FindDescendant("Key"))
        if (auto* animator = key->Get<engine::Animator>()) animator->SetTrigger("Move");
    // The key's clip ends at 0.8 seconds, so a wait of 0.9 lets it vanish before the chest opens.
    co_await engine::Seconds{0.9f};
    Play(self->Owner().FindDescendant("Chest"), "chest_open");
    // The opening clip lasts 0.3 seconds; at 0.2 its pictures have already changed over, at 0.15,
    // and the light can start while the lid still settles.
    co_await engine::Seconds{0.2f};
    self->ShowAward();
}

// The second half of the show: the award first, then the rays and sparks, and the button last. The
// window has no other button, so this is the point from which the player can take the award.
engine::Routine Reveal(engine::Ref<AwardWnd> self) {
    co_await engine::Seconds{0.3f};
    auto& o = self->Owner();
    if (auto* award = o.FindDescendant("Award")) {
        // The parent and its children were all built inactive, so both the award and the child of
        // the drawn kind are switched on here.
        award->SetActive(true);
        if (auto* kind = award->FindChild(AwardChildName(self->awardType))) kind->SetActive(true);
        // None has no child name of its own, so its "Nothing" text is named directly.
        if (self->awardType == AwardType::None) Show(award->FindChild("Nothing"), true);
        Play(award, "AwardAppearance");
    }
    co_await engine::Seconds{0.2f};
    auto& w = self->Owner();
    // The mask and its own image are switched off as components; the object stays active, because
    // the chest is its child and must remain in view.
    if (auto* mask = w.FindDescendant("ChestMask")) {
        if (auto* m = mask->Get<engine::Mask>()) m->SetEnabled(false);
        if (auto* image = mask->Get<engine::Image>()) image->SetEnabled(false);
    }
    if (auto* rays = w.FindDescendant("Rays")) {
        Play(rays, "RaysShow");
        self->StartRoutine(Transition::FadeIn(&rays->GetOrAdd<engine::FadeGroup>(), 0.4f));
    }
    Show(w.FindDescendant("Sparks"), true);
    Play(w.FindDescendant("SparksRight"), "SparksRightRotate");
    Play(w.FindDescendant("SparksLeft"), "SparksLeftRotate");
    if (self->buttonClose) {
        self->buttonClose->SetActive(true);
        // The button was built at y = -1100 and slides up to -500.
        self->StartRoutine(Transition::MoveRect(self->buttonClose, {0, -500}, 0.2f));
    }
}

}  // namespace

// The award is drawn and booked before the first wait of Chain, so closing the window during the
// animation cannot lose it. Chain also has to come last because Reveal reads awardType.
void AwardWnd::Start() {
    Initialize();
    DefineAward();
    StartRoutine(Chain(this));
}

void AwardWnd::DefineAward() {
    // A draw that is already in place is kept. The default takes a whole number from 0 to
    // 1,000,000, since the upper bound is exclusive, and divides it, so both 0.0 and 1.0 can come
    // up.
    if (!drawFraction) drawFraction = [this] { return GetWorld().Rand().Range(0, 1'000'001) / 1'000'000.0; };
    if (!drawInteger) drawInteger = [this](int lo, int hi) { return GetWorld().Rand().Range(lo, hi); };
    awardType = AwardKindFor(drawFraction());
    auto& o = Owner();
    auto& player = Player();
    auto& content = Content();
    switch (awardType) {
        case AwardType::Shirt: {
            awardId = AwardItemId(Rows<DictTypes::covers>(), drawInteger);
            auto row = content.GetRowData<DictTypes::covers>(awardId);
            // A card back the player already has adds no second row, yet it is still shown as the
            // award. Smiles, phrases and avatars follow the same rule.
            if (!player.Find<MetricsTypes::covers>([&](auto& r) { return r.dict_cover_id == awardId; }))
                player.AddRowData(MetricsTypes::covers{.dict_cover_id = awardId});
            SetSprite(o.FindDescendant("ShirtImg"), "covers/" + row->pic);
            break;
        }
        case AwardType::Smile: {
            awardId = AwardItemId(Rows<DictTypes::smiles>(), drawInteger);
            auto row = content.GetRowData<DictTypes::smiles>(awardId);
            if (!player.Find<MetricsTypes::smiles>([&](auto& r) { return r.dict_smile_id == awardId; }))
                player.AddRowData(MetricsTypes::smiles{.dict_smile_id = awardId});
            SetSprite(o.FindDescendant("SmileIcon"), "smiles/" + row->pic);
            break;
        }
        case AwardType::Phrase: {
            awardId = AwardItemId(Rows<DictTypes::phrases>(), drawInteger);
            content.GetRowData<DictTypes::phrases>(awardId);
            if (!player.Find<MetricsTypes::phrases>([&](auto& r) { return r.dict_phrase_id == awardId; }))
                player.AddRowData(MetricsTypes::phrases{.dict_phrase_id = awardId});
            // A phrase has no picture of its own: the bubble is fixed and the text comes from the
            // language table by the same id.
            SetText(o.FindDescendant("PhraseLabel"), RowText<L10nTypes::Phrases>(awardId));
            break;
        }
        case AwardType::Gadget: {
            awardId = AwardItemId(Rows<DictTypes::gadgets>(), drawInteger);
            auto row = content.GetRowData<DictTypes::gadgets>(awardId);
            // Gadgets are counted, unlike the other items: a player with 2 of the drawn gadget
            // gets 3 in the same row, and one with none gets a new row with 1.
            if (auto owned = player.Find<MetricsTypes::gadgets>(
                    [&](auto& r) { return r.dict_gadget_id == awardId; })) {
                owned->number += 1;
                player.UpdateRowData(owned);
            } else {
                player.AddRowData(MetricsTypes::gadgets{.dict_gadget_id = awardId, .number = 1});
            }
            // The image of a gadget sits on the "Gadget" child itself and not on a picture inside
            // it, so it is sought directly under "Award".
            if (auto* award = o.FindDescendant("Award"))
                SetSprite(award->FindChild("Gadget"), "gadgets/" + row->pic);
            break;
        }
        case AwardType::Avatar: {
            awardId = AwardItemId(Rows<DictTypes::avatars>(), drawInteger);
            auto row = content.GetRowData<DictTypes::avatars>(awardId);
            if (!player.Find<MetricsTypes::avatars>([&](auto& r) { return r.dict_avatar_id == awardId; }))
                player.AddRowData(MetricsTypes::avatars{.dict_avatar_id = awardId});
            SetSprite(o.FindDescendant("AvatarImg"), "avatars/" + row->pic);
            break;
        }
        case AwardType::Crystals:
            // The amount must agree with the "+1" caption in the template. No item is drawn, so
            // awardId stays 0.
            Profile().changeCrystals(1);
            break;
        case AwardType::None:
            break;
    }
}

// Starts the light and the shine at once; the award itself follows 0.3 seconds later, in Reveal.
void AwardWnd::ShowAward() {
    Play(Owner().FindDescendant("LightFromChest"), "Light");
    Play(Owner().FindDescendant("Shine"), "Shine");
    StartRoutine(Reveal(this));
}

void AwardWnd::OnButtonGetPress() {
    // A second press while the window is closing is ignored.
    if (!IsClosing()) Close();
}

// --- The template ---

namespace {

// The closed and open pictures lie on top of each other and cross-fade within 0.15 seconds.
// Meanwhile the whole chest is squashed to 1.08 by 0.94 and is back in shape at 0.3. An empty path
// means the animated object itself; the others name its children.
engine::AnimationClip ChestOpen() {
    engine::AnimationClip clip{.name = "chest_open"};
    clip.tracks.push_back({.path = "Closed",
                           .property = engine::AnimatedProperty::Alpha,
                           .keys = {{0, {1, 0, 0, 0}}, {0.15f, {0, 0, 0, 0}}}});
    clip.tracks.push_back({.path = "Open",
                           .property = engine::AnimatedProperty::Alpha,
                           .keys = {{0, {0, 0, 0, 0}}, {0.15f, {1, 0, 0, 0}}}});
    clip.tracks.push_back({.path = "",
                           .property = engine::AnimatedProperty::Scale,
                           .keys = {{0, {1, 1, 0, 0}}, {0.1f, {1.08f, 0.94f, 0, 0}}, {0.3f, {1, 1, 0, 0}}}});
    return clip;
}

// The key starts at (-330, -60), so an offset of (230, -150) takes it to (-100, -210), over the
// chest. It begins to fade at 0.55 seconds, just before it arrives at 0.6, and is gone at 0.8.
engine::AnimationClip KeyMove() {
    engine::AnimationClip clip{.name = "Move"};
    clip.tracks.push_back({.path = "",
                           .property = engine::AnimatedProperty::Offset,
                           .keys = {{0, {0, 0, 0, 0}}, {0.6f, {230, -150, 0, 0}}}});
    clip.tracks.push_back({.path = "",
                           .property = engine::AnimatedProperty::Alpha,
                           .keys = {{0, {1, 0, 0, 0}}, {0.55f, {1, 0, 0, 0}}, {0.8f, {0, 0, 0, 0}}}});
    return clip;
}

}  // namespace

void BuildAwardWindow(engine::SceneObject& root) {
    auto built =
        MakeWindow<AwardWnd>(root, {.size = {1400, 1300}, .title = T("award"), .closeButton = false});
    auto& w = built.window;
    auto& body = built.body();
    auto& content = *built.frame.content;

    // Behind the award: a burst of rays and soft lamp-light glows that come up with it.
    auto glow = [&](const char* name, float diameter, engine::Vec2 at, float alpha) -> engine::SceneObject& {
        auto& image = kit::Block(body, name, kit::colors::kAmber.WithAlpha(alpha), {diameter, diameter}, at);
        image.sprite = kit::sprites::kCircle;
        return image.Owner();
    };
    auto& rays = body.AddChild("Rays");
    rays.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {10, 10});
    // The bars run through the centre and stick out on both sides, so six of them turned by 30
    // degrees from one to the next give twelve even beams.
    for (int i = 0; i < 6; ++i)
        kit::Block(rays, "Ray" + std::to_string(i), kit::colors::kAmber.WithAlpha(0.16f), {40, 900})
            .Owner()
            .localRotation = i * 30.f;
    rays.Add<engine::FadeGroup>().alpha = 0;
    anims::With(rays, anims::Fade("Hidden", 0, 0, 0.01f));
    anims::With(rays, anims::Spin("RaysShow", -360, 24));
    auto& magic = glow("Magic", 620, {0, -150}, 0.f);
    magic.Add<engine::FadeGroup>().alpha = 0;
    auto& light = glow("LightFromChest", 560, {0, 170}, 0.12f);
    anims::With(light, anims::Fade("Dark", 0, 0, 0.01f));
    anims::With(light, anims::Fade("Light", 0, 1, 0.3f));
    auto& shine = glow("Shine", 300, {0, 170}, 0.f);
    anims::With(shine, anims::Fade("Dark", 0, 0, 0.01f));
    anims::With(shine, anims::Pulse("Shine", 0.1f, 1.2f));

    // The chest, with its closed and open pictures, under a mask that the award rises out of.
    auto& mask = body.AddChild("ChestMask");
    mask.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {1200, 500});
    auto& chest = mask.AddChild("Chest");
    chest.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 350});
    kit::Picture(chest, "Closed", "items/chest", {400, 350});
    // The open picture starts out transparent above the closed one, and ChestOpen swaps the two.
    kit::Picture(chest, "Open", "items/chest-open", {400, 350}).Owner().Add<engine::FadeGroup>().alpha = 0;
    auto& chestAnimator = chest.Add<engine::Animator>();
    chestAnimator.AddClip(anims::Fade("Closed", 1, 1, 0.01f));
    chestAnimator.AddClip(ChestOpen());
    auto& key = kit::Picture(body, "Key", "items/key", {150, 150}, {-330, -60});
    auto& keyAnimator = key.Owner().Add<engine::Animator>();
    keyAnimator.AddClip(anims::Fade("Idle", 1, 1, 0.01f));
    keyAnimator.AddClip(KeyMove());
    // Ties the trigger "Move", which Chain sets, to the clip of the same name.
    keyAnimator.AddTransition("", "Move", "Move");

    // The award, one child per kind, shown when the chest has opened.
    auto& award = body.AddChild("Award");
    award.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {700, 360});
    anims::With(award, anims::Appear("AwardAppearance"));
    // Makes the child for one kind, filling the award's box and hidden, so that Reveal has just
    // the drawn one to switch on.
    auto kind = [&](const char* name) -> engine::SceneObject& {
        auto& o = award.AddChild(name);
        o.Fill();
        o.SetActive(false);
        return o;
    };
    // The pictures named here are first values; DefineAward puts in the one that was drawn.
    kit::Picture(kind("Shirt"), "ShirtImg", "covers/1", {230, 330});
    kit::Picture(kind("Smile"), "SmileIcon", "smiles/1", {260, 260});
    auto& phrase = kind("Phrase");
    // The bubble keeps its proportions (400 × 300 in this box); the phrase stays inside its body, above the
    // tail.
    kit::Picture(phrase, "Bubble", "ui/bubble", {680, 300});
    kit::Text(phrase, "PhraseLabel", "", {340, 170}, {0, 30}, {.size = 42, .color = kit::colors::kBlack});
    auto& gadget = kind("Gadget");
    gadget.Add<engine::Image>("gadgets/1").preserveAspect = true;
    kit::Picture(kind("Avatar"), "AvatarImg", "avatars/1", {280, 280});
    auto& crystals = kind("Crystals");
    kit::Picture(crystals, "Crystal", w.crystalSprite, {240, 240}, {-40, 0});
    kit::Text(crystals, "Amount", "+1", {160, 100}, {150, 0},
              {.size = 64, .color = kit::colors::kCrystal, .face = engine::FontFace::Bold});
    auto& nothing = kind("Nothing");
    kit::Text(nothing, "Text", T("no_award"), {660, 160}, {0, 0}, {.size = 44});
    award.SetActive(false);

    auto& sparks = body.AddChild("Sparks");
    sparks.Fill();
    auto& left = kit::Picture(sparks, "SparksLeft", "icons/star", {90, 90}, {-400, 280});
    anims::With(left.Owner(), anims::Spin("SparksLeftRotate", 360, 3));
    auto& right = kit::Picture(sparks, "SparksRight", "icons/star", {70, 70}, {400, 340});
    anims::With(right.Owner(), anims::Spin("SparksRightRotate", -360, 2.5f));
    sparks.SetActive(false);

    // The one action, taking the award, comes up from below once the award shows.
    auto& take =
        kit::TextButton(content, "ButtonGet", T("get_award"), {560, 140}, {0, -1100}, {.fontSize = 44});
    // The frame is built without a close button, and this one takes that role, so Reveal can find
    // it through buttonClose.
    w.buttonClose = &take.Owner();
    Bind(take, w, [](AwardWnd& a) { a.OnButtonGetPress(); });
}

}  // namespace tarvik::menus
