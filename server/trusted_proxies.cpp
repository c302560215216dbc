/*
 * Turns addresses into one canonical text so that configured balancers and connecting peers can be
 * compared as plain strings. Parse builds the balancer list through Canonical, and ClientOf later
 * puts the peer and the forwarded entry through the same function, so the two sides match however
 * each was spelled.
 */
#include "server/trusted_proxies.h"

#include <arpa/inet.h>

#include <algorithm>

namespace dsserver {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// One spelling per address (an IPv4 address seen through an IPv6 socket as
// ::ffff:a.b.c.d is the IPv4 one); null for anything that is not a numeric
// address.
std::optional<std::string> Canonical(std::string_view text) {
  const std::string s(text);
  char out[INET6_ADDRSTRLEN];
  in_addr v4{};
  if (inet_pton(AF_INET, s.c_str(), &v4) == 1) return inet_ntop(AF_INET, &v4, out, sizeof out);
  in6_addr v6{};
  if (inet_pton(AF_INET6, s.c_str(), &v6) != 1) return std::nullopt;
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    std::copy(v6.s6_addr + 12, v6.s6_addr + 16, reinterpret_cast<unsigned char*>(&v4));
    return inet_ntop(AF_INET, &v4, out, sizeof out);
  }
  return inet_ntop(AF_INET6, &v6, out, sizeof out);
}

}  // namespace

std::optional<TrustedProxies> TrustedProxies::Parse(std::string_view list, std::string* error) {
  TrustedProxies p;
  for (size_t at = 0; !list.empty() && at != std::string_view::npos;) {
    const size_t comma = list.find(',', at);
    const std::string_view item = Trim(list.substr(at, comma == std::string_view::npos ? comma : comma - at));
    at = comma == std::string_view::npos ? comma : comma + 1;
    const auto address = Canonical(item);
    if (!address) {
      *error = "not a numeric IP address: '" + std::string(item) + "'";
      return std::nullopt;
    }
    p.addresses_.push_back(*address);
  }
  return p;
}

std::string TrustedProxies::ClientOf(const std::string& peer, const std::vector<std::string_view>& forwarded) const {
  const auto from = Canonical(peer);
  if (!from || forwarded.empty() || std::find(addresses_.begin(), addresses_.end(), *from) == addresses_.end())
    return peer;
  std::string_view last = forwarded.back();
  if (const size_t comma = last.rfind(','); comma != std::string_view::npos) last.remove_prefix(comma + 1);
  return Canonical(Trim(last)).value_or(peer);
}

}  // namespace dsserver
