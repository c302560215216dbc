/*
 * Brings the stored demo account into line with the wanted password, writing a new hash only when
 * the account is missing or its hash does not match.
 */
#include "server/demo_account.h"

#include <cstdlib>

#include "server/password_hasher.h"

namespace dsserver {

DemoAccount DemoAccount::FromEnvironment() {
  DemoAccount a;
  // A variable that is set but empty keeps the default password.
  if (const char* pw = std::getenv(kPasswordVariable); pw && *pw) a.password = pw;
  return a;
}

bool DemoAccount::Ensure(Database& db, std::string* error) const {
  const auto lookup = db.FindStudent(username);
  if (lookup.failed) {
    *error = "could not read the accounts: " + db.LastError();
    return false;
  }
  const auto& existing = lookup.found;
  // Verified first, so a start with an unchanged password writes nothing.
  if (existing && PasswordHasher::Verify(existing->passwordHash, password)) return true;
  const auto hash = PasswordHasher::Hash(password);
  if (!hash) {
    *error = "could not hash the demo password";
    return false;
  }
  if (existing) {
    if (db.SetPasswordHash(username, *hash)) return true;
  } else if (db.AddStudent({username, studentId, name, *hash}) == Database::AddResult::Added) {
    return true;
  }
  *error = "could not store the demo account: " + db.LastError();
  return false;
}

}  // namespace dsserver
