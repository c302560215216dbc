/*
 * Picks the store's backend from the target's prefix alone, and joins a record's fields into one
 * line.
 */
#include "server/database.h"

#include "server/postgres_database.h"
#include "server/sqlite_database.h"

namespace dsserver {

std::string Record::Line() const {
  // Nothing is quoted, so a comma inside a field looks like a separator.
  return gameId + "," + studentId + "," + level + "," + score + "," + time + "," + data;
}

bool Database::IsPostgresUrl(const std::string& target) {
  return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> Database::Open(const std::string& target, Mode mode, std::string* error) {
  if (IsPostgresUrl(target)) return PostgresDatabase::Open(target, mode, error);
  return SqliteDatabase::Open(target, mode, error);
}

}  // namespace dsserver
