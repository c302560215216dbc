#pragma once
// Login with a school account or as a guest, and the account remembered
// across restarts (settings key "logindata", the server's reply "S1|Amy").
// Sits on the game-context object, so it lives for the whole run; its
// form, message label and screen changes belong to the main menu.
#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/net/http.h"

class LoginController : public ds::Component {
 public:
  std::string username;
  std::string passward;  // held in memory only, never stored or logged
  std::string warming;
  std::string name;
  std::string student_id;

 private:
  std::string loginLink;

 public:
  bool isLogin = false;  // also true while a login request is under way
  bool isGuest = false;

  static inline ds::Ref<LoginController> instate;

  static constexpr const char* kLoginPath = "/Testing/Login2.php";
  static constexpr const char* kAccountKey = "logindata";
  static constexpr const char* kGuestName = "訪客";
  static constexpr const char* kGuestId = "--";
  static constexpr const char* kMessageEmpty = "登入必須填寫登入名稱及密碼";
  static constexpr const char* kMessageRefused = "登入登入名稱或密碼錯誤";
  static constexpr const char* kMessageNoServer = "未能連接伺服器，請稍後再試";
  static constexpr const char* kMessageBadReply = "伺服器回覆無效";
  static constexpr const char* kCaptionIdle = "登入";
  static constexpr const char* kCaptionBusy = "登入中…";
  static constexpr float kBusyAlpha = 0.5f;
  // Longer replies are no account entry (an HTML page, say).
  static constexpr size_t kMaxAccountBytes = 1024;

  void Awake() override;
  void Update() override { UIController(); }
  void UIController();

  void Login();
  void GuestLogin();
  void Logout();

  bool RequestUnderWay() const { return request_ != nullptr; }

  // Cuts an account entry into student number and name. False when it holds
  // no "|", or the number is empty or holds "," or a control character
  // (either would break the record lines it goes into).
  static bool ParseAccount(const std::string& entry, std::string& studentId, std::string& displayName);

 private:
  void AutoLogin();
  ds::Task LoginProcess(uint64_t attempt);
  ds::Task ShowMenuWhenFree(uint64_t attempt);
  void CleanText();

  ds::HttpRequestPtr request_;
  uint64_t attempt_ = 0;  // a reply to an older attempt (before a logout) is ignored
};
