/*
 * Drives the companion shop and the division pop-ups on a headless phone, by direct handler calls
 * and by taps, and reads the outcome back from widgets, the profile, stored variables and the
 * recorded HTTP requests. Windows are usually opened through one helper that returns the component
 * behind them, while the last test builds its own device so that a scripted server answers from
 * the first request. A paid or answered division pop-up closes only after a good reply, so those
 * tests wait for the window to vanish instead of checking straight after the tap.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/companions/companion_view.h"
#include "data/metrics_types.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "menus_fixture.h"
#include "screens/collection/companions_store.h"
#include "screens/menu/services.h"

using menus_test::Phone;
using namespace tarvik::menus;
using Face = CompanionBlock::BlockType;

namespace {

// Division pop-ups carry the same component, so they open here too, with another path. The
// reference lives in the window's object and must not be used once the window has closed; a test
// that closes it copies the path first.
CompanionsStore& OpenStore(Phone& phone, const std::string& path = "Windows/CompanionsStore") {
    auto* o = phone.In([&] { return OpenPopup(path); });
    phone->Run(0.6);
    return *o->Get<CompanionsStore>();
}

CompanionBlock& Card(CompanionsStore& store, int id) {
    // Entries may be null, so each is checked before its id is read.
    for (auto& b : store.companionBlocks)
        if (b && b->id == id) return *b.Get();
    // A missing card cannot be returned as a reference. The throw ends the test with the id in the
    // message.
    throw std::runtime_error("no card " + std::to_string(id));
}

// Companions of the shipped content: 4 is free, 5 costs 15 crystals.
constexpr int kFree = 4, kBear = 5, kBearPrice = 15;

}  // namespace

TEST(CompanionStore, BuyingNeedsTheWholePriceAndMakesTheCompanionCurrent) {
    Phone phone("store-buy");
    // Every sum below rests on this price, so a change in the content stops the test here rather
    // than in a confusing later check.
    ASSERT_EQ(phone.Content().GetRowData<tarvik::DictTypes::companions>(kBear)->price, kBearPrice);
    // 14 crystals, one short of the price: the nearest amount that must still be refused.
    phone.Crystals(kBearPrice - 1);
    auto& store = OpenStore(phone);
    auto& bear = Card(store, kBear);
    // The face says only that the companion is not owned; whether it can be paid for shows in the
    // button's `interactable`.
    EXPECT_EQ(bear.Type(), Face::Buy);
    // The card shows the companion's own model, face on.
    auto* model = bear.renderTex->FindDescendant("Bear");
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->Get<tarvik::CompanionView>(), nullptr);
    EXPECT_TRUE(model->HasTag("CompanionStore"));
    EXPECT_FALSE(bear.buyButton->Get<engine::Button>()->interactable);
    // The handler is called directly, past the disabled button, so its own check of the price is
    // what keeps the 14 crystals.
    phone.In([&] { bear.OnBuy(); });
    EXPECT_EQ(phone.Var("crystals"), kBearPrice - 1);

    phone.Crystals(kBearPrice);
    // The cards were last drawn for 14 crystals and are redrawn before the button is read again.
    phone.In([&] { store.UpdateAllCompanionBlocks(); });
    EXPECT_TRUE(bear.buyButton->Get<engine::Button>()->interactable);
    phone.In([&] { bear.OnBuy(); });
    // The stored variable and the live profile must agree after a purchase: 15 - 15 = 0 in both,
    // and companion 5 in both.
    EXPECT_EQ(phone.Var("crystals"), 0);
    EXPECT_EQ(phone.P().crystals, 0);
    EXPECT_EQ(phone.Var("current_companion"), kBear);
    EXPECT_EQ(phone.P().currentCompanion, kBear);
    EXPECT_EQ(bear.Type(), Face::Selected);
    // No refresh is asked for here: the purchase itself has to bring the crystal label up to date.
    EXPECT_EQ(phone->Text(store.crystals->Path()), "0");
    auto bought = phone.Db().GetTableData<tarvik::MetricsTypes::purchased_companions>();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]->id, kBear);
    // The server hears of the new companion through the next profile request.
    EXPECT_FALSE(phone->Ports().http->sent.empty());
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(CompanionStore, FreeCompanionIsChosenWithoutPayingAndClearingLeavesNone) {
    Phone phone("store-free");
    phone.Crystals(kBearPrice);
    auto& store = OpenStore(phone);
    auto& free = Card(store, kFree);
    auto& bear = Card(store, kBear);
    EXPECT_EQ(free.Type(), Face::NotSelected);
    // Buying makes 5 current, so that choosing 4 has a companion to displace.
    phone.In([&] { bear.OnBuy(); });
    phone.In([&] { free.OnSelect(); });
    EXPECT_EQ(free.Type(), Face::Selected);
    // Displaced, the bought companion shows NotSelected and not Buy: it stays owned.
    EXPECT_EQ(bear.Type(), Face::NotSelected);
    EXPECT_EQ(phone.Var("current_companion"), kFree);
    phone.In([&] { free.OnDeselect(); });
    // 0 stands for no current companion; the former choice does not come back.
    EXPECT_EQ(phone.Var("current_companion"), 0);
    EXPECT_EQ(free.Type(), Face::NotSelected);
}

TEST(DivisionPopups, NameIconAndGreyCupFollowTheDivision) {
    // With 7 icons the result stays within 1 to 6: 4 is kept, 9 comes down to 6 and 0 goes up to
    // 1.
    EXPECT_EQ(DivisionIconIndex(4, 7), 4);
    EXPECT_EQ(DivisionIconIndex(9, 7), 6);  // no icon of its own: the nearest
    EXPECT_EQ(DivisionIconIndex(0, 7), 1);

    Phone phone("division-rise");
    auto& p = phone.P();
    p.division = 3;
    p.divisionWins = 5;
    // Five wins against a threshold of eight: the cup has to be grey, and the description has to
    // hold 999999 and not FC9900.
    p.divisionThreshold3 = 8;
    auto& rise = OpenStore(phone, "Windows/DivisionsRise");
    // The rise window shows the division being entered, 3 + 1 = 4, in its name, icon and title.
    EXPECT_EQ(phone->Text(rise.divisionName->Path()), phone.In([] { return T("division4"); }));
    EXPECT_EQ(rise.divisionIcon->Get<engine::Image>()->sprite, "divisions/4");
    EXPECT_NE(phone->Text(rise.divisionTitle->Path()).find('4'), std::string::npos);
    EXPECT_NE(rise.divisionCup->Get<engine::Greyscale>(), nullptr);
    auto desc = phone->Text(rise.divisionDesc->Path());
    EXPECT_NE(desc.find("999999"), std::string::npos);
    EXPECT_EQ(desc.find("FC9900"), std::string::npos);

    // `p` refers to the live profile, so the next window opened reads division 9, which has to
    // fall back to icon 6.
    p.division = 9;
    auto& stay = OpenStore(phone, "Windows/DivisionsStay");
    EXPECT_EQ(stay.divisionIcon->Get<engine::Image>()->sprite, "divisions/6");
    // Staying keeps the division anyway: only the relegation pop-up offers the paid help.
    EXPECT_EQ(stay.Owner().FindDescendant("ButtonHelp"), nullptr);
    EXPECT_NE(stay.Owner().FindDescendant("ButtonOk"), nullptr);
}

TEST(DivisionPopups, HelpChargesOnceAndGivesTheCrystalsBackWhenTheRequestFails) {
    Phone phone("division-help");
    phone.Crystals(50);
    auto& w = OpenStore(phone, "Windows/DivisionsRelegate");
    // Copied while the window exists, because the last part of the test looks for this path after
    // it has closed.
    auto path = w.Owner().Path();
    std::string help = path + "/Content/Panel/Body/ButtonHelp";
    phone->Tap(help);
    // Help costs 20: 50 - 20 = 30, taken at the tap and before any answer.
    EXPECT_EQ(phone.P().crystals, 30);
    phone->Tap(help);  // the answer is still on its way: no second payment
    EXPECT_EQ(phone.P().crystals, 30);
    // No server: the crystals come back and the pop-up stays for another try.
    ASSERT_TRUE(phone->RunUntil([&] { return phone.P().crystals == 50; }, 5));
    // Half a second more, to show that the refund does not close the window a moment later.
    phone->Run(0.5);
    EXPECT_TRUE(phone->Visible(path));
    // The pending mark must be cleared along with the refund, or the next tap would be ignored
    // like the second one.
    EXPECT_FALSE(w.HelpPending());

    // Set only now, so the first request had no server to answer it.
    phone->Ports().http->responder = [](const engine::HttpRequest&) {
        return engine::HttpResponse{.code = 200, .body = R"({"result": 1, "data": "{}"})", .connected = true};
    };
    phone->Tap(help);
    ASSERT_TRUE(phone->RunUntil([&] { return phone->Find(path) == nullptr; }, 5));
    EXPECT_EQ(phone.Var("crystals"), 30);
    auto actions = phone.Actions();
    // One request that failed and one that was answered; the tap made while waiting added none.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "helpDivision"), 2);
}

TEST(DivisionPopups, AnAnswerThatCouldNotBeSentLeavesThePopupToSendAgain) {
    Phone phone("division-unsent");
    auto& w = OpenStore(phone, "Windows/DivisionsStay");
    const std::string path = w.Owner().Path();
    auto* client = phone.G().HTTPClient;
    // Without a client the answer cannot leave the phone, and the tap must not close the window as
    // if it had.
    phone.G().HTTPClient = nullptr;
    phone->Tap(path + "/Content/Panel/Body/ButtonOk");
    phone->Run(0.5);
    EXPECT_TRUE(phone->Visible(path));
    phone.G().HTTPClient = client;
    phone->Ports().http->responder = [](const engine::HttpRequest&) {
        return engine::HttpResponse{.code = 200, .body = R"({"result": 1, "data": "{}"})", .connected = true};
    };
    phone->Tap(path + "/Content/Panel/Body/ButtonOk");
    ASSERT_TRUE(phone->RunUntil([&] { return phone->Find(path) == nullptr; }, 5));
    auto actions = phone.Actions();
    // One request in all: the first tap sent nothing, and the second was not held back by it.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "updateDivision"), 1);
}

TEST(DivisionPopups, HelpWithoutEnoughCrystalsDoesNothing) {
    Phone phone("division-poor");
    // One crystal short of the 20 that help costs.
    phone.Crystals(19);
    auto& w = OpenStore(phone, "Windows/DivisionsRelegate");
    phone->Tap(w.Owner().Path() + "/Content/Panel/Body/ButtonHelp");
    EXPECT_EQ(phone.P().crystals, 19);
    auto actions = phone.Actions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "helpDivision"), 0);
}

// With regional routing the profile is asked for twice, through the proxy the second time, and both replies
// report ten division games: the player meets one pop-up, and its answer goes to the server once.
TEST(DivisionPopups, TwoProfileRepliesOpenOnePopupAndItsAnswerGoesOnce) {
    using nlohmann::json;
    // Shared with `server` by reference: profiles report ten games until an `updateDivision` sets
    // it to 0.
    int divisionGames = 10;
    // `data` is JSON text inside the JSON body, hence the two dumps.
    auto envelope = [](const json& data) {
        return engine::HttpResponse{
            .code = 200, .body = json{{"result", 1}, {"data", data.dump()}}.dump(), .connected = true};
    };
    auto field = [](const engine::HttpRequest& request, const std::string& name) {
        for (const auto& [key, value] : request.fields)
            if (key == name) return value;
        return std::string();
    };
    auto server = [&](const engine::HttpRequest& request) {
        // The country answer RU leads to the `checkRuProxy` request, whose reply names the proxy
        // that the second profile request goes through.
        if (field(request, "use_url") == "json/")
            return engine::HttpResponse{.code = 200, .body = R"({"countryCode": "RU"})", .connected = true};
        const std::string action = field(request, "action");
        if (action == "checkRuProxy")
            return envelope({{"action", action}, {"ru_proxy", "http://proxy.test/"}});
        if (action == "registerUser") return envelope({{"action", action}, {"id", 42}});
        if (action == "updateDivision") divisionGames = 0;
        if (action != "getUserData") return envelope({{"action", action}});
        // Five wins lie between the hold limit 3 and the level-up limit 7, so the pop-up to expect
        // is `DivisionsStay`.
        return envelope({{"action", action},
                         {"user_data",
                          {{"name", "Mila"},
                           {"cups_array", "{}"},
                           {"division", 2},
                           {"division_games", divisionGames},
                           {"division_wins", 5}}},
                         {"division_data", {{"hold_limit", 3}, {"levelup_limit", 7}, {"cup_limit", 9}}}});
    };
    // The responder is put in through `preparePorts`, so that the requests made during start-up
    // are answered too.
    tarvik::Device device(
        {.dataFolder = menus_test::FreshFolder("division-twice"),
         .language = "Russian",
         .preparePorts = [&](engine::headless::HeadlessPorts& ports) { ports.http->responder = server; }});
    auto sent = [&](const std::string& action) {
        const auto& requests = device.Ports().http->sent;
        return std::count_if(requests.begin(), requests.end(),
                             [&](const engine::HttpRequest& r) { return field(r, "action") == action; });
    };
    auto popups = [&] {
        std::vector<engine::SceneObject*> out;
        // A missing layer counts as no pop-up, and a child no longer alive is passed over even if
        // still listed.
        if (auto* layer = device.Find(menus_test::kPopups))
            for (const auto& child : layer->Children())
                if (child->IsAlive() && child->Name() == "DivisionsStay") out.push_back(child.get());
        return out;
    };
    ASSERT_TRUE(device.RunUntil(
        [&] {
            const auto& requests = device.Ports().http->sent;
            return std::any_of(requests.begin(), requests.end(), [&](const engine::HttpRequest& r) {
                return r.url.starts_with("http://proxy.test/") && field(r, "action") == "getUserData";
            });
        },
        10));
    device.RunUntil([] { return false; }, 2);  // every reply in
    // With a single profile request, one pop-up would prove nothing.
    ASSERT_GE(sent("getUserData"), 2);
    ASSERT_EQ(popups().size(), 1u);

    const std::string path = popups()[0]->Path();
    device.Tap(path + "/Content/Panel/Body/ButtonOk");
    ASSERT_TRUE(device.RunUntil([&] { return popups().empty(); }, 5));
    // Time for a second answer or a second pop-up to appear, if there were one.
    device.RunUntil([] { return false; }, 2);
    EXPECT_EQ(sent("updateDivision"), 1);
    EXPECT_TRUE(popups().empty());  // the settled division opens none
    EXPECT_EQ(device.Faults(), 0);
}
