/*
 * Reads the TOML settings over a set of starting values, and refuses the whole document at the
 * first fault by throwing SettingsError. ParseSettings walks the tables with a TableReader for
 * each; a reader changes a value only when its key is present, and its Finish must come after all
 * its reads. Addresses are checked and brought to one form after reading, so starting values pass
 * the same checks as the document's. The command-line overrides use the same helpers, so both
 * routes accept the same forms.
 */
#include "core/app/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "core/base/server_text.h"

namespace tarvik {

namespace {

// Reads one table of the document, keeping track of the keys it was asked about, so that a misspelt key is
// reported instead of being silently ignored.
class TableReader {
  public:
    // A null table stands for one that the document leaves out: every read then keeps the value it
    // was given. The source name is held by reference and must outlive the reader.
    TableReader(const toml::table* table, std::string where, const std::string& source)
        : table_(table), where_(std::move(where)), source_(source) {}

    void Text(const char* key, std::string& out) {
        if (auto* node = Node(key)) {
            auto value = node->value<std::string>();
            // Fail does not return, so the dereference below always has a value.
            if (!node->is_string() || !value) Fail(key, "a text");
            out = *value;
        }
    }
    void Integer(const char* key, int& out, long long min, long long max) {
        if (auto* node = Node(key)) {
            auto value = node->value<long long>();
            // The library's value() converts between types where nothing is lost, so the node's
            // own type is tested as well: 3.0 or true is refused here.
            if (!node->is_integer() || !value) Fail(key, "a whole number");
            if (*value < min || *value > max)
                Fail(key, "from " + std::to_string(min) + " to " + std::to_string(max));
            // The cast keeps the number because the callers' limits, at most 1000000, fit an int.
            out = static_cast<int>(*value);
        }
    }
    void Number(const char* key, float& out, double min, double max) {
        if (auto* node = Node(key)) {
            auto value = node->value<double>();
            // A whole number is welcome too, so a volume may be written as 1 instead of 1.0.
            if (!(node->is_floating_point() || node->is_integer()) || !value) Fail(key, "a number");
            if (*value < min || *value > max) {
                std::ostringstream range;
                range << "from " << min << " to " << max;
                Fail(key, range.str());
            }
            out = static_cast<float>(*value);
        }
    }
    void Flag(const char* key, bool& out) {
        if (auto* node = Node(key)) {
            if (!node->is_boolean()) Fail(key, "true or false");
            out = *node->value<bool>();
        }
    }
    void Names(const char* key, std::vector<std::string>& out) {
        if (auto* node = Node(key)) {
            auto* array = node->as_array();
            if (!array) Fail(key, "a list of names");
            // The list is built aside and replaces the old one only when every item is good; names
            // are not appended to the starting values, and an empty list clears them.
            std::vector<std::string> names;
            for (auto& item : *array) {
                auto value = item.value<std::string>();
                if (!item.is_string() || !value || value->empty()) Fail(key, "a list of names");
                names.push_back(*value);
            }
            out = std::move(names);
        }
    }
    // A nested table, or none when the document does not have it.
    TableReader Table(const char* key) {
        const toml::table* inner = nullptr;
        if (auto* node = Node(key)) {
            inner = node->as_table();
            if (!inner) Fail(key, "a table");
        }
        // The full name is passed down, so a fault in a nested table is reported as, for example,
        // 'server.api'.
        return TableReader(inner, Name(key), source_);
    }
    // Every key of the document must have been read by now.
    void Finish() const {
        if (!table_) return;
        for (auto& [key, node] : *table_) {
            if (!seen_.contains(std::string(key.str())))
                throw SettingsError(source_ + ": unknown setting '" + Name(std::string(key.str())) + "'");
        }
    }

    [[noreturn]] void Fail(const std::string& key, const std::string& wanted) const {
        throw SettingsError(source_ + ": the setting '" + Name(key) + "' must be " + wanted);
    }

  private:
    const toml::node* Node(const char* key) {
        // The key is noted even when the document lacks it; Finish compares the other way round,
        // from the document's keys to these.
        seen_.insert(key);
        return table_ ? table_->get(key) : nullptr;
    }
    std::string Name(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }

    const toml::table* table_;
    std::string where_;
    const std::string& source_;
    std::set<std::string> seen_;
};

bool IsWebAddress(const std::string& url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.starts_with(scheme) && url.size() > scheme.size() && url[scheme.size()] != '/') return true;
    }
    return false;
}

constexpr std::size_t kMaxAppVersion = 64;

// A base address that a method name is appended to.
std::string CheckedBase(const std::string& url, const std::string& what, const std::string& source) {
    if (!IsWebAddress(url))
        throw SettingsError(source + ": " + what + " must be an http:// or https:// address, not '" + url +
                            "'");
    return url.ends_with('/') ? url : url + "/";
}

void CheckLink(const std::string& url, const std::string& key, const std::string& source) {
    // An empty link is allowed and passes unchecked.
    if (!url.empty() && !IsWebAddress(url))
        throw SettingsError(source + ": the link 'links." + key + "' must be an http:// or https:// address");
}

void ParseHub(const std::string& hostPort, SettingsValues& values, const std::string& source) {
    // The split is at the last colon, so "host:8080" gives "host" and "8080". Without a colon both
    // parts stay empty and the check below refuses the text.
    auto colon = hostPort.rfind(':');
    std::string host = colon == std::string::npos ? "" : hostPort.substr(0, colon);
    std::string port = colon == std::string::npos ? "" : hostPort.substr(colon + 1);
    bool digits =
        !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
    // At most five digits reach stoi, so it cannot overflow; 99999 converts and is then refused by
    // the range. Text that is not a number becomes 0, which the range refuses too.
    int number = digits ? std::stoi(port) : 0;
    bool hostOk = !host.empty() && host.find_first_of(" /\t") == std::string::npos;
    if (!hostOk || number < 1 || number > 65535)
        throw SettingsError(source + ": the hub must be HOST:PORT with a port from 1 to 65535, not '" +
                            hostPort + "'");
    // Nothing is stored until both parts have passed, so a bad text leaves the old host and port
    // in place.
    values.hubHost = host;
    values.hubPort = number;
}

}  // namespace

// The starting values arrive as a copy, which is filled in and returned; when an exception leaves
// this function, the half-changed copy is lost with it.
SettingsValues ParseSettings(std::string_view text, const std::string& source, SettingsValues values) {
    toml::table document;
    try {
        document = toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        const auto& where = e.source().begin;
        // The library's error is turned into the settings' own type, with the line number after
        // the source name, so callers have one exception type to catch for bad syntax and bad
        // values.
        throw SettingsError(source + ":" + std::to_string(where.line) + ": " + std::string(e.description()));
    }
    TableReader top(&document, "", source);
    top.Text("appVersion", values.appVersion);
    // The server refuses every profile request whose version it would not keep as text.
    if (values.appVersion.empty() || !IsServerText(values.appVersion, kMaxAppVersion))
        top.Fail("appVersion", "a text of 1 to " + std::to_string(kMaxAppVersion) +
                                   " characters without control characters");
    top.Text("firstScene", values.firstScene);
    if (values.firstScene.empty()) top.Fail("firstScene", "a scene name");

    auto server = top.Table("server");
    // Read into a local because one text fills two fields. When it stays empty, the starting host
    // and port are kept.
    std::string hub;
    server.Text("api", values.apiBase);
    server.Text("countryLookup", values.countryLookup);
    server.Text("hub", hub);
    server.Finish();
    // This runs even when the document has no server table, so a starting address must be valid as
    // well.
    values.apiBase = CheckedBase(values.apiBase, "the setting 'server.api'", source);
    if (!values.countryLookup.empty())
        values.countryLookup =
            CheckedBase(values.countryLookup, "the setting 'server.countryLookup'", source);
    if (!hub.empty()) ParseHub(hub, values, source);

    auto links = top.Table("links");
    struct LinkKey {
        const char* key;
        std::string* value;
    };
    // Each key is paired with its field, so reading and checking cannot get out of step; a new web
    // link needs one more pair here.
    for (LinkKey link :
         {LinkKey{"store", &values.links.store}, LinkKey{"developerAndroid", &values.links.developerAndroid},
          LinkKey{"developerOther", &values.links.developerOther}, LinkKey{"social", &values.links.social},
          LinkKey{"site", &values.links.site}, LinkKey{"privacy", &values.links.privacy}}) {
        links.Text(link.key, *link.value);
        CheckLink(*link.value, link.key, source);
    }
    links.Text("supportMail", values.links.supportMail);
    const auto& mail = values.links.supportMail;
    // A bare address is wanted: "mailto:a@b" fails on its colon and "a@b?subject=x" on its
    // question mark. Empty is accepted.
    if (!mail.empty() &&
        (mail.find('@') == std::string::npos || mail.find_first_of(" ?&:/") != std::string::npos))
        links.Fail("supportMail", "a mail address");
    links.Finish();

    auto ads = top.Table("ads");
    ads.Integer("inMainMenu", values.ads.inMainMenu, 0, 1000000);
    // Unlike inMainMenu, which may be 0, the two repeat values start from 1.
    ads.Integer("firstRepetRewardVideo", values.ads.firstRepetRewardVideo, 1, 1000000);
    ads.Integer("secondRepetRewardVideo", values.ads.secondRepetRewardVideo, 1, 1000000);
    ads.Finish();

    auto adverts = top.Table("adverts");
    adverts.Text("appKey", values.adverts.appKey);
    adverts.Flag("testingMode", values.adverts.testingMode);
    adverts.Finish();

    auto variables = top.Table("variables");
    variables.Integer("KeysPerChest", values.keysPerChest, 1, 1000);
    variables.Finish();

    auto sound = top.Table("sound");
    sound.Number("musicVolume", values.sound.musicVolume, 0, 1);
    sound.Names("effects", values.sound.effects);
    sound.Names("music", values.sound.music);
    sound.Finish();

    // This must stay last: each call to Table above marks its name as read, and an earlier check
    // would report a table not yet visited as an unknown setting.
    top.Finish();
    return values;
}

SettingsValues LoadSettingsFile(const std::string& path, SettingsValues base) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SettingsError(path + ": the settings file cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the source name in messages. Keys that the file leaves out keep their
    // values from base, so files can be laid over one another.
    return ParseSettings(text.str(), path, std::move(base));
}

void OverrideApi(SettingsValues& values, const std::string& url) {
    // The check throws before the assignment, so a refused address leaves the old one in place.
    values.apiBase = CheckedBase(url, "--api", "the command line");
}

void OverrideHub(SettingsValues& values, const std::string& hostPort) {
    ParseHub(hostPort, values, "--hub");
}

std::string CountryLookupOf(const SettingsValues& values) {
    // An address set explicitly wins; otherwise the lookup is placed on the host of the API.
    if (!values.countryLookup.empty()) return values.countryLookup;
    const std::string& api = values.apiBase;
    const auto scheme = api.find("://");
    const auto path = api.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return api.substr(0, path) + "/json/";
}

}  // namespace tarvik
