/*
 * Chooses the interface language from the device and hands out texts in it, remembering what it
 * has read. LocalizationManager reads the text database; Localizator and SimpleLocalization reach
 * it through the registry and write the result into a label on their own object. The chosen
 * language's name is also the column looked up in the text tables.
 */
#include "core/l10n/localization_manager.h"

#include "engine/log.h"

#include <algorithm>

#include "core/global.h"
#include "core/global_component.h"
#include "engine/scene_object.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace tarvik {

Language LanguageFromName(std::string_view name) {
    // The position in kLanguageNames is taken as the enum value, so the list and Language have to
    // keep the same order.
    for (std::size_t i = 0; i < L10nTypes::kLanguageNames.size(); ++i) {
        if (L10nTypes::kLanguageNames[i] == name) return static_cast<Language>(i);
    }
    return Language::Unknown;
}

Language ChooseLanguage(Language device, bool useDefaultLanguage, Language defaultLanguage,
                        const std::vector<Language>& supported,
                        const std::vector<LangSubstitute>& substitutes) {
    if (useDefaultLanguage) return defaultLanguage;
    Language chosen = device;
    // At most one substitute is applied, the first that matches, and its result is not looked up
    // again. The support check then judges the substitute, not the device's language: with English
    // and Russian supported, an Unknown device without a substitute ends at defaultLanguage.
    auto substitute = std::find_if(substitutes.begin(), substitutes.end(),
                                   [&](const LangSubstitute& s) { return s.invalidLanguage == chosen; });
    if (substitute != substitutes.end()) chosen = substitute->validLanguage;
    if (std::find(supported.begin(), supported.end(), chosen) == supported.end()) chosen = defaultLanguage;
    return chosen;
}

void LocalizationManager::Start() {
    ChooseFromDevice();
}

void LocalizationManager::ChooseFromDevice() {
    // Cached texts belong to the language of an earlier choice, which a lookup before Start may
    // already have made.
    genericKeyText_.clear();
    localeText_.clear();
    auto& device = GetWorld().GetPorts().device;
    systemLanguage = device ? device->Language() : std::string(L10nTypes::LanguageName(Language::Unknown));
    syslang = LanguageFromName(systemLanguage);
    loclang =
        ChooseLanguage(syslang, useDefaultLanguage, defaultLanguage, supportedLanguages, invalidLanguages);
    localizationLanguage = std::string(L10nTypes::LanguageName(loclang));
    chosen_ = true;
    engine::Debug("language: device {}, shown {}", systemLanguage, localizationLanguage);
}

DataManager& LocalizationManager::Texts() {
    if (!dataManager) throw LocalizationManagerException("The text database is not open");
    return *dataManager;
}

bool LocalizationManager::HasColumn(std::string_view table) {
    auto& tables = Texts().tables();
    auto found = tables.find(table);
    if (found == tables.end()) return false;
    const auto& columns = found->second.columns;
    return std::any_of(columns.begin(), columns.end(),
                       [&](const Column& c) { return SameName(c.name, localizationLanguage); });
}

void LocalizationManager::RequireColumn(std::string_view table) {
    auto& tables = Texts().tables();
    if (!tables.contains(table))
        throw LocalizationManagerException("No table " + std::string(table) + " in the text database!");
    if (!HasColumn(table))
        throw LocalizationManagerException("No localization for " + localizationLanguage + " in " +
                                           std::string(table) + "!");
}

std::string LocalizationManager::GetText(const std::string& key) {
    if (auto cached = genericKeyText_.find(key); cached != genericKeyText_.end())
        return cached->second.value_or("");
    if (!chosen_) ChooseFromDevice();
    // The one cell asked for, through the key's index, rather than the whole table at every new key.
    const bool hasColumn = HasColumn(L10nTypes::Generic::kTable);
    bool found = false;
    auto text = Texts().FindCell(L10nTypes::Generic::kTable, hasColumn ? localizationLanguage : "", "key",
                                 key, found);
    // The row is checked before the column, so an unknown key is reported as such even when the
    // language has no column. Both throws come before the cache is written, so a failed lookup is
    // tried afresh next time.
    if (!found) throw LocalizationManagerException("No Generic row with key '" + key + "'!");
    RequireColumn(L10nTypes::Generic::kTable);
    // A null cell is cached as well and reads as an empty text without another query.
    genericKeyText_[key] = text;
    return text.value_or("");
}

void Localizator::Localize() {
    if (genericTextID.empty()) return;
    auto* label = Owner().Get<engine::Label>();
    auto* global = G::Try();
    if (!label || !global || !global->L10n) return;
    try {
        label->SetText(global->L10n->GetText(genericTextID));
    } catch (const std::exception&) {
        engine::Warn("'{}': No localized text for key '{}'", Owner().Path(), genericTextID);
    }
}

void SimpleLocalization::Start() {
    auto* global = G::Try();
    if (GenericKey.empty() || !global || !global->L10n) return;
    auto* label = Owner().Get<engine::Label>();
    if (!label) return;
    std::string text = global->L10n->GetText(GenericKey);
    label->SetText(prefix + (doCaps ? UpperCase(text) : text) + postfix);
}

std::string UpperCase(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Each pass consumes one byte or one two-byte sequence and writes as many, so the length in
    // bytes stays the same.
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 32) : static_cast<char>(byte);
            ++i;
            continue;
        }
        // Two-byte sequences carry the Cyrillic letters; everything else is copied as it stands.
        if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // For я the bytes D1 8F give 0x44F; taking 0x20 away makes 0x42F, written back as D0
            // AF, which is Я. The second range holds letters such as ё, 0x451, whose capital 0x401
            // lies 0x50 lower.
            unsigned cp = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            if (cp >= 0x430 && cp <= 0x44F)
                cp -= 0x20;
            else if (cp >= 0x450 && cp <= 0x45F)
                cp -= 0x50;
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            i += 2;
            continue;
        }
        // Bytes of longer sequences come here, and so does a two-byte lead at the very end, which
        // keeps a cut-off text from being read past its end.
        out += utf8[i++];
    }
    return out;
}

}  // namespace tarvik
