/*
 * Hashes and checks passwords through libsodium, with at most four calls working at once. Init
 * must succeed before the others are used; Hash and Verify each hold a slot while they compute,
 * and a fifth caller blocks until one is free.
 */
#include "server/password_hasher.h"

#include <sodium.h>

#include <semaphore>

namespace dsserver {
namespace {

// Bounds memory: each call holds crypto_pwhash_MEMLIMIT_INTERACTIVE (64 MiB).
std::counting_semaphore<4>& Slots() {
  static std::counting_semaphore<4> slots(4);
  return slots;
}

struct Slot {
  Slot() { Slots().acquire(); }
  ~Slot() { Slots().release(); }
};

}  // namespace

// sodium_init returns 1 when it has already run, so a repeated call also counts as success.
bool PasswordHasher::Init() { return sodium_init() >= 0; }

std::optional<std::string> PasswordHasher::Hash(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  Slot slot;
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return std::nullopt;
  return std::string(out);
}

bool PasswordHasher::Verify(const std::string& encodedHash, std::string_view password) {
  // A text this long leaves no room for the closing null within libsodium's size, so it cannot be
  // one of its hashes.
  if (encodedHash.size() >= crypto_pwhash_STRBYTES) return false;
  Slot slot;
  return crypto_pwhash_str_verify(encodedHash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace dsserver
