/*
 * Checks how game texts are chosen and looked up, using small SQLite databases written to the temp
 * directory. MakeTexts writes such a database, and the Texts fixture opens it read-only, hands it
 * to a LocalizationManager and starts that manager for a given device language. The cases then
 * query the manager by key or by row ID, or let label components query it. Device language,
 * database and Global must be in place before the fixture activates its object.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/global_component.h"
#include "core/l10n/localization_manager.h"
#include "data/data_manager.h"
#include "engine/ui/label.h"
#include "fixture.h"

using namespace tarvik;
using L10nTypes::Single_games;

namespace {

// A small text database: Generic and Single_games, with the given language columns.
std::string MakeTexts(const std::string& name, bool withRussian) {
    // The process ID in the directory name keeps test processes that run side by side from
    // overwriting each other's databases.
    auto dir = std::filesystem::temp_directory_path() / ("tarvik_l10n_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    // Several cases ask for the same name, such as Russian_ru.db, and CREATE TABLE would fail on a
    // file that already holds these tables.
    std::filesystem::remove(path);
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The optional column comes last in both tables, so the positional INSERTs below need one
    // value more with Russian than without it.
    std::string ru = withRussian ? ", Russian TEXT" : "";
    db.exec("CREATE TABLE _db_info (name TEXT, number INTEGER, text TEXT)");
    db.exec("INSERT INTO _db_info VALUES ('db_version', 1, NULL)");
    db.exec("CREATE TABLE Generic (id INTEGER PRIMARY KEY, key TEXT, English TEXT" + ru + ")");
    db.exec("CREATE TABLE Single_games (id INTEGER PRIMARY KEY, English TEXT" + ru + ")");
    if (withRussian) {
        // Two rows share the key 'play' but differ in text, which shows which row a lookup picks.
        // The NULL Russian cell sits beside a filled English one, so a silent switch to English
        // would be noticed.
        db.exec(
            "INSERT INTO Generic VALUES (1, 'play', 'Play', 'Играть'), (2, 'play', 'Second', 'Второй'),"
            " (3, 'empty', 'Only English', NULL)");
        // The only row has ID 2, so a lookup by position instead of by ID would not find it.
        db.exec("INSERT INTO Single_games VALUES (2, 'Passing on', 'Переводной')");
    } else {
        db.exec("INSERT INTO Generic VALUES (1, 'play', 'Play')");
    }
    return path;
}

struct Texts : tarvik::testing::ServiceWorld {
    std::unique_ptr<DataManager> texts;
    LocalizationManager* l10n = nullptr;

    // The file name joins language and column choice: "Russian" gives Russian_ru.db or
    // Russian_en.db. One test can therefore hold both kinds open without the second replacing the
    // first.
    explicit Texts(const std::string& language, bool withRussian = true) {
        ports.device->language = language;
        DataManagerSettings settings;
        settings.path = MakeTexts(language + (withRussian ? "_ru.db" : "_en.db"), withRussian);
        // Row types such as Single_games live in the L10nTypes namespace, while the tables carry
        // the bare type name.
        settings.dataTypesNamespace = "L10nTypes";
        settings.isReadOnly = true;
        texts = std::make_unique<DataManager>(settings);
        auto& o = Object("L10n");
        auto& global = o.Add<Global>();
        l10n = &o.Add<LocalizationManager>();
        l10n->dataManager = texts.get();
        global.L10n = l10n;
        // Activation comes after the wiring, and one step follows it, so the language is already
        // settled when the constructor returns.
        o.SetActive(true);
        Step();
    }
};

}  // namespace

TEST(LocalizationManager, ChoosesTheDeviceLanguageOrFallsBackToEnglish) {
    using L = Language;
    const std::vector<L> supported{L::English, L::Russian};
    const std::vector<LangSubstitute> substitutes{{"uk", L::Ukrainian, L::Russian},
                                                  {"be", L::Belarusian, L::German}};
    struct Case {
        L device;
        bool useDefault;
        L shown;
    };
    for (Case c : {Case{L::Russian, false, L::Russian}, Case{L::English, false, L::English},
                   Case{L::German, false, L::English}, Case{L::Unknown, false, L::English},
                   Case{L::Ukrainian, false, L::Russian},   // substitute into a supported language
                   Case{L::Belarusian, false, L::English},  // substitute into an unsupported one
                   Case{L::Russian, true, L::English}})     // the default alone
        EXPECT_EQ(ChooseLanguage(c.device, c.useDefault, L::English, supported, substitutes), c.shown)
            << static_cast<int>(c.device);
    EXPECT_EQ(LanguageFromName("Russian"), L::Russian);
    // An unrecognised name yields Unknown and does not throw; the table above shows that Unknown
    // then ends in the default language.
    EXPECT_EQ(LanguageFromName("Klingon"), L::Unknown);
}

TEST(LocalizationManager, AnswersInTheChosenLanguage) {
    Texts ru("Russian");
    EXPECT_EQ(ru.l10n->localizationLanguage, "Russian");
    EXPECT_EQ(ru.l10n->GetText("play"), "Играть") << "the first row with the key wins";
    EXPECT_EQ(ru.l10n->GetText<Single_games>(2), "Переводной");
    // There is no fallback for a single cell: the language is fixed for the manager as a whole,
    // and a NULL in its column reads as an empty string.
    EXPECT_EQ(ru.l10n->GetText("empty"), "") << "an empty cell is no text, not a failure";

    Texts de("German");
    EXPECT_EQ(de.l10n->lang(), Language::English);
    // The device's own language stays readable even though the texts come from the English column.
    EXPECT_EQ(de.l10n->systemLanguage, "German");
    EXPECT_EQ(de.l10n->GetText("play"), "Play");
    EXPECT_EQ(de.l10n->GetText("empty"), "Only English");
}

TEST(LocalizationManager, LookupFailuresSayWhatIsMissing) {
    Texts ru("Russian");
    // Turns a lookup into its error text, whichever of the two exception types carries it. An
    // exception of another type escapes and fails the test.
    auto message = [](auto&& lookup) {
        try {
            lookup();
        } catch (const LocalizationManagerException& e) {
            return std::string(e.what());
        } catch (const DataManagerException& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(message([&] { ru.l10n->GetText("nope"); }), "No Generic row with key 'nope'!");
    // Were the key pasted into the SQL text, its apostrophe would end the literal and give a
    // syntax error in place of this message.
    EXPECT_EQ(message([&] { ru.l10n->GetText("it's"); }), "No Generic row with key 'it's'!")
        << "a key is bound";
    EXPECT_EQ(message([&] { ru.l10n->GetText<Single_games>(9); }), "No row with ID 9");

    // A text database without the chosen language's column.
    Texts old("Russian", false);
    // Building the fixture succeeds without the column, so the missing language shows up only at
    // the first lookup.
    EXPECT_EQ(message([&] { old.l10n->GetText("play"); }), "No localization for Russian in Generic!");
}

TEST(LocalizationManager, EachTextIsReadOnce) {
    Texts en("English");
    EXPECT_EQ(en.l10n->GetText("play"), "Play");
    {
        // A second, writable connection changes the row behind the manager's back, and the inner
        // scope closes it before the next lookup. The old text coming back proves that it was kept
        // in memory.
        SQLite::Database db(en.texts->settings().path, SQLite::OPEN_READWRITE);
        db.exec("UPDATE Generic SET English = 'Changed'");
    }
    EXPECT_EQ(en.l10n->GetText("play"), "Play");
}

TEST(LocalizationComponents, FillTheirLabelsOrWarn) {
    Texts ru("Russian");
    auto& parent = ru.Object("Menu");
    auto& good = parent.AddChild("Good");
    good.Add<engine::Label>("?");
    auto& caps = good.Add<SimpleLocalization>();
    caps.GenericKey = "play";
    caps.prefix = "> ";
    caps.postfix = "!";
    caps.doCaps = true;
    auto& missing = parent.AddChild("Missing");
    missing.Add<engine::Label>("kept");
    // The key has no row, so the label must keep the text it was created with, and the failure
    // must end as one log line with the object's path, not as an exception.
    missing.Add<Localizator>("nope");
    parent.SetActive(true);
    ru.Step();
    EXPECT_EQ(good.Get<engine::Label>()->Text(), "> ИГРАТЬ!");
    EXPECT_EQ(missing.Get<engine::Label>()->Text(), "kept");
    EXPECT_EQ(ru.Logged("'Menu/Missing': No localized text for key 'nope'"), 1);
    EXPECT_EQ(ru.world.ExceptionCount(), 0);
    // The letter ё lies outside the contiguous а–я block of Unicode, so shifting that block by a
    // fixed offset would miss it.
    EXPECT_EQ(UpperCase("ёлка Tea"), "ЁЛКА TEA");
}
