#pragma once
// Password digests for accounts: Argon2id with a fresh salt, in the self-describing text form.

#include <string>
#include <string_view>

#include "server/core/api.h"

namespace server {

std::string HashPassword(std::string_view secret, PasswordCost cost);
bool VerifyPassword(const std::string& digest, std::string_view secret);

}  // namespace server
