/*
 * Exercises the reading of settings and of player variable declarations, both from the shipped
 * TOML files and from short inline texts. ParseSettings lays a text over a base set of values,
 * after which OverrideApi and OverrideHub replace single addresses as the command line does.
 * CountryLookupOf then gives the lookup address that belongs to the result. Bad settings must end
 * in a SettingsError with a one-line message, and bad declarations in a std::runtime_error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "core/app/settings.h"
#include "core/data/database_component.h"

using namespace tarvik;

namespace {

// Without the environment variable the path is relative, so the tests must then be started from
// the directory that contains assets.
std::string Assets() {
    const char* env = std::getenv("TARVIK_ASSETS");
    return env ? env : "assets";
}

}  // namespace

TEST(Settings, ShippedFileHoldsTheDefaults) {
    SettingsValues s = LoadSettingsFile(Assets() + "/settings.toml");
    EXPECT_EQ(s.apiBase, "http://127.0.0.1:8137/tarvik/");
    // The lookup address shares scheme, host and port with the API above and differs only in its
    // path.
    EXPECT_EQ(CountryLookupOf(s), "http://127.0.0.1:8137/json/");
    EXPECT_EQ(s.hubHost, "127.0.0.1");
    EXPECT_EQ(s.hubPort, 1337);
    EXPECT_EQ(s.ads.inMainMenu, 0);
    EXPECT_EQ(s.ads.firstRepetRewardVideo, 3);
    EXPECT_EQ(s.ads.secondRepetRewardVideo, 30);
    EXPECT_EQ(s.keysPerChest, 5);
    EXPECT_EQ(s.firstScene, "MainMenu");
    EXPECT_FLOAT_EQ(s.sound.musicVolume, 0.5f);
    // Every sound the game plays by name is registered.
    std::set<std::string> effects(s.sound.effects.begin(), s.sound.effects.end());
    for (const char* name : {"sorvello_click", "sorvello_flush", "button-press", "round", "aplo", "message1",
                             "message2", "2048slide", "ticking"})
        EXPECT_TRUE(effects.contains(name)) << name;
    EXPECT_FALSE(s.sound.music.empty());
    EXPECT_FALSE(s.appVersion.empty());
}

TEST(Settings, OverlayChangesOnlyWhatItNames) {
    SettingsValues base;
    // Set to something other than the default, so that a value carried over from the base can be
    // told from one that was reset.
    base.links.site = "https://example.org/group";
    SettingsValues s =
        ParseSettings("[server]\nhub = \"10.0.0.2:4000\"\n[ads]\ninMainMenu = 4\n", "overlay", base);
    EXPECT_EQ(s.hubHost, "10.0.0.2");
    EXPECT_EQ(s.hubPort, 4000);
    EXPECT_EQ(s.ads.inMainMenu, 4);
    // This key is in the same [ads] table as the overlaid inMainMenu, so naming one key of a table
    // must not reset its neighbours.
    EXPECT_EQ(s.ads.firstRepetRewardVideo, 3);
    EXPECT_EQ(s.links.site, "https://example.org/group");
    EXPECT_EQ(s.apiBase, base.apiBase);
}

// The lookup is asked of the API's own server wherever --api points, unless a settings file names another.
TEST(Settings, TheCountryLookupFollowsTheApiUnlessASettingsFileNamesOne) {
    // A null api means that no command line override is applied, leaving the address to the
    // overlay or the shipped file.
    struct Case {
        const char* overlay;
        const char* api;
        const char* lookup;
    };
    for (const Case& c :
         {Case{"", "http://10.0.0.5:18137/tarvik/", "http://10.0.0.5:18137/json/"},
          Case{"", "https://cards.example.org/api/v2", "https://cards.example.org/json/"},
          Case{"", "http://[::1]:9000/tarvik/", "http://[::1]:9000/json/"},
          Case{"[server]\napi = \"http://10.0.0.7:81/tarvik/\"\n", nullptr, "http://10.0.0.7:81/json/"},
          Case{"[server]\ncountryLookup = \"http://geo.example.org/json\"\n", "http://10.0.0.5:18137/tarvik/",
               "http://geo.example.org/json/"}}) {
        // The shipped file is loaded anew for each case, so an override made in one case cannot
        // leak into the next.
        SettingsValues s = ParseSettings(c.overlay, "overlay", LoadSettingsFile(Assets() + "/settings.toml"));
        // The override comes after the overlay is parsed, and the lookup is asked for last, so the
        // answer has to reflect the final API address.
        if (c.api) OverrideApi(s, c.api);
        EXPECT_EQ(CountryLookupOf(s), c.lookup) << c.overlay << " " << (c.api ? c.api : "");
    }
}

TEST(Settings, CommandLineOverridesAreChecked) {
    SettingsValues s;
    OverrideApi(s, "http://192.168.1.5:9000/game");
    // A closing slash is added when the argument lacks one, which keeps the base ready for
    // appending request paths.
    EXPECT_EQ(s.apiBase, "http://192.168.1.5:9000/game/");
    OverrideHub(s, "relay.local:1444");
    EXPECT_EQ(s.hubHost, "relay.local");
    EXPECT_EQ(s.hubPort, 1444);
    // These fail in turn for a foreign scheme, a missing host, a missing scheme and an empty
    // argument.
    for (const char* bad : {"ftp://x/", "http://", "127.0.0.1:8137/tarvik/", ""})
        EXPECT_THROW(OverrideApi(s, bad), SettingsError) << bad;
    // A port must be a whole number from 1 to 65535: 0 and 70000 are out of range, and "12a" must
    // not be read as 12. A missing port, a missing host and a space in the host are refused as
    // well.
    for (const char* bad : {"relay", "relay:0", "relay:70000", ":1337", "relay:12a", "a b:1"})
        EXPECT_THROW(OverrideHub(s, bad), SettingsError) << bad;
    // The port accepted earlier is still there, so the refused arguments, "relay:70000" among
    // them, did not change it before throwing.
    EXPECT_EQ(s.hubPort, 1444);
}

// The server counts characters, not bytes: 64 letters of two bytes each still pass.
TEST(Settings, AVersionOfSixtyFourCharactersIsKept) {
    std::string version;
    // The letter takes two bytes in UTF-8, so the version is 128 bytes long but 64 characters. A
    // limit counted in bytes would refuse it.
    for (int i = 0; i < 64; ++i) version += "в";
    EXPECT_EQ(ParseSettings("appVersion = \"" + version + "\"", "settings.toml").appVersion, version);
    // One more letter makes 65 characters, the first length that is refused.
    EXPECT_THROW(ParseSettings("appVersion = \"" + version + "a\"", "settings.toml"), SettingsError);
}

TEST(Settings, BadSettingIsOneLineNamingTheKey) {
    struct Case {
        // Doubled backslashes leave the escape sequence for the TOML parser to decode. The text is
        // then valid TOML, and it is the check of the decoded value that has to refuse it.
        const char* toml;
        const char* mentions;
    };
    // The rows cover unknown keys, wrong types, values out of range, unsuitable addresses and
    // broken syntax. Type checks are strict: "4" in quotes and 1.5 are both refused where a whole
    // number is wanted. U+0085 is a control character above the ASCII range, so looking only for
    // codes below 32 would let it through. Broken syntax has no key to name, so that message gives
    // the file and line instead.
    const Case cases[] = {
        {"colour = 1", "unknown setting 'colour'"},
        {"[ads]\nfirstRepetRewardVideo = 0", "ads.firstRepetRewardVideo"},
        {"[ads]\ninMainMenu = \"4\"", "ads.inMainMenu"},
        {"[ads]\ninMainMenu = 1.5", "ads.inMainMenu"},
        {"[ads]\nsecond = 3", "ads.second"},
        {"[variables]\nKeysPerChest = 0", "variables.KeysPerChest"},
        {"[sound]\nmusicVolume = 2", "sound.musicVolume"},
        {"[sound]\nmusic = [\"a\", 3]", "sound.music"},
        {"[server]\napi = \"file:///etc/passwd\"", "server.api"},
        {"[server]\nhub = \"127.0.0.1\"", "HOST:PORT"},
        {"[links]\nsite = \"javascript:alert(1)\"", "links.site"},
        {"[links]\nsupportMail = \"a@b.c?cc=x@y.z\"", "links.supportMail"},
        {"appVersion = \"\"", "appVersion"},
        // Nor does it keep a version with a control character in it.
        {"appVersion = \"1.0.0\\t/desktop\"", "appVersion"},
        {"appVersion = \"1.0.0\\u0085\"", "appVersion"},
        // The server keeps 64 characters; a longer version has every profile request refused.
        {"appVersion = \"1.0.0/desktop-build-0123456789012345678901234567890123456789012345678\"",
         "appVersion"},
        {"server = 3", "server"},
        {"[server", "settings.toml:1"},
    };
    for (const Case& c : cases) {
        try {
            ParseSettings(c.toml, "settings.toml");
            // ADD_FAILURE records the fault and lets the loop go on, so a single run shows all
            // rows that were wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.toml;
        } catch (const SettingsError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the message begins with the file name.
            EXPECT_EQ(message.rfind("settings.toml", 0), 0u) << message;
        }
    }
}

TEST(PlayerVariables, ShippedDeclarationKeepsTheFixedDefaults) {
    auto declaration = LoadVariableDeclarations(Assets() + "/player_variables.toml");
    std::map<std::string, DataVariableInitializer> byName;
    // Indexed by name for the checks below. No entry can overwrite another, since repeated names
    // are refused while parsing.
    for (auto& v : declaration) byName[v.name] = v;
    // The missing name is reported before the lookup, because operator[] would quietly create an
    // entry for it.
    auto number = [&](const char* name) {
        EXPECT_TRUE(byName.contains(name)) << name;
        return byName[name].number;
    };
    for (const char* zero :
         {"id", "registered", "is_authorized", "level_progress", "chest_open", "joker_progress",
          "solitaire_progress", "starter_bonus", "adid_sent", "left_review", "game_rate",
          // 0 lets the first start write the settings' first free-key interval.
          "repeat_reward_video"})
        EXPECT_EQ(number(zero), 0) << zero;
    EXPECT_GE(number("level"), 1);
    for (const char* difficulty : {"diff_level", "diff_2048", "diff_blocks"}) {
        EXPECT_GE(number(difficulty), 1) << difficulty;
        EXPECT_LE(number(difficulty), 4) << difficulty;
    }
    // The range matches the three sound states, 0 to 2, that SimpleAudioManager applies.
    EXPECT_GE(number("sound_state"), 0);
    EXPECT_LE(number("sound_state"), 2);
    // ASSERT stops the test here, because the next line dereferences the optional text.
    ASSERT_TRUE(byName["last_daily_bonus"].text);
    const std::string bonus = *byName["last_daily_bonus"].text;
    EXPECT_FALSE(bonus.empty());
    // Only digits are allowed: the search looks for the first character that is not one and must
    // find none.
    EXPECT_EQ(bonus.find_first_not_of("0123456789"), std::string::npos);
    ASSERT_TRUE(byName["username"].text);
    for (const char* text : {"saved_game", "saved_game_block", "cups_array"})
        EXPECT_TRUE(byName[text].text) << text;
    // Keys read by other parts of the game are all declared, so none is deleted at start.
    for (const char* key : {"keys",
                            "crystals",
                            "current_avatar",
                            "current_cover",
                            "current_gadget",
                            "current_companion",
                            "highlight_cards",
                            "bot_replicas",
                            "last_single_tab",
                            "last_selected_other",
                            "high_score",
                            "high_score_block",
                            "division",
                            "cups1",
                            "cups2",
                            "cups3",
                            "online2",
                            "online4",
                            "onlinetotal",
                            "division_threshold3",
                            "leader4_blocks"})
        EXPECT_TRUE(byName.contains(key)) << key;
}

TEST(PlayerVariables, DeclarationFaultsAreRefused) {
    // A repeated name is an error even though both entries are well formed; neither the first nor
    // the last silently wins.
    EXPECT_THROW(ParseVariableDeclarations(
                     "[[variable]]\nname = \"a\"\nnumber = 1\n[[variable]]\nname = \"a\"\nnumber = 2", "v"),
                 std::runtime_error);
    // A name alone is not enough: the declaration needs a number or a text as its starting value.
    EXPECT_THROW(ParseVariableDeclarations("[[variable]]\nname = \"a\"", "v"), std::runtime_error);
    EXPECT_THROW(ParseVariableDeclarations("[[variable]]\nnumber = 1", "v"), std::runtime_error);
    EXPECT_THROW(ParseVariableDeclarations("[[variable]]\nname = \"a\"\nnumbr = 1", "v"), std::runtime_error);
    // Number and text may be given together, and fractions are kept: 2.5 comes back as 2.5.
    auto ok = ParseVariableDeclarations("[[variable]]\nname = \"a\"\nnumber = 2.5\ntext = \"x\"", "v");
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].number, 2.5);
    EXPECT_EQ(ok[0].text, "x");
}
