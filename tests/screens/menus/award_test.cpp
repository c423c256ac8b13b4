/*
 * Checks the award chest from its draw to its bookkeeping: first the two pure functions that turn
 * a fraction into an award kind and a table size into an item id, then the window itself. The
 * window tests fix both draws through Open, so the award is known beforehand, and read the result
 * from the player's tables and profile.
 */
#include <gtest/gtest.h>

#include "data/metrics_types.h"
#include "engine/ui/image.h"
#include "menus_fixture.h"
#include "screens/collection/award.h"
#include "screens/menu/services.h"

using menus_test::kPopups;
using menus_test::Phone;
using namespace tarvik::menus;
using Kind = AwardWnd::AwardType;

// Each range includes its upper end: 0.1 still gives a shirt and 0.1000001 already a smile. Beyond
// the avatar range, as at 0.995, the chest is empty.
TEST(Chest, OddsAndItemRangeAreTheChestsOwn) {
    struct Case {
        double r;
        Kind kind;
    };
    for (auto c :
         {Case{0, Kind::Shirt}, Case{0.1, Kind::Shirt}, Case{0.1000001, Kind::Smile}, Case{0.3, Kind::Smile},
          Case{0.5, Kind::Phrase}, Case{0.7, Kind::Gadget}, Case{0.9, Kind::Crystals},
          Case{0.95, Kind::Avatar}, Case{0.99, Kind::Avatar}, Case{0.995, Kind::None}, Case{1, Kind::None}})
        EXPECT_EQ(AwardKindFor(c.r), c.kind) << c.r;
    // With 5 rows only ids 1 to 4 can come out; a table of one row gives its row.
    int lo = 0, hi = 0;
    AwardItemId(5, [&](int a, int b) {
        lo = a;
        hi = b;
        return a;
    });
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 5);
    // The draw offers 99, yet the result is 1, so a single row never depends on the draw.
    EXPECT_EQ(AwardItemId(1, [](int, int) { return 99; }), 1);
}

namespace {

// Opens the chest with the draws fixed: the fraction r and the item id.
AwardWnd& Open(Phone& phone, double r, int id) {
    return phone.In([&]() -> AwardWnd& {
        auto& layer = phone->Get(kPopups);
        auto& o = phone->World().Instantiate("Windows/AwardWindow", layer);
        // The new window is already counted here, so the first becomes AwardWindow1 and the second
        // AwardWindow2, and their paths differ while both are open.
        o.SetName("AwardWindow" + std::to_string(layer.ChildCount()));
        auto& w = *o.Get<AwardWnd>();
        // Both draws are replaced before Open is called, because that call decides the award.
        w.drawFraction = [r] { return r; };
        w.drawInteger = [id](int, int) { return id; };
        w.Open();
        return w;
    });
}

}  // namespace

TEST(Chest, GadgetDrawnTwiceGainsAUseInOneRowAndOwnedAvatarsAreNotAddedAgain) {
    Phone phone("chest-gadget");
    auto gadgetRows = [&] { return phone.Db().GetTableData<tarvik::MetricsTypes::gadgets>(); };
    // 0.6 falls in the gadget range, which ends at 0.7. The second draw of gadget 2 raises number
    // from 1 to 2 in the same row.
    Open(phone, 0.6, 2);
    phone->Step();
    ASSERT_EQ(gadgetRows().size(), 1u);
    EXPECT_EQ(gadgetRows()[0]->number, 1);
    Open(phone, 0.6, 2);
    phone->Step();
    ASSERT_EQ(gadgetRows().size(), 1u);
    EXPECT_EQ(gadgetRows()[0]->number, 2);

    Open(phone, 0.95, 3);
    phone->Step();
    auto& avatar = Open(phone, 0.95, 3);
    phone->Step();
    EXPECT_EQ(phone.Db().GetTableData<tarvik::MetricsTypes::avatars>().size(), 1u);
    // The award shows once the chest has opened, and the take button comes up.
    phone->Run(2.5);
    // Kept as a string because the window is destroyed by the time the last lookup uses it.
    auto path = avatar.Owner().Path();
    EXPECT_TRUE(phone->Visible(path + "/Content/Panel/Body/Award/Avatar"));
    EXPECT_FALSE(phone->Visible(path + "/Content/Panel/Body/Award/Shirt"));
    EXPECT_EQ(avatar.Owner().FindDescendant("AvatarImg")->Get<engine::Image>()->sprite,
              "avatars/" + phone.Content().GetRowData<tarvik::DictTypes::avatars>(3)->pic);
    phone->Tap(path + "/Content/ButtonGet");
    phone->Run(0.5);
    EXPECT_EQ(phone->Find(path), nullptr);
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(Chest, CrystalIsBookedAtOnceAndAnEmptyChestBooksNothing) {
    Phone phone("chest-crystal");
    auto crystals = phone.P().crystals;
    auto& w = Open(phone, 0.8, 1);
    phone->Step();
    EXPECT_EQ(w.awardType, Kind::Crystals);
    EXPECT_EQ(phone.P().crystals, crystals + 1);
    // Closed at once: the award stays booked.
    phone.In([&] { w.Close(); });
    phone->Run(0.5);
    EXPECT_EQ(phone.Var("crystals"), crystals + 1);

    // A fraction of 1.0 gives no award, so the crystal count stays at the one booked above.
    Open(phone, 1.0, 1);
    phone->Step();
    EXPECT_EQ(phone.P().crystals, crystals + 1);
    for (auto size : {phone.Db().GetTableData<tarvik::MetricsTypes::covers>().size(),
                      phone.Db().GetTableData<tarvik::MetricsTypes::smiles>().size(),
                      phone.Db().GetTableData<tarvik::MetricsTypes::phrases>().size()})
        EXPECT_EQ(size, 0u);
}
