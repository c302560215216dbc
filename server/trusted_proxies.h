#pragma once
// The client address of a request that came through a load balancer: the
// balancer names it in X-Forwarded-For, which is believed only when the
// connection comes from an address configured as a balancer (anyone else
// could write any address there).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dsserver {

class TrustedProxies {
 public:
  // A comma-separated list of numeric IPv4/IPv6 addresses; null with
  // *error set when one is not such an address.
  static std::optional<TrustedProxies> Parse(std::string_view list, std::string* error);

  bool Empty() const { return addresses_.empty(); }
  // `peer`: the connection's address. `forwarded`: the values of every
  // X-Forwarded-For header in the order received. The balancer appends the
  // address it saw, so only the last entry is its own; a missing or
  // malformed one leaves the peer.
  std::string ClientOf(const std::string& peer, const std::vector<std::string_view>& forwarded) const;

 private:
  std::vector<std::string> addresses_;  // canonical text
};

}  // namespace dsserver
