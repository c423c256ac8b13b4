/*
 * Answers the game's HTTP requests inside the process, from the real API logic over a database in
 * the run's folder, with no connection at all, or with failures mixed in at random. Attach puts a
 * responder on the HTTP port, requests wait there, and Deliver releases them together on a random
 * frame. The responder then goes through Serve, which calls the API, or through Flaky, which fails
 * by itself or spoils what Serve returned. Exceptions thrown by the API are kept as faults for the
 * caller to collect at the end.
 */
#include "monkey_server.h"

#include <cstdint>
#include <exception>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/headless/headless_ports.h"
#include "engine/random.h"
#include "server/core/api.h"
#include "server/core/store.h"

namespace lab {

namespace {

class ScriptedServer : public MonkeyServer {
  public:
    // The multiplier and offset differ from those of the monkey's own generator, so the two do not
    // start from the same state for a seed.
    ScriptedServer(ServerMode mode, const std::string& folder, unsigned long long seed)
        : mode_(mode), random_(seed * 40503ULL + 7), folder_(folder) {}

    void Attach(engine::headless::HeadlessPorts& ports) override {
        // Plain pointers into ports that the device owns, so they are good only as long as the
        // device lives.
        http_ = ports.http.get();
        device_ = ports.device.get();
        if (mode_ == ServerMode::None) {
            http_->responder = nullptr;  // every request: no connection
            return;
        }
        store_ = std::make_unique<server::Store>(folder_ + "/server.db");
        auto* device = device_;
        // The API's clock is the device's game time, which the monkey moves on each frame. Expiry
        // and waiting times on the server thus pass at the pace of the game and not of the
        // machine.
        api_ = std::make_unique<server::Api>(
            *store_,
            server::ApiOptions{.clock = [device] { return static_cast<std::int64_t>(device->unixTime); },
                               .passwordCost = server::PasswordCost::Minimal});
        // The flaky and the hostile mode share one path; Flaky itself tells them apart.
        http_->responder = [this](const engine::HttpRequest& request) {
            return mode_ == ServerMode::Api ? Serve(request) : Flaky(request);
        };
    }

    void Deliver() override {
        if (!http_ || http_->Pending() == 0) return;
        // About five frames of latency on average; a whole round arrives together.
        if (random_.Range(0, 5) == 0) http_->Flush();
    }

    std::vector<std::string> Faults() const override { return faults_; }
    int Requests() const override { return http_ ? static_cast<int>(http_->sent.size()) : 0; }

  private:
    engine::HttpResponse Serve(const engine::HttpRequest& request) {
        engine::HttpResponse response;
        response.connected = true;
        std::string_view url = request.url;
        // The country lookup comes first, since its address need not hold the "/tarvik/" part that
        // is required below.
        if (url.find("/json") != std::string_view::npos) {
            response.code = 200;
            response.body = api_->CountryLookupBody();
            return response;
        }
        auto at = url.find("/tarvik/");
        auto dot = url.rfind(".php");
        // "/tarvik/" is 8 characters long, so in "/tarvik/lobby.php" the method starts at 8, the
        // dot is at 13 and the 5 characters between are "lobby". A ".php" before that start would
        // make the unsigned length wrap around, so it gets a 404.
        if (at == std::string_view::npos || dot == std::string_view::npos || dot < at + 8) {
            response.code = 404;
            return response;
        }
        std::string method(url.substr(at + 8, dot - at - 8));
        server::Fields fields;
        for (auto& [name, value] : request.fields) fields.emplace(name, value);
        try {
            auto reply = api_->Handle(method, fields);
            response.code = reply.status;
            response.body = reply.Body();
            if (method == "lobby" && fields["action"] == "findOpponent") Opponents(fields, reply);
        } catch (const std::exception& e) {
            // Five faults are kept, as a broken method would throw again on every request. The
            // game sees a plain 500, as from a real server.
            if (faults_.size() < 5) faults_.push_back("'" + method + "' threw: " + e.what());
            response.code = 500;
        }
        return response;
    }

    // Half of the public searches find company: stand-in players take the other seats of the device's table
    // at once, so that the lobby moves on to the online table instead of its bot game.
    void Opponents(server::Fields fields, const server::Reply& reply) {
        if (fields["is_private"] == "1" || (fields.contains("join_lobby") && fields["join_lobby"] != "0"))
            return;
        if (reply.status != 200 || !reply.envelope.data || random_.Range(0, 2) != 0) return;
        // Parsing without exceptions gives a discarded value for bad text, which the object test
        // below turns away. An id of zero or less means there is no lobby to fill.
        const auto found = nlohmann::json::parse(*reply.envelope.data, nullptr, false);
        if (!found.is_object() || !found.contains("lobby_id") || !found["lobby_id"].is_number_integer() ||
            found["lobby_id"].get<std::int64_t>() <= 0)
            return;
        int seats = 2;
        if (fields["players_count"] == "3") seats = 3;
        if (fields["players_count"] == "4") seats = 4;
        // One seat belongs to the device: for 4 seats k runs from 0 to 2 and three opponents join.
        for (int k = 0; k + 1 < seats; ++k) {
            if (static_cast<int>(opponents_.size()) <= k) {
                const auto registered = api_->Handle("user_data", {{"action", "registerUser"}});
                // Opponents are registered once and used again in later searches. A reply without
                // a numeric id throws here, and Serve records it as a fault.
                opponents_.push_back(
                    nlohmann::json::parse(registered.envelope.data.value_or("{}"))["id"].get<std::int64_t>());
            }
            // The same search is sent again under the opponent's id, so the number of players and
            // the other settings match the device's table.
            fields["id"] = std::to_string(opponents_[static_cast<std::size_t>(k)]);
            api_->Handle("lobby", fields);
        }
    }

    // A line that fails: no connection, a timeout, 500, a redirect, a body that is not what was asked, or a
    // reply whose data has a member of the wrong type.
    engine::HttpResponse Flaky(const engine::HttpRequest& request) {
        // Some entries are valid JSON of the wrong shape, others are broken text. 1e309 is too
        // large for a double, and -2147483649 is one below the smallest 32-bit integer.
        static constexpr const char* kGarbage[] = {"",
                                                   "<html><body>502 Bad Gateway</body></html>",
                                                   "{",
                                                   "null",
                                                   "[1,2,3]",
                                                   "{\"result\":\"x\"}",
                                                   "{\"result\":1,\"data\":{\"nested\":true}}",
                                                   "{\"result\":1e309}",
                                                   "{\"data\":7}",
                                                   "\xff\xfe\x00garbage",
                                                   "{\"result\":-2147483649,\"data\":\"\"}"};
        engine::HttpResponse response;
        // Out of 100: 15 without connection, 7 timeouts, 12 errors with code 500, 12 spoiled
        // bodies and 6 redirects. The next 12 are retyped replies in hostile mode; in flaky mode
        // they join the remaining 36 as real ones.
        int roll = random_.Range(0, 100);
        if (roll < 15) {
            response.error = "no connection";
        } else if (roll < 22) {
            response.error = "timed out";
        } else if (roll < 34) {
            response.connected = true;
            response.code = 500;
            response.body = random_.Range(0, 2) ? "" : "{\"result\":-1}";
        } else if (roll < 46) {
            response.connected = true;
            response.code = 200;
            if (random_.Range(0, 3) == 0) {  // a real reply cut short
                // The API has carried out the request even though its reply is cut, so the
                // server's state may have moved on without the game knowing. The one added to the
                // length lets a cut keep the whole body, and gives an empty body a valid range.
                response = Serve(request);
                response.body.resize(
                    static_cast<std::size_t>(random_.Range(0, static_cast<int>(response.body.size()) + 1)));
            } else {
                response.body = kGarbage[random_.Range(0, static_cast<int>(std::size(kGarbage)))];
            }
        } else if (roll < 52) {
            response.connected = true;
            response.redirected = true;
            response.code = random_.Range(0, 2) ? 302 : 301;
        } else if (roll < 64 && mode_ == ServerMode::Hostile) {
            response = Serve(request);
            response.body = Retyped(response.body);
        } else {
            response = Serve(request);
        }
        return response;
    }

    // A real reply whose data holds one member of another type than the game expects: a number for a text,
    // a text for a number, null, an object for a list.
    std::string Retyped(const std::string& body) {
        // The data member is a string that itself holds JSON, so it is parsed a second time here
        // and dumped twice at the end. A reply without such data goes back unchanged.
        auto envelope = nlohmann::json::parse(body, nullptr, false);
        if (!envelope.is_object() || !envelope.contains("data") || !envelope["data"].is_string()) return body;
        auto data = nlohmann::json::parse(envelope["data"].get<std::string>(), nullptr, false);
        if (data.is_discarded()) return body;
        std::vector<nlohmann::json*> members;
        // Walks the whole tree and notes every value below the top one: {"id":5,"list":[1,2]}
        // gives four candidates, the id, the list and its two numbers. The pointers stay valid
        // because nothing in the tree changes until one value is picked.
        std::vector<nlohmann::json*> stack{&data};
        while (!stack.empty()) {
            auto* node = stack.back();
            stack.pop_back();
            if (node->is_object() || node->is_array())
                for (auto& child : *node) {
                    members.push_back(&child);
                    stack.push_back(&child);
                }
        }
        if (members.empty()) return body;
        auto& member = *members[random_.Range(0, static_cast<int>(members.size()))];
        switch (random_.Range(0, 5)) {
            case 0:
                member = nullptr;
                break;
            case 1:
                member = "x";
                break;
            case 2:
                member = -1;
                break;
            case 3:
                member = nlohmann::json::object();
                break;
            default:
                member = nlohmann::json::array({1, "a"});
                break;
        }
        envelope["data"] = data.dump();
        return envelope.dump();
    }

    ServerMode mode_;
    engine::Random random_;
    std::string folder_;
    engine::headless::Http* http_ = nullptr;
    engine::headless::Device* device_ = nullptr;
    // The API holds a reference to the store, so the store is declared first and destroyed after
    // it.
    std::unique_ptr<server::Store> store_;
    std::unique_ptr<server::Api> api_;
    std::vector<std::string> faults_;
    std::vector<std::int64_t> opponents_;  // the stand-in players' ids, registered when first needed
};

}  // namespace

std::unique_ptr<MonkeyServer> MakeServer(ServerMode mode, const std::string& folder,
                                         unsigned long long seed) {
    return std::make_unique<ScriptedServer>(mode, folder, seed);
}

}  // namespace lab
