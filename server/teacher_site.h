#pragma once
// The teacher's results pages under /teacher/: a login, the class list,
// each student's games with a chart of stars, a CSV export and the
// refused or doubtful records. Server-rendered HTML in Traditional
// Chinese; every page but the login needs a teacher's session.
#include <chrono>
#include <string>

#include "server/database.h"
#include "server/form_fields.h"
#include "server/login_throttle.h"
#include "server/results.h"
#include "server/school_service.h"
#include "server/teacher_sessions.h"

namespace dsserver {

struct TeacherRequest {
  std::string method;
  std::string path;       // starting with kRoot
  std::string studentId;  // the query's "id", for a student's page
  std::string from, to;   // the query's period, "YYYY-MM-DD"
  std::string after;      // the query's last record a live page has
  FormFields form;        // a posted form
  std::string session;    // the session cookie's value, empty when none
  std::string address;    // the client's, for the throttle
  // Where a posted form came from (headers; empty when not sent): a form
  // may change something only when it is this site's own.
  std::string host, origin, referer;
};

class TeacherSite {
 public:
  static constexpr const char* kRoot = "/teacher";
  static constexpr const char* kCookie = "ds_teacher";
  // Answered 204 while nothing is new: the front end asks again a moment
  // later, holding the request (long polling) until its time is up.
  static constexpr const char* kLiveUpdates = "/teacher/live/updates";

  TeacherSite(Database& db, SchoolService& service) : db_(db), service_(service) {}
  static bool Serves(const std::string& path);
  // A post made by a page of this site (its Origin, else its Referer, names
  // the host it was sent to); one from another site's page is refused.
  static bool FromThisSite(const TeacherRequest& req);
  // Before a login post is checked, how long it must wait (the throttle).
  std::chrono::milliseconds Delay(const TeacherRequest& req);
  // May take a password check's time: run off the serving threads.
  Reply Handle(const TeacherRequest& req);

 private:
  Reply Login(const TeacherRequest& req);
  Reply ClassList(const TeacherSessions::Session& who);
  Reply Student(const TeacherSessions::Session& who, const std::string& studentId, const Period& period);
  Reply Doubtful(const TeacherSessions::Session& who);
  Reply Overview(const TeacherSessions::Session& who, const Period& period);
  Reply Report(const TeacherSessions::Session& who, const std::string& studentId, const Period& period);
  Reply Csv();
  Reply Live(const TeacherSessions::Session& who);
  Reply LiveUpdates(const std::string& after);
  Database& db_;
  SchoolService& service_;
  TeacherSessions sessions_;
  LoginThrottle throttle_;
};

}  // namespace dsserver
