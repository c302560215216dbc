// Which address a request is counted and logged under behind a balancer.
#include "server/trusted_proxies.h"

#include <gtest/gtest.h>

namespace {

using dsserver::TrustedProxies;

TEST(TrustedProxiesTest, OnlyAConfiguredBalancerNamesTheClient) {
  std::string error;
  const auto none = TrustedProxies::Parse("", &error);
  const auto local = TrustedProxies::Parse("127.0.0.1, ::1", &error);
  ASSERT_TRUE(none && local) << error;
  struct Case {
    const TrustedProxies& proxies;
    const char* peer;
    std::vector<std::string_view> forwarded;
    const char* client;
  } cases[] = {
      {*none, "127.0.0.1", {"10.1.2.3"}, "127.0.0.1"},            // no balancer configured
      {*local, "10.9.9.9", {"10.1.2.3"}, "10.9.9.9"},             // a client writing the header itself
      {*local, "127.0.0.1", {}, "127.0.0.1"},                     // the balancer's own health check
      {*local, "127.0.0.1", {"10.1.2.3"}, "10.1.2.3"},
      {*local, "::ffff:127.0.0.1", {"10.1.2.3"}, "10.1.2.3"},     // the same balancer through an IPv6 socket
      {*local, "::1", {"2001:db8::7"}, "2001:db8::7"},
      {*local, "127.0.0.1", {"6.6.6.6, 10.1.2.3"}, "10.1.2.3"},   // what the client sent comes first
      {*local, "127.0.0.1", {"6.6.6.6", "10.1.2.3"}, "10.1.2.3"}, // or as a header of its own
      {*local, "127.0.0.1", {"10.1.2.3", ""}, "127.0.0.1"},
      {*local, "127.0.0.1", {"10.1.2.3:5000"}, "127.0.0.1"},
      {*local, "127.0.0.1", {"unknown"}, "127.0.0.1"},
      {*local, "127.0.0.1", {"10.1.2.3\r\nX: y"}, "127.0.0.1"},
      {*local, "127.0.0.1", {"::ffff:10.1.2.3"}, "10.1.2.3"},     // one spelling per address for the throttle
  };
  for (const auto& c : cases) {
    std::string shown;
    for (auto f : c.forwarded) shown += "[" + std::string(f) + "]";
    EXPECT_EQ(c.proxies.ClientOf(c.peer, c.forwarded), c.client) << "peer " << c.peer << ", forwarded " << shown;
  }
}

TEST(TrustedProxiesTest, OnlyNumericAddressesAreTaken) {
  for (const char* bad : {"localhost", "127.0.0.1,", "10.0.0.0/8", "127.0.0.1 10.0.0.1", "1.2.3.256"}) {
    std::string error;
    EXPECT_FALSE(TrustedProxies::Parse(bad, &error)) << bad;
    EXPECT_NE(error.find("not a numeric IP address"), std::string::npos) << bad;
  }
}

}  // namespace
