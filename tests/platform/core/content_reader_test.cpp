/*
 * Checks that content reads the same from a plain folder, from an archive file and through an
 * installed file opener. The fixture writes one set of files both ways, and the tests select a
 * source with ContentReader::Use before they open, list or read by content path. That source and
 * the opener are shared by the whole process, so TearDown resets them after each test. Other tests
 * patch the bytes of a good archive, or change files behind an open reader, and check the refusal
 * and its message.
 */
#include "platform/core/content_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/content_archive.h"

namespace {

using ds::ContentReader;
namespace fs = std::filesystem;

// 768 bytes, each value three times, so text-mode translation or a stop at a NUL would show up as
// a difference.
std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 3 * 256; ++i) s += static_cast<char>(i & 0xff);  // NULs and high bytes too
  return s;
}

// A std::map keeps the names sorted, so begin() is pictures/deep/er/bytes.bin. The archive is
// built in that order, and the damaged-archive test counts on this being entry 0.
const std::map<std::string, std::string>& Files() {
  static const std::map<std::string, std::string> files = {
      {"scenes/index.json", "[{\"name\": \"A\", \"file\": \"scenes/A.json\"}]\n"},
      {"pictures/deep/er/bytes.bin", AllBytes()},
      {"texts/empty.txt", ""},
      {"texts/名字.txt", "好\r\n"},
  };
  return files;
}

void Put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// The same files as a folder and as an archive beside it.
class Sources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders;
    // the removal clears what an earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("ds_reader_" + std::to_string(getpid()));
    fs::remove_all(root);
    std::vector<ds::ArchiveFile> files;
    for (const auto& [name, bytes] : Files()) {
      Put(root / "folder" / name, bytes);
      files.push_back({name, bytes});
    }
    std::string error;
    ASSERT_TRUE(ds::BuildArchive(files, archive, error)) << error;
    Put(root / "content.pack", archive);
    // A real file just above the content folder: a path that climbs out would find it, so its
    // refusal cannot come from a missing file.
    Put(root / "outside.txt", "not content");
  }
  void TearDown() override {
    // The opener goes first, because Use itself calls it. The one a test installs refers to locals
    // of the test body, which no longer exist at this point.
    ContentReader::SetFileOpener(nullptr);
    std::string error;
    ContentReader::Use("content", error);
    fs::remove_all(root);
  }
  std::vector<std::string> Locations() const { return {(root / "folder").string(), (root / "content.pack").string()}; }
  // Each call overwrites the same damaged.pack, so only the latest damage is on disk.
  std::string Damaged(const std::string& bytes) const {
    Put(root / "damaged.pack", bytes);
    return (root / "damaged.pack").string();
  }
  fs::path root;
  std::string archive;
};

TEST_F(Sources, AFolderAndItsArchiveReadTheSameBytes) {
  for (const auto& where : Locations()) {
    SCOPED_TRACE(where);
    std::string error;
    ASSERT_TRUE(ContentReader::Use(where, error)) << error;
    EXPECT_EQ(ContentReader::IsArchive(), where.ends_with(".pack"));
    for (const auto& [name, bytes] : Files()) {
      std::string got;
      ASSERT_TRUE(ContentReader::ReadAll(name, got, error)) << name << ": " << error;
      EXPECT_EQ(got, bytes) << name;
    }
    std::string none;
    EXPECT_FALSE(ContentReader::ReadAll("texts/none.txt", none, error));
    EXPECT_EQ(error, "no such file");
    // List gives full content paths that can be passed straight to Open, in the same order from
    // both sources. The next check shows that it also descends into subfolders.
    EXPECT_EQ(ContentReader::List("texts", ".txt"), (std::vector<std::string>{"texts/empty.txt", "texts/名字.txt"}));
    EXPECT_EQ(ContentReader::List("pictures", ".bin"), std::vector<std::string>{"pictures/deep/er/bytes.bin"});
  }
}

TEST_F(Sources, SeeksAndShortReadsBehaveAlikeInBoth) {
  const std::string bytes = AllBytes();
  for (const auto& where : Locations()) {
    SCOPED_TRACE(where);
    std::string error;
    ASSERT_TRUE(ContentReader::Use(where, error)) << error;
    auto s = ContentReader::Open("pictures/deep/er/bytes.bin", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->Size(), static_cast<int64_t>(bytes.size()));
    // Smaller than the 768-byte file, so no single read can return all of it.
    char buf[600];
    // Back and forth: every kind of seek lands where it says and reads from there.
    EXPECT_EQ(s->Seek(-10, SEEK_END), s->Size() - 10);
    ASSERT_EQ(s->Read(buf, sizeof buf), 10u);  // short: only 10 left
    EXPECT_EQ(std::string(buf, 10), bytes.substr(bytes.size() - 10));
    EXPECT_EQ(s->Read(buf, sizeof buf), 0u);  // at the end
    // Running into the end is not a failure; Failed is kept for bytes that should have been there.
    EXPECT_FALSE(s->Failed());
    EXPECT_EQ(s->Seek(300, SEEK_SET), 300);
    ASSERT_EQ(s->Read(buf, 5), 5u);
    EXPECT_EQ(std::string(buf, 5), bytes.substr(300, 5));
    // The last read ended at 305, and 305 - 105 = 200.
    EXPECT_EQ(s->Seek(-105, SEEK_CUR), 200);
    ASSERT_EQ(s->Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), bytes.substr(200, 3));
    // Outside the file: refused, the position kept.
    for (auto [offset, whence] : {std::pair{-1, SEEK_SET}, {1, SEEK_END}, {-204, SEEK_CUR}, {0, 7}})
      EXPECT_EQ(s->Seek(offset, whence), -1) << offset << " " << whence;
    // The last good read went from 200 to 203. The refused seeks aimed at -1, one past the end,
    // 203 - 204 = -1, and an unknown whence.
    EXPECT_EQ(s->Tell(), 203);
    // Small reads add up to the whole.
    s->Seek(0, SEEK_SET);
    std::string chunks;
    // 768 is 109 * 7 + 5, so the last read that returns data is a short one of 5 bytes, and the 0
    // after it ends the loop.
    for (size_t n; (n = s->Read(buf, 7)) > 0;) chunks.append(buf, n);
    EXPECT_EQ(chunks, bytes);
  }
}

TEST_F(Sources, AFileThatShrinksAfterOpeningReadsShortAndSaysSo) {
  std::string error;
  ASSERT_TRUE(ContentReader::Use((root / "folder").string(), error));
  auto s = ContentReader::Open("pictures/deep/er/bytes.bin", error);
  ASSERT_TRUE(s) << error;
  // The stream was opened at 768 bytes, so stopping at 100 is a loss of data, not the end of the
  // file.
  fs::resize_file(root / "folder/pictures/deep/er/bytes.bin", 100);
  char buf[300];
  EXPECT_EQ(s->Read(buf, sizeof buf), 100u);
  EXPECT_TRUE(s->Failed());
}

TEST_F(Sources, PathsOutsideTheSafeFormAreRefusedInBoth) {
  // The last path needs its explicit length of 20: built from the literal alone it would stop at
  // the NUL and become the valid texts/empty.txt.
  const std::string bad[] = {"",          "/etc/hostname", "../outside.txt", "texts/../../outside.txt",
                             "./texts/empty.txt", "texts/./empty.txt", "texts//empty.txt", "texts/",
                             "texts\\empty.txt", std::string("texts/empty.txt\0.png", 20)};
  for (const auto& where : Locations()) {
    std::string error;
    ASSERT_TRUE(ContentReader::Use(where, error)) << error;
    for (const auto& path : bad) {
      SCOPED_TRACE(where + ": " + path);
      EXPECT_FALSE(ContentReader::ValidPath(path));
      EXPECT_FALSE(ContentReader::Open(path, error));
      EXPECT_EQ(error.rfind("not a content path (", 0), 0u) << error;
    }
  }
  EXPECT_TRUE(ContentReader::ValidPath("a/b.c/..d/e..f"));  // dots inside names are names
}

TEST_F(Sources, ADamagedArchiveIsRefusedWithItsFaultNamed) {
  // Overwrites as many bytes as it is given, so the archive keeps its length and everything after
  // the patch stays in place.
  auto with = [&](size_t at, const std::string& bytes) { return std::string(archive).replace(at, bytes.size(), bytes); };
  // The archive's numbers are low byte first: le(1000, 4) gives E8 03 00 00.
  auto le = [](uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i) & 0xff);
    return s;
  };
  // The first entry's name starts at 18; its offset follows the name.
  const std::string first = Files().begin()->first;
  // The name has 26 characters, so the 8-byte offset is at 44 and the 8-byte size at 52.
  const size_t firstOffset = 18 + first.size();
  std::string twice, error;
  ASSERT_TRUE(ds::BuildArchive({{"a.txt", "1"}, {"b.txt", "2"}}, twice, error));
  // BuildArchive refuses double names, so the second name is changed to a.txt in the finished
  // bytes.
  twice[twice.find("b.txt")] = 'a';
  struct Case {
    std::string what, bytes, fault;
  };
  // The cut at 40 falls inside the first name, which runs from 18 to 43. A size of all ones makes
  // offset + size wrap round to offset - 1, which a plain check of the sum would accept.
  const Case cases[] = {
      {"cut inside the data", archive.substr(0, archive.size() - 1), "lies outside the archive's data"},
      {"cut inside the directory", archive.substr(0, 40), "the directory (" },
      {"too short for the head", "DSPACK1\n", "the content archive is damaged: too short for its head"},
      {"another mark", with(0, "DSPACK9\n"), "neither a content folder nor a content archive"},
      {"more entries than the directory holds", with(8, le(1000, 4)), "1000 entries cannot fit"},
      {"an offset past the end", with(firstOffset, le(archive.size() + 5, 8)), "entry 0 ('" + first + "') lies outside"},
      {"an offset into the directory", with(firstOffset, le(3, 8)), "lies outside the archive's data"},
      {"a size that wraps around", with(firstOffset + 8, le(~0ull, 8)), "lies outside"},
      {"an unsafe name", with(18, "../"), "entry 0 has a name that is not a content path (a '.' or '..' part)"},
      {"a name twice", twice, "entry 1 ('a.txt') has the name of an earlier entry"},
      {"one entry fewer than written", with(8, le(Files().size() - 1, 4)), "bytes left over after the last directory entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Damaged(c.bytes);
    EXPECT_FALSE(ContentReader::Use(file, error));
    EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_FALSE(ContentReader::Open(first, error)) << "nothing is read from a refused archive";
  }
}

TEST_F(Sources, AnArchiveReplacedWhileInUseIsNotReadAtOldOffsets) {
  std::string error;
  ASSERT_TRUE(ContentReader::Use((root / "content.pack").string(), error));
  std::string bigger;
  ASSERT_TRUE(ds::BuildArchive({{"texts/empty.txt", "now longer"}}, bigger, error));
  // The new archive has one entry where the old had four, and texts/empty.txt grows from 0 to 10
  // bytes, so the directory read by Use no longer fits the file.
  Put(root / "content.pack", bigger);
  EXPECT_FALSE(ContentReader::Open("texts/empty.txt", error));
  EXPECT_NE(error.find("has changed since it was opened"), std::string::npos) << error;
}

TEST_F(Sources, AnInstalledFileOpenerServesFolderAndArchiveAlike) {
  // A stand-in for a package's assets: files that only a stream reaches.
  struct Memory : ds::ContentStream {
    explicit Memory(std::string b) : ContentStream(static_cast<int64_t>(b.size())), bytes(std::move(b)) {}
    // Copies without a bounds check, so pos and n must lie within the size given to the base
    // class.
    size_t ReadAt(int64_t pos, void* dst, size_t n) override {
      std::memcpy(dst, bytes.data() + pos, n);
      return n;
    }
    std::string bytes;
  };
  std::map<std::string, std::string> assets = {{"app.pack", archive}};
  for (const auto& [name, bytes] : Files()) assets["assets/" + name] = bytes;
  std::vector<std::string> opened;
  ContentReader::SetFileOpener([&](const std::string& file, std::string& error) -> std::unique_ptr<ds::ContentStream> {
    opened.push_back(file);
    auto it = assets.find(file);
    if (it == assets.end()) {
      error = "no such asset";
      return nullptr;
    }
    return std::make_unique<Memory>(it->second);
  });
  for (const std::string where : {"assets", "app.pack"}) {
    SCOPED_TRACE(where);
    std::string error, got;
    ASSERT_TRUE(ContentReader::Use(where, error)) << error;
    ASSERT_TRUE(ContentReader::ReadAll("texts/名字.txt", got, error)) << error;
    EXPECT_EQ(got, "好\r\n");
  }
  // Use tries "assets" as a file first, and the opener's refusal makes it count as a folder. The
  // archive is opened twice: once by Use for its directory and once for the file read from it.
  EXPECT_EQ(opened, (std::vector<std::string>{"assets", "assets/texts/名字.txt", "app.pack", "app.pack"}));
}

TEST(ArchiveBuild, NamesThatCouldNotBeReadBackAreRefused) {
  std::string out, error;
  EXPECT_FALSE(ds::BuildArchive({{"a.txt", "1"}, {"a.txt", "2"}}, out, error));
  EXPECT_EQ(error, "'a.txt' comes twice");
  // The builder applies the reader's path rule, so a bad name fails when the archive is made and
  // not when it is read.
  EXPECT_FALSE(ds::BuildArchive({{"sub\\a.txt", "1"}}, out, error));
  EXPECT_EQ(error, "'sub\\a.txt' is not a content path (a '\\' in it)");
}

}  // namespace
