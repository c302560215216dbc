#pragma once
// Salted slow password hashes (Argon2id through libsodium, interactive
// limits). Each hash or check takes tens of megabytes for a moment, so only
// a few run at once.
#include <optional>
#include <string>
#include <string_view>

namespace dsserver {

class PasswordHasher {
 public:
  // Once at start; false when the crypto library cannot start.
  static bool Init();
  // The encoded hash (algorithm, limits, salt and hash in one text).
  static std::optional<std::string> Hash(std::string_view password);
  static bool Verify(const std::string& encodedHash, std::string_view password);
};

}  // namespace dsserver
