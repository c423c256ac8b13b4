#pragma once
// The stand-in API: every action of the game's API methods, served over a store and a clock with no
// sockets, so that the HTTP front, the tests and an in-process tool all run the same logic.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "wire/api_envelope.h"

namespace server {

class Store;
class SideRanks;
class Presence;
class WriteQueue;

// A request's form fields by name (the first value when a name repeats).
using Fields = std::map<std::string, std::string, std::less<>>;

// Unix seconds, UTC.
using Clock = std::function<std::int64_t()>;

// Argon2id work factor: the interactive one for real use, the least one for tests.
enum class PasswordCost { Interactive, Minimal };

struct ApiOptions {
    std::string countryCode = "US";  // the country lookup's answer
    std::string node;                // the hub host named by "getNode"; none when empty
    std::string ruProxy;             // the proxy base named by "checkRuProxy"; none when empty
    Clock clock;                     // the system clock when empty
    PasswordCost passwordCost = PasswordCost::Interactive;
};

struct Reply {
    int status = 200;  // HTTP status: 200, or 400 for bad input (and then nothing was changed)
    wire::ApiEnvelope envelope;
    std::string Body() const { return wire::WriteEnvelope(envelope); }
};

class Api {
  public:
    Api(Store& store, ApiOptions options);
    ~Api();
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;

    // `method` is the API method name without ".php": "user_data", "lobby", "game_stats", "feedback".
    // Safe to call from several threads. Writes are made one request at a time, each request's in one
    // transaction; reads run side by side.
    Reply Handle(std::string_view method, const Fields& fields);

    // Whether the request makes or checks a password digest, a tenth of a second of a core: whoever
    // runs requests on a pool keeps these apart, so that many logins leave no other request waiting.
    static bool DigestsPassword(std::string_view method, const Fields& fields);

    // The body of the country lookup: {"countryCode":"<setting>"}.
    std::string CountryLookupBody() const;

    std::int64_t Now() const { return options_.clock(); }

  private:
    Store& store_;
    ApiOptions options_;
    std::unique_ptr<SideRanks> ranks_;
    std::unique_ptr<Presence> presence_;
    std::unique_ptr<WriteQueue> writes_;
};

}  // namespace server
