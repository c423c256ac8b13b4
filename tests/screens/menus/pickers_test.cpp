/*
 * Checks the windows where a player picks an avatar, a card back or a gadget. Rows put into the
 * player's database decide what is owned, the dictionary tables supply the pictures, and a tap has
 * to reach the profile, the stored variable and the images that show the choice. A refresh can
 * replace the tiles, so the tests collect them again after a change instead of keeping old
 * pointers.
 */
#include <gtest/gtest.h>

#include "data/metrics_types.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "menus_fixture.h"
#include "screens/collection/pickers.h"
#include "screens/menu/services.h"

using menus_test::kMenu;
using menus_test::kPopups;
using menus_test::Phone;
using namespace tarvik::menus;
using tarvik::MetricsTypes::avatars;
using tarvik::MetricsTypes::covers;
using tarvik::MetricsTypes::gadgets;

namespace {

engine::SceneObject& OpenPicker(Phone& phone, const std::string& path) {
    // OpenPopup runs inside the world's scope; the frames after it let the window build its
    // contents before a test looks for tiles or taps.
    auto* w = phone.In([&] { return OpenPopup(path); });
    phone->Run(0.6);
    return *w;
}

std::vector<engine::SceneObject*> Tiles(engine::SceneObject& window) {
    std::vector<engine::SceneObject*> out;
    // Destroyed tiles can still be among the children, so dead ones are skipped; otherwise the
    // counts and indices would include them.
    for (auto& t : window.FindDescendant("List")->FindDescendant("Content")->Children())
        if (t->IsAlive()) out.push_back(t.get());
    return out;
}

}  // namespace

TEST(Pickers, OwnedAvatarsComeFirstAndLockedPlacesFillTheRest) {
    Phone phone("avatars");
    // Avatar 3 is added twice but takes one tile: the rows 3, 7, 3 give tiles 3 and 7, and the
    // third tile is already a locked place.
    phone.Db().AddRowData(avatars{.dict_avatar_id = 3});
    phone.Db().AddRowData(avatars{.dict_avatar_id = 7});
    phone.Db().AddRowData(avatars{.dict_avatar_id = 3});
    auto& window = OpenPicker(phone, "SelectAvatar");
    auto tiles = Tiles(window);
    const auto total = phone.Content().GetTableData<tarvik::DictTypes::avatars>().size();
    // Owned and locked tiles together always match the dictionary's row count here, before and
    // after a choice.
    ASSERT_EQ(tiles.size(), total);
    EXPECT_EQ(tiles[0]->Get<AvatarItem>()->avatarId, 3);
    EXPECT_EQ(tiles[1]->Get<AvatarItem>()->avatarId, 7);
    EXPECT_TRUE(tiles[2]->Get<AvatarItem>()->avatarPic.empty());

    // A locked place does nothing; an owned avatar becomes current everywhere it is shown.
    const int before = phone.P().currentAvatar;
    EXPECT_FALSE(tiles[5]->FindChild("Button")->Get<engine::Button>()->interactable);
    // Calls the item directly, past its disabled button, to show that the item itself also refuses
    // a locked place.
    phone.In([&] { tiles[5]->Get<AvatarItem>()->chooseAvatar(); });
    EXPECT_EQ(phone.P().currentAvatar, before);
    phone->Tap(tiles[1]->Path() + "/Button");
    EXPECT_EQ(phone.P().currentAvatar, 7);
    EXPECT_EQ(phone.Var("current_avatar"), 7);
    auto pic = phone.Content().GetRowData<tarvik::DictTypes::avatars>(7)->pic;
    EXPECT_EQ(phone->Get(kMenu + "/UserBlock/Profile")
                  .FindDescendant("ProfileAvatar")
                  ->Get<engine::Image>()
                  ->sprite,
              "avatars/" + pic);
    phone->Step();
    tiles = Tiles(window);
    ASSERT_EQ(tiles.size(), total);
    EXPECT_TRUE(phone->Visible(tiles[1]->Path() + "/Selector"));
    EXPECT_FALSE(phone->Visible(tiles[0]->Path() + "/Selector"));
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(Pickers, NewPlayerHasCardBackOneAndAChoiceRepaintsEveryCardBack) {
    Phone phone("covers");
    // Something else in the scene that shows the card back.
    auto& other = phone.In([&]() -> engine::SceneObject& {
        // Stands outside the picker and carries the CoverImage tag, so its sprite shows whether a
        // choice reaches images the window does not own.
        auto& o = phone->Get(kPopups).AddChild("Elsewhere");
        o.Add<engine::Image>("covers/1");
        o.AddTag("CoverImage");
        return o;
    });
    auto& window = OpenPicker(phone, "SelectCover");
    auto tiles = Tiles(window);
    ASSERT_GT(tiles.size(), 1u);
    // No covers row has been added yet, so card back 1 is there without one; the other tiles are
    // locked and carry id 0.
    EXPECT_EQ(tiles[0]->Get<CoverItem>()->coverId, 1);
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->Get<CoverItem>()->coverId, 0);
        EXPECT_FALSE(tiles[i]->Get<engine::Button>()->interactable);
    }
    phone.Db().AddRowData(covers{.dict_cover_id = 4});
    // The row was added while the window was open, so the list is rebuilt by hand. The frame after
    // it comes before the tiles are collected anew, and card back 4 is then the second tile.
    phone.In([&] { window.Get<CoverSelectWindow>()->RefreshCover(); });
    phone->Step();
    tiles = Tiles(window);
    phone->Tap(tiles[1]->Path());
    EXPECT_EQ(phone.P().currentCover, 4);
    EXPECT_EQ(phone.Var("current_cover"), 4);
    EXPECT_EQ(other.Get<engine::Image>()->sprite,
              "covers/" + phone.Content().GetRowData<tarvik::DictTypes::covers>(4)->pic);
}

namespace {

// A card table as the in-game picker sees it.
class StubTable : public engine::Component, public GadgetTarget {
  public:
    // Records the ids instead of playing them, so the test can see both which gadget was used and
    // how many times.
    void UseGadget(int id) override { used.push_back(id); }
    std::vector<int> used;
};

}  // namespace

TEST(Pickers, GadgetWithoutUsesCannotBeChosenAndUsingTheLastUseDoublesTheKeys) {
    Phone phone("gadgets");
    // Gadget 1 has one use left, while gadget 2 has a row but no uses. A row alone does not make a
    // gadget available: number has to be above zero.
    phone.Db().AddRowData(gadgets{.dict_gadget_id = 1, .number = 1});
    phone.Db().AddRowData(gadgets{.dict_gadget_id = 2, .number = 0});
    // Starts on a third gadget, so that the refused tap on 2 and the accepted tap on 1 can be told
    // apart.
    phone.P().currentGadget = 3;
    auto& window = OpenPicker(phone, "SelectGadget");
    auto path = window.Path();
    EXPECT_FALSE(phone->Visible(path + "/Content/Panel/Body/GadgetItem2/Front/Badge"));
    EXPECT_EQ(window.FindDescendant("GadgetItem2")->FindDescendant("Picture")->Get<engine::Image>()->sprite,
              "gadgets/off/2");
    phone->Tap(path + "/Content/Panel/Body/GadgetItem2");
    EXPECT_NE(phone.P().currentGadget, 2);
    phone->Tap(path + "/Content/Panel/Body/GadgetItem1");
    EXPECT_EQ(phone.P().currentGadget, 1);
    EXPECT_EQ(phone.Var("current_gadget"), 1);
    EXPECT_TRUE(phone->Visible(path + "/Content/Panel/Body/GadgetItem1/Selector"));
    // A second tap on the current gadget turns it over.
    phone->Tap(path + "/Content/Panel/Body/GadgetItem1");
    EXPECT_EQ(window.FindDescendant("GadgetItem1")->Get<GadgetItem>()->currentSide, 2);

    // Outside a card table the use button only closes the window.
    auto& ingame = OpenPicker(phone, "SelectGadgetIngame");
    phone->Tap(ingame.Path() + "/Content/Panel/Body/Use");
    phone->Run(0.5);
    // The use is not spent and the keys are not doubled, since there was no table to play the
    // gadget on.
    EXPECT_EQ(phone.Db().GetRowData<gadgets>(1)->number, 1);
    EXPECT_FALSE(phone.P().isDoubleKeys);

    // Puts a GadgetTarget into the scene before the window is opened again; the same button now
    // has something to act on.
    auto& table = phone.In([&]() -> StubTable& { return phone->Get("MainMenu/Canvas").Add<StubTable>(); });
    auto& again = OpenPicker(phone, "SelectGadgetIngame");
    phone->Tap(again.Path() + "/Content/Panel/Body/Use");
    // One call with the current gadget's id. The same tap doubles the keys and takes number from 1
    // to 0, leaving the row in place, which is why the picker opened next shows gadget 1 with its
    // "off" picture.
    EXPECT_EQ(table.used, std::vector<int>{1});
    EXPECT_TRUE(phone.P().isDoubleKeys);
    EXPECT_EQ(phone.Db().GetRowData<gadgets>(1)->number, 0);
    phone->Run(0.5);
    auto& reopened = OpenPicker(phone, "SelectGadget");
    EXPECT_EQ(reopened.FindDescendant("GadgetItem1")->FindDescendant("Picture")->Get<engine::Image>()->sprite,
              "gadgets/off/1");
    EXPECT_EQ(phone->Faults(), 0);
}
