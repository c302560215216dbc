/*
 * Runs deliberately faulty content through the loader and the checker and compares the messages
 * word for word. Two tables drive the tests: Cases holds faults inside a scene that still loads,
 * WholeFiles those that stop a file from being used. Loading reports through the Debug lines,
 * while CheckContent returns its findings as a list, so both ways are held to the same texts.
 * Installed content, the log and the world are shared state, so tests that load scenes install the
 * folder first and clear the log where they read it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "content_test_types.h"
#include "platform/content/content.h"
#include "platform/content/content_check.h"
#include "platform/content/content_loader.h"
#include "platform/content/content_pack.h"
#include "support/world_fixture.h"

namespace {

using namespace ds;
using ctest::Probe;

std::string Broken() { return ctest::Fixture("broken"); }

// Each scene of the broken folder and the lines it must log, in order;
// places are relative to the folder.
struct BrokenScene {
  // The name the scene is loaded by, not its file.
  const char* scene;
  std::vector<std::string> errors;
};

// Shared by the loading test and the checker test, so a fault added to the folder needs its line
// here to satisfy both. Lines stand in the order they are reported, which is not always that of
// the file: in Events the missing object of onClick[1] comes after onClick[2], and in Records the
// faults of records/faulty.json come between two lines of the scene that points at it.
const std::vector<BrokenScene>& Cases() {
  static const std::vector<BrokenScene> cases = {
      {"Kinds",
       {"scenes/Kinds.json: Canvas: rect.pos: expected [x, y]",
        "scenes/Kinds.json: Canvas: TestProbe.count: expected a number, got string",
        "scenes/Kinds.json: Canvas: TestProbe.slot.label: expected a text, got number",
        "scenes/Kinds.json: Canvas: TestProbe.slot.size: no field 'size' in TestSlot",
        "scenes/Kinds.json: Canvas: TestProbe.speed: expected a number, got boolean",
        "scenes/Kinds.json: Canvas: TestProbe.values[1]: expected a number, got string"}},
      {"Names",
       {"scenes/Names.json: Canvas: unknown key 'childs'",
        "scenes/Names.json: Canvas: no component type 'Imagee'",
        "scenes/Names.json: Canvas: TestLabel.txt: no such field",
        "scenes/Names.json: Canvas/Menu: no component type 'TestItem'"}},
      {"Paths",
       {"scenes/Paths.json: Canvas: TestProbe.label: 'Canvas/Plain' has no TestLabel",
        "scenes/Paths.json: Canvas: TestProbe.slot.target: no object 'Other'",
        "scenes/Paths.json: Canvas: TestProbe.target: no object 'Canvas/Nope'",
        "scenes/Paths.json: Canvas: TestProbe.targets[1]: no object 'Canvas/Plain[1]'",
        "scenes/Paths.json: Canvas: TestProbe.targets[2]: not an object path 'Canvas/Plain[x]'"}},
      {"Files",
       {"scenes/Files.json: Canvas: TestProbe.item: no record file 'records/none.json'",
        "scenes/Files.json: Canvas: TestProbe.level: no record 'zz' in 'records/levels.json'",
        "scenes/Files.json: Canvas: TestProbe.picture: no picture 'pictures/none.png'",
        "scenes/Files.json: Canvas: TestProbe.prefab: no template 'prefabs/None.json'",
        "scenes/Files.json: Canvas/Btn: no template 'prefabs/Gone.json'"}},
      {"Records",
       {"scenes/Records.json: Canvas: TestProbe.item: 'records/levels.json#one' is a TestLevel, not a TestItem",
        "records/faulty.json: records[2]: a record without an id",
        "records/faulty.json: bad: a second record with this id",
        "records/faulty.json: bad: TestItem.colour: no such field",
        "records/faulty.json: bad: TestItem.label: expected a text, got number",
        "records/faulty.json: bad: TestItem.owner: a record cannot point at scene objects ('Canvas')",
        "records/faulty.json: bad: TestItem.picture: no picture 'pictures/none.png'",
        "records/faulty.json: notype: no record type 'Nothing'",
        "scenes/Records.json: Canvas: TestProbe.items[1]: record 'records/faulty.json#notype' is broken",
        "scenes/Records.json: Canvas: TestProbe.level: expected a record reference 'records/FILE.json#id', got "
        "'levels.json'"}},
      {"Templates",
       {"prefabs/Faulty.json: Faulty: TestProbe.count: expected a whole number",
        "prefabs/Faulty.json: Faulty: TestUnique cannot be copied, so it cannot be part of a template",
        "prefabs/Faulty.json: Faulty: TestProbe.target: no object 'Canvas/Menu'",
        "prefabs/Inner.json: Inner/Object: template 'prefabs/Loop.json' contains itself",
        "scenes/Templates.json: Canvas/Object: expected a template path, got number"}},
      {"Events",
       {"scenes/Events.json: Canvas: TestProbe.onClick[0]: TestProbe has no method 'Pong'",
        "scenes/Events.json: Canvas: TestProbe.onClick[2]: arg: expected true, false, a number or a text, got array",
        "scenes/Events.json: Canvas: TestProbe.onClick[1]: no object 'Nope'"}},
      {"Overrides",
       {"scenes/Overrides.json: Canvas/B: a UI object (with a \"rect\") has no \"transform\"",
        "scenes/Overrides.json: Canvas/B: TestLabel.path: no object 'Nope' in this instance",
        "scenes/Overrides.json: Canvas/W: an object with a \"transform\" has no \"rect\"",
        "scenes/Overrides.json: Canvas/W: transform.size: no such key (position, rotation, scale)",
        "scenes/Overrides.json: Canvas/W: TestLabel.path: \"path\" is only for template instances"}},
      {"Entries",
       {"scenes/Entries.json: [0]: expected an object {\"name\": ...}, got number",
        "scenes/Entries.json: Canvas: children[0]: expected an object {\"name\": ...}, got string"}},
  };
  return cases;
}

// Faults of whole files: the scene is not built (at run time the current one stays).
struct WholeFile {
  const char* scene;  // null: found by the checker only
  // The text without the folder in front, which InBroken adds.
  std::string error;
  bool prefix;  // the parser's message follows
};
// The four entries with a scene name are tried at run time, and all eight are expected from the
// checker. Where the prefix flag is set, only the start of the message is compared, so the tests
// do not hang on the JSON parser's wording.
const std::vector<WholeFile>& WholeFiles() {
  static const std::vector<WholeFile> files = {
      {"NoFile", "scenes/index.json: NoFile: no scene file 'scenes/NoFile.json'", false},
      {"NotJson", "scenes/NotJson.json: not valid JSON: parse error at line 2, column 21", true},
      {"NotList", "scenes/NotList.json: expected a list of root objects", false},
      {"Overflow", "scenes/Overflow.json: not valid JSON: number overflow parsing '1e999'", false},
      {nullptr, "scenes/index.json: [11]: a second scene named 'Kinds'", false},
      {nullptr, "scenes/index.json: [12]: expected {\"name\": NAME, \"file\": \"scenes/NAME.json\"}", false},
      {nullptr, "prefabs/NotJson.json: template 'prefabs/NotJson.json' is not valid JSON: ", true},
      {nullptr, "records/notjson.json: record file 'records/notjson.json' is not valid JSON: ", true},
  };
  return files;
}

// Messages start with the path of the installed folder, so expected texts get it put in front
// before they are compared.
std::string InBroken(const std::string& rel) { return Broken() + "/" + rel; }

// Keeps only lines that begin with the folder's path, so unrelated log output cannot upset the
// comparison. The run-time message for a scene that could not be loaded begins with "Scene '" and
// is therefore not among them.
std::vector<std::string> LoggedContentErrors() {
  std::vector<std::string> out;
  for (const auto& l : Debug::Lines())
    if (l.starts_with(Broken())) out.push_back(l);
  return out;
}

class ContentErrorsTest : public dstest::WorldTest {
 protected:
  // Looks up an object from the world's roots and returns its Probe. Null means either that the
  // path leads nowhere or that the object has no Probe. The world owns the result, so it must be
  // fetched again after another scene is loaded.
  static Probe* ProbeAt(const std::string& path) {
    std::vector<Object*> roots;
    for (const auto& r : World::Get().roots()) roots.push_back(r.get());
    // FindPath reports a badly written path through this flag. It is not looked at here, since the
    // tests pass fixed paths.
    bool malformed = false;
    Object* o = ContentLoader::FindPath(roots, path, malformed);
    return o ? o->GetComponent<Probe>() : nullptr;
  }
};

TEST_F(ContentErrorsTest, EveryFaultIsLoggedWithItsPlaceAndTheSceneStillLoads) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.scene);
    Content::Install(Broken());  // fresh caches: each case meets its templates and records first
    // Cleared after Install and before the load, so the lines compared below belong to this scene
    // alone.
    Debug::ClearLines();
    ASSERT_TRUE(SceneManager::LoadNow(c.scene));
    std::vector<std::string> expected;
    for (const auto& e : c.errors) expected.push_back(InBroken(e));
    // Compares the whole list, so a missing line, an extra one, a repeat or a changed order fails.
    EXPECT_EQ(LoggedContentErrors(), expected);
    // One root is left even in Entries, where the list also holds a number: the bad entry is
    // dropped and Canvas stays.
    EXPECT_EQ(World::Get().roots().size(), 1u);
  }
}

// A faulty value must neither stop the load nor leave something half read behind: the field keeps
// what its type starts with, and lists keep their length.
TEST_F(ContentErrorsTest, FaultyValuesLeaveTheDefaults) {
  Content::Install(Broken());
  ASSERT_TRUE(SceneManager::LoadNow("Kinds"));
  Probe* p = ProbeAt("Canvas");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->count, 0);
  EXPECT_EQ(p->speed, 0.0f);
  // The second element is faulty but keeps its place with a 0, so the positions of later elements
  // would not shift.
  EXPECT_EQ(p->values, (std::vector<int>{1, 0}));
  EXPECT_EQ(World::Get().roots()[0]->rectTransform()->anchoredPosition, (Vector2{0, 0}));

  ASSERT_TRUE(SceneManager::LoadNow("Paths"));
  // The earlier pointer belonged to the scene that was just replaced.
  p = ProbeAt("Canvas");
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->target);
  EXPECT_FALSE(p->label);
  // References that lead nowhere stay in the list as empty entries: three were written, and three
  // are there with only the first checked as set.
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_TRUE(p->targets[0]);
  EXPECT_FALSE(p->targets[1]);

  // A missing template leaves a stand-in with the authored name.
  ASSERT_TRUE(SceneManager::LoadNow("Files"));
  std::vector<Object*> roots{World::Get().roots()[0].get()};
  bool malformed = false;
  EXPECT_TRUE(ContentLoader::FindPath(roots, "Canvas/Btn", malformed));
}

// Starts from a scene that loads and then asks for each unusable one in turn. Since none of them
// may replace it, the same scene serves for the whole loop.
TEST_F(ContentErrorsTest, AFileThatCannotBeBuiltKeepsTheCurrentScene) {
  Content::Install(Broken());
  ASSERT_TRUE(SceneManager::LoadNow("Events"));
  for (const auto& f : WholeFiles()) {
    // Entries without a scene name cannot be asked for at run time, so they are left to the
    // checker test.
    if (!f.scene) continue;
    SCOPED_TRACE(f.scene);
    Debug::ClearLines();
    SceneManager::LoadScene(f.scene);
    // Unlike LoadNow above, LoadScene gets a frame to run before its outcome is judged.
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Events");
    // The name alone would not show that the objects survived, so one of them is looked up as
    // well.
    EXPECT_TRUE(ProbeAt("Canvas"));
    const std::string line =
        "Scene '" + std::string(f.scene) + "' could not be loaded: " + InBroken(f.error);
    // Looks for part of a line, which the NotJson entry needs because its text stops before the
    // parser's detail. The last logged line is printed on failure, and the test for an empty log
    // is there because back() must not be called on an empty list.
    EXPECT_TRUE(Debug::Contains(line)) << (Debug::Lines().empty() ? "" : Debug::Lines().back());
  }
}

// Crosses found lines off against the expected ones, whatever their order. Each match removes one
// entry, so a fault reported twice shows up as unexpected the second time, and one never reported
// is left over at the end.
TEST_F(ContentErrorsTest, CheckContentListsEveryFaultOfABrokenFolderOnce) {
  std::vector<std::string> exact, prefixes;
  for (const auto& c : Cases())
    for (const auto& e : c.errors) exact.push_back(InBroken(e));
  // The conditional picks the list itself, so the entry goes into either one.
  for (const auto& f : WholeFiles()) (f.prefix ? prefixes : exact).push_back(InBroken(f.error));

  const std::vector<std::string> found = CheckContent(Broken());
  for (const auto& line : found) {
    if (auto it = std::find(exact.begin(), exact.end(), line); it != exact.end()) {
      exact.erase(it);
      continue;
    }
    // Tried only when no exact text matched, because a prefix says less about the line.
    auto p = std::find_if(prefixes.begin(), prefixes.end(), [&](const std::string& x) { return line.starts_with(x); });
    if (p != prefixes.end()) prefixes.erase(p);
    else ADD_FAILURE() << "unexpected: " << line;
  }
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the lines that were missed.
  EXPECT_EQ(exact, std::vector<std::string>{});
  EXPECT_EQ(prefixes, std::vector<std::string>{});

  std::ostringstream out;
  EXPECT_EQ(PrintContentCheck(Broken(), out), 1);
  // The total is taken from the list found. With the tables as they stand it is 53: 45 from Cases
  // and 8 from WholeFiles.
  EXPECT_NE(out.str().find(std::to_string(found.size()) + " content errors\n"), std::string::npos);
}

// The broken folder packed: the same faults, at the archive's places.
TEST_F(ContentErrorsTest, CheckContentOfAnArchiveFindsWhatItsFolderFinds) {
  ds::PackedFolder packed;
  std::string error;
  ASSERT_TRUE(ds::PackFolder(Broken(), "", packed, error)) << error;
  // The process id keeps test runs going on at the same time from writing to one file.
  const std::string pack = ::testing::TempDir() + "ds_broken_content_" + std::to_string(getpid()) + ".pack";
  std::ofstream(pack, std::ios::binary) << packed.archive;
  std::vector<std::string> want;
  // Builds the expectation from the folder's own check by swapping the path in front: the folder's
  // length is cut off and the rest, from the slash on, follows the archive's path. Order counts
  // here, unlike in the test above.
  for (const auto& line : CheckContent(Broken())) want.push_back(pack + line.substr(Broken().size()));
  // Two empty lists would be equal too, so this makes sure that there was something to compare.
  EXPECT_FALSE(want.empty());
  EXPECT_EQ(CheckContent(pack), want);

  // A damaged archive is one line naming the fault, and nothing is installed.
  std::ofstream(pack, std::ios::binary) << packed.archive.substr(0, packed.archive.size() / 2);
  const std::vector<std::string> damaged = CheckContent(pack);
  // Stops the test here if the count is wrong, since the lines below read the first element.
  ASSERT_EQ(damaged.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this asks whether the line
  // begins with the text.
  EXPECT_EQ(damaged[0].rfind(pack + ": the content archive is damaged: ", 0), 0u) << damaged[0];
  EXPECT_FALSE(Content::Install(pack));
  // Install logs the very line that the checker returned.
  EXPECT_TRUE(Debug::Contains(damaged[0]));
  EXPECT_EQ(SceneManager::SceneList(), std::vector<std::string>{});
  std::remove(pack.c_str());
}

TEST_F(ContentErrorsTest, CheckContentOfASoundFolderFindsNothing) {
  EXPECT_EQ(CheckContent(ctest::Fixture("good")), std::vector<std::string>{});
  std::ostringstream out;
  // The counterpart of the broken folder: the return value is 0 instead of 1, and the summary
  // counts what was looked at, which shows that the files were really visited.
  EXPECT_EQ(PrintContentCheck(ctest::Fixture("good"), out), 0);
  EXPECT_EQ(out.str(), "content is sound: 2 scenes, 2 templates, 2 record files\n");
  // Checking logs nothing: every fault goes into the list.
  EXPECT_FALSE(Debug::Contains(ctest::Fixture("good")));
}

}  // namespace
