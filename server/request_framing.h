#pragma once
// The framing checks a request's head must pass before its body is read.
// The HTTP library reads some heads that two readers (a proxy in front and
// this server) could frame differently: a body length given twice or in an
// odd form lets one request carry a hidden second one.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dsserver {

using HeaderList = std::vector<std::pair<std::string_view, std::string_view>>;

// Empty when the head is sound, else why it is refused (answered 400,
// and the connection closed: where its body ends is unknown).
std::string FramingFault(std::string_view version, const HeaderList& headers);

}  // namespace dsserver
