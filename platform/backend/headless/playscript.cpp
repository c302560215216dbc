/*
 * Turns script text into commands, line by line: trim, skip blanks and comments, split into
 * tokens, then take the first as the name and the others as arguments. A bad line is reported and
 * left out while the rest are still parsed.
 */
#include "platform/backend/headless/playscript.h"

#include <sstream>

namespace ds {
namespace {

std::string Trim(const std::string& s) {
  // Dropping "\r" lets files with Windows line ends parse the same.
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

struct Token {
  std::string text;
  size_t start = 0;  // position in the line
  bool quoted = false;
};

// A quote opens a quoted token only at the token's start; inside a bare word it is an ordinary
// character. False means a quote was left open.
bool Tokenize(const std::string& line, std::vector<Token>& out) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    Token t;
    t.start = i;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      while (i < line.size() && line[i] != '"') {
        // Inside quotes a backslash takes the next character as it is, so \" does not close the
        // token.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        t.text += line[i++];
      }
      if (i >= line.size()) return false;
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') t.text += line[i++];
    }
    out.push_back(std::move(t));
  }
  return true;
}

}  // namespace

std::string ScriptCommand::TextFrom(size_t index) const {
  if (index >= args.size()) return "";
  if (index + 1 == args.size()) return args[index];
  // Bare words are joined with single spaces, so a run of spaces shrinks to one; quoting the text
  // keeps it exact.
  std::string s;
  for (size_t i = index; i < args.size(); ++i) {
    if (i > index) s += ' ';
    s += args[i];
  }
  return s;
}

Playscript Playscript::Parse(const std::string& file, const std::string& text, std::vector<std::string>& errors) {
  Playscript p;
  p.file = file;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Counts blank and comment lines too, to match what an editor shows.
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::vector<Token> tokens;
    if (!Tokenize(line, tokens)) {
      errors.push_back(file + ":" + std::to_string(lineNo) + ": a quote is not closed");
      continue;
    }
    ScriptCommand c;
    c.line = lineNo;
    // A trimmed line that is not empty has at least one token.
    c.name = tokens[0].text;
    for (size_t i = 1; i < tokens.size(); ++i) c.args.push_back(tokens[i].text);
    // Cut from the line itself, so quotes and spacing stay as written, unlike in `args`.
    c.rest = tokens.size() > 1 ? Trim(line.substr(tokens[1].start)) : "";
    p.commands.push_back(std::move(c));
  }
  return p;
}

}  // namespace ds
