#include "data/record.h"

#include "data/dict_types.h"
#include "data/l10n_types.h"
#include "data/metrics_types.h"

#include <algorithm>

namespace tarvik {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <Record... T>
std::vector<RecordType> TypeList() {
    return {MakeRecordType<T>()...};
}

}  // namespace

std::string_view SqlTypeName(SqlType type) {
    switch (type) {
        case SqlType::Integer:
            return "INTEGER";
        case SqlType::Long:
            return "BIGINT";
        case SqlType::Text:
            return "TEXT";
    }
    return "TEXT";
}

std::string QuoteName(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool CaseLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

// The one list of the record types of each database, in declaration order.
std::vector<RecordType> GetTypesInNamespace(std::string_view nameSpace) {
    if (nameSpace == "DictTypes") {
        using namespace DictTypes;
        return TypeList<single_games, solitaires, other_games, achievements, companions, avatars, covers,
                        smiles, phrases, gadgets, bot_groups, DailyRewards>();
    }
    if (nameSpace == "MetricsTypes") {
        using namespace MetricsTypes;
        return TypeList<avatars, covers, smiles, phrases, gadgets, purchased_companions, SceneOpeningNumber,
                        DailyRewards, single_stats, solitaire_stats, solitaire_log, other_stats, other_log,
                        var_settings>();
    }
    if (nameSpace == "L10nTypes") {
        using namespace L10nTypes;
        return TypeList<Generic, Gadgets, Phrases, Bot_groups, Single_games, other_games, solitaires,
                        achievements>();
    }
    return {};
}

}  // namespace tarvik
