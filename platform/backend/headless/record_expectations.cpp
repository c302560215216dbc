/*
 * Compares a script's record expectations with the lines a server stored. CheckStoredRecords first
 * collects, for each pattern, the stored lines it matches, then has AssignLines share out the
 * lines, and reports the patterns left without one. Commands of other kinds in the script are
 * passed over.
 */
#include "platform/backend/headless/record_expectations.h"

#include <functional>

namespace ds {
namespace {

// `command` points into the script, which has to outlive the pattern.
struct Pattern {
  const ScriptCommand* command;
  std::regex re;
  std::vector<size_t> matches;  // stored lines it matches
};

bool Matches(const std::regex& re, const std::string& line) {
  try {
    return std::regex_match(line, re);
  } catch (const std::regex_error&) {
    return false;  // too complex for the matcher: counts as no match
  }
}

// Gives every pattern a line of its own where that is possible at all
// (augmenting paths), so the order of the lines in the script does not
// decide whether a broad pattern steals the only line a narrow one fits.
std::vector<int> AssignLines(const std::vector<Pattern>& patterns, size_t lines) {
  std::vector<int> owner(lines, -1);  // line -> pattern
  for (size_t p = 0; p < patterns.size(); ++p) {
    // Fresh for each pattern. Within one search it stops the recursion from trying a line twice
    // and going round in circles.
    std::vector<bool> seen(lines, false);
    std::function<bool(size_t)> place = [&](size_t q) {
      for (size_t l : patterns[q].matches) {
        if (seen[l]) continue;
        seen[l] = true;
        // Takes a free line, or one whose owner can move elsewhere. An owner is only moved once
        // its new line is found, so a placed pattern does not lose its place.
        if (owner[l] < 0 || place(static_cast<size_t>(owner[l]))) {
          owner[l] = static_cast<int>(q);
          return true;
        }
      }
      return false;
    };
    // The result can be ignored: a pattern that found no line does not appear in `owner`, and the
    // caller looks for that.
    place(p);
  }
  return owner;
}

}  // namespace

bool ParseRecordPattern(const std::string& text, std::regex& out, std::string& error) {
  // An empty expression would compile, but match nothing except an empty line.
  if (text.empty()) {
    error = "wants a pattern";
    return false;
  }
  try {
    out = std::regex(text, std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    error = std::string("is not a valid pattern (") + e.what() + ")";
    return false;
  }
  return true;
}

int CheckStoredRecords(const Playscript& script, const std::vector<std::string>& stored, std::ostream& out) {
  int failures = 0;
  auto fail = [&](const ScriptCommand& c, const std::string& what) {
    ++failures;
    out << script.file << ":" << c.line << ": " << c.name << (c.rest.empty() ? "" : " " + c.rest) << ": " << what << "\n";
  };
  std::vector<Pattern> patterns;
  for (const ScriptCommand& c : script.commands) {
    if (c.name == "expect-records") {
      const std::string n = c.TextFrom(0);
      // At most nine digits, so std::stoul cannot overflow or throw below.
      if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos)
        fail(c, "wants a record count");
      else if (std::stoul(n) != stored.size())
        fail(c, "the server stored " + std::to_string(stored.size()));
    } else if (c.name == "expect-record") {
      Pattern p{&c, {}, {}};
      std::string error;
      if (!ParseRecordPattern(c.TextFrom(0), p.re, error)) {
        fail(c, error);
        // A pattern that does not compile is reported once, here, and takes no part in the
        // sharing.
        continue;
      }
      for (size_t l = 0; l < stored.size(); ++l)
        if (Matches(p.re, stored[l])) p.matches.push_back(l);
      patterns.push_back(std::move(p));
    }
  }
  const std::vector<int> owner = AssignLines(patterns, stored.size());
  for (size_t p = 0; p < patterns.size(); ++p) {
    bool placed = false;
    for (int o : owner) placed = placed || o == static_cast<int>(p);
    if (placed) continue;
    fail(*patterns[p].command, patterns[p].matches.empty() ? "no stored record matches it"
                                                           : "every record it matches is taken by another expect-record");
  }
  if (failures > 0) {
    out << "stored records (" << stored.size() << "):\n";
    for (const auto& l : stored) out << "  " << l << "\n";
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace ds
