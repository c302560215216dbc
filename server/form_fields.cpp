/*
 * Parses a URL-encoded body into named fields with a size limit on each name and value.
 * ParseUrlEncoded cuts the body at '&', decodes both halves of a pair and hands them to Add, so
 * the limit applies to decoded bytes.
 */
#include "server/form_fields.h"

namespace dsserver {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Shown in error replies: the name cut short, never a value.
std::string Shown(const std::string& name) { return name.size() > 40 ? name.substr(0, 40) + "..." : name; }

}  // namespace

FormFields::Status FormFields::Add(std::string name, std::string value, std::string* problem) {
  if (name.size() > kMaxFieldBytes) {
    *problem = "a field name is longer than " + std::to_string(kMaxFieldBytes) + " bytes";
    return Status::FieldTooLong;
  }
  if (value.size() > kMaxFieldBytes) {
    *problem = "field '" + Shown(name) + "' is longer than " + std::to_string(kMaxFieldBytes) + " bytes";
    return Status::FieldTooLong;
  }
  // A name that comes again replaces the earlier value.
  values_[std::move(name)] = std::move(value);
  return Status::Ok;
}

FormFields::Status FormFields::ParseUrlEncoded(std::string_view body, FormFields& out, std::string* problem) {
  size_t pos = 0;
  // After a trailing '&' pos equals the size, which yields one empty pair that is skipped; the
  // next step passes the end.
  while (pos <= body.size()) {
    size_t end = body.find('&', pos);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(pos, end - pos);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      std::string name = Decode(pair.substr(0, eq));
      // Only the first '=' splits, so "a=b=c" gives "a" the value "b=c", and a pair without one
      // gets an empty value.
      std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
      // Fields added before the one that failed remain in out.
      if (out.Add(std::move(name), std::move(value), problem) != Status::Ok) return Status::FieldTooLong;
    }
    pos = end + 1;
  }
  return Status::Ok;
}

const std::string* FormFields::Find(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

}  // namespace dsserver
