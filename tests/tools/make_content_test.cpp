// Runs tools/make-content (once, or reads what CTest's run of it made) and holds its output against
// the committed content, and checks that broken sources are refused.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = DS_SOURCE_DIR;
// Folders below content/ whose files are compared both ways. A generated folder left out of this
// list would go unchecked, so add new ones here.
const char* const kGeneratedFolders[] = {"pictures/steps", "pictures/menu", "pictures/ui", "pictures/games", "sounds/narration", "sounds/games", "sounds/speech",
                                         "sounds/fx", "fonts"};

// Reads in binary so the comparison is byte for byte. A file that cannot be opened reads as an
// empty string and raises no error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream data;
  data << in.rdbuf();
  return data.str();
}

// Exit code of a shell command whose output goes to `log`.
int RunShell(const std::string& command, const fs::path& log) {
  // The quotes keep a log path with spaces in one piece, and 2>&1 stands after the redirect so
  // that error output follows normal output into the log.
  const int status = std::system((command + " >'" + log.string() + "' 2>&1").c_str());
  // A shell ended by a signal has no exit code; -1 cannot be mistaken for a real one, which lies
  // in 0..255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Paths are taken relative to `content`, so the sets from two different trees can be compared
// directly.
std::set<std::string> GeneratedFiles(const fs::path& content) {
  std::set<std::string> files;
  for (const char* folder : kGeneratedFolders) {
    // The directory iterator throws on a missing folder; here such a folder simply adds no files.
    if (!fs::is_directory(content / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
      if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), content).string());
    }
  }
  return files;
}

// The "# package version" lines of a manifest: what the bytes depend on.
std::string VersionLines(const std::string& manifest) {
  // Reading stops at the first line that does not start with "# ", so later lines never count. A
  // line "# sox 1" becomes "sox 1" plus a newline, the form the output of --versions must have to
  // match.
  std::istringstream in(manifest);
  std::string line;
  std::string out;
  std::getline(in, line);  // the title line
  while (std::getline(in, line) && line.rfind("# ", 0) == 0) out += line.substr(2) + "\n";
  return out;
}

// The generator runs at most once for the suite: SetUpTestSuite fills the static fields, SetUp
// checks them before each test, and TearDownTestSuite removes the scratch folder.
class MakeContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The first tool not found sets the skip reason and ends the setup, so nothing is made and
    // scratch_ stays empty.
    for (const char* tool : {"espeak-ng", "sox", "cmake", "ninja", "dpkg-query"}) {
      if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0) {
        skipReason_ = std::string(tool) + " is not installed (./dev installs it)";
        return;
      }
    }
    // Asks the system's own Python by full path, because another python3 earlier in PATH may not
    // see the packaged fontTools.
    if (std::system("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") != 0) {
      skipReason_ = "python3-fonttools is not installed (./dev installs it)";
      return;
    }
    // mkdtemp writes the real name over the XXXXXX in place, so it needs a writable string and
    // `pattern` holds the folder's name afterwards.
    std::string pattern = (fs::temp_directory_path() / "make_content_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    const std::string script = (kRoot / "tools/make-content").string();
    // Under CTest the generator ran once already (tests/tools/run-make-content,
    // the fixture make_content_run) into DS_MADE_CONTENT; run by hand, it runs here.
    if (const char* ran = std::getenv("DS_MADE_CONTENT"); ran && *ran) {
      // made_ then lies outside scratch_, so the teardown leaves the output of that earlier run
      // alone.
      made_ = fs::path(ran);
      // The earlier run's exit code is not at hand, so the manifest's presence stands for it: 0
      // when it is there, 1 when not.
      exitCode_ = fs::exists(made_ / "content/source-manifest.txt") ? 0 : 1;
    } else {
      made_ = scratch_;
      // DS_TOOLS_BUILD places the build below made_, where Generator() looks for the program.
      exitCode_ = RunShell("DS_TOOLS_BUILD='" + (made_ / "build").string() + "' '" + script + "' --out '" +
                               (made_ / "content").string() + "'",
                           made_ / "make.log");
    }
    // RunShell's log serves as the way to capture the output. It goes to scratch_ in both cases,
    // because the versions must be those of this machine at this moment.
    RunShell("'" + script + "' --versions", scratch_ / "versions.txt");
  }

  static void TearDownTestSuite() {
    // scratch_ is empty when the setup stopped before making the folder, and then there is nothing
    // to remove.
    if (!scratch_.empty()) fs::remove_all(scratch_);
    scratch_.clear();
  }

  void SetUp() override {
    // This must come before the exit code check: a skipped setup leaves exitCode_ at -1, which
    // would turn the skip into a failure.
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    ASSERT_EQ(exitCode_, 0) << ReadFile(made_ / "make.log");
  }

  static fs::path Generator() { return made_ / "build" / "make_content"; }

  // Static, because googletest builds a new fixture object for each test while these results must
  // last for the whole suite.
  static inline std::string skipReason_;
  static inline fs::path scratch_;
  static inline fs::path made_;  // holds content/, build/ and make.log
  static inline int exitCode_ = -1;
};

TEST_F(MakeContentTest, CommittedContentIsWhatTheSourcesMake) {
  const std::string committedManifest = ReadFile(kRoot / "content/source-manifest.txt");
  const std::string versions = ReadFile(scratch_ / "versions.txt");
  // Other tool or font versions can change the bytes without any source having changed, so a
  // difference would prove nothing and the test is skipped.
  if (VersionLines(committedManifest) != versions) {
    GTEST_SKIP() << "the committed content was made with other tool or font versions:\n"
                 << VersionLines(committedManifest) << "here:\n" << versions;
  }
  const fs::path made = made_ / "content";
  const std::set<std::string> madeFiles = GeneratedFiles(made);
  const std::set<std::string> committedFiles = GeneratedFiles(kRoot / "content");
  // With nothing made, the loops below would report each committed file as no longer made and hide
  // the real cause.
  ASSERT_FALSE(madeFiles.empty());
  std::vector<std::string> stale;
  for (const std::string& f : madeFiles) {
    if (!committedFiles.count(f)) {
      stale.push_back(f + " (missing)");
    } else if (ReadFile(made / f) != ReadFile(kRoot / "content" / f)) {
      stale.push_back(f + " (differs)");
    }
  }
  // The loop above only visits files that were made; this one finds committed leftovers that no
  // source produces now.
  for (const std::string& f : committedFiles) {
    if (!madeFiles.count(f)) stale.push_back(f + " (no longer made)");
  }
  std::string list;
  for (const std::string& s : stale) list += "  " + s + "\n";
  EXPECT_TRUE(stale.empty()) << "content/ does not match tools/sources/; run tools/make-content:\n" << list;
  // The manifest lies directly in content/, outside the folders listed above, so it is compared by
  // itself.
  EXPECT_EQ(ReadFile(made / "source-manifest.txt"), committedManifest);
}

TEST_F(MakeContentTest, BrokenSourceIsRefusedWithItsPlace) {
  // `find` must occur in routines.json as it is written there, and `message` needs to be only a
  // part of the log.
  struct Case {
    const char* what;
    const char* find;     // first occurrence is replaced
    const char* replace;
    const char* message;
  };
  // Each case breaks one thing. The long step has 9 characters against a limit of 8, the bad
  // colour has 5 hex digits instead of 6, and the wrong id sits at index 1, where 2 is expected.
  const Case cases[] = {
      // The game splits the joined step texts at ",".
      {"comma in a step", "\"擠牙膏\"", "\"擠,牙膏\"", "routines[0].steps[0].text: contains ','"},
      {"step too long for a card", "\"text\": \"洗手\"", "\"text\": \"洗手洗手洗手洗手洗\"", "longer than 8 characters"},
      {"routine out of menu order", "\"id\": 2,", "\"id\": 3,", "routines[1].id: expected 2"},
      {"misspelt key", "\"Resultmsg\"", "\"ResultMsg\"", "routines[0]: unknown key 'ResultMsg'"},
      {"bad colour", "\"#E3F2FD\"", "\"#E3F2F\"", "routines[0].steps[0].picture.background: bad colour"},
      {"emoji missing from the font", "\"1F4A9\"", "\"10FFF0\"", "pictures/steps/r6_s4.png: emoji font has no glyph for 10FFF0"},
      {"sequence that is no single emoji", "\"1F9CD 200D 2640 FE0F\"", "\"1F9CD 200D 1F6BD\"",
       "is not one glyph"},
      // Our own drawings stand where no emoji fits; a name the generator cannot draw is no picture.
      {"unknown drawing", "{ \"draw\": \"napkin\"", "{ \"draw\": \"serviette\"",
       "routines[0].steps[6].picture.emoji[1].draw: no drawing named 'serviette'"},
      {"both an emoji and a drawing", "{ \"draw\": \"napkin\"", "{ \"cp\": \"1F9FB\", \"draw\": \"napkin\"",
       "routines[0].steps[6].picture.emoji[1]: needs either 'cp' or 'draw'"},
  };
  const std::string source = ReadFile(kRoot / "tools/sources/routines.json");
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string broken = source;
    const size_t at = broken.find(c.find);
    // If the source was edited and the text is gone, the case would run on an unbroken file. The
    // ASSERT ends the whole test, so later cases do not run either.
    ASSERT_NE(at, std::string::npos) << "the source no longer contains " << c.find;
    broken.replace(at, std::string(c.find).size(), c.replace);
    const fs::path file = scratch_ / ("broken" + std::to_string(index) + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // generator reads it.
    std::ofstream(file, std::ios::binary) << broken;
    const fs::path log = scratch_ / ("broken" + std::to_string(index) + ".log");
    const int code = RunShell("'" + Generator().string() + "' --source '" + file.string() + "' --out '" +
                             (scratch_ / ("broken" + std::to_string(index))).string() + "'",
                         log);
    // Exactly 1 is a refusal. A crash gives -1, or 128 plus the signal number from the shell, and
    // fails here.
    EXPECT_EQ(code, 1);
    EXPECT_NE(ReadFile(log).find(c.message), std::string::npos) << ReadFile(log);
    ++index;
  }
}

TEST_F(MakeContentTest, BrokenGameSourceIsRefusedWithItsFileAndPlace) {
  struct Case {
    const char* what;
    const char* json;
    const char* message;
  };
  // The routines source stays intact in these runs, so the refusal has to come from toy.json. The
  // last message names only the start of the place, pictures[0].
  const Case cases[] = {
      {"misspelt key", R"({"pictures": [], "narations": []})", "toy.json: source: unknown key 'narations'"},
      {"file outside its folder", R"({"narration": [{"file": "../x.wav", "text": "好"}]})",
       "toy.json: narration[0].file: file name '../x.wav'"},
      {"same file twice", R"({"narration": [{"file": "a.wav", "text": "好"}, {"file": "a.wav", "text": "好"}]})",
       "toy.json: narration[1].file: is made twice"},
      {"picture without a size", R"({"pictures": [{"file": "a.png"}]})", "toy.json: pictures[0]"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // --games takes a folder, so each case gets its own and the toy.json of one case cannot reach
    // the next.
    const fs::path games = scratch_ / ("games" + std::to_string(index));
    fs::create_directories(games);
    std::ofstream(games / "toy.json", std::ios::binary) << c.json;
    const fs::path log = scratch_ / ("games" + std::to_string(index) + ".log");
    const int code = RunShell("'" + Generator().string() + "' --source '" + (kRoot / "tools/sources/routines.json").string() +
                                  "' --games '" + games.string() + "' --out '" + (games / "out").string() + "'",
                              log);
    EXPECT_EQ(code, 1);
    EXPECT_NE(ReadFile(log).find(c.message), std::string::npos) << ReadFile(log);
    ++index;
  }
}

// The spoken texts: a text with holes the code fills, numbers or lines gives
// a clip for each fixed part (the holes' own text is never spoken); words are
// taken as they stand; a bad list names its place.
TEST_F(MakeContentTest, SpokenTextsAreCutAtHolesNumbersAndLines) {
  const fs::path dir = scratch_ / "speech";
  fs::create_directories(dir / "texts" / "records");
  std::ofstream(dir / "texts" / "records" / "r.json", std::ios::binary)
      << R"({"a": "你得到*粒星！", "b": "著得啱！\n天氣熱", "c": "第8章", "d": "no Chinese"})";
  struct Case {
    const char* what;
    const char* speech;
    std::set<std::string> texts;  // the index's, empty: refused with `message`
    const char* message;
  };
  // The star cuts "a" in two and its whole is not kept; "b" gives both lines and the whole, "c"
  // the parts around the 8 and the whole. "d" has no Chinese and gives nothing.
  const std::set<std::string> content = {"你得到", "粒星！", "著得啱！", "天氣熱", "著得啱！\n天氣熱", "第", "章", "第8章"};
  std::set<std::string> withCode = content;
  withCode.insert({"格", "十二", "而家用緊：", "（老師設定）"});
  const Case cases[] = {
      {"content and code", R"({"texts": ["{0}格", "而家用緊：{0}（老師設定）"], "words": ["十二"]})", withCode, ""},
      {"a word that is not a text", R"({"texts": [], "words": ["一", 2]})", {}, "speech.json: words[1]: expected a text"},
      {"an unknown list", R"({"texts": [], "numbers": []})", {}, "speech.json: numbers: unknown key"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path speech = dir / std::to_string(index) / "speech.json";
    fs::create_directories(speech.parent_path());
    std::ofstream(speech, std::ios::binary) << c.speech;
    const fs::path out = speech.parent_path() / "out";
    const fs::path log = speech.parent_path() / "make.log";
    const int code = RunShell("'" + Generator().string() + "' --source '" + (kRoot / "tools/sources/routines.json").string() +
                                  "' --texts '" + (dir / "texts").string() + "' --speech '" + speech.string() +
                                  "' --out '" + out.string() + "'",
                              log);
    // Counted here and not at the end of the loop, because the `continue` below would skip it.
    ++index;
    if (c.texts.empty()) {
      EXPECT_EQ(code, 1);
      EXPECT_NE(ReadFile(log).find(c.message), std::string::npos) << ReadFile(log);
      continue;
    }
    ASSERT_EQ(code, 0) << ReadFile(log);
    std::set<std::string> texts;
    const std::string made = ReadFile(out / "sounds/speech/index.json");
    // Matches a quoted string directly followed by a colon, which is a JSON key; escaped
    // characters inside the key are allowed. The index has the texts as keys.
    const std::regex key(R"re("((?:[^"\\]|\\.)*)":)re");
    for (auto it = std::sregex_iterator(made.begin(), made.end(), key); it != std::sregex_iterator(); ++it) {
      std::string t = (*it)[1];
      // The raw file holds a line break as a backslash and an n; it is turned back into a real one
      // to compare with the expected texts.
      for (size_t at = t.find("\\n"); at != std::string::npos; at = t.find("\\n")) t.replace(at, 2, "\n");
      texts.insert(t);
    }
    // The sets must be equal, so an extra clip fails the test just as a missing one does.
    EXPECT_EQ(texts, c.texts);
  }
}

// Every word a child sees is Chinese: no text drawn into a picture or read
// out from the sources holds a Latin letter (the splash once said
// "DailySteps").
TEST(ContentSources, TextsAChildSeesHoldNoLatinLetters) {
  // Searches the raw text instead of the parsed tree, so a match counts at any depth. Group 1 is
  // the key, group 2 the value.
  const std::regex shown(R"re("(text|caption|title|rule|Resultmsg)"\s*:\s*"([^"]*)")re");
  const std::regex latin("[A-Za-z]");
  std::vector<fs::path> sources = {kRoot / "tools/sources/routines.json"};
  if (fs::is_directory(kRoot / "tools/sources/games"))
    for (const auto& e : fs::directory_iterator(kRoot / "tools/sources/games"))
      if (e.path().extension() == ".json") sources.push_back(e.path());
  int texts = 0;
  for (const fs::path& file : sources) {
    const std::string data = ReadFile(file);
    for (auto it = std::sregex_iterator(data.begin(), data.end(), shown); it != std::sregex_iterator(); ++it) {
      const std::string text = (*it)[2];
      if (!text.empty() && text[0] == '/') continue;  // the font files, by path
      ++texts;
      EXPECT_FALSE(std::regex_search(text, latin)) << file.filename() << ": " << (*it)[1] << " '" << text << "'";
    }
  }
  // Without a lower bound, a pattern that no longer matches anything would let the test pass
  // without checking a single text.
  EXPECT_GT(texts, 60);
}

}  // namespace
