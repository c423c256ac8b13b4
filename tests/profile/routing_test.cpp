/*
 * Checks how the API's address depends on the device's language, the looked-up country and the
 * server's proxy answer. The Routing fixture prepares all three, adds the component, and answers
 * its requests until the chain has run, so a test starts from the settled state. The outcome shows
 * in the HTTP host, in flags kept on the world, and in the list of sent requests.
 */
#include "profile/profile_fixture.h"
#include "profile/regional_routing.h"

using namespace tarvik;
using namespace tarvik::testing;
using nlohmann::json;

namespace {

// The country lookup and the API's two routing answers, as a stand-in server would give them.
struct Routing : ProfileFixture {
    RegionalRouting* routing = nullptr;
    std::string country;
    std::optional<json> proxy;  // the "ru_proxy" member; none when the reply leaves it out
    bool proxyAnswers = true;
    explicit Routing(const std::string& language, std::string countryCode = "RU",
                     std::optional<json> proxyMember = "https://proxy.test/")
        : country(std::move(countryCode)), proxy(std::move(proxyMember)) {
        ports.device->language = language;
        // A stored id makes the player a known one, so the request that follows the switch is
        // getUserData and not a registration.
        metrics->SetVariable("id", 77);
        // The responder reads the members when a request arrives, not when it is installed, so a
        // test can change proxyAnswers later on.
        ports.http->responder = [this](const engine::HttpRequest& request) {
            if (request.url == "http://lookup.test/json/")
                return Reply(200, json{{"countryCode", country}}.dump());
            const auto action = FieldOf(request, "action");
            if (action == "getNode") return Envelope({{"action", "getNode"}, {"node", "hub.ru.test"}});
            if (action == "checkRuProxy") {
                json reply = {{"action", "checkRuProxy"}};
                // The member is passed on as it is, whatever its JSON type, so a number or an
                // object reaches the component unchanged.
                if (proxy) reply["ru_proxy"] = *proxy;
                return Envelope(reply);
            }
            if (request.url.starts_with("https://proxy.test/") && !proxyAnswers) return Reply(502, "");
            return Envelope({{"action", FieldOf(request, "action")}});
        };
        auto& object = world.CreateRoot("Routing");
        routing = &object.Add<RegionalRouting>();
        routing->lookupHost = "http://lookup.test/";
        Step();  // starts: asks for the country
        // One round is not enough, as answers lead to new requests: the node is asked for only
        // after the country is known.
        for (int round = 0; round < 3; ++round) Answer();
    }
};

}  // namespace

TEST(Routing, RussiaInRussianSwitchesTheApiToTheProxyAndAsksForTheProfileAgain) {
    Routing f("Russian");
    // The proxy replaces the scheme, host and port, while the "tarvik/" folder is kept. The former
    // base stays in oldHost, which gives the fallback an address to return to.
    EXPECT_EQ(f.http->host, "https://proxy.test/tarvik/");
    EXPECT_EQ(f.http->oldHost, "http://127.0.0.1:8137/tarvik/");
    EXPECT_TRUE(RegionalRouting::IsRussian(f.world));
    EXPECT_TRUE(RegionalRouting::UsesRuProxy(f.world));
    EXPECT_EQ(f.world.flags[RegionalRouting::kHubServerFlag], "hub.ru.test");
    const auto profile = f.Sent("getUserData");
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile[0].url, "https://proxy.test/tarvik/user_data.php");
    EXPECT_EQ(FieldOf(profile[0], "check_games"), "True");
    const auto lookup = f.ports.http->sent[0];
    EXPECT_EQ(FieldOf(lookup, "use_host"), "http://lookup.test/");  // still sent with the others
}

TEST(Routing, AFailingProfileReplyThroughTheProxyGoesBackToTheConfiguredBase) {
    Routing f("Russian");
    // Switched off only now, so that the move to the proxy has already succeeded and just the next
    // profile request gets a 502.
    f.proxyAnswers = false;
    f.player->getPlayerData(false);
    f.Answer();
    EXPECT_EQ(f.http->host, "http://127.0.0.1:8137/tarvik/");
}

TEST(Routing, OtherLanguagesCountriesOrAMissingOrWrongProxyKeepTheAddresses) {
    const json kProxy = "https://proxy.test/";
    // Each row breaks one condition: the language, the country, a proxy that is absent, one that
    // is a number, one that is an object.
    for (auto [language, country, proxy] :
         {std::tuple{"English", "RU", std::optional<json>(kProxy)},
          std::tuple{"Russian", "DE", std::optional<json>(kProxy)},
          std::tuple{"Russian", "RU", std::optional<json>()},
          std::tuple{"Russian", "RU", std::optional<json>(7)},
          std::tuple{"Russian", "RU", std::optional<json>(json::object())}}) {
        Routing f(language, country, proxy);
        EXPECT_EQ(f.http->host, "http://127.0.0.1:8137/tarvik/")
            << language << country << proxy.value_or("none");
        EXPECT_FALSE(RegionalRouting::UsesRuProxy(f.world));
        EXPECT_TRUE(f.Sent("getUserData").empty());
        // The three Russian rows still ask for the node once, so that request doesn't depend on a
        // usable proxy; the other two never get that far.
        EXPECT_EQ(f.Sent("getNode").size(),
                  country == std::string("RU") && language == std::string("Russian") ? 1u : 0u);
        EXPECT_EQ(f.world.ExceptionCount(), 0);
    }
}
