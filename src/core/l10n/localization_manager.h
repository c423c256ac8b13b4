#pragma once
// Texts of the interface in the language chosen at start: a named text of the `Generic` table by its key, or
// the text of a content row by its id in the text table named like the content table. The language is the
// device's when it is supported (after substitutes), else the default; it never changes during the run.
// Each text is read from the text database at most once, and a named text alone (its one cell).

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/l10n_types.h"
#include "engine/component.h"

namespace tarvik {

using L10nTypes::Language;

class LocalizationManagerException : public std::runtime_error {
  public:
    LocalizationManagerException() : std::runtime_error("localization failed") {}
    explicit LocalizationManagerException(const std::string& message) : std::runtime_error(message) {}
};

// A device language that is shown in another language.
struct LangSubstitute {
    std::string name;
    Language invalidLanguage = Language::Unknown;
    Language validLanguage = Language::English;
};

// The language of a name as the device gives it ("Russian"); Unknown for a name not in the list.
Language LanguageFromName(std::string_view name);

// The choice made at start, as a plain rule.
Language ChooseLanguage(Language device, bool useDefaultLanguage, Language defaultLanguage,
                        const std::vector<Language>& supported,
                        const std::vector<LangSubstitute>& substitutes);

class LocalizationManager : public engine::Component {
  public:
    // The manager reads texts through `texts`, the text database's manager (owned elsewhere on "Main").
    LocalizationManager() = default;

    Language defaultLanguage = Language::English;
    bool useDefaultLanguage = false;
    std::vector<Language> supportedLanguages{Language::English, Language::Russian};
    std::vector<LangSubstitute> invalidLanguages;
    DataManager* dataManager = nullptr;

    // The device's language and the chosen one, with their names.
    Language syslang = Language::Unknown;
    std::string systemLanguage;
    Language loclang = Language::English;
    std::string localizationLanguage;
    Language lang() const { return loclang; }

    // Chooses the language from the device; done when the component starts, or at the first lookup before.
    void ChooseFromDevice();

    // The `Generic` text with this key. Throws LocalizationManagerException for an unknown key.
    std::string GetText(const std::string& key);
    // The text of row `id` of T's table (L10nTypes::Phrases, Gadgets, Bot_groups, Single_games, ...).
    template <class T>
    std::string GetText(std::int32_t id);

  protected:
    void Start() override;

  private:
    DataManager& Texts();
    // Throws when the file's table has no column for the chosen language.
    void RequireColumn(std::string_view table);
    bool HasColumn(std::string_view table);
    bool chosen_ = false;
    std::map<std::string, std::optional<std::string>> genericKeyText_;
    std::map<std::string, std::map<std::int32_t, std::optional<std::string>>, std::less<>> localeText_;
};

template <class T>
std::string LocalizationManager::GetText(std::int32_t id) {
    auto& table = localeText_[std::string(T::kTable)];
    if (auto cached = table.find(id); cached != table.end()) return cached->second.value_or("");
    if (!chosen_) ChooseFromDevice();
    RequireColumn(T::kTable);
    auto row = Texts().template GetRowData<T>(id);
    const auto& text = row->Text(loclang);
    table[id] = text;
    return text.value_or("");
}

// Puts a named text into the label of its object when the object starts; a missing text is a warning and
// the label keeps what it showed.
class Localizator : public engine::Component {
  public:
    explicit Localizator(std::string key = {}) : genericTextID(std::move(key)) {}
    std::string genericTextID;
    void Localize();

  protected:
    void Start() override { Localize(); }
};

// Puts prefix + the named text (in capitals when asked) + postfix into the label of its object when it
// starts. A missing text fails that start.
class SimpleLocalization : public engine::Component {
  public:
    std::string GenericKey;
    std::string prefix;
    std::string postfix;
    bool doCaps = false;

  protected:
    void Start() override;
};

// Upper case for the Latin and Cyrillic letters of the interface's languages.
std::string UpperCase(const std::string& utf8);

}  // namespace tarvik
