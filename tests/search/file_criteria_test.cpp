/*
 * Tests how FileCriteria turns its FileName, Location, Folders and Paths into search targets, and
 * how its Filters accept or reject a file. The tests write paths with "/" and convert them with P.
 * PathOnlyFileSystem resolves relative names against "/cwd" and counts those calls. Targets
 * flattens the result into TargetView values so they can be compared. The criteria keep the
 * targets they build, and each setter either keeps or drops them: WhatDropsTheBuiltTargets and
 * TargetsAreBuiltOnceAndRebuiltAfterAChange pin down which.
 */
#include "search/file_criteria.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/path.h"
#include "search/content_criteria.h"

namespace ostrel::search {
namespace {

// A path written with "/" in the platform's separator.
std::string P(std::string_view text) {
  // Replaces every "/" with the platform's separator, so one test table serves every platform; on
  // a platform whose separator is "/" the text comes back unchanged.
  std::string result(text);
  for (auto& c : result) {
    if (c == '/') c = platform::kPathSeparator;
  }
  return result;
}

// Only FullPath is used by the criteria: a relative path is taken from the folder "/cwd".
class PathOnlyFileSystem : public platform::FileSystem {
 public:
  bool List(const std::string&, std::string_view, platform::DirListing&) override {
    return false;
  }
  ostrel::platform::DeletionOutcome DeleteListedFile(const std::string&,
                                                     const ostrel::platform::FileId&) override {
    return ostrel::platform::OutcomeOf(false);
  }
  ostrel::platform::DeletionOutcome RemoveFolder(const std::string&) override {
    return ostrel::platform::OutcomeOf(false);
  }
  bool FileExists(const std::string&) override { return false; }
  bool FolderExists(const std::string&) override { return false; }
  // A name starting with the separator is taken as absolute and returned as is; anything else,
  // including the empty string, gets "/cwd/" in front, e.g. "rel" becomes "/cwd/rel".
  std::string FullPath(const std::string& path) override {
    // Counted so a test can tell whether the targets were rebuilt: building them for Location "/a"
    // costs one call, and a cached answer costs none.
    ++fullPathCalls;
    if (!path.empty() && path.front() == platform::kPathSeparator) return path;
    return P("/cwd/") + path;
  }
  std::unique_ptr<platform::FileReader> OpenRead(const std::string&) override { return nullptr; }
  bool ReadWholeFile(const std::string&, std::string&) override { return false; }
  bool ReplaceFile(const std::string&, std::string_view) override { return false; }
  bool CreateFolders(const std::string&) override { return false; }

  int fullPathCalls = 0;
};

// A plain copy of the target fields the tests compare, so EXPECT_EQ can check the folder, masks
// and walk settings of each target.
struct TargetView {
  std::string folder;
  std::vector<std::string> masks;
  bool subfolders;
  std::uint16_t minLevel;
  std::uint16_t maxLevel;
};

std::vector<TargetView> Targets(FileCriteria& criteria) {
  // A fresh file system on each call; when the criteria already hold built targets it goes unused,
  // because Targets returns the cached list.
  PathOnlyFileSystem fs;
  std::vector<TargetView> result;
  for (const auto& target : criteria.Targets(fs)) {
    result.push_back(
        {target.folder, target.fileMasks, target.subfolders, target.minLevel, target.maxLevel});
  }
  return result;
}

TEST(FileCriteria, DefaultsAcceptEverythingAndListNothing) {
  FileCriteria criteria;
  EXPECT_EQ(criteria.FileName(), "");
  EXPECT_EQ(criteria.Location(), "");
  EXPECT_TRUE(criteria.Paths().empty());
  EXPECT_TRUE(criteria.Subfolders());
  EXPECT_EQ(criteria.MinLevel(), 0);
  EXPECT_EQ(criteria.MaxLevel(), 0);
  EXPECT_TRUE(criteria.Filters().empty());
  // With no Location, Folders or Paths there is nothing to walk, while an empty filter list
  // accepts every file.
  EXPECT_TRUE(Targets(criteria).empty());
  EXPECT_TRUE(criteria.Matches(P("/a/"), "b.tmp"));
}

TEST(FileCriteria, FileNameGivesTheMasksOfEveryLocationTarget) {
  FileCriteria criteria;
  criteria.SetLocation(P("/a;/b"));
  auto targets = Targets(criteria);
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].folder, P("/a/"));
  // With FileName empty every target gets the single mask "*.*".
  EXPECT_EQ(targets[0].masks, std::vector<std::string>{"*.*"});
  EXPECT_EQ(targets[1].folder, P("/b/"));

  // Masks are split on ";" and trimmed. "*.TMP" is dropped as a repeat of "*.tmp" because masks
  // compare without regard to case, and the first spelling is kept.
  criteria.SetFileName("*.tmp; *.bak ;*.TMP");
  targets = Targets(criteria);
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].masks, (std::vector<std::string>{"*.tmp", "*.bak"}));
  EXPECT_EQ(targets[1].masks, (std::vector<std::string>{"*.tmp", "*.bak"}));
}

// Each Location item against criteria with Subfolders false, MinLevel 7 and MaxLevel 9, so it
// shows which values the prefix replaces.
TEST(FileCriteria, LocationPrefixes) {
  struct Case {
    const char* item;
    const char* folder;  // "" for no target
    bool subfolders;
    std::uint16_t minLevel;
    std::uint16_t maxLevel;
  };
  // A number before ">" sets the maximum level, turns Subfolders on and resets the minimum to 0;
  // "A-B>" sets both levels, spaces allowed. A part that is missing or not a number leaves the
  // criteria's value ("-5>" gives 7 and 5, "x>" gives 0 and 9). "<" turns Subfolders off. 70000
  // keeps its low 16 bits: 70000 - 65536 = 4464. A prefix with no folder after it gives no target.
  const Case cases[] = {
      {"/data", "/data/", false, 7, 9},
      {"/data/", "/data/", false, 7, 9},
      {"3>/data", "/data/", true, 0, 3},
      {"1-3>/data", "/data/", true, 1, 3},
      {" 4 - 6 > /data ", "/data/", true, 4, 6},
      {"x>/data", "/data/", true, 0, 9},
      {"-5>/data", "/data/", true, 7, 5},
      {"2->/data", "/data/", true, 2, 9},
      {">/data", "/data/", true, 7, 9},
      {"<  /data", "/data/", false, 7, 9},
      {"70000>/data", "/data/", true, 0, 70000 & 0xFFFF},
      {"3>rel", "/cwd/rel/", true, 0, 3},
      {"3>", "", false, 0, 0},
      {"<", "", false, 0, 0},
  };
  for (const auto& c : cases) {
    FileCriteria criteria;
    criteria.SetSubfolders(false);
    criteria.SetMinLevel(7);
    criteria.SetMaxLevel(9);
    criteria.SetLocation(P(c.item));
    const auto targets = Targets(criteria);
    // An empty expected folder marks an item that must yield no target at all.
    if (*c.folder == '\0') {
      EXPECT_TRUE(targets.empty()) << c.item;
      continue;
    }
    ASSERT_EQ(targets.size(), 1u) << c.item;
    EXPECT_EQ(targets[0].folder, P(c.folder)) << c.item;
    EXPECT_EQ(targets[0].subfolders, c.subfolders) << c.item;
    EXPECT_EQ(targets[0].minLevel, c.minLevel) << c.item;
    EXPECT_EQ(targets[0].maxLevel, c.maxLevel) << c.item;
  }
}

TEST(FileCriteria, RepeatedLocationFoldersMergeIntoOneTarget) {
  FileCriteria criteria;
  criteria.SetFileName("*.log");
  // "/a" and "3>/a/" name one folder, so they merge; the trailing ";" adds an empty item that
  // names nothing.
  criteria.SetLocation(P("/a;3>/a/;/b/;"));
  const auto targets = Targets(criteria);
  ASSERT_EQ(targets.size(), 2u);
  // The later mention gives the folder's form and settings; the masks are listed once.
  EXPECT_EQ(targets[0].folder, P("/a/"));
  EXPECT_EQ(targets[0].masks, std::vector<std::string>{"*.log"});
  EXPECT_TRUE(targets[0].subfolders);
  EXPECT_EQ(targets[0].maxLevel, 3);
  EXPECT_EQ(targets[1].folder, P("/b/"));
}

// A folder of Folders is one target named exactly as given, whatever it holds: against criteria
// with Subfolders false, MinLevel 7 and MaxLevel 9 nothing of the name is read as a prefix.
TEST(FileCriteria, FoldersAreTargetsNamedExactlyAsGiven) {
  // Each name holds ";", ">", "<", "*", "?" or spaces that would mean something in a Location
  // text. Names without a leading "/", such as "3>/data" or ">", become folders under "/cwd" named
  // with those characters.
  const char* const names[] = {
      "/x/r;",  "/x/r;/x/victim", "/x/q>x",     "3>/data", "/x/3>d", "<x",          "/x/<y",
      "/x/a*b", "/x/c?d",         "/x/1-2>/e/", "/x/ f ;", ">",      "/x/a;b;;c/d",
  };
  for (const char* name : names) {
    FileCriteria criteria;
    criteria.SetFileName("*.tmp;*.log");
    criteria.SetSubfolders(false);
    criteria.SetMinLevel(7);
    criteria.SetMaxLevel(9);
    criteria.SetFolders({P(name)});
    const auto targets = Targets(criteria);
    ASSERT_EQ(targets.size(), 1u) << name;
    // The expected folder is the name itself, made absolute through "/cwd" when relative, with one
    // separator added at the end.
    const std::string expected =
        platform::WithTrailingSeparator(name[0] == '/' ? P(name) : P("/cwd/") + P(name));
    EXPECT_EQ(targets[0].folder, expected) << name;
    EXPECT_EQ(targets[0].masks, (std::vector<std::string>{"*.tmp", "*.log"})) << name;
    EXPECT_FALSE(targets[0].subfolders) << name;
    EXPECT_EQ(targets[0].minLevel, 7) << name;
    EXPECT_EQ(targets[0].maxLevel, 9) << name;
  }
}

TEST(FileCriteria, FoldersComeAfterTheLocationAndBeforeThePaths) {
  FileCriteria criteria;
  criteria.SetFileName("*.a");
  criteria.SetLocation(P("/l"));
  criteria.SetFolders({P("/f;g"), "", P("/l/"), P("/h")});
  criteria.SetPaths({P("/p/*.x"), P("/h/*.y")});
  const auto targets = Targets(criteria);
  ASSERT_EQ(targets.size(), 4u);
  // An empty name names nothing; a folder named twice is one target with the masks of both.
  EXPECT_EQ(targets[0].folder, P("/l/"));
  EXPECT_EQ(targets[1].folder, P("/f;g/"));
  EXPECT_EQ(targets[2].folder, P("/h/"));
  EXPECT_EQ(targets[2].masks, (std::vector<std::string>{"*.a", "*.y"}));
  EXPECT_EQ(targets[3].folder, P("/p/"));
}

TEST(FileCriteria, PathsLines) {
  struct Case {
    const char* line;
    const char* folder;  // "" for no target
    const char* mask;
    bool subfolders;
    std::uint16_t maxLevel;
  };
  // A line splits at its last separator into folder and mask; a bare folder gets "*.*". A line
  // with no folder part, or only blanks, yields nothing. Lines without a prefix take the
  // criteria's own settings, here Subfolders on and maximum level 0.
  const Case cases[] = {
      {"/logs/*.log", "/logs/", "*.log", true, 0},
      {"/logs/", "/logs/", "*.*", true, 0},
      {"  /logs/a?.txt  ", "/logs/", "a?.txt", true, 0},
      {"2>/logs/*.log", "/logs/", "*.log", true, 2},
      {"</logs/*.log", "/logs/", "*.log", false, 0},
      {"rel/*.log", "/cwd/rel/", "*.log", true, 0},
      {"*.log", "", "", true, 0},
      {"   ", "", "", true, 0},
  };
  for (const auto& c : cases) {
    FileCriteria criteria;
    criteria.SetPaths({P(c.line)});
    const auto targets = Targets(criteria);
    if (*c.folder == '\0') {
      EXPECT_TRUE(targets.empty()) << c.line;
      continue;
    }
    ASSERT_EQ(targets.size(), 1u) << c.line;
    EXPECT_EQ(targets[0].folder, P(c.folder)) << c.line;
    EXPECT_EQ(targets[0].masks, std::vector<std::string>{c.mask}) << c.line;
    EXPECT_EQ(targets[0].subfolders, c.subfolders) << c.line;
    EXPECT_EQ(targets[0].maxLevel, c.maxLevel) << c.line;
  }
}

TEST(FileCriteria, PathsLineMergesWithTheLocationTargetOfItsFolder) {
  FileCriteria criteria;
  criteria.SetFileName("*.a;*.b");
  criteria.SetLocation(P("3>/x;/y"));
  criteria.SetPaths({P("</x/*.txt"), P("/z/*.c"), P("/x/*.A")});
  const auto targets = Targets(criteria);
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0].folder, P("/x/"));
  EXPECT_EQ(targets[0].masks, (std::vector<std::string>{"*.a", "*.b", "*.txt"}));
  // The last line naming the folder sets its walk: subfolders on again, levels of the criteria.
  EXPECT_TRUE(targets[0].subfolders);
  EXPECT_EQ(targets[0].maxLevel, 0);
  EXPECT_EQ(targets[1].folder, P("/y/"));
  EXPECT_EQ(targets[2].folder, P("/z/"));
  EXPECT_EQ(targets[2].masks, std::vector<std::string>{"*.c"});
}

// Folders are named as the platform's file system names them: on POSIX /d/Up and /d/up are two
// folders, each searched; on Windows they are one. Masks compare without regard to case.
TEST(FileCriteria, FoldersDifferingInCaseAreOneOnlyOnWindows) {
  FileCriteria criteria;
  criteria.SetFileName("*.txt;*.TXT");
  // "/d/Up" and "/d/up" differ only in case; the Paths line then merges with whichever target the
  // platform treats as its folder.
  criteria.SetLocation(P("/d/Up;/d/up"));
  criteria.SetPaths({P("/d/up/*.log")});
  const auto targets = Targets(criteria);
#ifdef _WIN32
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].masks, (std::vector<std::string>{"*.txt", "*.log"}));
#else
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].folder, P("/d/Up/"));
  EXPECT_EQ(targets[0].masks, std::vector<std::string>{"*.txt"});
  EXPECT_EQ(targets[1].folder, P("/d/up/"));
  EXPECT_EQ(targets[1].masks, (std::vector<std::string>{"*.txt", "*.log"}));
#endif
  // Paths lines compare as whole lines by the platform's rule: on POSIX a change of case in the
  // mask alone still makes a different line.
  criteria.SetPaths({"/a/*.x", "/A/*.x", "/a/*.X"});
#ifdef _WIN32
  EXPECT_EQ(criteria.Paths(), (std::vector<std::string>{"/a/*.x"}));
#else
  EXPECT_EQ(criteria.Paths(), (std::vector<std::string>{"/a/*.x", "/A/*.x", "/a/*.X"}));
#endif
}

TEST(FileCriteria, ListsHoldEachLineOnce) {
  FileCriteria criteria;
  criteria.SetPaths({"/a/*.x", "/a/*.x", "/b/"});
  EXPECT_EQ(criteria.Paths(), (std::vector<std::string>{"/a/*.x", "/b/"}));
  // AddPathLine reports whether the line was new; a repeated line leaves the list as it was.
  EXPECT_FALSE(criteria.AddPathLine("/b/"));
  EXPECT_TRUE(criteria.AddPathLine("/c/"));
  EXPECT_EQ(criteria.Paths().size(), 3u);

  criteria.SetFilters({"*.tmp", "*.TMP", ">*/keep/*"});
  EXPECT_EQ(criteria.Filters(), (std::vector<std::string>{"*.tmp", ">*/keep/*"}));
  EXPECT_FALSE(criteria.AddFilter(">*/KEEP/*"));
  EXPECT_TRUE(criteria.AddFilter("*.bak"));
  EXPECT_EQ(criteria.Filters().size(), 3u);
}

TEST(FileCriteria, WhatDropsTheBuiltTargets) {
  struct Case {
    const char* change;
    std::function<void(FileCriteria&)> apply;
    bool drops;
  };
  // FileName and Folders compare by exact text, so a change of case alone drops the built targets.
  // A repeated Paths line is not added, so nothing changes. Filters affect only Matches, so no
  // filter change drops the targets.
  const Case cases[] = {
      {"same FileName", [](auto& c) { c.SetFileName("*.tmp"); }, false},
      {"FileName in other case", [](auto& c) { c.SetFileName("*.TMP"); }, true},
      {"same Location", [](auto& c) { c.SetLocation("/a"); }, false},
      {"other Location", [](auto& c) { c.SetLocation("/b"); }, true},
      {"same Folders", [](auto& c) { c.SetFolders({"/f;"}); }, false},
      {"other Folders",
       [](auto& c) {
         c.SetFolders({"/f;", "/g"});
       },
       true},
      {"Folders in other case", [](auto& c) { c.SetFolders({"/F;"}); }, true},
      {"same Subfolders", [](auto& c) { c.SetSubfolders(true); }, false},
      {"other Subfolders", [](auto& c) { c.SetSubfolders(false); }, true},
      {"same MinLevel", [](auto& c) { c.SetMinLevel(0); }, false},
      {"other MinLevel", [](auto& c) { c.SetMinLevel(2); }, true},
      {"same MaxLevel", [](auto& c) { c.SetMaxLevel(0); }, false},
      {"other MaxLevel", [](auto& c) { c.SetMaxLevel(2); }, true},
      {"Paths set", [](auto& c) { c.SetPaths({"/p/*.x"}); }, true},
      {"Paths line added", [](auto& c) { c.AddPathLine("/q/"); }, true},
      {"Paths line repeated", [](auto& c) { c.AddPathLine("/p/*.x"); }, false},
      {"Paths cleared", [](auto& c) { c.ClearPaths(); }, true},
      {"Filters set", [](auto& c) { c.SetFilters({"*.bak"}); }, false},
      {"Filter added", [](auto& c) { c.AddFilter("*.old"); }, false},
      {"Filters cleared", [](auto& c) { c.ClearFilters(); }, false},
      {"Clear", [](auto& c) { c.Clear(); }, true},
      {"InvalidateTargets", [](auto& c) { c.InvalidateTargets(); }, true},
  };
  for (const auto& c : cases) {
    FileCriteria criteria;
    criteria.SetFileName("*.tmp");
    criteria.SetLocation("/a");
    criteria.SetFolders({"/f;"});
    criteria.SetPaths({"/p/*.x"});
    criteria.SetFilters({"*.bak"});
    PathOnlyFileSystem fs;
    // Builds the targets first, so each case starts from criteria that hold them.
    criteria.Targets(fs);
    ASSERT_TRUE(criteria.TargetsBuilt());
    c.apply(criteria);
    EXPECT_EQ(!criteria.TargetsBuilt(), c.drops) << c.change;
  }
}

TEST(FileCriteria, TargetsAreBuiltOnceAndRebuiltAfterAChange) {
  FileCriteria criteria;
  criteria.SetLocation(P("/a"));
  PathOnlyFileSystem fs;
  // The address of the first result is kept to show that later calls return the same stored list
  // rather than a new one.
  const TargetPaths* first = &criteria.Targets(fs);
  criteria.Targets(fs);
  EXPECT_EQ(fs.fullPathCalls, 1);
  EXPECT_EQ(first, &criteria.Targets(fs));

  criteria.SetLocation(P("/b;/c"));
  const auto& rebuilt = criteria.Targets(fs);
  ASSERT_EQ(rebuilt.Count(), 2u);
  EXPECT_EQ(rebuilt[0].folder, P("/b/"));
}

TEST(FileCriteria, FiltersFirstFittingLineDecides) {
  struct Case {
    std::vector<std::string> filters;
    const char* folder;
    const char* name;
    bool accepted;
  };
  // Filters are matched against folder and name joined, e.g. "/c/keep/a.tmp". The first fitting
  // line decides: ">" accepts, while a plain pattern or "<" rejects. When no line fits, the file
  // is accepted. ">" and "<" alone leave an empty pattern, which never fits, so in {">", "*"} the
  // "*" decides.
  const Case cases[] = {
      {{}, "/c/", "a.tmp", true},
      {{">*/keep/*", "*.tmp"}, "/c/keep/", "a.tmp", true},
      {{">*/keep/*", "*.tmp"}, "/c/other/", "a.tmp", false},
      {{">*/keep/*", "*.tmp"}, "/c/other/", "a.txt", true},
      {{"*.tmp", ">*/keep/*"}, "/c/keep/", "a.tmp", false},
      {{"<*.bak"}, "/c/", "a.bak", false},
      {{"<*.bak"}, "/c/", "a.bat", true},
      // A name without a dot is tested with one appended.
      {{"*."}, "/c/dir/", "README", false},
      {{"*."}, "/c/dir/", "README.md", true},
      {{"*/readme.*"}, "/c/dir/", "README", false},
      // An empty pattern never fits.
      {{"", ">", "<"}, "/c/", "a.tmp", true},
      {{">", "*"}, "/c/", "a.tmp", false},
      // Case never matters, per character.
      {{"*/ПАПКА/*"}, "/c/папка/", "файл.txt", false},
      {{"/usr/*", "/var/*", ">/var/tmp/*"}, "/var/tmp/", "x.log", false},
      {{">/var/tmp/*", "/usr/*", "/var/*"}, "/var/tmp/", "x.log", true},
      {{">/var/tmp/*", "/usr/*", "/var/*"}, "/var/log/", "x.log", false},
  };
  for (const auto& c : cases) {
    FileCriteria criteria;
    std::vector<std::string> filters;
    for (const auto& line : c.filters) filters.push_back(P(line));
    criteria.SetFilters(filters);
    EXPECT_EQ(criteria.Matches(P(c.folder), c.name), c.accepted)
        << c.folder << c.name << " with " << c.filters.size() << " filters";
  }
}

TEST(FileCriteria, ClearAndCopy) {
  FileCriteria source;
  source.SetFileName("*.tmp");
  source.SetLocation(P("/a"));
  source.SetFolders({P("/f;3>g")});
  source.SetPaths({P("/p/*.x")});
  source.SetFilters({"*.bak"});
  source.SetSubfolders(false);
  source.SetMinLevel(2);
  source.SetMaxLevel(5);

  FileCriteria copy;
  // Copy assignment carries every setting over, including the Folders text "/f;3>g" exactly as
  // given.
  copy = source;
  EXPECT_EQ(copy.FileName(), "*.tmp");
  EXPECT_EQ(copy.Location(), P("/a"));
  EXPECT_EQ(copy.Folders(), std::vector<std::string>{P("/f;3>g")});
  EXPECT_EQ(copy.Paths(), source.Paths());
  EXPECT_EQ(copy.Filters(), source.Filters());
  EXPECT_FALSE(copy.Subfolders());
  EXPECT_EQ(copy.MinLevel(), 2);
  EXPECT_EQ(copy.MaxLevel(), 5);

  // A copy takes the source's built targets with it, and drops them on its own changes only.
  PathOnlyFileSystem fs;
  source.Targets(fs);
  // The copy-constructed criteria hold the source's built targets: one each for "/a", "/f;3>g" and
  // "/p". Changing the copy drops only its own targets; the source keeps its.
  FileCriteria constructed(source);
  EXPECT_TRUE(constructed.TargetsBuilt());
  EXPECT_EQ(Targets(constructed).size(), 3u);
  constructed.SetFileName("*.log");
  EXPECT_FALSE(constructed.TargetsBuilt());
  EXPECT_TRUE(source.TargetsBuilt());

  // Clear brings back the defaults of a new FileCriteria, with Subfolders on and both levels 0.
  copy.Clear();
  EXPECT_EQ(copy.FileName(), "");
  EXPECT_EQ(copy.Location(), "");
  EXPECT_TRUE(copy.Folders().empty());
  EXPECT_TRUE(copy.Paths().empty());
  EXPECT_TRUE(copy.Filters().empty());
  EXPECT_TRUE(copy.Subfolders());
  EXPECT_EQ(copy.MinLevel(), 0);
  EXPECT_EQ(copy.MaxLevel(), 0);
}

}  // namespace
}  // namespace ostrel::search
