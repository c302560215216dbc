#pragma once
// Whether a school server answers at a base address: an empty login (no
// username, no password) posted to the login path. A server that speaks
// the login protocol refuses it ("A"; "C" and an account line count too).
// A page that answers every address with 200 (a guest network's sign-in
// page) or a server that answers 204 to anything does not, so the
// uploader lets no record go to it. No account has an empty username, so
// the probe can never lock one out; the reference server does not count
// it in its login throttle.
#include <string>

#include "platform/net/http.h"

namespace shell {

class SchoolProbe {
 public:
  enum class Verdict {
    School,      // a reply the login protocol allows
    OtherReply,  // a 2xx with something else in it
    Status,      // a reply outside 2xx
    NoAnswer,    // nothing came back (refused, time-out, certificate ...)
  };

  static ds::HttpRequestPtr Send(const std::string& base);
  static Verdict Judge(const ds::HttpRequest& req);
  // For the log: the error and the start of the reply, on one line.
  static std::string Detail(const ds::HttpRequest& req);
};

}  // namespace shell
