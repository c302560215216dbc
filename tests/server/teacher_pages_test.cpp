// The teacher's results pages in a real browser (headless Chromium), over
// records the app's own client posted. Screenshots go to the build folder's
// teacher-pages/ for a person to look at.
#include <gtest/gtest.h>

#include <httplib.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/answer_content.h"

#include "server/raw_connection.h"
#include "server/server_fixture.h"
#include "server/web_driver.h"

namespace {

using dstest::PlainHttp;
using dstest::ServerTest;
using dstest::WebDriver;

// Climbs from the server's executable to its folder and then to the folder above, and makes
// teacher-pages there, so the pictures lie outside the folder each test works in. Calling it again
// is harmless, as a folder that already exists is no error.
std::string ScreenshotDir() {
  const auto dir = std::filesystem::path(DS_SERVER_EXE).parent_path().parent_path() / "teacher-pages";
  std::filesystem::create_directories(dir);
  return dir.string();
}

// The rows of a CSV text whose cells hold no line breaks, unquoted.
std::vector<std::string> CsvRows(const std::string& csv) {
  std::vector<std::string> rows;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    // getline stops at the line feed, so a line ended by CR LF still carries its carriage return,
    // which would make it differ from the same row in the tool's output.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string row;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      // Inside a quoted cell two quotes in a row stand for one; any other quote opens or closes a
      // cell and is dropped. So "a""b",c becomes a"b,c. A comma from inside a cell then looks like
      // a separator, which callers must allow for when they split a row.
      if (line[i] == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') row += line[++i];
        else quoted = !quoted;
      } else {
        row += line[i];
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// Another site: pages served from another loopback address (another
// origin and site for the browser), each posting a form to the school
// server as soon as it loads.
class OtherSite {
 public:
  explicit OtherSite(const std::string& target) : target_(target) {
    // The word in the path does two jobs: it becomes the end of the form's action, and it picks
    // the fields. A login carries the name and password of the second teacher, while a logout is
    // an empty form.
    server_.Get(R"(/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string& which = req.matches[1];
      const std::string fields = which == "login" ? "<input name=\"username\" value=\"intruder\">"
                                                    "<input name=\"password\" value=\"Intruder-Pass-5\">"
                                                  : "";
      res.set_content("<!doctype html><html><body onload=\"document.forms[0].submit()\"><form method=\"post\" "
                      "action=\"" + target_ + "/teacher/" + which + "\">" + fields + "</form></body></html>",
                      "text/html");
    });
    // The port is bound before the thread starts, so port_ is settled by the time Page() can be
    // called, and the listening thread has no need to pass it back.
    port_ = server_.bind_to_any_port("127.0.0.2");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for about five seconds at most, in steps of a millisecond, until the server runs, so
    // that a test can open a page as soon as the constructor returns.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~OtherSite() {
    // stop() makes listen_after_bind() return, which lets join() end. The thread must be joined
    // here, before the members go: it uses server_, and destroying a thread that is still joinable
    // ends the program.
    server_.stop();
    thread_.join();
  }
  std::string Page(const std::string& which) const { return "http://127.0.0.2:" + std::to_string(port_) + "/" + which; }

 private:
  std::string target_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Gives each test a running server with two students, one teacher, eight stored records and one
// refused post, and a started browser that is not logged in yet. The tests call LogIn themselves,
// and the numbers they expect are worked out from these records, so a change to the seed changes
// several tests.
class TeacherPagesTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The skip returns from SetUp at once, before any account or server is made. The test body is
    // then left out, but TearDown still runs.
    if (!WebDriver::Available()) GTEST_SKIP() << WebDriver::Missing();
    AddStudent("amy", "S1001", "陳小美", "Amy-Pass-1");
    // This name holds markup on purpose: the tests look for it as plain text and count b elements,
    // which must stay at zero.
    AddStudent("kit", "S1002", "<b>李家傑</b>", "Kit-Pass-1");
    const Run t = Tool({"add-teacher", "--db", db, "--username", "mswong", "--name", "黃老師"}, "Teacher-Pass-77\n");
    ASSERT_EQ(t.code, 0) << t.err;
    StartServer();
    // Amy's two G01 plays go from 5 to 7 stars, which later tests read as progress. Three of the
    // lines are doubtful: an unknown game, a student number without an account, and 9 stars in a
    // game that gives 3. They are still answered with 200 and stored, and the pages must mark
    // them.
    for (const char* line : {"G01,S1001,0,5,35.5,0:0:T|1:2:F|2:1:F|3:3:T|4:4:T|5:5:T|6:6:T",
                             "G01,S1001,0,7,20.2,0:0:T|1:1:T|2:2:T|3:3:T|4:4:T|5:5:T|6:6:T",
                             "G16,S1001,1,2,61,2:2:T|3:5:F|6:6:T", "G10,S1001,1,2,12.5,0:1:T|1:5:F|2:3:T|3:6:F",
                             "G12,S1002,0,1,25,1:1:T|2:4:F|4:2:F", "G99,S1001,0,1,2,0:1:T", "G04,S9999,0,1,2,0:0:T",
                             "G12,S1001,0,9,25,1:1:T|2:2:T|4:4:T"})
      ASSERT_EQ(Post("/Testing/Insert_Record.php", RecordFields(line))->Status(), 200) << line;
    // The comma is put straight into the sixth field, data, because the line given to RecordFields
    // uses commas to part its fields. The 400 is wanted: the test of the doubtful page looks for
    // this post among the refused ones.
    auto refused = RecordFields("G02,S1001,0,1,2,");
    refused[5].second = "0:1:T,extra";
    ASSERT_EQ(Post("/Testing/Insert_Record.php", refused)->Status(), 400);
    ASSERT_TRUE(browser->Start(dir)) << browser->Error();
  }
  void TearDown() override {
    browser.reset();  // the browser gone before the folder is
    ServerTest::TearDown();
  }
  // Opens the login page afresh, so it works from whatever page the browser shows. It does not
  // check the outcome, since one test logs in with a wrong password on purpose; callers that need
  // the session check the address afterwards.
  void LogIn(const std::string& password) {
    browser->Go(base + "/teacher/login");
    browser->Type(browser->Find("input[name=username]"), "mswong");
    browser->Type(browser->Find("input[name=password]"), password);
    browser->Click(browser->Find("button"));
  }
  std::unique_ptr<WebDriver> browser = std::make_unique<WebDriver>();
};

TEST_F(TeacherPagesTest, ATeacherLogsInAndSeesTheClassAndEachStudent) {
  const std::string shots = ScreenshotDir();
  browser->Go(base + "/teacher/");
  EXPECT_EQ(browser->Url(), base + "/teacher/login") << "no session: the login page";
  LogIn("wrong-password");
  EXPECT_NE(browser->PageTextOnce("登入名稱或密碼錯誤").find("登入名稱或密碼錯誤"), std::string::npos);
  EXPECT_TRUE(browser->Screenshot(shots + "/login-refused.png"));
  LogIn("Teacher-Pass-77");
  ASSERT_EQ(browser->UrlOnce(base + "/teacher/"), base + "/teacher/");

  // The class list: every student with the latest activity.
  const std::string list = browser->PageText();
  for (const char* has : {"班級名單", "黃老師 老師", "S1001", "陳小美", "S1002", "<b>李家傑</b>", "最後活動"})
    EXPECT_NE(list.find(has), std::string::npos) << has << " in:\n" << list;
  EXPECT_EQ(browser->Count("b"), 0u) << "a name's markup is shown as text, never run";
  EXPECT_TRUE(browser->Screenshot(shots + "/class-list.png"));

  // The session cookie is out of the page's reach and stays on this site.
  bool sawCookie = false;
  // The browser is asked for its cookies through the driver, because a script in the page could
  // not see one marked httpOnly.
  for (const auto& c : browser->Cookies())
    if (c["name"] == "ds_teacher") {
      sawCookie = true;
      EXPECT_TRUE(c["httpOnly"].get<bool>());
      EXPECT_EQ(c["sameSite"], "Strict");
      EXPECT_TRUE(c.contains("expiry")) << "the session expires";
    }
  EXPECT_TRUE(sawCookie);

  // A student's page: games by name, levels by name, stars out of the
  // most, the chart, the detail in the names the child saw.
  browser->Click(browser->Find("a[href='/teacher/student?id=S1001']"));
  const std::string amy = browser->PageTextOnce("陳小美（S1001）");
  // A score is drawn as full stars up to the most the game gives, so 5 of 7 is five full and two
  // hollow ones. The 9 of G12 goes beyond its 3, so it is written as a number with a remark
  // instead.
  for (const char* has : {"陳小美（S1001）", "我要刷牙（步驟排序）", "唔該有落", "刷牙用品大搜查", "容易", "困難",
                          "次序錯了的步驟：「刷上面嘅牙齒」、「刷下面嘅牙齒」。",
                          "第 2 格放了「刷下面嘅牙齒」：錯誤（應是「刷上面嘅牙齒」）", "所有步驟次序正確。",
                          "目的地港鐵站，在街市落車：錯誤", "揀了足球：不是要找的物品", "35.5", "★★★★★☆☆ 5/7",
                          "★★★★★★★ 7/7", "★★☆ 2/3", "★★☆☆ 2/4", "9（這個遊戲最多 3 粒）",
                          "有問題的紀錄（星數超出這個遊戲可得的範圍），不計入圖表"})
    EXPECT_NE(amy.find(has), std::string::npos) << has << " in:\n" << amy;
  // A chart per routine played: brushing (G01 and its search) and the
  // minibus; none for the doubtful G99 and G12.
  EXPECT_EQ(browser->Count("svg.routine"), 2u);
  // Two series, because G01 and G10 belong to the same routine and Amy has a sound record of each.
  EXPECT_EQ(browser->Count("#routine-1 svg.routine g.series"), 2u);
  EXPECT_EQ(browser->Count("#routine-3"), 0u);
  // The chart's label joins both G01 plays: two plays, and the faster of 35.5 and 20.2 seconds.
  for (const char* has : {"每個日常程序的進度（每星期）", "2次 20.2秒", "最常做錯的地方", "「刷上面嘅牙齒」放錯次序",
                          "誤揀了足球", "去港鐵站時落錯車", "給家長的報告"})
    EXPECT_NE(amy.find(has), std::string::npos) << has << " in:\n" << amy;
  EXPECT_TRUE(browser->Screenshot(shots + "/student.png"));

  // Refused and doubtful records.
  browser->Go(base + "/teacher/doubtful");
  const std::string doubtful = browser->PageText();
  // The first six texts are three stored records, each followed by the reason it is doubted. The
  // last two belong to the post that SetUp had refused with a 400.
  for (const char* has : {"G99,S1001,0,1,2,0:1:T", "未知的遊戲編號", "G04,S9999,0,1,2,0:0:T", "沒有這個學生編號的帳戶",
                          "G12,S1001,0,9,25,1:1:T|2:2:T|4:4:T", "星數超出這個遊戲可得的範圍",
                          "被拒絕的紀錄", "欄位「data」含有逗號"})
    EXPECT_NE(doubtful.find(has), std::string::npos) << has << " in:\n" << doubtful;
  EXPECT_TRUE(browser->Screenshot(shots + "/doubtful.png"));
}

TEST_F(TeacherPagesTest, TheCsvHoldsTheSameRowsAsTheRecordsListAndNeedsASession) {
  LogIn("Teacher-Pass-77");
  ASSERT_EQ(browser->UrlOnce(base + "/teacher/"), base + "/teacher/");
  std::string token;
  for (const auto& c : browser->Cookies())
    if (c["name"] == "ds_teacher") token = c["value"];
  ASSERT_FALSE(token.empty());
  // The file is fetched outside the browser with the browser's own session cookie, so that the
  // status, the headers and the raw body can be checked.
  const PlainHttp csv = PlainHttp::Send(Port(), "GET", "/teacher/records.csv", "", "Cookie: ds_teacher=" + token + "\r\n");
  EXPECT_EQ(csv.status, 200);
  EXPECT_NE(csv.headers.find("text/csv"), std::string::npos) << csv.headers;
  auto rows = CsvRows(csv.body);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "gameId,studentId,level,score,time,data,遊玩日期,學生姓名,遊戲,程度,答案,玩法");
  // The heading row has been checked and has no counterpart in the tool's list, so it goes before
  // the two are compared.
  rows.erase(rows.begin());
  // The six fields as received lead each row; the rest says them in words.
  std::vector<std::string> six;
  for (const auto& row : rows) {
    size_t at = 0;
    // Walks to the sixth comma: the first search starts at 0, each later one just after the comma
    // found before. For "G99,S1001,0,1,2,0:1:T,..." the cut leaves "G99,S1001,0,1,2,0:1:T". A row
    // with fewer commas gives npos and is kept whole. Counting commas works because a post with a
    // comma in its data is refused, as SetUp shows.
    for (int i = 0; i < 6 && at != std::string::npos; ++i) at = row.find(',', at + (i ? 1 : 0));
    six.push_back(row.substr(0, at));
  }
  const auto listed = Tool({"records", "--db", db});
  ASSERT_EQ(listed.code, 0);
  // Both sides pass through CsvRows, so quoting and line ends cannot make them differ. Comparing
  // the vectors also requires the same order and the same number of rows.
  EXPECT_EQ(six, CsvRows(listed.out));
  for (const char* has : {"陳小美,我要刷牙（步驟排序）,容易,次序錯了的步驟：「刷上面嘅牙齒」、「刷下面嘅牙齒」。；第 1 格放了「擠牙膏」：正確",
                          "<b>李家傑</b>,穿對鞋子了嗎,容易,穿校服的女孩配上皮鞋：正確；", ",G99,0,"})
    EXPECT_NE(csv.body.find(has), std::string::npos) << has << " in:\n" << csv.body;

  // Without a session, or after logging out, nothing but the login page.
  for (const std::string cookie : {"", "Cookie: ds_teacher=0123456789abcdef\r\n"}) {
    const PlainHttp none = PlainHttp::Send(Port(), "GET", "/teacher/records.csv", "", cookie);
    EXPECT_EQ(none.status, 303);
    EXPECT_NE(none.headers.find("Location: /teacher/login"), std::string::npos) << none.headers;
    EXPECT_EQ(none.body.find("G01"), std::string::npos);
  }
  browser->Go(base + "/teacher/");
  browser->Click(browser->Find("header button"));
  EXPECT_EQ(browser->UrlOnce(base + "/teacher/login"), base + "/teacher/login");
  // Sends the token saved before the logout. The browser may have dropped its cookie, but a
  // redirect here shows that the server itself no longer accepts the session.
  EXPECT_EQ(PlainHttp::Send(Port(), "GET", "/teacher/", "", "Cookie: ds_teacher=" + token + "\r\n").status, 303)
      << "the session ended with the logout";
}

// The second teacher is a real account with the password that the other site's form sends, so a
// login that got through would succeed and show that teacher's name. A logout that got through
// would send the browser to the login page.
TEST_F(TeacherPagesTest, FormsPostedFromAnotherSiteChangeNothing) {
  const Run t = Tool({"add-teacher", "--db", db, "--username", "intruder", "--name", "外人"}, "Intruder-Pass-5\n");
  ASSERT_EQ(t.code, 0) << t.err;
  OtherSite other(base);
  LogIn("Teacher-Pass-77");
  ASSERT_EQ(browser->UrlOnce(base + "/teacher/"), base + "/teacher/");
  // A page elsewhere posts the logout, or a login to another teacher's
  // account, with this browser.
  for (const char* form : {"logout", "login"}) {
    browser->Go(other.Page(form));
    std::string at;
    // Waits up to 15 seconds, 150 steps of 100 ms, until the address begins with the school
    // server's. Until the form is sent it begins with the other site's address.
    for (int i = 0; i < 150 && at.rfind(base, 0) != 0; ++i) {  // the form's post has landed
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      at = browser->Url();
    }
    // Without this check a form that was not sent at all would pass the rest of the test, since
    // nothing would have changed.
    ASSERT_EQ(at.rfind(base, 0), 0u) << form << ": the other site's form never posted (at " << at << ")";
    EXPECT_TRUE(browser->Screenshot(ScreenshotDir() + "/refused-" + form + ".png"));
    // The browser withholds a Strict cookie from a post that starts on another site, but sends it
    // when the page is opened directly. This visit therefore shows whether the first teacher's
    // session is still there.
    browser->Go(base + "/teacher/");
    EXPECT_EQ(browser->UrlOnce(base + "/teacher/"), base + "/teacher/") << form << ": logged out";
    const std::string page = browser->PageTextOnce("黃老師 老師");
    EXPECT_NE(page.find("黃老師 老師"), std::string::npos) << form << ": " << page;
    EXPECT_EQ(page.find("外人"), std::string::npos) << form << ": logged in as the other teacher";
  }
}

// Reads the table of latest results from the records of SetUp, then asks for a period in which
// nothing was played.
TEST_F(TeacherPagesTest, TheClassOverviewShowsEachRoutinesLatestResultAndTheClasssMistakes) {
  LogIn("Teacher-Pass-77");
  ASSERT_EQ(browser->UrlOnce(base + "/teacher/"), base + "/teacher/");
  browser->Go(base + "/teacher/overview");
  const std::string page = browser->PageTextOnce("全班最常做錯的地方");
  // Amy's G01 rose from 5 to 7 stars, so it is marked as progress. Her G10 and G16 and Kit's G12
  // have one counted play each and are marked as a first time.
  for (const char* has : {"班級概覽", "我要刷牙", "去快餐店點餐", "★★★★★★★ 7/7\n容易 ↑ 進步\n★★☆☆ 2/4\n容易 第一次",
                          "★★☆ 2/3\n困難 第一次", "★☆☆ 1/3\n容易 第一次", "「刷上面嘅牙齒」放錯次序", "陳小美 1 次", "給穿運動服的女孩配錯鞋子",
                          "<b>李家傑</b> 1 次"})
    EXPECT_NE(page.find(has), std::string::npos) << has << " in:\n" << page;
  // One row for each student with an account; the record of S9999 adds none.
  EXPECT_EQ(browser->Count("table.overview tbody tr"), 2u);
  EXPECT_EQ(browser->Count("table.overview a[href='/teacher/student?id=S1001#routine-1']"), 1u);
  EXPECT_EQ(browser->Count("table.overview a[href='/teacher/student?id=S1001#routine-3']"), 0u)
      << "the doubtful G12 is no latest result";
  EXPECT_EQ(browser->Count("b"), 0u);
  EXPECT_TRUE(browser->Screenshot(ScreenshotDir() + "/overview.png"));

  // A period with nothing in it.
  browser->Go(base + "/teacher/overview?from=2020-01-01&to=2020-01-31");
  // The seeded records carry no time of play and were received during this run, so they fall
  // outside January 2020 and no mistakes are left to list.
  EXPECT_NE(browser->PageTextOnce("這段時間沒有做錯的地方").find("這段時間沒有做錯的地方"), std::string::npos);
}

// Fills the report with far more plays than SetUp gives, as a short report would say little about
// whether it fits on one page.
TEST_F(TeacherPagesTest, TheParentReportPrintsOnOneA4Page) {
  // Every routine played, three times each, with the same slip each time.
  for (int round = 0; round < 3; ++round) {
    for (int routine = 1; routine <= 9; ++routine) {
      const std::string game = "G0" + std::to_string(routine);
      // The number of steps comes from the game's own content, so the stars posted below stay
      // within what each game can give.
      const size_t steps = dsserver::AnswerContent::Get().Find(game)->steps.size();
      std::string data = "0:0:T|1:2:F|2:1:F";
      for (size_t i = 3; i < steps; ++i) data += "|" + std::to_string(i) + ":" + std::to_string(i) + ":T";
      // The level goes 0, 1, 0 over the rounds. The division round / 2 is 0, 0, 1, so a game of 7
      // steps gets 5, 5 and 6 stars. In the third round the first 17 characters, which are exactly
      // the entries of steps 0 to 2, are replaced by right answers.
      const std::string line = game + ",S1001," + std::to_string(round % 2) + "," + std::to_string(steps - 2 + round / 2) +
                               ",30," + (round == 2 ? data.replace(0, 17, "0:0:T|1:1:T|2:2:T") : data);
      ASSERT_EQ(Post("/Testing/Insert_Record.php", RecordFields(line))->Status(), 200) << line;
    }
    for (const char* line : {"G10,S1001,1,2,12.5,0:1:T|1:5:F|2:3:T|3:6:F", "G11,S1001,0,2,40,0:1:T|1:2:T|2:0:F",
                             "G12,S1001,0,1,25,1:1:T|2:4:F|4:2:F", "G13,S1001,0,3,30, --",
                             "G14,S1001,0,3,20,1:1:T|0:2:T|0:3:F|1:4:F", "G16,S1001,0,1,50,3:1:F|4:4:T"})
      ASSERT_EQ(Post("/Testing/Insert_Record.php", RecordFields(line))->Status(), 200) << line;
  }
  LogIn("Teacher-Pass-77");
  ASSERT_EQ(browser->UrlOnce(base + "/teacher/"), base + "/teacher/");
  browser->Go(base + "/teacher/student?id=S1001");
  // Matches the beginning of the link, so whatever follows the student number in it does not
  // matter.
  browser->Click(browser->Find("a[href^='/teacher/report?id=S1001']"));
  const std::string report = browser->PageTextOnce("陳小美 的學習報告");
  // G01 has two plays from SetUp and three from here: five plays, first 5/7 and last 6/7, so
  // progress. G10 has one and three: four plays, 2/4 at both ends, so no change.
  for (const char* has : {"陳小美 的學習報告", "期間：", "學生編號：S1001", "練習過的日常程序", "去快餐店點餐", "四季時裝 Show",
                          "★★★★★★☆ 6/7\n5 次，第一次 5/7，有進步",
                          "★★☆☆ 2/4\n刷牙用品大搜查，4 次，第一次 2/4，保持", "在家可以練習", "我要刷牙：「刷上面嘅牙齒」放錯次序"})
    EXPECT_NE(report.find(has), std::string::npos) << has << " in:\n" << report;
  EXPECT_EQ(browser->Count("header"), 0u) << "no navigation on a parent's page";
  EXPECT_TRUE(browser->Screenshot(ScreenshotDir() + "/report.png"));
  const std::string pdf = browser->PrintA4();
  // A PDF begins with these four characters; without them the page count below would mean nothing.
  ASSERT_EQ(pdf.rfind("%PDF", 0), 0u) << "no PDF printed";
  std::ofstream(ScreenshotDir() + "/report.pdf", std::ios::binary) << pdf;
  EXPECT_EQ(WebDriver::PdfPages(pdf), 1);

  // The student's own page is long: the count sees more than one page.
  browser->Go(base + "/teacher/student?id=S1001");
  browser->PageTextOnce("玩過的遊戲");
  EXPECT_GT(WebDriver::PdfPages(browser->PrintA4()), 1);
}

// The page is opened first and the record posted afterwards, so the new row can come only from an
// update of the open page.
TEST_F(TeacherPagesTest, TheLiveClassShowsAResultAsItArrivesWithoutAReload) {
  LogIn("Teacher-Pass-77");
  ASSERT_EQ(browser->UrlOnce(base + "/teacher/"), base + "/teacher/");
  browser->Go(base + "/teacher/live");
  const std::string before = browser->PageTextOnce("課堂即時結果");
  for (const char* has : {"課堂即時結果", "已連線", "陳小美", "去港鐵站時落錯車", "有問題的紀錄（未知的遊戲編號）"})
    EXPECT_NE(before.find(has), std::string::npos) << has << " in:\n" << before;
  const size_t rows = browser->Count("#live tr");
  // A mark on the window lives as long as the loaded document. A reload would lose it, and the
  // check further down would fail.
  browser->Execute("window.stayed = true;");

  // The child presses 完成: the app posts the record.
  const auto posted = std::chrono::steady_clock::now();
  ASSERT_EQ(Post("/Testing/Insert_Record.php", RecordFields("G16,S1002,0,0,50,3:1:F|4:1:F"))->Status(), 200);
  const std::string after = browser->PageTextOnce("去學校時落錯車、去公園時落錯車");
  const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - posted);
  std::printf("the live page showed the record %lld ms after its post\n", static_cast<long long>(shown.count()));
  // Both answers of this record are wrong, so the row reads 0/2 and names both stops. The match
  // covers the whole row, name included.
  EXPECT_NE(after.find("<b>李家傑</b> 唔該有落 容易 ☆☆ 0/2 去學校時落錯車、去公園時落錯車"), std::string::npos) << after;
  EXPECT_EQ(browser->Count("#live tr"), rows + 1);
  // The new row must stand at the top, and it carries the class that marks a poor result.
  EXPECT_EQ(browser->Count("#live tr:first-child.low"), 1u) << "a poor result stands out";
  EXPECT_EQ(browser->Execute("return window.stayed === true;"), true) << "the page was not reloaded";
  EXPECT_EQ(browser->Count("#live b"), 0u) << "a name's markup is text";
  EXPECT_TRUE(browser->Screenshot(ScreenshotDir() + "/live.png"));

  // A live question without a session gets no records.
  const PlainHttp none = PlainHttp::Send(Port(), "GET", "/teacher/live/updates?after=0");
  EXPECT_EQ(none.status, 303);
  EXPECT_EQ(none.body.find("S1001"), std::string::npos);
}

// "2027-01-04T09:30:00Z" of `days` ago.
std::string DaysAgo(int days) {
  const std::time_t t = std::time(nullptr) - days * 86400L;
  std::tm tm{};
  // The time is broken down in UTC, as the Z in the format promises. The text is 20 characters
  // long and fits the buffer with its closing null.
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

TEST_F(TeacherPagesTest, AChildsWeeksComeFromWhenTheGamesWerePlayedAndHow) {
  const size_t steps = dsserver::AnswerContent::Get().Find("G03")->steps.size();
  std::string right;
  // Puts the bar before each entry but the first, giving "0:0:T|1:1:T|..." with each step in its
  // own place. The score posted is therefore the full number of steps.
  for (size_t i = 0; i < steps; ++i) right += (i ? "|" : "") + std::to_string(i) + ":" + std::to_string(i) + ":T";
  // The plays lie 15 and 8 days back. The 7 days between them put them in neighbouring weeks,
  // whatever weekday the test runs on.
  struct Played {
    int daysAgo;
    const char *mode, *time;
  } played[] = {{15, "switch1", "90"}, {8, "drag", "30"}, {8, "drag", "25"}};
  for (const auto& p : played) {
    auto fields = RecordFields("G03,S1002,0," + std::to_string(steps) + "," + p.time + "," + right);
    // The time of play and the way of playing follow the six usual fields. The records of SetUp
    // come without them, which is why the page also shows a time marked as the time of receipt.
    fields.emplace_back("endedAt", DaysAgo(p.daysAgo));
    fields.emplace_back("playMode", p.mode);
    ASSERT_EQ(Post("/Testing/Insert_Record.php", fields)->Status(), 200);
  }
  LogIn("Teacher-Pass-77");
  ASSERT_EQ(browser->UrlOnce(base + "/teacher/"), base + "/teacher/");
  browser->Go(base + "/teacher/student?id=S1002");
  const std::string page = browser->PageTextOnce("玩過的遊戲");
  for (const std::string has : {std::string("（收到時間）"), std::string("90\n一個掣"), std::string("25\n拖放")})
    EXPECT_NE(page.find(has), std::string::npos) << has << " in:\n" << page;
  // The laces: three weeks apart from this one, the times of the way it
  // was played most (dragging); the switch week's 90 s is not among them.
  const std::string chart = browser->Text(browser->Find("#routine-3 svg"));
  // Dragging was used twice and the switch once, so the chart shows dragging times. The week with
  // the switch keeps its count but has a dash for the time, and the other week shows the faster of
  // 30 and 25 seconds.
  for (const char* has : {"拖放", "1次 —", "2次 25.0秒"})
    EXPECT_NE(chart.find(has), std::string::npos) << has << " in:\n" << chart;
  EXPECT_EQ(chart.find("90"), std::string::npos) << chart;
  EXPECT_TRUE(browser->Screenshot(ScreenshotDir() + "/student-weeks.png"));
}

}  // namespace
