#include "tools/duplicate_finder.h"

#include <algorithm>
#include <functional>
#include <thread>

#include "platform/attributes.h"
#include "platform/dispatcher.h"
#include "platform/file_system.h"
#include "search/find_file.h"
#include "tools/content_hash.h"

namespace ostrel::tools {
namespace {

// One name the walk reported.
struct Seen {
  std::int64_t size;
  platform::FileId id;
  std::uint32_t path;
};

// One file (device and inode) of a size that others share: the names from `firstSeen` on.
struct Candidate {
  enum class State : std::uint8_t { kUnread, kQuick, kWhole, kLeftOut };
  std::int64_t size;
  platform::FileId id;
  platform::FileTime modified;
  std::uint32_t firstSeen;
  std::uint32_t seenCount;
  State state = State::kUnread;
  bool needsWhole = false;
  std::uint64_t quick = 0;
  ContentHash whole;
  std::uint64_t diskOffset = 0;
};

// The search engine's walk, handing every accepted entry on without building its details.
class DuplicateWalk final : public search::FindFile {
 public:
  using Sink = std::function<void(const std::string& folder, const platform::ListedEntry& entry)>;
  DuplicateWalk(platform::FileSystem& fs, platform::Dispatcher& dispatcher, Sink sink,
                const std::atomic<bool>& stop, DuplicateProgress* progress)
      : FindFile(fs, dispatcher), sink_(std::move(sink)), stop_(stop), progress_(progress) {}

 protected:
  search::FolderIgnore DoFolderChange(const std::string&) override {
    if (stop_.load(std::memory_order_relaxed)) Abort();
    if (progress_) progress_->folders.fetch_add(1, std::memory_order_relaxed);
    return search::FolderIgnore::kNone;
  }
  void DoFileMatch(const std::string& folder, const platform::ListedEntry& entry) override {
    if (!Aborted()) sink_(folder, entry);
  }

 private:
  Sink sink_;
  const std::atomic<bool>& stop_;
  DuplicateProgress* progress_;
};

unsigned ReaderCount(unsigned asked) {
  if (asked != 0) return asked;
  // Reads wait on the disk far more than on the processor: several in flight let the disk
  // (and its queue) order them, while a cold cache is the slow case.
  return std::clamp(std::thread::hardware_concurrency() * 2, 4u, 16u);
}

// Runs `work(index, buffer)` for every index of `order`, taken in order by `threads` threads.
void ForEachInParallel(const std::vector<std::uint32_t>& order, unsigned threads,
                       const std::atomic<bool>& stop,
                       const std::function<void(std::uint32_t, std::vector<char>&)>& work) {
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    std::vector<char> buffer(256 * 1024);
    for (;;) {
      const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= order.size() || stop.load(std::memory_order_relaxed)) return;
      work(order[i], buffer);
    }
  };
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, order.size()));
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(run);
  if (threads > 0) run();
  for (std::thread& worker : workers) worker.join();
}

bool Inside(std::string_view path, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0) return true;
  }
  return false;
}

// Walks the folders; the names of regular files in `seen`, sorted by size, then file, then path.
void Walk(platform::FileSystem& fs, const DuplicateSearch& search, const std::atomic<bool>& stop,
          DuplicateProgress* progress, DuplicateResult& result, std::vector<Seen>& seen) {
  platform::QueueDispatcher dispatcher;
  DuplicateWalk walk(
      fs, dispatcher,
      [&](const std::string& folder, const platform::ListedEntry& entry) {
        // Regular files only: no link, socket, FIFO or device (the criteria keep folders out).
        if ((entry.attributes & (platform::kAttrReparsePoint | platform::kAttrDevice |
                                 platform::kAttrSystem | platform::kAttrDirectory)) != 0) {
          return;
        }
        ++result.filesSeen;
        if (progress) progress->files.fetch_add(1, std::memory_order_relaxed);
        if (entry.size == 0 ? !search.listEmpty : entry.size < search.minSize) return;
        seen.push_back({entry.size, entry.id, result.paths.Add(folder, entry.name)});
      },
      stop, progress);
  search::SearchCriteria& criteria = walk.Criteria();
  std::vector<std::string> folders = search.folders;
  for (const std::string& folder : search.reference) folders.push_back(folder);
  criteria.Files().SetFolders(std::move(folders));
  criteria.Files().SetSubfolders(true);
  criteria.Files().SetFileName(search.masks);
  criteria.Files().SetFilters(search.filters);
  // Hidden files and folders are files like the others; system entries are never files.
  criteria.Attributes().SetHidden(search::AttributeStatus::kIgnore);
  criteria.Attributes().SetReparsePoint(search::AttributeStatus::kUnset);
  walk.SetThreaded(false);
  walk.SetReportsTimes(false);
  walk.Execute();
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
    if (a.size != b.size) return a.size < b.size;
    if (a.id.device != b.id.device) return a.id.device < b.id.device;
    if (a.id.index != b.id.index) return a.id.index < b.id.index;
    return a.path < b.path;
  });
}

bool SameKnownFile(const platform::FileId& a, const platform::FileId& b) {
  return a.Known() && a == b;
}

// The files of the sizes that several files share, one candidate per file.
std::vector<Candidate> CandidatesOf(const std::vector<Seen>& seen) {
  std::vector<Candidate> candidates;
  for (std::size_t begin = 0; begin < seen.size();) {
    std::size_t end = begin;
    while (end < seen.size() && seen[end].size == seen[begin].size) ++end;
    const std::size_t first = candidates.size();
    for (std::size_t i = begin; i < end;) {
      std::size_t j = i + 1;
      while (j < end && SameKnownFile(seen[j].id, seen[i].id)) ++j;
      Candidate candidate{};
      candidate.size = seen[i].size;
      candidate.id = seen[i].id;
      candidate.firstSeen = static_cast<std::uint32_t>(i);
      candidate.seenCount = static_cast<std::uint32_t>(j - i);
      candidates.push_back(candidate);
      i = j;
    }
    if (candidates.size() - first < 2) candidates.resize(first);  // a size of its own
    begin = end;
  }
  return candidates;
}

// Opens the candidate's file and checks it is the one the walk saw, at the size it saw.
std::unique_ptr<platform::ContentReader> OpenCandidate(platform::FileSystem& fs,
                                                       const DuplicateResult& result,
                                                       const std::vector<Seen>& seen,
                                                       Candidate& candidate) {
  auto reader = fs.OpenContent(result.paths.Path(seen[candidate.firstSeen].path));
  if (!reader || reader->Size() != candidate.size ||
      (candidate.id.Known() && reader->Id() != candidate.id)) {
    return nullptr;
  }
  return reader;
}

// Candidates whose key `key` some other file of their size shares (`key` set for them).
template <typename Key, typename Mark>
void MarkShared(std::vector<Candidate>& candidates, Candidate::State state, Key key, Mark mark) {
  std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    if (a.size != b.size) return a.size < b.size;
    if (a.state != b.state) return a.state < b.state;
    if (key(a) != key(b)) return key(a) < key(b);
    return std::tie(a.id.device, a.id.index) < std::tie(b.id.device, b.id.index);
  });
  for (std::size_t i = 0; i < candidates.size();) {
    std::size_t j = i + 1;
    std::size_t files = 1;
    while (j < candidates.size() && candidates[j].size == candidates[i].size &&
           candidates[j].state == candidates[i].state && key(candidates[j]) == key(candidates[i])) {
      if (!SameKnownFile(candidates[j].id, candidates[j - 1].id)) ++files;
      ++j;
    }
    if (candidates[i].state == state && files >= 2) {
      for (std::size_t k = i; k < j; ++k) mark(candidates[k]);
    }
    i = j;
  }
}

// The group of the candidates [begin, end), which have one content.
DuplicateGroup MakeGroup(const DuplicateResult& result, const std::vector<Seen>& seen,
                         const std::vector<Candidate>& candidates, std::size_t begin,
                         std::size_t end, const DuplicateSearch& search) {
  DuplicateGroup group;
  group.size = candidates[begin].size;
  group.hash = candidates[begin].whole;
  group.empty = group.size == 0;
  struct Named {
    std::string path;
    std::uint32_t index;
    std::size_t candidate;
  };
  std::vector<Named> named;
  for (std::size_t c = begin; c < end; ++c) {
    for (std::uint32_t s = 0; s < candidates[c].seenCount; ++s) {
      const std::uint32_t index = seen[candidates[c].firstSeen + s].path;
      named.push_back({result.paths.Path(index), index, c});
    }
  }
  // Files (the same file may be several candidates where the listing tells no identity), then
  // names, each name once: a file reached through two folders given is one name.
  std::sort(named.begin(), named.end(),
            [&](const Named& a, const Named& b) { return a.path < b.path; });
  named.erase(std::unique(named.begin(), named.end(),
                          [](const Named& a, const Named& b) { return a.path == b.path; }),
              named.end());
  std::vector<std::size_t> fileOf(end - begin, SIZE_MAX);
  for (const Named& name : named) {
    const Candidate& candidate = candidates[name.candidate];
    std::size_t& file = fileOf[name.candidate - begin];
    if (file == SIZE_MAX) {
      for (std::size_t f = 0; f < group.files.size(); ++f) {
        if (SameKnownFile(group.files[f].id, candidate.id)) file = f;
      }
      if (file == SIZE_MAX) {
        file = group.files.size();
        group.files.push_back({candidate.id, candidate.modified});
      }
    }
    group.names.push_back(
        {name.index, static_cast<std::uint16_t>(file), Inside(name.path, search.reference), false});
  }
  std::stable_sort(group.names.begin(), group.names.end(),
                   [](const GroupName& a, const GroupName& b) { return a.file < b.file; });
  return group;
}

}  // namespace

DuplicateResult FindDuplicates(platform::FileSystem& fs, const DuplicateSearch& search,
                               const std::atomic<bool>& stop, DuplicateProgress* progress) {
  DuplicateResult result;
  std::vector<Seen> seen;
  Walk(fs, search, stop, progress, result, seen);
  result.paths.ShrinkToFit();
  std::vector<Candidate> candidates = CandidatesOf(seen);
  const unsigned readers = ReaderCount(search.readers);
  std::atomic<std::uint64_t> hashed{0}, bytes{0};

  // First the ends of each file (a small file whole), in the order of the files' numbers, which
  // most file systems hand out in the order of their places on the disk.
  std::vector<std::uint32_t> order;
  for (std::uint32_t i = 0; i < candidates.size(); ++i) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return candidates[a].id.index < candidates[b].id.index;
  });
  ForEachInParallel(order, readers, stop, [&](std::uint32_t i, std::vector<char>& buffer) {
    Candidate& candidate = candidates[i];
    if (candidate.size == 0) {  // empty files are listed, never acted upon: nothing to read
      candidate.state = Candidate::State::kWhole;
      return;
    }
    candidate.state = Candidate::State::kLeftOut;
    auto reader = OpenCandidate(fs, result, seen, candidate);
    if (!reader) return;
    candidate.id = reader->Id();
    candidate.modified = reader->Modified();
    std::uint64_t read = 0;
    if (candidate.size <= kWholeReadLimit) {
      const auto whole = WholeHash(*reader, candidate.size, buffer, read);
      if (!whole) return;
      candidate.whole = *whole;
      candidate.state = Candidate::State::kWhole;
    } else {
      const auto quick = QuickHash(*reader, candidate.size, buffer);
      if (!quick) return;
      candidate.quick = *quick;
      candidate.state = Candidate::State::kQuick;
      read = 2 * kEndBlock;
      if (search.diskOrder) candidate.diskOffset = reader->DiskOffset();
    }
    bytes.fetch_add(read, std::memory_order_relaxed);
    hashed.fetch_add(1, std::memory_order_relaxed);
    if (progress) {
      progress->hashed.fetch_add(1, std::memory_order_relaxed);
      progress->bytesHashed.fetch_add(read, std::memory_order_relaxed);
    }
  });
  // Then the whole of each file whose ends another file of its size shares, in disk order.
  MarkShared(
      candidates, Candidate::State::kQuick, [](const Candidate& c) { return c.quick; },
      [](Candidate& c) { c.needsWhole = true; });
  order.clear();
  for (std::uint32_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i].needsWhole) order.push_back(i);
  }
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const Candidate& x = candidates[a];
    const Candidate& y = candidates[b];
    return std::tie(x.diskOffset, x.id.index) < std::tie(y.diskOffset, y.id.index);
  });
  ForEachInParallel(order, readers, stop, [&](std::uint32_t i, std::vector<char>& buffer) {
    Candidate& candidate = candidates[i];
    candidate.state = Candidate::State::kLeftOut;
    auto reader = OpenCandidate(fs, result, seen, candidate);
    // A file written since its ends were read is left out: its hash would not be its content.
    if (!reader || reader->Modified() != candidate.modified) return;
    std::uint64_t read = 0;
    const auto whole = WholeHash(*reader, candidate.size, buffer, read);
    if (!whole) return;
    candidate.whole = *whole;
    candidate.state = Candidate::State::kWhole;
    bytes.fetch_add(read, std::memory_order_relaxed);
    hashed.fetch_add(1, std::memory_order_relaxed);
    if (progress) {
      progress->hashed.fetch_add(1, std::memory_order_relaxed);
      progress->bytesHashed.fetch_add(read, std::memory_order_relaxed);
    }
  });
  result.filesHashed = hashed.load();
  result.bytesHashed = bytes.load();
  result.unreadable = static_cast<std::uint64_t>(
      std::count_if(candidates.begin(), candidates.end(),
                    [](const Candidate& c) { return c.state == Candidate::State::kLeftOut; }));
  result.stopped = stop.load();
  if (result.stopped) return result;  // no group is made of files not all read

  // The groups: the files of one size and one whole hash.
  MarkShared(
      candidates, Candidate::State::kWhole, [](const Candidate& c) { return c.whole; },
      [](Candidate&) {});
  for (std::size_t i = 0; i < candidates.size();) {
    std::size_t j = i + 1;
    while (j < candidates.size() && candidates[j].size == candidates[i].size &&
           candidates[j].state == candidates[i].state &&
           candidates[j].whole == candidates[i].whole) {
      ++j;
    }
    bool several = false;
    for (std::size_t k = i + 1; k < j; ++k)
      several = several || !SameKnownFile(candidates[k].id, candidates[i].id);
    if (candidates[i].state == Candidate::State::kWhole && several) {
      result.groups.push_back(MakeGroup(result, seen, candidates, i, j, search));
    }
    i = j;
  }
  // Largest first (most space to win), the empty files last.
  std::sort(result.groups.begin(), result.groups.end(),
            [](const DuplicateGroup& a, const DuplicateGroup& b) {
              if (a.empty != b.empty) return b.empty;
              if (a.size != b.size) return a.size > b.size;
              return a.hash < b.hash;
            });
  return result;
}

}  // namespace ostrel::tools
