#pragma once
// `dailysteps --check-content [--content DIR]`: loads every scene of the
// index, every template in prefabs/ and every record in records/, and lists
// every fault with its place, also what the types' registered rules
// (`Register<T>(...).Validate(fn)`) find in records and scene components,
// and every character of a content text without a glyph in the fonts. Points the content root at `dir` and starts
// from empty caches (it is meant to run on its own, not inside a game).
#include <iosfwd>
#include <string>
#include <vector>

namespace ds {

std::vector<std::string> CheckContent(const std::string& dir);
// Prints each error line and a summary; returns the exit code (0 when clean).
int PrintContentCheck(const std::string& dir, std::ostream& out);

}  // namespace ds
