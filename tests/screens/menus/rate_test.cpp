/*
 * Checks two rating popups and the slider arithmetic. The first popup steps the rate with arrows
 * and stores it; the second turns a low rate into a list of problems and sends the ticked ones to
 * the server. SliderDrag and SliderRelease are called directly with numbers, without a window. The
 * popup tests open their window on a Phone, tap it, let time run between the steps, and read the
 * outcome from stored variables and the recorded HTTP requests.
 */
#include <gtest/gtest.h>

#include "menus_fixture.h"
#include "screens/menu/services.h"
#include "screens/prompts/rate.h"

using menus_test::Phone;
using namespace tarvik::menus;

// The right arrow lowers the rate and the left one raises it: 5 to 4, three more taps to 1, then
// two left taps to 3, which is the value stored.
TEST(RateGame, ArrowsStopAtTheEndsAndTheRateIsStored) {
    Phone phone("rate-wheel");
    auto* o = phone.In([] { return OpenPopup("RateGameWindowUIE"); });
    phone->Run(0.6);
    auto& w = *o->Get<RateGameWindowUIE>();
    const auto path = o->Path();
    auto body = path + "/WindowFrame/Panel/Body/";
    // These buttons answer once their tap animation is over.
    auto tap = [&](const std::string& name) {
        phone->Tap(body + name);
        phone->Run(0.5);
    };
    EXPECT_FALSE(phone->Visible(body + "ButtonLeftOn"));  // 5: raising is spent
    // The left button is hidden at 5, so its handler is called directly: the limit must hold in
    // the handler too, not just in the button's visibility.
    phone.In([&] { w.OnLeftButtonPress(); });
    EXPECT_EQ(w.currentRate, 5);
    tap("ButtonRightOn");
    EXPECT_EQ(w.currentRate, 4);
    EXPECT_TRUE(phone->Visible(body + "ButtonLeftOn"));
    for (int i = 0; i < 3; ++i) tap("ButtonRightOn");
    EXPECT_EQ(w.currentRate, 1);
    EXPECT_FALSE(phone->Visible(body + "ButtonRightOn"));
    EXPECT_TRUE(phone->Visible(body + "ButtonRightOff"));
    tap("ButtonLeftOn");
    tap("ButtonLeftOn");
    phone->Run(0.6);
    tap("ButtonRate");
    EXPECT_EQ(phone.Var("game_rate"), 3);
    EXPECT_TRUE(phone->Ports().links->opened.empty());  // no store page off Android
    EXPECT_EQ(phone->Find(path), nullptr);
}

TEST(RateGame, SliderFollowsSnapsPastTwoThirdsAndSettlesOnTheNearestStop) {
    // Both arrays are indexed by rate, 1 to 5, so slot 0 is filler. Stops lie 215 apart and the
    // wheel turns 72 degrees for each.
    const std::array<float, 6> poses{0, -430, -215, 0, 215, 430};
    const std::array<float, 6> angles{0, 0, 72, 144, 216, 288};
    // From 3 a little to the right: the handle and the wheel follow.
    auto small = SliderDrag(poses, angles, 3, 0, 100);
    EXPECT_FALSE(small.snapped);
    EXPECT_EQ(small.rate, 3);
    EXPECT_FLOAT_EQ(small.handleX, 100);
    // The wheel turns by the share of the gap the handle has covered: 100 of 215 adds about 33.5
    // degrees to 144.
    EXPECT_FLOAT_EQ(small.angle, 144 + 72 * 100 / 215.f);
    // Past 65 % it snaps to 4.
    auto snap = SliderDrag(poses, angles, 3, 100, 150);
    EXPECT_TRUE(snap.snapped);
    EXPECT_EQ(snap.rate, 4);
    EXPECT_FLOAT_EQ(snap.handleX, 215);
    // Past the left end: rate 1 at once; past the right end the handle only parks at the last stop.
    EXPECT_EQ(SliderDrag(poses, angles, 3, 0, -900).rate, 1);
    // 215 + 900 is cut to 430 without a snap; the rate becomes 5 on release, as the next check
    // shows.
    auto right = SliderDrag(poses, angles, 4, 215, 900);
    EXPECT_FALSE(right.snapped);
    EXPECT_FLOAT_EQ(right.handleX, 430);
    EXPECT_EQ(SliderRelease(poses, angles, 4, 430).rate, 5);
    // -300 is 85 away from stop 2 and 130 from stop 1, so the rate stays 2. Released exactly on
    // its own stop, it reports no change.
    EXPECT_EQ(SliderRelease(poses, angles, 2, -300).rate, 2);
    EXPECT_FALSE(SliderRelease(poses, angles, 2, -215).changed);
}

TEST(RateGame, LowRateAsksWhatToImproveAndSendsTheTickedProblems) {
    Phone phone("rate-slider");
    phone.SetVar("id", 321);
    auto* o = phone.In([] { return OpenPopup("Windows/RateWindow/RateGameWnd"); });
    phone->Run(0.6);
    auto& w = *o->Get<RateGameWnd>();
    // Sets the rate directly in place of a drag; 3 is low enough to bring up the problem list.
    w.rateValue = 3;
    auto body = o->Path() + "/Content/Panel/Body/";
    phone->Tap(body + "ButtonRate");
    phone->Run(0.5);
    EXPECT_TRUE(phone->Visible(body + "ProblemsList"));
    EXPECT_FALSE(phone->Visible(body + "Slider"));
    EXPECT_EQ(phone->Text(body + "ProblemsList/ProblemItem2/ProblemText"),
              phone.In([] { return T("rate_answer2"); }));
    phone->Tap(body + "ProblemsList/ProblemItem1");
    phone->Tap(body + "ProblemsList/ProblemItem4");
    // The second tap on item 2 clears its tick, leaving items 1 and 4: [1,0,0,1,0].
    phone->Tap(body + "ProblemsList/ProblemItem2");
    phone->Tap(body + "ProblemsList/ProblemItem2");
    phone->Tap(body + "ButtonSend");
    auto& sent = phone->Ports().http->sent;
    ASSERT_FALSE(sent.empty());
    auto& feedback = sent.back();
    EXPECT_NE(feedback.url.find("feedback"), std::string::npos);
    std::map<std::string, std::string> fields(feedback.fields.begin(), feedback.fields.end());
    EXPECT_EQ(fields["answers"], "[1,0,0,1,0]");
    EXPECT_EQ(fields["player_id"], "321");
    EXPECT_EQ(phone.Var("left_review"), 1);
    EXPECT_EQ(phone.Var("game_rate"), 3);
}
