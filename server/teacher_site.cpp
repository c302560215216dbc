/*
 * Answers the teachers' web pages: login and logout, the class list, a student's page, the class
 * overview, a parent report, doubtful records, live results and a CSV export. Handle is the gate:
 * it serves the style and script, refuses posts from other sites, deals with login and logout, and
 * demands a session before it passes a request to a page method. Those methods read the database
 * afresh for each request, join records to names by student id and build the HTML as strings. The
 * helpers at the top put finished markup into the page as it is, so whoever builds a piece of text
 * must escape it. The live page's script and LiveUpdates work as a pair, passing a record id back
 * and forth as the cursor.
 */
#include "server/teacher_site.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <map>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "server/csv_text.h"
#include "server/game_catalogue.h"
#include "server/html.h"
#include "server/password_hasher.h"
#include "server/mistake_tally.h"
#include "server/routine_chart.h"

namespace dsserver {
namespace {

using html::Escape;

// Served as /teacher/style.css. The class names are shared with the markup built below and with
// the live script, which sets low, doubtful, nowrap, note and error itself, so a rename has to be
// made in each place. The print rules hide the header and anything marked noprint, which leaves
// the parent report alone on paper.
const char* const kStyle = R"css(
:root { color-scheme: light; --ink: #1f2933; --soft: #52606d; --line: #d9e2ec; --accent: #1b6ca8; --bad: #b42318; }
* { box-sizing: border-box; }
body { margin: 0; font-family: "Noto Sans CJK TC", "Noto Sans TC", sans-serif; font-size: 18px; color: var(--ink);
       background: #f5f7fa; line-height: 1.5; }
header { background: var(--accent); color: #fff; padding: 12px 24px; display: flex; align-items: center; gap: 24px;
         flex-wrap: wrap; }
header h1 { font-size: 22px; margin: 0; flex: 1; }
header a, header button { color: #fff; font: inherit; }
header form { margin: 0; }
header button { background: none; border: 1px solid #fff; border-radius: 6px; padding: 2px 12px; cursor: pointer; }
main { padding: 16px 24px 48px; max-width: 1200px; }
h2 { font-size: 24px; margin: 8px 0 16px; }
table { border-collapse: collapse; background: #fff; width: 100%; }
th, td { border: 1px solid var(--line); padding: 8px 12px; text-align: left; vertical-align: top; }
th { background: #eef2f7; }
td.num { text-align: right; font-variant-numeric: tabular-nums; }
.nowrap { white-space: nowrap; }
ul.detail li.doubt { list-style: none; margin-left: -20px; color: var(--bad); }
ul.detail { margin: 0; padding-left: 20px; }
ul.detail li.summary { list-style: none; margin-left: -20px; font-weight: bold; }
.note { color: var(--soft); }
.error { color: var(--bad); font-weight: bold; }
.stars { color: #d4a106; letter-spacing: 2px; }
svg.chart { background: #fff; border: 1px solid var(--line); width: 100%; max-width: 860px; height: auto; }
svg.chart .axis line { stroke: var(--line); }
svg.chart text { font-size: 13px; fill: #334; }
form.period { display: flex; gap: 12px; align-items: end; flex-wrap: wrap; margin: 0 0 16px; }
form.period label { display: flex; flex-direction: column; font-size: 15px; color: var(--soft); }
form.period input, form.period button { font: inherit; padding: 4px 8px; }
.routines { display: grid; grid-template-columns: repeat(auto-fill, minmax(420px, 1fr)); gap: 16px; }
figure.routine { margin: 0; background: #fff; border: 1px solid var(--line); border-radius: 8px; padding: 8px 12px; }
figure.routine figcaption { font-weight: bold; }
svg.routine { max-width: 100%; height: auto; }
svg.routine .axis line { stroke: var(--line); }
svg.routine text { font-size: 12px; fill: #334; }
svg.routine .series text { fill: currentColor; }
.key { font-size: 15px; color: var(--soft); }
.key .step { color: #1b6ca8; } .key .mini { color: #c2410c; }
table.overview td { text-align: center; white-space: nowrap; }
table.overview td a { text-decoration: none; color: inherit; display: block; }
.up { color: #1a7f37; } .down { color: var(--bad); } .same { color: var(--soft); }
main.report { max-width: 780px; background: #fff; margin: 16px auto; padding: 24px 32px; }
main.report h1 { font-size: 24px; margin: 0 0 4px; }
main.report h2 { font-size: 19px; margin: 16px 0 8px; }
main.report table { font-size: 15px; }
main.report .stars, table.overview .stars { letter-spacing: 0; }
table.overview { font-size: 14px; }
table.overview .game + .game { border-top: 1px dashed var(--line); margin-top: 4px; padding-top: 4px; }
main.report th, main.report td { padding: 4px 8px; }
main.report ol { margin: 0; }
@page { size: A4; margin: 14mm; }
@media print {
  header, .noprint { display: none !important; }
  body { background: #fff; font-size: 12pt; }
  main, main.report { padding: 0; margin: 0; max-width: none; }
  table, figure { break-inside: avoid; }
}
table.live tr.low td { background: #fdecea; }
table.live tr.doubtful td { color: var(--soft); font-style: italic; }
main.login { max-width: 420px; margin: 64px auto; background: #fff; padding: 24px 32px; border-radius: 12px;
             border: 1px solid var(--line); }
main.login label { display: block; margin: 12px 0; }
main.login input { display: block; width: 100%; font: inherit; padding: 8px; margin-top: 4px; }
main.login button { font: inherit; padding: 8px 24px; background: var(--accent); color: #fff; border: 0;
                    border-radius: 6px; cursor: pointer; }
)css";

Reply Html(int status, std::string body, std::string outcome) {
  Reply r{status, std::move(body), std::move(outcome), "text/html; charset=utf-8", {}};
  return r;
}

// 303 makes the browser fetch the target with GET, so reloading the page after a login does not
// post the password again.
Reply Redirect(const std::string& to, std::string outcome) {
  Reply r{303, "", std::move(outcome), "text/html; charset=utf-8", {{"Location", to}}};
  return r;
}

// The title is escaped here, the body is not: it must arrive as finished HTML with its texts
// already escaped.
std::string Document(const std::string& title, const std::string& body) {
  return "<!doctype html>\n<html lang=\"zh-Hant\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
         Escape(title) + "</title><link rel=\"stylesheet\" href=\"/teacher/style.css\"></head><body>" + body +
         "</body></html>\n";
}

// The frame for logged-in pages. As in Document, `main` goes in unescaped while the title is plain
// text, so a title that is also used inside `main` has to be escaped there by the caller.
std::string Page(const TeacherSessions::Session& who, const std::string& title, const std::string& main) {
  return Document(title + "｜學生學習紀錄",
                  "<header><h1>學生學習紀錄</h1><nav><a href=\"/teacher/\">班級名單</a>　<a href=\"/teacher/overview\">班級概覽</a>　<a href=\"/teacher/live\">課堂即時結果</a>　"
                  "<a href=\"/teacher/doubtful\">有問題的紀錄</a>　<a href=\"/teacher/records.csv\">匯出 CSV</a></nav>"
                  "<span>" + Escape(who.name) + " 老師</span>"
                  "<form method=\"post\" action=\"/teacher/logout\"><button>登出</button></form></header><main>" +
                      main + "</main>");
}

// `problem`: shown above the form; null for none.
std::string LoginPage(const char* problem) {
  // `problem` is put into the page unescaped, so pass fixed text and not something the user typed.
  return Document("教師登入｜學生學習紀錄",
                  std::string("<main class=\"login\"><h1>教師登入</h1>") +
                      (problem ? std::string("<p class=\"error\" role=\"alert\">") + problem + "</p>" : "") +
                      "<form method=\"post\" action=\"/teacher/login\">"
                      "<label>登入名稱<input name=\"username\" autocomplete=\"username\" required autofocus></label>"
                      "<label>密碼<input type=\"password\" name=\"password\" autocomplete=\"current-password\" "
                      "required></label><button>登入</button></form></main>");
}

// Call it straight after the read that failed, before another database call, since it shows the
// database's last error.
Reply Unreadable(const TeacherSessions::Session& who, Database& db) {
  return Html(503,
              Page(who, "無法讀取",
                   "<h2>無法讀取紀錄</h2><p class=\"error\">資料庫讀取失敗，請通知管理員。</p><p class=\"note\">" +
                       Escape(html::Shown(db.LastError())) + "</p>"),
              "database unreadable");
}

// "★★★☆ 3/4": the stars out of the most the game gives at that level, so
// 3 reads the same in every game.
std::string Stars(const Record& r) {
  const std::string& score = r.score;
  int n = 0;
  auto [p, ec] = std::from_chars(score.data(), score.data() + score.size(), n);
  // A negative maximum stands for a level whose maximum is not known; the stars are then shown
  // without "/most".
  const int most = GameCatalogue::MostStars(r.gameId, r.level);
  // A score that is not wholly a number, or is too large to draw, is shown as received. The limit
  // is 10 or the game's maximum, whichever is greater, which also bounds the loop below: with a
  // maximum of 4, "12" stays plain text.
  if (ec != std::errc() || p != score.data() + score.size() || n < 0 || n > std::max(most, 10)) return Escape(score);
  // Between the two limits the score is readable but impossible for the game: 7 out of 4 is shown
  // as 7 with a note that 4 is the most.
  if (most >= 0 && n > most) return Escape(score) + "（這個遊戲最多 " + std::to_string(most) + " 粒）";
  std::string marks;
  for (int i = 0; i < std::max(n, most); ++i) marks += i < n ? "★" : "☆";
  return "<span class=\"stars\" aria-hidden=\"true\">" + marks + "</span> " + std::to_string(n) +
         (most >= 0 ? "/" + std::to_string(most) : "");
}

// Like Stars, for numbers already taken from a Play. It checks nothing, and it draws as many marks
// as the larger of the two numbers.
std::string StarsOf(int n, int most) {
  std::string marks;
  for (int i = 0; i < std::max(n, most); ++i) marks += i < n ? "★" : "☆";
  return "<span class=\"stars\" aria-hidden=\"true\">" + marks + "</span> " + std::to_string(n) + "/" + std::to_string(most);
}

long long Now() { return static_cast<long long>(std::time(nullptr)); }

// A GET form: choosing a period changes nothing on the server.
std::string PeriodForm(const std::string& action, const std::string& studentId, const Period& p) {
  // The student id travels as a hidden field because a GET form replaces the query string of its
  // action; an id written into the action would be lost. An empty studentId leaves the field out,
  // as the class overview needs.
  return "<form class=\"period noprint\" method=\"get\" action=\"" + Escape(action) + "\">" +
         (studentId.empty() ? "" : "<input type=\"hidden\" name=\"id\" value=\"" + Escape(studentId) + "\">") +
         "<label>由<input type=\"date\" name=\"from\" value=\"" + Escape(p.fromDay) + "\"></label><label>至<input "
         "type=\"date\" name=\"to\" value=\"" + Escape(p.toDay) + "\"></label><button>顯示</button></form>";
}

// Plain text: the callers escape it.
std::string PeriodText(const Period& p) { return p.fromDay + " 至 " + p.toDay; }

// Copies the matching records and keeps their order, which the callers rely on for "first", "last"
// and newest-first listing. The time compared is Results::When, not the raw receivedAt field.
std::vector<StoredRecord> InPeriod(const std::vector<StoredRecord>& records, const Period& p) {
  std::vector<StoredRecord> out;
  for (const auto& r : records)
    if (p.Holds(Results::When(r))) out.push_back(r);
  return out;
}

// The mistakes as a table; `names` (student id -> name) adds who made them.
std::string MistakeTable(const std::vector<Mistake>& mistakes, const std::map<std::string, std::string>* names) {
  if (mistakes.empty()) return "<p class=\"note\">這段時間沒有做錯的地方。</p>";
  std::string rows;
  for (const auto& m : mistakes) {
    rows += "<tr><td>" + Escape(m.what) + "</td><td>" + Escape(GameCatalogue::Name(m.gameId)) + "</td><td class=\"num\">" +
            std::to_string(m.times) + " 次</td><td class=\"num\">" + std::to_string(m.plays) + " 次</td>";
    // The heading below tests `names` too, so that rows and heading have the same number of
    // columns.
    if (names) {
      std::string who;
      for (const auto& [id, times] : m.byStudent) {
        auto it = names->find(id);
        // A student without an account has no name in the map and appears by id.
        who += (who.empty() ? "" : "、") + (it != names->end() ? it->second : id) + " " + std::to_string(times) + " 次";
      }
      rows += "<td>" + Escape(who) + "</td>";
    }
    rows += "</tr>";
  }
  return "<table class=\"mistakes\"><thead><tr><th>做錯的地方</th><th>遊戲</th><th>做錯</th><th>玩了</th>" +
         std::string(names ? "<th>學生</th>" : "") + "</tr></thead><tbody>" + rows + "</tbody></table>";
}

// The week starts of a period, first and last.
std::pair<long long, long long> Weeks(const Period& p) {
  // The last week is taken from one second before p.to, so a period that ends exactly where a new
  // week starts does not add that week to the chart.
  return {Results::WeekStart(p.from), Results::WeekStart(p.to - 1)};
}

std::string RoutineKey(int routine) {
  // The first game of a routine is the step ordering, labelled with fixed text; a second one,
  // where the routine has it, is named from the catalogue.
  const auto games = GameCatalogue::RoutineGames(routine);
  std::string key = "<p class=\"key\"><span class=\"step\">●</span> 步驟排序";
  if (games.size() > 1) key += "　<span class=\"mini\">■</span> " + Escape(GameCatalogue::Name(games[1]));
  return key + "</p>";
}

}  // namespace

namespace {

// "scheme://host[:port]" or "scheme://host[:port]/...": the host part.
std::string HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "";
  const size_t start = scheme + 3;
  return url.substr(start, url.find('/', start) - start);
}

// Takes copies so that it can lower the case in place, as host names ignore case. A port is part
// of the comparison. Two empty hosts do not match, so a missing header can never pass as the same
// site.
bool SameHost(std::string a, std::string b) {
  for (auto* s : {&a, &b})
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return !a.empty() && a == b;
}

// The live page's script: asks for the records after the last one shown
// and adds each as a row; the server holds the question until one comes.
const char* const kLiveScript = R"js('use strict';
(function () {
  const body = document.getElementById('live');
  const status = document.getElementById('live-status');
  let after = body.getAttribute('data-after');
  function add(r) {
    const tr = document.createElement('tr');
    if (r.low) tr.className = 'low';
    if (r.doubt) tr.className = 'doubtful';
    const texts = [r.time, r.student, r.game, r.level, r.stars, r.mistakes];
    for (let i = 0; i < texts.length; ++i) {
      const td = document.createElement('td');
      if (i === 3 || i === 4) td.className = 'nowrap';
      td.textContent = texts[i];
      tr.appendChild(td);
    }
    const empty = document.getElementById('live-empty');
    if (empty) empty.remove();
    body.insertBefore(tr, body.firstChild);
  }
  function again(ms) { setTimeout(ask, ms); }
  function ask() {
    fetch('/teacher/live/updates?after=' + encodeURIComponent(after), {credentials: 'same-origin', cache: 'no-store'})
      .then(function (res) {
        if (res.redirected) { window.location.href = '/teacher/login'; return; }
        status.textContent = '已連線，有新結果會即時顯示。';
        status.className = 'note';
        if (res.status === 204) { again(0); return; }
        if (res.status !== 200) throw new Error(String(res.status));
        return res.json().then(function (j) { j.rows.forEach(add); after = j.after; again(0); });
      })
      .catch(function () {
        status.textContent = '連線中斷，正在重新連線……';
        status.className = 'error';
        again(2000);
      });
  }
  ask();
})();
)js";

// A live row's texts.
struct LiveRow {
  // Plain text, not HTML: Live escapes each field when it writes the row, and the script sets the
  // same fields through textContent.
  std::string time, student, game, level, stars, mistakes;
  bool low = false, doubt = false;
};

// Live and LiveUpdates both build their rows here, so a result looks the same whether it was in
// the page at first or was added by the script later.
LiveRow RowOf(const StoredRecord& s, const std::map<std::string, std::string>& names) {
  const Record& r = s.record;
  LiveRow row;
  // Drops the first eleven characters, the date and its separator, as the page lists one day.
  // substr throws if the text is shorter than that.
  row.time = Results::WhenText(s).substr(11);
  auto name = names.find(r.studentId);
  row.student = name != names.end() ? name->second : r.studentId + "（沒有帳戶）";
  row.game = GameCatalogue::Name(r.gameId);
  row.level = GameCatalogue::Level(r.gameId, r.level);
  const auto doubts = GameCatalogue::Doubts(r, name != names.end());
  row.doubt = !doubts.empty();
  const int most = GameCatalogue::MostStars(r.gameId, r.level);
  int n = 0;
  // Stars are drawn only for a record without doubts at a level with a known maximum; otherwise
  // the score appears as received and the row is not marked low.
  if (!row.doubt && most > 0 && std::from_chars(r.score.data(), r.score.data() + r.score.size(), n).ec == std::errc()) {
    for (int i = 0; i < most; ++i) row.stars += i < n ? "★" : "☆";
    row.stars += " " + std::to_string(n) + "/" + std::to_string(most);
    // Strictly under half, in whole numbers: out of 4, one star is low (2 < 4) and two stars are
    // not (4 < 4 is false).
    row.low = 2 * n < most;
  } else {
    row.stars = r.score;
  }
  if (row.doubt) {
    // Only the first doubt is given, to keep the row short; a doubtful record's mistakes are not
    // worked out.
    row.mistakes = "有問題的紀錄（" + doubts.front() + "）";
  } else {
    for (const auto& m : GameCatalogue::Mistakes(r)) row.mistakes += (row.mistakes.empty() ? "" : "、") + m;
    // "All correct" is claimed only when there were answers to judge. Without data, and for G13,
    // an empty mistake list proves nothing, so a dash is shown.
    if (row.mistakes.empty()) row.mistakes = r.data.empty() || r.gameId == "G13" ? "—" : "全部正確";
  }
  return row;
}

}  // namespace

bool TeacherSite::FromThisSite(const TeacherRequest& req) {
  // Browsers send Origin with every form post ("null" from a page that
  // may not say, which is refused too); Referer is the fallback for one
  // that sends none. The scheme is not compared: a TLS proxy in front
  // turns https into http.
  if (!req.origin.empty()) return SameHost(HostOf(req.origin), req.host);
  // Reached only when Origin is empty; an Origin that does not match is not given a second chance
  // here. With both headers missing the host is empty and the post is refused.
  return SameHost(HostOf(req.referer), req.host);
}

// The slash is added before the prefix test so that a longer name which merely begins with the
// root is not taken for one of these pages.
bool TeacherSite::Serves(const std::string& path) {
  return path == kRoot || path.rfind(std::string(kRoot) + "/", 0) == 0;
}

// Tells the caller how long to hold a login post back; nothing waits here. Other requests get
// zero. The name is used as typed, with "" for a missing field, and Login later reports to the
// same throttle how the attempt ended.
std::chrono::milliseconds TeacherSite::Delay(const TeacherRequest& req) {
  if (req.method != "POST" || req.path != "/teacher/login") return std::chrono::milliseconds(0);
  const std::string* user = req.form.Find("username");
  return throttle_.Attempt(user ? *user : "", req.address);
}

// The order of the tests matters. What comes before the session check is open to anyone, so a new
// page that shows data belongs after it.
Reply TeacherSite::Handle(const TeacherRequest& req) {
  // The login page links this style sheet, so it must be served without a session. The script
  // below holds no data of its own; the records come from the live updates, which do need one.
  if (req.path == "/teacher/style.css") return {200, kStyle, "style", "text/css; charset=utf-8", {}};
  if (req.path == "/teacher/live.js") return {200, kLiveScript, "script", "text/javascript; charset=utf-8", {}};
  // Every form here changes something (who is logged in); another site's
  // page must not post one with this browser's cookie, nor log it in as
  // someone else.
  if (req.method == "POST" && !FromThisSite(req))
    return Html(403,
                Document("已拒絕｜學生學習紀錄",
                         "<main class=\"login\"><h1>已拒絕</h1><p class=\"error\" role=\"alert\">這個表格不是由本網站的"
                         "頁面送出，所以沒有處理。</p><p><a href=\"/teacher/\">返回學生學習紀錄</a></p></main>"),
                "form from another site");
  if (req.path == "/teacher/login") {
    if (req.method == "POST") return Login(req);
    return Html(200, LoginPage(nullptr), "login page");
  }
  // An empty token means no cookie came, so there is nothing to look up.
  const auto who = req.session.empty() ? std::nullopt : sessions_.Find(req.session);
  // Handled before the session check, so that a teacher whose session has already expired still
  // gets the cookie removed.
  if (req.path == "/teacher/logout" && req.method == "POST") {
    if (who) sessions_.End(req.session);
    Reply r = Redirect("/teacher/login", "logged out");
    // A browser removes a cookie only when name and path match the one it holds, so both must stay
    // the same as in Login. Max-Age=0 makes it expire at once.
    r.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=; Path=/teacher; HttpOnly; SameSite=Strict; Max-Age=0");
    return r;
  }
  // The live script depends on this redirect: a fetch that was redirected is how it learns that
  // the session is over, and it then opens the login page.
  if (!who) return Redirect("/teacher/login", "no session");
  // Login and logout were the only posts, and both are done with by now; the pages below only
  // read.
  if (req.method != "GET" && req.method != "HEAD")
    return Html(405, Page(*who, "不支援", "<h2>不支援這個操作</h2>"), "method not allowed");
  if (req.path == "/teacher" || req.path == "/teacher/") return ClassList(*who);
  // Worked out once for the pages that take a period, so they share the same reading of the from
  // and to days.
  const Period period = Period::Of(req.from, req.to, Now());
  if (req.path == "/teacher/student") return Student(*who, req.studentId, period);
  if (req.path == "/teacher/overview") return Overview(*who, period);
  if (req.path == "/teacher/live") return Live(*who);
  // Gets no session argument because it shows nothing about the teacher; the check above has
  // already been made.
  if (req.path == kLiveUpdates) return LiveUpdates(req.after);
  if (req.path == "/teacher/report") return Report(*who, req.studentId, period);
  if (req.path == "/teacher/doubtful") return Doubtful(*who);
  if (req.path == "/teacher/records.csv") return Csv();
  return Html(404, Page(*who, "找不到", "<h2>找不到這一頁</h2><p><a href=\"/teacher/\">返回班級名單</a></p>"),
              "no such page");
}

// Checks name and password and starts a session. The throttle hears of each outcome except a
// database failure, which says nothing about the password and so is not counted against the
// address.
Reply TeacherSite::Login(const TeacherRequest& req) {
  const std::string* user = req.form.Find("username");
  const std::string* pw = req.form.Find("password");
  const std::string username = user ? *user : "";
  const auto found = db_.FindTeacher(username);
  if (found.failed)
    return Html(500, LoginPage("暫時無法讀取帳戶，請稍後再試，或通知管理員。"), "database unreadable");
  const auto& teacher = found.found;
  // The test for a missing teacher must come first, since the right side reads through the
  // optional. An unknown name and a wrong password get the same message, so the page does not tell
  // which names exist.
  if (!teacher || !PasswordHasher::Verify(teacher->passwordHash, pw ? *pw : "")) {
    throttle_.Failed(req.address);
    return Html(200, LoginPage("登入名稱或密碼錯誤"), "teacher login refused");
  }
  throttle_.Succeeded(username, req.address);
  // The session is made from the stored username and name, not from the form, and only after the
  // password has been verified.
  const std::string token = sessions_.Create(teacher->username, teacher->name);
  Reply r = Redirect("/teacher/", "teacher logged in");
  // Max-Age is the session's lifetime in seconds, 8 hours = 28800, so browser and server forget
  // the login at about the same time. HttpOnly keeps the token from page scripts, and the path
  // limits it to the teacher pages.
  r.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=" + token +
                                           "; Path=/teacher; HttpOnly; SameSite=Strict; Max-Age=" +
                                           std::to_string(std::chrono::seconds(TeacherSessions::kLifetime).count()));
  return r;
}

Reply TeacherSite::ClassList(const TeacherSessions::Session& who) {
  const auto list = db_.ClassList();
  if (!list) return Unreadable(who, db_);
  std::string rows;
  for (const auto& a : *list) {
    // Two encodings for two readers: UrlEncode keeps an id with "&" or a space in one piece within
    // the query, and Escape then makes the finished link fit an HTML attribute.
    const std::string link = "/teacher/student?id=" + html::UrlEncode(a.student.studentId);
    rows += "<tr><td>" + Escape(a.student.studentId) + "</td><td><a href=\"" + Escape(link) + "\">" +
            Escape(a.student.name) + "</a></td><td>" + Escape(a.student.username) + "</td><td class=\"num\">" +
            std::to_string(a.records) + "</td><td>" +
            (a.lastActivity.empty() ? "<span class=\"note\">未有紀錄</span>" : Escape(html::LocalTime(a.lastActivity))) +
            "</td></tr>";
  }
  // The colspan has to match the number of headings in the table below.
  if (rows.empty()) rows = "<tr><td colspan=\"5\" class=\"note\">未有學生帳戶。</td></tr>";
  return Html(200,
              Page(who, "班級名單",
                   "<h2>班級名單</h2><table><thead><tr><th>學生編號</th><th>姓名</th><th>登入名稱</th>"
                   "<th>紀錄數目</th><th>最後活動</th></tr></thead><tbody>" +
                       rows + "</tbody></table>"),
              "class list");
}

// One student's period: charts by routine, the commonest mistakes and a table of the games. The
// records are filtered first, and charts, mistakes and table all come from that same filtered
// list.
Reply TeacherSite::Student(const TeacherSessions::Session& who, const std::string& studentId, const Period& period) {
  const auto list = db_.ClassList();
  const auto all = db_.RecordsOf(studentId);
  if (!list || !all) return Unreadable(who, db_);
  std::string name;
  for (const auto& a : *list)
    if (a.student.studentId == studentId) name = a.student.name;
  if (name.empty() && all->empty())
    return Html(404, Page(who, "找不到學生", "<h2>找不到這位學生</h2><p><a href=\"/teacher/\">返回班級名單</a></p>"),
                "no such student");
  const std::string title = (name.empty() ? std::string("（沒有帳戶）") : name) + "（" + studentId + "）";
  const std::vector<StoredRecord> records = InPeriod(*all, period);
  std::string rows;
  for (auto it = records.rbegin(); it != records.rend(); ++it) {  // newest first
    const Record& r = it->record;
    std::string detail;
    const auto lines = GameCatalogue::Explain(r);
    // When a game whose id has the form "G07" is explained in several lines, the first is a
    // summary and is set in bold without a bullet. "G13" does not qualify, as its second character
    // is not '0'.
    const bool summary = lines.size() > 1 && r.gameId.size() == 3 && r.gameId[1] == '0';
    std::string doubts;
    // The second argument says whether the student has an account, so a missing account counts as
    // a doubt here too.
    for (const auto& d : GameCatalogue::Doubts(r, !name.empty())) doubts += (doubts.empty() ? "" : "、") + d;
    if (!doubts.empty()) detail += "<li class=\"doubt\">有問題的紀錄（" + Escape(doubts) + "），不計入圖表</li>";
    for (size_t i = 0; i < lines.size(); ++i)
      detail += std::string(i == 0 && summary ? "<li class=\"summary\">" : "<li>") + Escape(html::Shown(lines[i], 400)) + "</li>";
    const std::string mode = Results::ModeName(it->play.mode);
    rows += "<tr><td>" + Escape(Results::WhenText(*it)) + "</td><td>" + Escape(GameCatalogue::Name(r.gameId)) +
            "</td><td class=\"nowrap\">" + Escape(GameCatalogue::Level(r.gameId, r.level)) + "</td><td class=\"nowrap\">" + Stars(r) +
            "</td><td class=\"num\">" + Escape(r.time) + (mode.empty() ? "" : "<br><span class=\"note\">" + mode + "</span>") +
            "</td><td><ul class=\"detail\">" + detail + "</ul></td></tr>";
  }
  std::string main = "<h2>" + Escape(title) + "</h2>" + PeriodForm("/teacher/student", studentId, period) +
                     "<p class=\"noprint\"><a href=\"" + Escape("/teacher/report?id=" + html::UrlEncode(studentId) + "&" +
                                                               period.Query()) +
                     "\">給家長的報告（一頁，可列印）</a></p>";
  // The period form is already in `main`, so the teacher can pick other days from the empty page.
  if (records.empty()) {
    main += "<p class=\"note\">這位學生在 " + Escape(PeriodText(period)) + " 未有遊戲紀錄。</p>";
    return Html(200, Page(who, title, main), "student page");
  }
  // From here on only what Results::Plays returns is charted and counted; the table keeps a row
  // for each record of the period, with doubtful ones marked.
  const std::vector<Play> plays = Results::Plays(records, !name.empty());
  const auto weeks = RoutineChart::ByWeek(plays);
  const auto [first, last] = Weeks(period);
  std::string charts;
  for (int routine = 1; routine <= GameCatalogue::kRoutines; ++routine) {
    const std::string svg = RoutineChart::Svg(routine, weeks, first, last);
    // No drawing means nothing to show for this routine, so the figure is left out altogether.
    if (svg.empty()) continue;
    // The id is the target of the links in the class overview, "#routine-3" for instance, so both
    // must be built alike.
    charts += "<figure class=\"routine\" id=\"routine-" + std::to_string(routine) + "\"><figcaption>" +
              Escape(GameCatalogue::RoutineTitle(routine)) + "</figcaption>" + svg + RoutineKey(routine) + "</figure>";
  }
  if (charts.empty()) charts = "<p class=\"note\">這段時間沒有可計入的紀錄。</p>";
  main += "<h3>每個日常程序的進度（每星期）</h3><p class=\"note\">每星期最好的一次：星數佔該遊戲最多可得星數的百分比；"
          "圖下是該星期玩了幾次和最快的時間。</p><div class=\"routines\">" + charts + "</div>" +
          "<h3>最常做錯的地方</h3>" + MistakeTable(MistakeTally::Count(plays), nullptr) +
          "<h3>玩過的遊戲</h3><table><thead><tr><th>玩的時間</th><th>遊戲</th><th class=\"nowrap\">程度</th><th>星數</th>"
          "<th>時間（秒）、玩法</th><th>答案細節</th></tr></thead><tbody>" +
          rows + "</tbody></table>";
  return Html(200, Page(who, title, main), "student page");
}

// One row for each student with an account and one column for each routine. The cells look at the
// whole history; the period limits only the table of mistakes at the bottom.
Reply TeacherSite::Overview(const TeacherSessions::Session& who, const Period& period) {
  const auto list = db_.ClassList();
  const auto all = db_.StoredRecords();
  if (!list || !all) return Unreadable(who, db_);
  std::map<std::string, std::string> names;
  for (const auto& a : *list) names[a.student.studentId] = a.student.name;
  // Students x routines: the latest play of the routine, and how it compares
  // with the play of the same game before it.
  std::map<std::string, std::vector<StoredRecord>> byStudent;
  // Grouped once here, to avoid a database query for each student. The order within a student
  // stays that of the full list.
  for (const auto& r : *all) byStudent[r.record.studentId].push_back(r);
  std::string head = "<tr><th>學生</th>";
  for (int routine = 1; routine <= GameCatalogue::kRoutines; ++routine)
    head += "<th>" + Escape(GameCatalogue::RoutineTitle(routine)) + "</th>";
  head += "</tr>";
  std::string rows;
  std::vector<Play> inPeriod;
  std::vector<std::vector<StoredRecord>> kept;
  // Room for one entry a student, so push_back never relocates the earlier ones. The records stay
  // here until the page is built, because inPeriod collects plays across the loop and is counted
  // after it.
  kept.reserve(list->size());
  for (const auto& a : *list) {
    const std::string& id = a.student.studentId;
    // operator[] gives an empty list for a student without records, who then gets a row of dashes.
    kept.push_back(byStudent[id]);
    const auto plays = Results::Plays(kept.back(), true);
    for (const auto& p : plays)
      if (period.Holds(p.when)) inPeriod.push_back(p);
    const std::string link = "/teacher/student?id=" + html::UrlEncode(id);
    rows += "<tr><th><a href=\"" + Escape(link) + "\">" + Escape(a.student.name) + "</a></th>";
    for (int routine = 1; routine <= GameCatalogue::kRoutines; ++routine) {
      std::string cell;
      for (const auto& game : GameCatalogue::RoutineGames(routine)) {
        // One pass leaves the last two plays of this game: each match moves latest to before. It
        // relies on plays running from oldest to newest. The pointers point into `plays`, which is
        // not changed while they are in use.
        const Play* latest = nullptr;
        const Play* before = nullptr;
        for (const auto& p : plays)
          if (p.gameId == game) {
            before = latest;
            latest = &p;
          }
        // A game not yet played adds nothing; the cell becomes a dash only if none of the
        // routine's games was played.
        if (!latest) continue;
        std::string trend = "<span class=\"note\">第一次</span>";
        if (before) {
          // Compares Share() and not raw stars, as two plays can be at levels with different
          // maxima. Differences within 1e-9 come from floating-point rounding and count as the
          // same.
          const double d = latest->Share() - before->Share();
          trend = d > 1e-9    ? "<span class=\"up\">↑ 進步</span>"
                  : d < -1e-9 ? "<span class=\"down\">↓ 退步</span>"
                              : "<span class=\"same\">→ 一樣</span>";
        }
        cell += "<div class=\"game\" title=\"" + Escape(GameCatalogue::Name(game) + "，" + Results::Day(latest->when)) +
                "\">" + StarsOf(latest->stars, latest->most) + "<br>" +
                Escape(GameCatalogue::Level(latest->gameId, latest->level)) + " " + trend + "</div>";
      }
      rows += cell.empty() ? "<td class=\"note\">—</td>"
                           : "<td><a href=\"" + Escape(link + "#routine-" + std::to_string(routine)) + "\">" + cell + "</a></td>";
    }
    rows += "</tr>";
  }
  if (list->empty()) rows = "<tr><td colspan=\"10\" class=\"note\">未有學生帳戶。</td></tr>";
  const std::string main =
      "<h2>班級概覽</h2><p class=\"note\">每格是該日常程序最近一次的星數和程度（上：步驟排序；下：該程序的遊戲），"
      "並與同一遊戲的上一次比較。按格子看該學生的進度。</p>"
      "<table class=\"overview\"><thead>" + head + "</thead><tbody>" + rows + "</tbody></table>" +
      "<h2>全班最常做錯的地方</h2>" + PeriodForm("/teacher/overview", "", period) +
      MistakeTable(MistakeTally::Count(inPeriod), &names);
  return Html(200, Page(who, "班級概覽", main), "class overview");
}

// One page for parents. Unlike the student page it needs an account, because the report is made
// out to a name: an id that has only records gets the 404.
Reply TeacherSite::Report(const TeacherSessions::Session& who, const std::string& studentId, const Period& period) {
  const auto list = db_.ClassList();
  const auto all = db_.RecordsOf(studentId);
  if (!list || !all) return Unreadable(who, db_);
  std::string name;
  for (const auto& a : *list)
    if (a.student.studentId == studentId) name = a.student.name;
  if (name.empty())
    return Html(404, Page(who, "找不到學生", "<h2>找不到這位學生</h2><p><a href=\"/teacher/\">返回班級名單</a></p>"),
                "no such student");
  // Filtered before the plays are made, so "first" and "last" below mean within the chosen period
  // and not ever.
  const std::vector<StoredRecord> records = InPeriod(*all, period);
  const std::vector<Play> plays = Results::Plays(records, true);
  std::string rows;
  for (int routine = 1; routine <= GameCatalogue::kRoutines; ++routine) {
    const auto games = GameCatalogue::RoutineGames(routine);
    std::string cells;
    bool played = false;
    // Two cells for each routine whatever the catalogue holds, so the columns stay under their
    // headings: the step ordering, then the routine's own game, or a placeholder if it has none.
    for (size_t gi = 0; gi < 2; ++gi) {
      if (gi >= games.size()) {
        cells += "<td class=\"note\">（沒有）</td>";
        continue;
      }
      const Play* first = nullptr;
      const Play* last = nullptr;
      int times = 0;
      for (const auto& p : plays) {
        if (p.gameId != games[gi]) continue;
        ++times;
        if (!first) first = &p;
        last = &p;
      }
      // Leaving early also protects the lines below, which read through first and last; both are
      // null when the game was not played.
      if (!times) {
        cells += "<td class=\"note\">未玩</td>";
        continue;
      }
      played = true;
      const double d = last->Share() - first->Share();
      // A single play has nothing to be compared with, so it gets no word. From a share of 0.5 to
      // 0.75, d is 0.25 and the text says there was progress; rounding differences count as
      // unchanged.
      const std::string words = times == 1 ? "" : d > 1e-9 ? "，有進步" : d < -1e-9 ? "，要多練習" : "，保持";
      cells += "<td>" + StarsOf(last->stars, last->most) + "<br><span class=\"note\">" +
               (gi == 1 ? Escape(GameCatalogue::Name(games[gi])) + "，" : std::string()) + std::to_string(times) + " 次" +
               (times > 1 ? "，第一次 " + std::to_string(first->stars) + "/" + std::to_string(first->most) : "") + words +
               "</span></td>";
    }
    // A routine with no play in the period gets no row. If no routine has one, rows stays empty
    // and the report says so instead of printing an empty table.
    if (played) rows += "<tr><td>" + Escape(GameCatalogue::RoutineTitle(routine)) + "</td>" + cells + "</tr>";
  }
  std::string practise;
  for (const auto& m : MistakeTally::Count(plays, 5))
    practise += "<li>" + Escape(GameCatalogue::RoutineTitle(GameCatalogue::RoutineOf(m.gameId)) + "：" + m.what + "（" +
                                std::to_string(m.times) + " 次）") + "</li>";
  // The report brings its own main element and goes through Document, not Page, so it has no site
  // header; the link and the form are marked noprint.
  std::string main = "<main class=\"report\"><p class=\"noprint\"><a href=\"" +
                     Escape("/teacher/student?id=" + html::UrlEncode(studentId) + "&" + period.Query()) +
                     "\">← 返回學生紀錄</a>　用瀏覽器的「列印」印出這一頁（A4 一頁）。</p>" +
                     PeriodForm("/teacher/report", studentId, period) + "<h1>" + Escape(name) +
                     " 的學習報告</h1><p>期間：" + Escape(PeriodText(period)) + "　學生編號：" + Escape(studentId) + "</p>";
  if (rows.empty()) {
    main += "<p>這段時間未有練習紀錄。</p>";
  } else {
    main += "<h2>練習過的日常程序</h2><p class=\"note\">星數是最近一次的結果，以及玩了幾次、和第一次比較。</p>"
            "<table><thead><tr><th>日常程序</th><th>步驟排序</th><th>遊戲</th></tr></thead><tbody>" + rows + "</tbody></table>";
    main += "<h2>在家可以練習</h2>" +
            (practise.empty() ? std::string("<p>這段時間的練習都做對了，可以在家繼續一起做這些日常程序。</p>")
                              : "<p>這些地方最常做錯，可以在家一起多練習：</p><ol>" + practise + "</ol>");
  }
  main += "<p class=\"note\">" + Escape(who.name) + " 老師</p></main>";
  return Html(200, Document(name + " 的學習報告", main), "parent report");
}

// Two lists with different sources: stored records that raise doubts, judged anew on each visit,
// and refused posts, which were never stored and come from the service.
Reply TeacherSite::Doubtful(const TeacherSessions::Session& who) {
  const auto list = db_.ClassList();
  const auto records = db_.StoredRecords();
  if (!list || !records) return Unreadable(who, db_);
  // Only ids are needed, to tell Doubts whether a record belongs to an account; an account opened
  // later therefore settles that doubt on the next visit.
  std::set<std::string> known;
  for (const auto& a : *list) known.insert(a.student.studentId);
  std::string doubtful;
  for (const auto& s : *records) {
    const auto doubts = GameCatalogue::Doubts(s.record, known.count(s.record.studentId) != 0);
    if (doubts.empty()) continue;
    std::string why;
    for (const auto& d : doubts) why += (why.empty() ? "" : "；") + d;
    doubtful += "<tr><td>" + Escape(html::LocalTime(s.receivedAt)) + "</td><td><code>" +
                Escape(html::Shown(s.record.Line(), 200)) + "</code></td><td>" + Escape(why) + "</td></tr>";
  }
  if (doubtful.empty()) doubtful = "<tr><td colspan=\"3\" class=\"note\">沒有可疑的紀錄。</td></tr>";
  std::string refused;
  for (const auto& p : service_.RefusedPosts())
    refused += "<tr><td>" + Escape(html::LocalTime(p.when)) + "</td><td><code>" + Escape(p.fields) + "</code></td><td>" +
               Escape(p.reason) + "</td></tr>";
  if (refused.empty()) refused = "<tr><td colspan=\"3\" class=\"note\">沒有被拒絕的紀錄。</td></tr>";
  return Html(200,
              Page(who, "有問題的紀錄",
                   "<h2>可疑的紀錄</h2><p class=\"note\">已儲存，但內容看來不對。</p><table><thead><tr><th>收到時間</th>"
                   "<th>紀錄</th><th>原因</th></tr></thead><tbody>" +
                       doubtful +
                       "</tbody></table><h2>被拒絕的紀錄</h2><p class=\"note\">沒有儲存；只列出伺服器這次啟動以來最近的 " +
                       std::to_string(SchoolService::kRefusedKept) +
                       " 個。</p><table><thead><tr><th>收到時間</th><th>送來的欄位</th><th>原因</th></tr></thead><tbody>" +
                       refused + "</tbody></table>"),
              "doubtful records");
}


// The first view of the live page: today's results, newest on top, with the cursor from which the
// script goes on.
Reply TeacherSite::Live(const TeacherSessions::Session& who) {
  const auto list = db_.ClassList();
  // Id 0 and the largest limit ask for the whole store, since the cursor below needs its last
  // record even when today has none.
  const auto all = db_.RecordsAfter(0, std::numeric_limits<int>::max());
  if (!list || !all) return Unreadable(who, db_);
  std::map<std::string, std::string> names;
  for (const auto& a : *list) names[a.student.studentId] = a.student.name;
  const std::string today = Results::Day(Now());
  std::string rows;
  for (auto it = all->rbegin(); it != all->rend(); ++it) {
    if (Results::Day(Results::When(*it)) != today) break;
    const LiveRow r = RowOf(*it, names);
    rows += std::string("<tr") + (r.doubt ? " class=\"doubtful\"" : r.low ? " class=\"low\"" : "") + "><td>" +
            Escape(r.time) + "</td><td>" + Escape(r.student) + "</td><td>" + Escape(r.game) + "</td><td class=\"nowrap\">" + Escape(r.level) +
            "</td><td class=\"nowrap\">" + Escape(r.stars) + "</td><td>" + Escape(r.mistakes) + "</td></tr>";
  }
  // The script looks this row up by its id and removes it when the first result arrives.
  if (rows.empty()) rows = "<tr id=\"live-empty\"><td colspan=\"6\" class=\"note\">今天未有結果。</td></tr>";
  // The last id in the store, not the last one shown: on a morning without results the script
  // would otherwise be sent the older records as new. An empty store gives 0, so the very first
  // record is still reported.
  const long long after = all->empty() ? 0 : all->back().id;
  return Html(200,
              Page(who, "課堂即時結果",
                   "<h2>課堂即時結果</h2><p id=\"live-status\" class=\"note\">已連線，有新結果會即時顯示。</p>"
                   "<p class=\"note\">學生按「完成」後，結果會在最上面出現，不用重新載入。紅色的一行是星數不到一半，"
                   "可能需要幫忙。</p><table class=\"live\"><thead><tr><th>時間</th><th>學生</th><th>遊戲</th>"
                   "<th>程度</th><th>星數</th><th>做錯的地方</th></tr></thead><tbody id=\"live\" data-after=\"" +
                       std::to_string(after) + "\">" + rows + "</tbody></table><script src=\"/teacher/live.js\"></script>"),
              "live page");
}

// Answers at once with the records after the cursor; the waiting described at the script is not
// done in here.
Reply TeacherSite::LiveUpdates(const std::string& after) {
  long long from = -1;
  auto [p, ec] = std::from_chars(after.data(), after.data() + after.size(), from);
  // The whole text must be a number of 0 or more; "", "12x" and "-1" get 400. The script treats
  // that like a lost connection and tries again after two seconds.
  if (ec != std::errc() || p != after.data() + after.size() || from < 0)
    return {400, "after must be a record number\n", "bad live cursor"};
  const auto list = db_.ClassList();
  // At most 100 records an answer. The script asks again at once from the returned cursor, so a
  // backlog of 250 arrives as 100, 100 and 50.
  const auto records = db_.RecordsAfter(from, 100);
  if (!list || !records) return {503, "the records could not be read\n", "database unreadable"};
  // 204 has no body and leaves the script's cursor as it was; it simply asks again.
  if (records->empty()) return {204, "", "live: nothing new"};
  std::map<std::string, std::string> names;
  for (const auto& a : *list) names[a.student.studentId] = a.student.name;
  nlohmann::json rows = nlohmann::json::array();
  // Keep the order of the ids: the script puts each row on top of the one before, so the newest
  // ends up first, and the cursor sent back is the id of the last record.
  for (const auto& s : *records) {
    const LiveRow r = RowOf(s, names);
    rows.push_back({{"time", r.time}, {"student", r.student}, {"game", r.game}, {"level", r.level}, {"stars", r.stars},
                    {"mistakes", r.mistakes}, {"low", r.low}, {"doubt", r.doubt}});
  }
  // Invalid UTF-8 in a stored field is shown replaced, never refused.
  const std::string body =
      nlohmann::json{{"after", records->back().id}, {"rows", rows}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return {200, body, "live: new records", "application/json; charset=utf-8", {}};
}

// Exports the whole store, doubtful records and those without an account included, with no regard
// to a period.
Reply TeacherSite::Csv() {
  const auto list = db_.ClassList();
  const auto records = db_.StoredRecords();
  if (!list || !records) return {503, "the records could not be read\n", "database unreadable", "", {}};
  std::map<std::string, std::string> names;
  for (const auto& a : *list) names[a.student.studentId] = a.student.name;
  // The six fields as received first, so a sheet made for them still reads.
  std::string csv = CsvText::Row({"gameId", "studentId", "level", "score", "time", "data", "遊玩日期", "學生姓名", "遊戲",
                                  "程度", "答案", "玩法"});
  for (const auto& s : *records) {
    const Record& r = s.record;
    std::string answer;
    // The explanation can have several lines; they are joined into one field so that each record
    // stays one row.
    for (const auto& line : GameCatalogue::Explain(r)) answer += (answer.empty() ? "" : "；") + line;
    const auto name = names.find(r.studentId);
    // The order must follow the heading row: six fields as received, then six worked out from
    // them. A student without an account gets an empty name, which keeps the later columns in
    // place.
    csv += CsvText::Row({r.gameId, r.studentId, r.level, r.score, r.time, r.data, Results::WhenText(s),
                         name != names.end() ? name->second : "", GameCatalogue::Name(r.gameId),
                         GameCatalogue::Level(r.gameId, r.level), answer, Results::ModeName(s.play.mode)});
  }
  // The attachment header makes the browser save the file under this name instead of showing it.
  return {200, csv, "csv export", "text/csv; charset=utf-8",
          {{"Content-Disposition", "attachment; filename=\"records.csv\""}}};
}

}  // namespace dsserver
