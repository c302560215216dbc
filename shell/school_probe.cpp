/*
 * Posts an empty login and classifies the reply by status first, then by body; the same reply can
 * be worded for the log.
 */
#include "shell/school_probe.h"

#include "shell/log_text.h"
#include "shell/login_controller.h"

namespace shell {

ds::HttpRequestPtr SchoolProbe::Send(const std::string& base) {
  return ds::Http::PostForm(base + LoginController::kLoginPath, {{"username", ""}, {"pw", ""}});
}

SchoolProbe::Verdict SchoolProbe::Judge(const ds::HttpRequest& req) {
  // Status 0 must be tested first: a request without a reply has not succeeded either and would be
  // taken for Status.
  if (req.Status() == 0) return Verdict::NoAnswer;
  if (!req.Succeeded()) return Verdict::Status;
  const std::string& text = req.Text();
  if (text == "A" || text == "C") return Verdict::School;
  // An account line is one line of text, never markup.
  std::string id, name;
  // Markup or several lines are turned away before ParseAccount sees the text.
  const bool line = !text.empty() && text.front() != '<' && text.find_first_of("\r\n") == std::string::npos;
  if (line && LoginController::ParseAccount(text, id, name)) return Verdict::School;
  return Verdict::OtherReply;
}

std::string SchoolProbe::Detail(const ds::HttpRequest& req) {
  std::string out = req.Error().empty() ? "HTTP " + std::to_string(req.Status()) : req.Error();
  if (!req.Text().empty()) out += ": " + LogText(req.Text(), 80);
  else if (req.Status() != 0) out += ", empty reply";
  return out;
}

}  // namespace shell
