#include "server/core/passwords.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace server {

namespace {

// Each digest maps tens of megabytes for a tenth of a second and unmaps them again, which stalls every
// other thread of the process for a moment; two at a time bound both that and the memory that many
// simultaneous logins can take.
std::counting_semaphore<> hashingTurns(2);

struct HashingTurn {
    HashingTurn() { hashingTurns.acquire(); }
    ~HashingTurn() { hashingTurns.release(); }
    HashingTurn(const HashingTurn&) = delete;
    HashingTurn& operator=(const HashingTurn&) = delete;
};

}  // namespace

std::string HashPassword(std::string_view secret, PasswordCost cost) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    const bool least = cost == PasswordCost::Minimal;
    const HashingTurn turn;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(),
                              least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool VerifyPassword(const std::string& digest, std::string_view secret) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    const HashingTurn turn;
    return crypto_pwhash_str_verify(digest.c_str(), secret.data(), secret.size()) == 0;
}

}  // namespace server
