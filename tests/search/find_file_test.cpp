#include "search/find_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fake_tree_file_system.h"
#include "platform/attributes.h"
#include "platform/dispatcher.h"
#include "platform/local_time.h"
#include "support/native_path.h"

namespace ostrel::search {
namespace {

using namespace std::chrono_literals;
using platform::kAttrDirectory;
using platform::kAttrReadonly;
using platform::kAttrSystem;
using Events = std::vector<std::string>;

// A search over a fake tree that records its events as "folder /t/", "match /t/a.log",
// "begin", "finish", in the order they were raised. Tests write paths with "/": locations go to
// the program in the platform's form, and the events it raises are recorded with "/" again.
class FindFileTest : public ::testing::Test {
 protected:
  FindFileTest() { Record(*finder); }

  void Record(FindFile& target) {
    target.OnSearchBegin = [this](FindFile&) { Add("begin"); };
    target.OnSearchFinish = [this](FindFile&) { Add("finish"); };
    target.OnFolderChange = [this](FindFile&, const std::string& folder, FolderIgnore& ignore) {
      Add("folder " + folder);
      if (auto found = answers.find(test::SlashPath(folder)); found != answers.end()) {
        ignore = found->second;
      }
    };
    target.OnFileMatch = [this](FindFile&, const FileDetails& details) {
      Add("match " + details.location + details.name);
    };
  }

  // Names hold no separator, so only the paths in `event` change.
  void Add(const std::string& event) {
    std::lock_guard lock(mutex);
    events.push_back(test::SlashPath(event));
  }
  Events Taken() {
    std::lock_guard lock(mutex);
    return std::exchange(events, {});
  }
  // Only the matches, in order.
  Events Matches() {
    Events result;
    for (auto& e : Taken()) {
      if (e.rfind("match ", 0) == 0) result.push_back(e.substr(6));
    }
    return result;
  }

  // The search's targets, written with "/".
  void SetLocation(std::string_view location) {
    finder->Criteria().Files().SetLocation(test::NativePath(location));
  }

  // Runs a threaded search to its end, pumping the dispatcher as the program's loop would.
  // A search that does not end in time fails the test.
  [[nodiscard]] bool PumpUntilIdle() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (finder->Busy() && std::chrono::steady_clock::now() < deadline) {
      dispatcher.WaitAndRun(5ms);
    }
    return !finder->Busy() || GiveUp("the search did not finish");
  }

  // Waits for a signal from a handler on the search's worker; false (the test failed) when
  // none comes in time.
  [[nodiscard]] bool Await(std::future<void> signal) {
    return signal.wait_for(kPatience) == std::future_status::ready ||
           GiveUp("the search raised no event");
  }

  // Fails the test and destroys the component, which stops and waits for its worker, so no
  // handler runs on once the test's own variables are gone.
  bool GiveUp(const char* what) {
    ADD_FAILURE() << what << " within " << kPatience.count() << " s";
    finder.reset();
    return false;
  }

  static constexpr std::chrono::seconds kPatience{30};

  fake::FakeTreeFileSystem fs;
  platform::QueueDispatcher dispatcher;
  std::unique_ptr<FindFile> finder = std::make_unique<FindFile>(fs, dispatcher);
  std::map<std::string, FolderIgnore> answers;
  std::mutex mutex;
  Events events;
};

// The worked example of the walk: masks in order within a folder, then the subfolders in
// listing order, each walked completely before the next.
TEST_F(FindFileTest, ReportsMaskByMaskThenSubfoldersDepthFirst) {
  fs.AddFile("/t/a.log");
  fs.AddFile("/t/B.tmp");
  fs.AddFile("/t/c.LOG");
  fs.AddFile("/t/keep.txt");
  fs.AddFile("/t/sub1/x.tmp");
  fs.AddFile("/t/sub1/deeper/y.log");
  fs.AddFile("/t/Sub2/z.log");
  SetLocation("/t");
  finder->Criteria().Files().SetFileName("*.log;*.tmp");
  finder->Execute();
  EXPECT_EQ(Taken(), (Events{"begin", "folder /t/", "match /t/a.log", "match /t/c.LOG",
                             "match /t/B.tmp", "folder /t/sub1/", "match /t/sub1/x.tmp",
                             "folder /t/sub1/deeper/", "match /t/sub1/deeper/y.log",
                             "folder /t/Sub2/", "match /t/Sub2/z.log", "finish"}));
  EXPECT_FALSE(finder->Busy());
  EXPECT_EQ(finder->ActiveCriteria(), nullptr);
  // Each folder is read once, whatever the number of masks.
  EXPECT_EQ(fs.ListingsOf("/t"), 1);
  EXPECT_EQ(fs.TotalListings(), 4);
}

// One report per entry, at the first mask that fits it, whatever the number of masks or of
// targets that reach it ("*.log?" also fits "run.log": "?" matches nothing at the end).
TEST_F(FindFileTest, AnEntryFittingTwoMasksOrTwoTargetsIsReportedOnce) {
  fs.AddFile("/t/log.txt");
  fs.AddFile("/t/other.txt");
  fs.AddFile("/t/run.log");
  fs.AddFile("/t/b.logs");
  fs.AddFile("/t/sub/in.log");
  SetLocation("/t");
  finder->Criteria().Files().SetFileName("*log.txt;log*.txt;*.log;*.log?");
  finder->Execute();
  EXPECT_EQ(Matches(), (Events{"/t/log.txt", "/t/run.log", "/t/b.logs", "/t/sub/in.log"}));

  SetLocation("/t;/t/sub");
  finder->Criteria().Files().SetFileName("*.log;*.log?");
  finder->Execute();
  EXPECT_EQ(Matches(), (Events{"/t/run.log", "/t/b.logs", "/t/sub/in.log"}));
}

TEST_F(FindFileTest, FileDetailsCarryTheEntry) {
  auto& entry = fs.AddFile("/t/a.bin", 1234, platform::kAttrArchive | kAttrReadonly);
  entry.modified = platform::FileTime{1700000000, 0};
  SetLocation("/t/");
  std::vector<FileDetails> seen;
  finder->OnFileMatch = [&](FindFile&, const FileDetails& d) { seen.push_back(d); };
  finder->Execute();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(test::SlashPath(seen[0].location), "/t/");
  EXPECT_EQ(seen[0].name, "a.bin");
  EXPECT_EQ(seen[0].size, 1234);
  EXPECT_EQ(seen[0].attributes, platform::kAttrArchive | kAttrReadonly);
  EXPECT_EQ(seen[0].modified, platform::FileTimeToLocalDateTime(platform::FileTime{1700000000, 0}));
}

struct LevelCase {
  const char* location;
  std::uint16_t minLevel, maxLevel;
  bool subfolders;
  Events folders;
  Events matches;
};

TEST_F(FindFileTest, LevelLimits) {
  fs.AddFile("/t/1.f");
  fs.AddFile("/t/a/2.f");
  fs.AddFile("/t/a/b/3.f");
  fs.AddFile("/t/a/b/c/4.f");
  const LevelCase cases[] = {
      {"/t",
       0,
       0,
       true,
       {"/t/", "/t/a/", "/t/a/b/", "/t/a/b/c/"},
       {"/t/1.f", "/t/a/2.f", "/t/a/b/3.f", "/t/a/b/c/4.f"}},
      {"/t", 1, 1, true, {"/t/"}, {"/t/1.f"}},
      {"/t", 0, 1, true, {"/t/"}, {"/t/1.f"}},
      {"/t",
       2,
       0,
       true,
       {"/t/", "/t/a/", "/t/a/b/", "/t/a/b/c/"},
       {"/t/a/2.f", "/t/a/b/3.f", "/t/a/b/c/4.f"}},
      {"/t", 2, 3, true, {"/t/", "/t/a/", "/t/a/b/"}, {"/t/a/2.f", "/t/a/b/3.f"}},
      {"/t", 0, 0, false, {"/t/"}, {"/t/1.f"}},
      {"2-3>/t", 0, 0, false, {"/t/", "/t/a/", "/t/a/b/"}, {"/t/a/2.f", "/t/a/b/3.f"}},
      {"</t", 0, 0, true, {"/t/"}, {"/t/1.f"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.location) + " min " + std::to_string(c.minLevel) + " max " +
                 std::to_string(c.maxLevel));
    auto& files = finder->Criteria().Files();
    files.SetLocation(test::NativePath(c.location));
    files.SetMinLevel(c.minLevel);
    files.SetMaxLevel(c.maxLevel);
    files.SetSubfolders(c.subfolders);
    finder->Execute();
    Events folders, matches;
    for (auto& e : Taken()) {
      if (e.rfind("folder ", 0) == 0) folders.push_back(e.substr(7));
      if (e.rfind("match ", 0) == 0) matches.push_back(e.substr(6));
    }
    EXPECT_EQ(folders, c.folders);
    EXPECT_EQ(matches, c.matches);
  }
}

TEST_F(FindFileTest, FolderIgnoreAnswers) {
  fs.AddFile("/t/top.f");
  fs.AddFile("/t/p/in-p.f");
  fs.AddFile("/t/p/q/in-q.f");
  fs.AddFile("/t/z/in-z.f");
  struct Case {
    FolderIgnore answer;
    Events expected;
  } cases[] = {
      {FolderIgnore::kNone,
       {"folder /t/", "match /t/top.f", "folder /t/p/", "match /t/p/in-p.f", "folder /t/p/q/",
        "match /t/p/q/in-q.f", "folder /t/z/", "match /t/z/in-z.f"}},
      {FolderIgnore::kJustThis,
       {"folder /t/", "match /t/top.f", "folder /t/p/", "folder /t/p/q/", "match /t/p/q/in-q.f",
        "folder /t/z/", "match /t/z/in-z.f"}},
      {FolderIgnore::kJustSubfolders,
       {"folder /t/", "match /t/top.f", "folder /t/p/", "match /t/p/in-p.f", "folder /t/z/",
        "match /t/z/in-z.f"}},
      {FolderIgnore::kThisAndSubfolders,
       {"folder /t/", "match /t/top.f", "folder /t/p/", "folder /t/z/", "match /t/z/in-z.f"}},
  };
  SetLocation("/t");
  finder->OnSearchBegin = nullptr;
  finder->OnSearchFinish = nullptr;
  for (const auto& c : cases) {
    answers["/t/p/"] = c.answer;
    finder->Execute();
    EXPECT_EQ(Taken(), c.expected) << "answer " << int(c.answer);
  }
}

TEST_F(FindFileTest, AbortFromAHandlerStopsEveryFurtherEvent) {
  for (const char* name : {"/t/a.f", "/t/b.f", "/t/c.f", "/t/s/d.f"}) fs.AddFile(name);
  fs.AddFile("/u/e.f");
  SetLocation("/t;/u");
  finder->OnFileMatch = [this](FindFile& sender, const FileDetails& d) {
    Add("match " + d.location + d.name);
    sender.Abort();
  };
  finder->Execute();
  EXPECT_EQ(Taken(), (Events{"begin", "folder /t/", "match /t/a.f", "finish"}));
  EXPECT_TRUE(finder->Aborted());
  EXPECT_FALSE(finder->Busy());
  // Abort while idle changes nothing; the next search clears the flag.
  finder->Abort();
  EXPECT_TRUE(finder->Aborted());
  finder->OnFileMatch = nullptr;
  finder->Execute();
  EXPECT_FALSE(finder->Aborted());
}

TEST_F(FindFileTest, SkipFolderMaskFollowsTheUnsetStatuses) {
  struct Case {
    const char* what;
    void (*setUp)(AttributesCriteria&);
    std::uint32_t mask;
  } cases[] = {
      {"defaults", [](AttributesCriteria&) {}, 0x6},
      {"cleared", [](AttributesCriteria& a) { a.Clear(); }, 0},
      {"every attribute unset",
       [](AttributesCriteria& a) {
         for (const auto& p : kAttributeProperties) a.SetStatus(p.index, AttributeStatus::kUnset);
       },
       kSkipFolderAttributes},
      {"hidden set, system any-unset",
       [](AttributesCriteria& a) {
         a.SetHidden(AttributeStatus::kSet);
         a.SetSystem(AttributeStatus::kAnyUnset);
       },
       0},
      {"readonly and directory unset",
       [](AttributesCriteria& a) {
         a.Clear();
         a.SetReadonly(AttributeStatus::kUnset);
         a.SetDirectory(AttributeStatus::kUnset);
         a.SetOffline(AttributeStatus::kUnset);
       },
       0x1000},
  };
  for (const auto& c : cases) {
    SearchCriteria criteria;
    c.setUp(criteria.Attributes());
    finder->SetCriteria(criteria);
    std::uint32_t seen = 0xFFFFFFFF;
    finder->OnSearchBegin = [&](FindFile& sender) { seen = sender.SkipFolderMask(); };
    finder->Execute();
    EXPECT_EQ(seen, c.mask) << c.what;
  }
}

TEST_F(FindFileTest, HiddenAndReadonlyFoldersFollowTheirStatuses) {
  fs.AddFolder("/t/.hidden");
  fs.AddFile("/t/.hidden/in-hidden.f");
  fs.AddFolder("/t/locked", kAttrReadonly);
  fs.AddFile("/t/locked/in-locked.f");
  fs.AddFolder("/t/sys", kAttrSystem);
  fs.AddFile("/t/sys/in-sys.f");
  fs.AddFile("/t/plain.f");
  struct Case {
    const char* what;
    void (*setUp)(AttributesCriteria&);
    Events matches;
  } cases[] = {
      {"defaults", [](AttributesCriteria&) {}, {"/t/plain.f", "/t/locked/in-locked.f"}},
      {"hidden ignored",
       [](AttributesCriteria& a) { a.SetHidden(AttributeStatus::kIgnore); },
       {"/t/plain.f", "/t/.hidden/in-hidden.f", "/t/locked/in-locked.f"}},
      // A read-only folder is not reported (Directory at AttributeStatus::kIgnore would report it)
      // but is entered, and its entries are tested.
      {"directory ignored, readonly unset",
       [](AttributesCriteria& a) {
         a.SetDirectory(AttributeStatus::kIgnore);
         a.SetReadonly(AttributeStatus::kUnset);
       },
       {"/t/plain.f", "/t/locked/in-locked.f"}},
      {"directory ignored",
       [](AttributesCriteria& a) { a.SetDirectory(AttributeStatus::kIgnore); },
       {"/t/locked", "/t/plain.f", "/t/locked/in-locked.f"}},
      {"directory set",
       [](AttributesCriteria& a) { a.SetDirectory(AttributeStatus::kSet); },
       {"/t/locked"}},
      {"system set",
       [](AttributesCriteria& a) {
         a.SetSystem(AttributeStatus::kSet);
         a.SetDirectory(AttributeStatus::kIgnore);
       },
       {"/t/sys"}},
  };
  for (const auto& c : cases) {
    SearchCriteria criteria;
    criteria.Files().SetLocation(test::NativePath("/t"));
    c.setUp(criteria.Attributes());
    finder->SetCriteria(criteria);
    finder->Execute();
    EXPECT_EQ(Matches(), c.matches) << c.what;
  }
}

TEST_F(FindFileTest, DotEntriesAreNeverReportedNorEntered) {
  fs.ListDotEntries(true);
  fs.AddFile("/t/a.f");
  SetLocation("/t");
  finder->Criteria().Files().SetFileName("*.*;*");
  finder->Criteria().Attributes().Clear();
  finder->Execute();
  // Once, though both masks fit it.
  EXPECT_EQ(Taken(), (Events{"begin", "folder /t/", "match /t/a.f", "finish"}));
}

TEST_F(FindFileTest, MissingTargetRaisesOneFolderChange) {
  fs.AddFile("/t/a.f");
  SetLocation("/nowhere;/t");
  finder->Execute();
  EXPECT_EQ(Taken(), (Events{"begin", "folder /nowhere/", "folder /t/", "match /t/a.f", "finish"}));
}

TEST_F(FindFileTest, NoTargetsGiveBeginAndFinishOnly) {
  finder->Execute();
  EXPECT_EQ(Taken(), (Events{"begin", "finish"}));
}

TEST_F(FindFileTest, UnreadableFoldersAndLinksYieldNothingAndTheWalkGoesOn) {
  fs.AddFile("/t/a/in-a.f");
  fs.AddFile("/t/b/in-b.f");
  fs.AddFile("/t/c/in-c.f");
  fs.AddFolder("/t/link").noDescend = true;
  fs.AddFile("/t/link/beyond.f");
  fs.FailListing("/t/b");
  SetLocation("/t");
  finder->Execute();
  EXPECT_EQ(Taken(), (Events{"begin", "folder /t/", "folder /t/a/", "match /t/a/in-a.f",
                             "folder /t/b/", "folder /t/c/", "match /t/c/in-c.f", "finish"}));
}

// A file that is gone by the time its content is read is not reported, and nothing breaks.
TEST_F(FindFileTest, AFileThatVanishesBeforeItsContentTestIsNotReported) {
  fs.AddFile("/t/a.txt", 0, platform::kAttrArchive, "needle");
  fs.AddFile("/t/b.txt", 0, platform::kAttrArchive, "needle");
  fs.AddFile("/t/s/c.txt", 0, platform::kAttrArchive, "needle");
  SetLocation("/t");
  finder->Criteria().Content().SetPhrase("needle");
  finder->OnFolderChange = [this](FindFile&, const std::string& folder, FolderIgnore&) {
    if (test::SlashPath(folder) == "/t/") fs.Remove("/t/b.txt");
  };
  finder->Execute();
  EXPECT_EQ(Matches(), (Events{"/t/a.txt", "/t/s/c.txt"}));
}

// The walk keeps its own stack: a tree far deeper than any call stack would bear.
TEST_F(FindFileTest, VeryDeepTreesAreWalkedWithoutRecursion) {
  std::string path = "/t";
  const int depth = 3000;
  for (int i = 0; i < depth; ++i) path += "/d";
  fs.AddFile(path + "/bottom.f");
  SetLocation("/t");
  std::uint16_t deepest = 0;
  finder->OnFolderChange = [&](FindFile& sender, const std::string&, FolderIgnore&) {
    deepest = std::max(deepest, sender.Level());
  };
  finder->Execute();
  EXPECT_EQ(Matches(), (Events{path + "/bottom.f"}));
  EXPECT_EQ(deepest, depth + 1);
  EXPECT_EQ(finder->Level(), 0);
}

// Random trees walked with their listings made ahead on several threads raise exactly the events
// of a plain recursive walk over the same tree: the read-ahead changes when a folder is listed,
// never what is reported nor in which order, whatever the walk leaves out or fails to list.
TEST_F(FindFileTest, ReadAheadRaisesWhatAPlainWalkRaisesOnRandomTrees) {
  constexpr FolderIgnore kSkips[] = {FolderIgnore::kJustThis, FolderIgnore::kJustSubfolders,
                                     FolderIgnore::kThisAndSubfolders};
  for (unsigned seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto chance = [&](unsigned percent) { return random() % 100 < percent; };
    fake::FakeTreeFileSystem tree;
    answers.clear();
    // Folders hang below one of the newest ones, so the tree is deep and wide at once.
    std::vector<std::string> folders{"/r"};
    tree.AddFolder("/r");
    const std::size_t count = 200 + random() % 400;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t recent = std::min<std::size_t>(folders.size(), 24);
      const std::string& parent = folders[folders.size() - 1 - random() % recent];
      const std::string folder = parent + "/" + "dDxX"[random() % 4] + std::to_string(i);
      tree.AddFolder(folder);
      folders.push_back(folder);
      for (unsigned f = random() % 4; f > 0; --f) {
        tree.AddFile(folder + "/" + "aBz"[random() % 3] + std::to_string(random() % 50) +
                     (chance(60) ? ".f" : ".g"));
      }
      if (chance(3)) tree.FailListing(folder);
      if (chance(6)) answers[folder + "/"] = kSkips[random() % 3];
    }

    Events expected;
    const auto walk = [&](auto& self, const std::string& folder) -> void {
      expected.push_back("folder " + folder);
      const auto answer = answers.find(folder);
      const FolderIgnore ignore = answer == answers.end() ? FolderIgnore::kNone : answer->second;
      platform::DirListing entries;
      if (!tree.List(test::NativePath(folder), "*", entries)) return;
      if (ignore == FolderIgnore::kNone || ignore == FolderIgnore::kJustSubfolders) {
        for (const platform::ListedEntry entry : entries) {
          const std::string name(entry.name);
          if ((entry.attributes & kAttrDirectory) == 0 && name.ends_with(".f")) {
            expected.push_back("match " + folder + name);
          }
        }
      }
      if (ignore == FolderIgnore::kNone || ignore == FolderIgnore::kJustThis) {
        for (const platform::ListedEntry entry : entries) {
          if ((entry.attributes & kAttrDirectory) != 0)
            self(self, folder + std::string(entry.name) + "/");
        }
      }
    };
    walk(walk, "/r/");

    FindFile search(tree, dispatcher);
    Record(search);
    search.OnSearchBegin = nullptr;
    search.OnSearchFinish = nullptr;
    search.Criteria().Files().SetLocation(test::NativePath("/r"));
    search.Criteria().Files().SetFileName("*.f");
    search.Execute();
    EXPECT_EQ(Taken(), expected);
    // Each folder opened inside its own parent, and none left open.
    EXPECT_EQ(tree.WrongParents(), 0);
    EXPECT_EQ(tree.OpenFolders(), 0);
  }
}

// A folder stays open while its subfolders wait for their listings, so that they are opened
// inside it; however many folders wait at once, the walk keeps few open (each is a descriptor of
// the process) and opens the others by their paths.
TEST_F(FindFileTest, TheWalkKeepsFewFoldersOpenWhateverTheTree) {
  struct Shape {
    const char* name;
    int width;              // folders beside the next one, at every level
    int depth;              // levels
    int leastInsideParent;  // listings opened inside their parent, at least
  };
  // Wide: 3000 folders each holding one, listed soon after it. Deep: a chain of 1000 folders,
  // each holding 4 more that wait until the whole chain below is walked.
  for (const Shape shape : {Shape{"wide", 3000, 1, 6000}, Shape{"deep", 4, 1000, 1000}}) {
    SCOPED_TRACE(shape.name);
    fake::FakeTreeFileSystem tree;
    std::string chain = "/w";
    for (int level = 0; level < shape.depth; ++level) {
      for (int i = 0; i < shape.width; ++i) {
        tree.AddFile(chain + "/f" + std::to_string(i) + "/inner/x.f");
      }
      chain += "/a";
    }
    FindFile search(tree, dispatcher);
    int matches = 0;
    search.OnFileMatch = [&](FindFile&, const FileDetails&) { ++matches; };
    // A slow walk down the chain: the listings run as far ahead as they may.
    search.OnFolderChange = [](FindFile&, const std::string& folder, FolderIgnore&) {
      if (folder.ends_with("a/") || folder.ends_with("a\\")) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    };
    search.Criteria().Files().SetLocation(test::NativePath("/w"));
    search.Criteria().Files().SetFileName("*.f");
    search.Execute();
    EXPECT_EQ(matches, shape.width * shape.depth);
    EXPECT_EQ(tree.WrongParents(), 0);
    EXPECT_GE(tree.ListingsInsideParent(), shape.leastInsideParent);
    EXPECT_GT(tree.MostOpenFolders(), 0);
    EXPECT_LE(tree.MostOpenFolders(), 300);
    EXPECT_EQ(tree.OpenFolders(), 0);
  }
}

// A stopped walk lets go of the folders it held open as soon as its listing threads have ended,
// not when the component goes.
TEST_F(FindFileTest, AnAbortedWalkKeepsNoFolderOpen) {
  fake::FakeTreeFileSystem tree;
  tree.AddFile("/t/a.f");
  for (int i = 0; i < 200; ++i) {
    tree.AddFile("/t/d" + std::to_string(i) + "/e/b.f");
    tree.AddFile("/t/d" + std::to_string(i) + "/f/b.f");
  }
  FindFile search(tree, dispatcher);
  search.OnFileMatch = [](FindFile& sender, const FileDetails&) { sender.Abort(); };
  search.Criteria().Files().SetLocation(test::NativePath("/t"));
  search.Criteria().Files().SetFileName("*.f");
  search.Execute();
  ASSERT_TRUE(search.Aborted());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (tree.OpenFolders() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(tree.OpenFolders(), 0);
  EXPECT_GT(tree.MostOpenFolders(), 0);
}

TEST_F(FindFileTest, ExecuteWhileBusyIsIgnored) {
  fs.AddFile("/t/a.f");
  fs.AddFile("/t/b.f");
  SetLocation("/t");
  int begins = 0;
  finder->OnSearchBegin = [&](FindFile&) { ++begins; };
  finder->OnFileMatch = [&](FindFile& sender, const FileDetails&) {
    EXPECT_TRUE(sender.Busy());
    sender.Execute();
  };
  finder->Execute();
  EXPECT_EQ(begins, 1);
}

TEST_F(FindFileTest, AnExceptionFromAHandlerEndsTheSearchAndGoesOn) {
  fs.AddFile("/t/a.f");
  fs.AddFile("/t/b.f");
  SetLocation("/t");
  finder->OnFileMatch = [](FindFile&, const FileDetails&) { throw std::runtime_error("boom"); };
  EXPECT_THROW(finder->Execute(), std::runtime_error);
  EXPECT_EQ(Taken(), (Events{"begin", "folder /t/", "finish"}));
  EXPECT_FALSE(finder->Busy());
  EXPECT_EQ(finder->Level(), 0);
}

TEST_F(FindFileTest, AFailingSearchBeginDoesNotLeaveTheComponentBusy) {
  finder->OnSearchBegin = [](FindFile&) { throw std::runtime_error("no"); };
  EXPECT_THROW(finder->Execute(), std::runtime_error);
  EXPECT_FALSE(finder->Busy());
  EXPECT_EQ(Taken(), (Events{"finish"}));
}

TEST_F(FindFileTest, SettingCriteriaCopiesThem) {
  SearchCriteria criteria;
  criteria.Files().SetLocation("/t");
  finder->SetCriteria(criteria);
  criteria.Files().SetLocation("/elsewhere");
  EXPECT_EQ(finder->Criteria().Files().Location(), "/t");
}

// ---- threaded searches -----------------------------------------------------------------

TEST_F(FindFileTest, ThreadedSearchReturnsAtOnceAndFinishesOnTheComponentThread) {
  for (int i = 0; i < 50; ++i)
    fs.AddFile("/t/s" + std::to_string(i % 5) + "/f" + std::to_string(i));
  SetLocation("/t");
  finder->SetThreaded(true);
  std::promise<void> released;
  std::shared_future<void> gate = released.get_future().share();
  const auto componentThread = std::this_thread::get_id();
  std::atomic<bool> matchesOnWorker{true};
  finder->OnFolderChange = [&](FindFile&, const std::string& folder, FolderIgnore&) {
    gate.wait();
    Add("folder " + folder);
  };
  finder->OnFileMatch = [&](FindFile&, const FileDetails& d) {
    if (std::this_thread::get_id() == componentThread) matchesOnWorker = false;
    Add("match " + d.location + d.name);
  };
  finder->OnSearchFinish = [&](FindFile& sender) {
    EXPECT_EQ(std::this_thread::get_id(), componentThread);
    EXPECT_FALSE(sender.Busy());
    Add("finish");
  };
  finder->Execute();
  EXPECT_TRUE(finder->Busy());
  EXPECT_EQ(Taken(), (Events{"begin"}));  // nothing of the walk yet
  released.set_value();
  ASSERT_TRUE(PumpUntilIdle());
  const Events all = Taken();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), "finish");
  EXPECT_EQ(std::count(all.begin(), all.end(), "finish"), 1);
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const std::string& e) { return e.rfind("match", 0) == 0; }),
            50);
  EXPECT_TRUE(matchesOnWorker);
  // The order is the walk's, exactly as unthreaded.
  finder->SetThreaded(false);
  finder->OnFolderChange = [this](FindFile&, const std::string& f, FolderIgnore&) {
    Add("folder " + f);
  };
  finder->Execute();
  Events unthreaded = Taken();
  EXPECT_EQ(Events(all.begin(), all.end() - 1),
            Events(unthreaded.begin() + 1, unthreaded.end() - 1));
}

TEST_F(FindFileTest, ThreadedExecuteWhileBusyAndCriteriaChangesWaitForTheNextSearch) {
  fs.AddFile("/t/a.f");
  fs.AddFile("/u/b.f");
  SetLocation("/t");
  finder->SetThreaded(true);
  std::promise<void> released;
  std::shared_future<void> gate = released.get_future().share();
  finder->OnFolderChange = [&](FindFile&, const std::string&, FolderIgnore&) { gate.wait(); };
  finder->Execute();
  finder->Execute();  // ignored: one search at a time
  SetLocation("/u");
  finder->Criteria().Attributes().SetArchive(AttributeStatus::kUnset);  // would reject every file
  released.set_value();
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Taken(), (Events{"begin", "match /t/a.f", "finish"}));
  finder->Criteria().Attributes().SetArchive(AttributeStatus::kIgnore);
  finder->Execute();
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Taken(), (Events{"begin", "match /u/b.f", "finish"}));
}

TEST_F(FindFileTest, ThreadedAbortFinishesOnceAfterTheLastMatch) {
  for (int i = 0; i < 2000; ++i)
    fs.AddFile("/t/d" + std::to_string(i % 40) + "/f" + std::to_string(i));
  SetLocation("/t");
  finder->SetThreaded(true);
  std::promise<void> firstMatch;
  std::atomic<bool> signalled{false};
  std::atomic<bool> matchAfterFinish{false};
  std::atomic<bool> finished{false};
  finder->OnFileMatch = [&](FindFile&, const FileDetails&) {
    if (finished) matchAfterFinish = true;
    if (!signalled.exchange(true)) firstMatch.set_value();
    std::this_thread::sleep_for(100us);
  };
  int finishes = 0;
  finder->OnSearchFinish = [&](FindFile&) {
    finished = true;
    ++finishes;
  };
  finder->Execute();
  ASSERT_TRUE(Await(firstMatch.get_future()));
  finder->Abort();
  EXPECT_TRUE(finder->Aborted());
  ASSERT_TRUE(PumpUntilIdle());
  dispatcher.RunPending();
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(matchAfterFinish);
}

TEST_F(FindFileTest, ThreadedExceptionIsReportedThenTheSearchFinishes) {
  fs.AddFile("/t/a.f");
  SetLocation("/t");
  finder->SetThreaded(true);
  finder->OnFileMatch = [](FindFile&, const FileDetails&) { throw std::runtime_error("disk"); };
  finder->OnSearchError = [this](FindFile&, const std::string& message) {
    Add("error " + message);
  };
  finder->Execute();
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Taken(), (Events{"begin", "folder /t/", "error disk", "finish"}));
}

TEST_F(FindFileTest, DestroyingABusyComponentWaitsAndRaisesNothingMore) {
  for (int i = 0; i < 500; ++i)
    fs.AddFile("/t/d" + std::to_string(i % 20) + "/f" + std::to_string(i));
  SetLocation("/t");
  finder->SetThreaded(true);
  std::promise<void> started;
  std::atomic<bool> signalled{false};
  auto matches = std::make_shared<std::atomic<int>>(0);
  finder->OnFileMatch = [&started, &signalled, matches](FindFile&, const FileDetails&) {
    if (!signalled.exchange(true)) started.set_value();
    ++*matches;
    std::this_thread::sleep_for(50us);
  };
  finder->Execute();
  ASSERT_TRUE(Await(started.get_future()));
  finder.reset();  // waits for the worker
  const int atDestruction = matches->load();
  Taken();
  dispatcher.RunPending();  // the posted completion finds no owner
  std::this_thread::sleep_for(10ms);
  EXPECT_EQ(matches->load(), atDestruction);
  EXPECT_EQ(Taken(), Events{});
}

// A tree whose listings below the root wait until the test releases them, as on a slow disk.
// It releases them when it goes, and waits for the listings still running to return first.
class BlockingTreeFileSystem : public fake::FakeTreeFileSystem {
 public:
  explicit BlockingTreeFileSystem(std::string root) : root_(std::move(root)) {}
  ~BlockingTreeFileSystem() override {
    Release();
    std::unique_lock lock(blockMutex_);
    changed_.wait(lock, [this] { return inside_ == 0; });
  }

  // Lets every listing, held or to come, run.
  void Release() {
    std::lock_guard lock(blockMutex_);
    released_ = true;
    changed_.notify_all();
  }

  // Waits until a listing is held, or `patience` has passed; whether one is.
  bool AwaitHeldListing(std::chrono::seconds patience) {
    std::unique_lock lock(blockMutex_);
    return changed_.wait_for(lock, patience, [this] { return held_ > 0; });
  }

  bool List(const std::string& folder, std::string_view mask,
            platform::DirListing& entries) override {
    const bool blocks = test::SlashPath(folder) != root_;
    if (blocks) {
      std::unique_lock lock(blockMutex_);
      ++inside_;
      ++held_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
    }
    const bool listed = FakeTreeFileSystem::List(folder, mask, entries);
    if (blocks) {
      std::lock_guard lock(blockMutex_);
      --inside_;
      changed_.notify_all();
    }
    return listed;
  }

 private:
  const std::string root_;
  std::mutex blockMutex_;
  std::condition_variable changed_;
  bool released_ = false;
  int inside_ = 0;
  int held_ = 0;
};

// Stop while the walk waits for listings that do not come: the search ends at once, with the
// rows found before it, and no listing has to return first.
TEST(FindFileStop, AbortEndsASearchWaitingForListings) {
  BlockingTreeFileSystem fs("/t/");
  fs.AddFile("/t/a.f");
  for (int i = 0; i < 8; ++i) fs.AddFile("/t/d" + std::to_string(i) + "/b.f");
  platform::QueueDispatcher dispatcher;
  FindFile finder(fs, dispatcher);
  // The component waits for the listings it left when it goes: they are let go before.
  struct ReleaseFirst {
    BlockingTreeFileSystem& fs;
    ~ReleaseFirst() { fs.Release(); }
  } releaseFirst{fs};
  finder.Criteria().Files().SetLocation(test::NativePath("/t"));
  finder.SetThreaded(true);
  std::mutex mutex;
  Events matches;
  std::promise<void> firstMatch;
  finder.OnFileMatch = [&](FindFile&, const FileDetails& details) {
    std::lock_guard lock(mutex);
    matches.push_back(test::SlashPath(details.location + details.name));
    if (matches.size() == 1) firstMatch.set_value();
  };
  int finishes = 0;
  finder.OnSearchFinish = [&](FindFile&) { ++finishes; };

  finder.Execute();
  // The root's file is reported; the walk goes on to a subfolder, whose listing is held.
  ASSERT_EQ(firstMatch.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  ASSERT_TRUE(fs.AwaitHeldListing(std::chrono::seconds(30)));
  finder.Abort();
  // Only the end's completion remains: waiting for it needs no listing to return.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (finder.Busy() && std::chrono::steady_clock::now() < deadline) {
    dispatcher.WaitAndRun(5ms);
  }
  if (finder.Busy()) {
    fs.Release();  // lets the component end its search as it goes
    FAIL() << "the search did not end while its listings were held";
  }
  EXPECT_EQ(finishes, 1);
  std::lock_guard lock(mutex);
  EXPECT_EQ(matches, Events{"/t/a.f"});
}

}  // namespace
}  // namespace ostrel::search
