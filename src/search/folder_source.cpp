#include "search/folder_source.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/attributes.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "search/mask_set.h"

namespace ostrel::search {
namespace {

// How far the listings may run ahead of the walk: enough folders to keep the disk busy, few
// enough entries to keep memory small whatever the tree. Handed on in order, ready for the walk:
constexpr std::size_t kMaxReadyFolders = 512;
constexpr std::size_t kMaxReadyEntries = 64 * 1024;
// Listed out of turn, waiting for the folders before them:
constexpr std::size_t kMaxListedAhead = 2048;
constexpr std::size_t kMaxListedAheadEntries = 128 * 1024;
// A helper looks for its next folder among this many folders ahead of the walk, in its order.
constexpr std::size_t kHelperWindow = 1024;
// A listed folder stays open until its subfolders are listed, which opens them without walking
// their whole paths again; so many at most, each a descriptor of the process (whose limit is
// often 1024). Beyond it, subfolders are opened by their paths.
constexpr std::size_t kMaxOpenFolders = 256;

// With a cold cache a listing spends its time waiting for the disk, not on a processor, and a
// disk (above all an SSD or a virtual disk) answers many requests at once faster than one after
// the other: so there are more helpers than processors. With a warm cache the surplus helpers
// find the window full and sleep; they cost a little switching, no memory to speak of.
std::size_t HelperCount() {
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(4 * processors, 8, 16);
}

bool IsBelowOrSame(const std::string& folder, const std::string& ancestor) {
  return folder.size() >= ancestor.size() && folder.compare(0, ancestor.size(), ancestor) == 0;
}

}  // namespace

bool DescendRule::Enters(const platform::ListedEntry& entry) const {
  if ((entry.attributes & platform::kAttrDirectory) == 0) return false;
  if ((entry.attributes & skipMask) != 0 || entry.noDescend) return false;
  return entry.name != "." && entry.name != "..";
}

struct FolderSource::Shared {
  struct Listing {
    std::string folder;
    bool ok = false;
    platform::DirListing entries;
  };
  struct Pruned {
    std::string folder;
    bool withFolder;
  };
  // A folder whose listing has still to be handed to the walk. Any listing thread may list it
  // before its turn comes; its subfolders then wait inside it, in listing order, and may be
  // listed ahead too. A node is never moved (it is held by pointer), so a thread listing it
  // keeps its place while the others push and pop around it.
  struct Node {
    enum State : std::uint8_t { kWaiting, kListing, kListed };
    std::string folder;  // moved into the listing once listed
    std::uint16_t level = 0;
    State state = kWaiting;
    Listing listing;
    // Once listed: its subfolders that the walk enters, last first (as on the stack).
    std::vector<std::unique_ptr<Node>> subfolders;
    // While waiting: the folder that holds it, kept open by its listing (or none).
    std::shared_ptr<const platform::FileSystem::OpenFolder> parentFolder;
    Node* parent = nullptr;         // the node holding this one; none once on the stack
    std::size_t waitingInside = 0;  // waiting nodes among the subfolders, at any depth
  };
  // Adds `delta` to the waiting count of `node` and of every node that holds it.
  static void CountWaiting(Node* node, std::ptrdiff_t delta) {
    for (; node != nullptr; node = node->parent) {
      node->waitingInside =
          static_cast<std::size_t>(static_cast<std::ptrdiff_t>(node->waitingInside) + delta);
    }
  }

  Shared(platform::FileSystem& fs, const std::string& root, DescendRule rule, const MaskSet& masks,
         bool keepTimes)
      : fs(fs),
        rule(rule),
        masks(masks),
        keepTimes(keepTimes),
        wanted(masks.MatchesAll() ? Wanted() : Wanted([this](std::string_view name) {
          return this->masks.FitsAny(name);
        })) {
    auto first = std::make_unique<Node>();
    first->folder = root;
    first->level = 1;
    pending.push_back(std::move(first));
  }

  // Lists the folders of `folder` and the entries that fit `masks` (the file system passes over
  // the other entries before examining them: on POSIX one status call saved per entry).
  bool ListFolder(const std::string& folder, const platform::FileSystem::OpenFolder* parent,
                  platform::DirListing& entries,
                  std::unique_ptr<platform::FileSystem::OpenFolder>* keepOpen) {
    entries.SetKeepTimes(keepTimes);
    return fs.ListForWalk(folder, parent, wanted, entries, keepOpen);
  }
  // Shares the open folder `open` among its subfolders' nodes, counted in `openFolders` while
  // it lives.
  std::shared_ptr<const platform::FileSystem::OpenFolder> Share(
      std::unique_ptr<platform::FileSystem::OpenFolder> open) {
    ++openFolders;
    return {open.release(), [count = &openFolders](const platform::FileSystem::OpenFolder* folder) {
              delete folder;
              --*count;
            }};
  }
  bool IsPruned(const std::string& folder) const {
    return std::any_of(pruned.begin(), pruned.end(), [&](const Pruned& p) {
      return IsBelowOrSame(folder, p.folder) && (p.withFolder || folder.size() > p.folder.size());
    });
  }
  // Whether the walk has as many listings ready as it may (those it has taken and not yet used
  // count too); once so, no more are made until it has used half of them.
  bool ReadyIsFull() {
    if (ready.size() + takenByWalk >= kMaxReadyFolders ||
        readyEntries + takenEntries >= kMaxReadyEntries) {
      readyBlocked = true;
    }
    return readyBlocked;
  }
  bool AheadIsFull() const {
    return listedAhead >= kMaxListedAhead || listedAheadEntries >= kMaxListedAheadEntries;
  }

  void ListNode(std::unique_lock<std::mutex>& lock, Node& node);
  void Advance();
  void Help();
  Node* FindWork();
  // The last step of each listing thread. The last one lets go of the folders still to hand on,
  // and of the open folders they hold: with the helpers gone, nothing lists them any more (the
  // walk of a read-ahead that ended lists the rest itself). The folders are let go while the thread
  // still counts as running: whoever waits for the threads to end (the search component as it goes)
  // may then take the file system away.
  void ThreadEnded() {
    std::unique_lock lock(mutex);
    if (running == 1 && !pending.empty()) {
      std::vector<std::unique_ptr<Node>> left;
      left.swap(pending);
      lock.unlock();
      left.clear();
      lock.lock();
    }
    --running;
    settled.notify_all();
  }
  // Wakes every thread that waits, for the end of the walk.
  void WakeAll() {
    readyForWalk.notify_all();
    workForHelpers.notify_all();
  }

  platform::FileSystem& fs;
  const DescendRule rule;
  const MaskSet masks;   // a copy: a listing thread may outlive the walk that made it
  const bool keepTimes;  // whether listings keep the entries' times
  using Wanted = std::function<bool(std::string_view name)>;
  const Wanted wanted;  // the entries other than folders that a listing keeps; empty: all
  // Open folders held by nodes. Declared before the nodes, whose destruction counts down here.
  std::atomic<std::size_t> openFolders = 0;

  std::mutex mutex;
  std::condition_variable readyForWalk;
  std::condition_variable workForHelpers;
  std::condition_variable settled;  // a listing returned or a thread ended
  std::size_t running = 0;          // listing threads not yet ended
  std::size_t listing = 0;          // of them, those inside a listing of `fs`
  bool walkWaiting = false;
  std::size_t helpersWaiting = 0;
  std::deque<Listing> ready;  // handed on, for the walk to take in order
  std::size_t readyEntries = 0;
  // Taken by the walk in one go, and not yet used: so many listings and entries.
  std::size_t takenByWalk = 0;
  std::size_t takenEntries = 0;
  std::deque<Listing> taken;  // touched by the walk's thread alone, without the lock
  bool readyBlocked = false;
  std::vector<Pruned> pruned;
  // The folders still to hand on, in the walk's order: the top of the stack is the next, and
  // a listed node's subfolders come right after it.
  std::vector<std::unique_ptr<Node>> pending;
  std::size_t listedAhead = 0;         // listed nodes not yet handed on
  std::size_t listedAheadEntries = 0;  // and their entries
  bool stop = false;                   // the listing threads end
  bool done = false;  // nothing more comes into `ready`; the walk still takes what is there
  // Stop was called: the walk takes nothing more (also read without the lock, by the walk).
  std::atomic<bool> stopped = false;
};

FolderSource::FolderSource(platform::FileSystem& fs, const std::string& root, DescendRule rule,
                           const MaskSet& masks, bool keepTimes, bool readAhead)
    : shared_(std::make_shared<Shared>(fs, root, rule, masks, keepTimes)) {
  // A walk that never leaves its first folder has nothing to read ahead.
  if (!readAhead || !rule.DescendsFrom(1)) return;
  // Each thread holds the shared state, so that one left inside a listing after a stop still
  // finds it when the listing returns. No thread runs before `running` counts it.
  for (std::size_t i = HelperCount(); i > 0; --i) {
    {
      std::lock_guard lock(shared_->mutex);
      ++shared_->running;
    }
    try {
      threads_.emplace_back([shared = shared_] {
        shared->Help();
        shared->ThreadEnded();
      });
    } catch (...) {
      std::lock_guard lock(shared_->mutex);
      --shared_->running;
      break;  // fewer helpers: the walk lists what they do not
    }
  }
}

FolderSource::~FolderSource() {
  Shared& s = *shared_;
  std::unique_lock lock(s.mutex);
  s.stop = true;
  s.WakeAll();
  // A stopped walk does not wait for a listing that may take long to return: once every
  // thread has ended or is inside a listing, those are left to end on their own.
  bool leaveThreads = false;
  if (s.stopped) {
    s.settled.wait(lock, [&] { return s.running == s.listing; });
    leaveThreads = s.listing > 0;
  }
  lock.unlock();
  for (auto& thread : threads_) {
    if (leaveThreads) {
      thread.detach();
    } else {
      thread.join();
    }
  }
}

void FolderSource::Threads::Wait() {
  std::unique_lock lock(shared_->mutex);
  shared_->settled.wait(lock, [this] { return shared_->running == 0; });
}

bool FolderSource::Threads::Ended() {
  std::lock_guard lock(shared_->mutex);
  return shared_->running == 0;
}

void FolderSource::Stop() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    shared_->stopped = true;
  }
  shared_->WakeAll();
}

bool FolderSource::List(const std::string& folder, platform::DirListing& entries) {
  entries.clear();
  Shared& s = *shared_;
  if (!threads_.empty()) {
    for (;;) {
      // The listings taken in one go are used without the lock, which the helpers then have
      // to themselves.
      while (!s.taken.empty()) {
        if (s.stopped.load(std::memory_order_relaxed)) return false;
        Shared::Listing listing = std::move(s.taken.front());
        s.taken.pop_front();
        if (listing.folder != folder) continue;  // a folder the walk left out
        // Every folder pruned so far that is not above this one lies wholly before it in the
        // walk's order, and no listing thread will meet it again: forget it. (Only the walk's
        // thread changes `pruned`, so it may look at it without the lock.)
        if (!s.pruned.empty()) {
          std::lock_guard lock(s.mutex);
          std::erase_if(s.pruned,
                        [&](const Shared::Pruned& p) { return !IsBelowOrSame(folder, p.folder); });
        }
        entries = std::move(listing.entries);
        return listing.ok;
      }
      std::unique_lock lock(s.mutex);
      if (s.stopped) return false;
      // All that was taken is used: room again. At half the queue, hand on what was listed
      // meanwhile and let the helpers go on (not for every folder used, which would wake them
      // all each time).
      s.takenByWalk = 0;
      s.takenEntries = 0;
      if (s.readyBlocked && s.ready.size() <= kMaxReadyFolders / 2 &&
          s.readyEntries <= kMaxReadyEntries / 2) {
        s.readyBlocked = false;
        s.Advance();
        if (s.helpersWaiting > 0) s.workForHelpers.notify_all();
      }
      if (!s.ready.empty()) {
        // Half the queue at most, so that the helpers fill the other half meanwhile.
        do {
          s.takenEntries += s.ready.front().entries.size();
          s.readyEntries -= s.ready.front().entries.size();
          s.taken.push_back(std::move(s.ready.front()));
          s.ready.pop_front();
          ++s.takenByWalk;
        } while (!s.ready.empty() && s.takenByWalk < kMaxReadyFolders / 2 &&
                 s.takenEntries < kMaxReadyEntries / 2);
        continue;
      }
      if (s.done || s.stop) break;
      // Nothing ready: hand on what the top of the stack holds (it may have been pruned since);
      // else wait for the listing of the next folder, waking a helper for it if none has taken
      // it yet. The walk never lists itself while helpers do, so that Stop can always wake it.
      s.Advance();
      if (!s.ready.empty()) continue;
      if (s.done || s.stop) break;
      if (s.pending.back()->state == Shared::Node::kWaiting && s.helpersWaiting > 0) {
        s.workForHelpers.notify_one();
      }
      s.walkWaiting = true;
      s.readyForWalk.wait(lock);
      s.walkWaiting = false;
    }
  }
  if (s.stopped) return false;
  // No read-ahead, or it ended without this folder (it failed): list it here.
  return s.ListFolder(folder, nullptr, entries, nullptr);
}

void FolderSource::Prune(const std::string& folder, bool withFolder) {
  if (threads_.empty()) return;
  std::lock_guard lock(shared_->mutex);
  shared_->pruned.push_back({folder, withFolder});
}

// Lists the waiting `node` with the lock released, counted in `listing` meanwhile, so that a
// stopped source knows whether a thread is inside the file system; then its subfolders that the
// walk enters wait inside it. A listing that throws (out of memory) counts as failed, as one
// the system refused.
void FolderSource::Shared::ListNode(std::unique_lock<std::mutex>& lock, Node& node) {
  node.state = Node::kListing;
  CountWaiting(node.parent, -1);
  Listing made;
  made.folder = std::move(node.folder);  // only a waiting node is looked up by its folder
  std::vector<std::unique_ptr<Node>> subfolders;
  std::shared_ptr<const platform::FileSystem::OpenFolder> parentFolder =
      std::move(node.parentFolder);
  std::unique_ptr<platform::FileSystem::OpenFolder> opened;
  const bool keepOpen = rule.DescendsFrom(node.level) && openFolders < kMaxOpenFolders;
  ++listing;
  lock.unlock();
  try {
    made.ok =
        ListFolder(made.folder, parentFolder.get(), made.entries, keepOpen ? &opened : nullptr);
    parentFolder.reset();
    if (rule.DescendsInto(node.level, made.entries)) {
      std::size_t count = 0;
      for (const platform::ListedEntry entry : made.entries) count += rule.Enters(entry) ? 1 : 0;
      subfolders.reserve(count);
      for (std::size_t i = made.entries.size(); i-- > 0;) {
        const platform::ListedEntry entry = made.entries[i];
        if (!rule.Enters(entry)) continue;
        auto child = std::make_unique<Node>();
        child->folder.reserve(made.folder.size() + entry.name.size() + 1);
        child->folder.append(made.folder).append(entry.name).push_back(platform::kPathSeparator);
        child->level = static_cast<std::uint16_t>(node.level + 1);
        subfolders.push_back(std::move(child));
      }
    }
    if (opened != nullptr && !subfolders.empty()) {
      const auto shared = Share(std::move(opened));
      for (const std::unique_ptr<Node>& child : subfolders) child->parentFolder = shared;
    }
  } catch (...) {
    made.entries.clear();
    made.ok = false;
    subfolders.clear();
  }
  lock.lock();
  --listing;
  settled.notify_all();
  listedAheadEntries += made.entries.size();
  ++listedAhead;
  node.listing = std::move(made);
  node.subfolders = std::move(subfolders);
  for (const std::unique_ptr<Node>& child : node.subfolders) child->parent = &node;
  node.waitingInside = 0;
  CountWaiting(&node, static_cast<std::ptrdiff_t>(node.subfolders.size()));
  node.state = Node::kListed;
}

// Hands the listings at the top of the stack to the walk, in the walk's order: depth first, each
// folder before its subfolders, subfolders in listing order; a folder's subfolders take its
// place on the stack. Called with the lock held, by whichever thread made a listing or room.
void FolderSource::Shared::Advance() {
  const bool wasCapped = AheadIsFull();
  std::size_t added = 0;
  while (!stop && !pending.empty() && !ReadyIsFull()) {
    Node& next = *pending.back();
    if (next.state == Node::kWaiting && IsPruned(next.folder)) {
      pending.pop_back();
      continue;
    }
    if (next.state != Node::kListed) break;
    std::unique_ptr<Node> node = std::move(pending.back());
    pending.pop_back();
    --listedAhead;
    listedAheadEntries -= node->listing.entries.size();
    for (std::unique_ptr<Node>& child : node->subfolders) {
      if (child->state == Node::kWaiting) ++added;
      child->parent = nullptr;
      pending.push_back(std::move(child));
    }
    readyEntries += node->listing.entries.size();
    ready.push_back(std::move(node->listing));
    // The walk asleep on an empty queue waits for this very listing: it wakes at once, so that
    // its rows are not held back behind the next listings (slow ones on a slow disk).
    if (walkWaiting) readyForWalk.notify_one();
  }
  if (pending.empty()) {
    done = true;
    stop = true;
    WakeAll();
    return;
  }
  if (helpersWaiting == 0) return;
  if (wasCapped && !AheadIsFull()) {
    workForHelpers.notify_all();
  } else {
    for (std::size_t i = std::min(added, helpersWaiting); i > 0; --i) workForHelpers.notify_one();
  }
}

// A helper's loop: take the waiting folder that the walk will need soonest, list it without the
// lock, hand on what has become ready; until the walk ends or every folder is handed on.
void FolderSource::Shared::Help() {
  std::unique_lock lock(mutex);
  while (!stop) {
    Node* work = FindWork();
    if (work == nullptr) {
      ++helpersWaiting;
      workForHelpers.wait(lock);
      --helpersWaiting;
      continue;
    }
    try {
      ListNode(lock, *work);
      Advance();
    } catch (...) {
      // Out of memory while handing on: the read-ahead ends; the walk lists the rest itself.
      done = true;
      stop = true;
      WakeAll();
    }
  }
}

// The waiting folder that the walk needs soonest, looking at most kHelperWindow folders ahead in
// the walk's order (a listed folder is followed by its subfolders, and passed over at once when
// none of them waits), while the listings made ahead stay within bounds.
FolderSource::Shared::Node* FolderSource::Shared::FindWork() {
  if (ReadyIsFull() || pending.empty()) return nullptr;
  // At the bound of listings made out of turn, only the walk's next folder is listed.
  if (AheadIsFull()) {
    Node& next = *pending.back();
    return next.state == Node::kWaiting && !IsPruned(next.folder) ? &next : nullptr;
  }
  std::size_t looked = 0;
  // Looks through `nodes`, a stack-shaped range (its last element first in the walk's order).
  const auto search = [&](auto& self, std::vector<std::unique_ptr<Node>>& nodes) -> Node* {
    for (std::size_t i = nodes.size(); i-- > 0 && looked < kHelperWindow;) {
      Node& node = *nodes[i];
      ++looked;
      if (node.state == Node::kWaiting) {
        if (!IsPruned(node.folder)) return &node;
      } else if (node.waitingInside > 0) {
        if (Node* found = self(self, node.subfolders)) return found;
      }
    }
    return nullptr;
  };
  return search(search, pending);
}

}  // namespace ostrel::search
