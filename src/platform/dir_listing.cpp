#include "platform/dir_listing.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/code_page.h"

namespace ostrel::platform {
namespace {

// A slot: flags, the name's length, the name (first, so that sorting finds it at once), the
// size and the file index; then what the flags say it holds.
constexpr std::uint8_t kNoDescend = 1;
constexpr std::uint8_t kOwnDevice = 2;  // 8 bytes: the entry's device
constexpr std::uint8_t kTimes = 4;      // 4 x 12 bytes: created, modified, accessed, changed
constexpr std::uint8_t kLiveData = 8;
constexpr std::size_t kTimeBytes = 12;

void PutTime(char*& out, const FileTime& time) {
  std::memcpy(out, &time.seconds, 8);
  std::memcpy(out + 8, &time.nanoseconds, 4);
  out += kTimeBytes;
}

FileTime GetTime(const char*& in) {
  FileTime time;
  std::memcpy(&time.seconds, in, 8);
  std::memcpy(&time.nanoseconds, in + 8, 4);
  in += kTimeBytes;
  return time;
}

// UpperChar of every ASCII character, so that the common case of comparing two ASCII names
// decodes nothing and asks the system nothing.
const std::array<char32_t, 128>& AsciiUpper() {
  static const std::array<char32_t, 128> table = [] {
    std::array<char32_t, 128> t{};
    for (char32_t c = 0; c < 128; ++c) t[c] = UpperChar(c);
    return t;
  }();
  return table;
}

}  // namespace

int CompareNames(std::string_view a, std::string_view b) {
  const std::array<char32_t, 128>& upper = AsciiUpper();
  // While both names are ASCII, each byte is one character in every native encoding (no lead
  // byte of a multi-byte character is below 0x80), so the bytes compare directly.
  std::size_t i = 0;
  const std::size_t common = std::min(a.size(), b.size());
  for (; i < common; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if ((ca | cb) >= 0x80) break;
    if (ca != cb && upper[ca] != upper[cb]) return upper[ca] < upper[cb] ? -1 : 1;
  }
  // The rest character by character; both names are at a character's start here.
  std::size_t pa = i, pb = i;
  for (;;) {
    char32_t ca = 0, cb = 0;
    const bool moreA = NextChar(a, pa, ca);
    const bool moreB = NextChar(b, pb, cb);
    if (!moreA || !moreB) {
      if (moreA != moreB) return moreA ? 1 : -1;
      break;
    }
    ca = UpperChar(ca);
    cb = UpperChar(cb);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  const int bytes = a.compare(b);
  return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

DirEntry ListedEntry::ToDirEntry() const {
  DirEntry entry;
  entry.name = std::string(name);
  entry.attributes = attributes;
  entry.size = size;
  entry.created = created;
  entry.modified = modified;
  entry.accessed = accessed;
  entry.id = id;
  entry.noDescend = noDescend;
  entry.changed = changed;
  entry.liveData = liveData;
  return entry;
}

ListedEntry DirListing::operator[](std::size_t index) const {
  const Record& record = records_[index];
  const char* in = arena_.At(record.slot);
  const auto flags = static_cast<std::uint8_t>(*in++);
  const std::size_t length = GetVarint(in);
  ListedEntry entry;
  entry.name = std::string_view(in, length);
  in += length;
  entry.attributes = record.attributes;
  // A size is never negative; one that were would still read back, in ten bytes.
  entry.size = static_cast<std::int64_t>(GetVarint(in));
  entry.id.index = GetVarint(in);
  entry.id.device = device_;
  entry.noDescend = (flags & kNoDescend) != 0;
  entry.liveData = (flags & kLiveData) != 0;
  if ((flags & kOwnDevice) != 0) {
    std::memcpy(&entry.id.device, in, 8);
    in += 8;
  }
  if ((flags & kTimes) != 0) {
    entry.created = GetTime(in);
    entry.modified = GetTime(in);
    entry.accessed = GetTime(in);
    entry.changed = GetTime(in);
  }
  return entry;
}

std::string_view DirListing::NameAt(std::size_t index) const {
  return NameOfSlot(records_[index].slot);
}

std::string_view DirListing::NameOfSlot(std::uint32_t slot) const {
  const char* in = arena_.At(slot) + 1;
  const std::size_t length = GetVarint(in);
  return {in, length};
}

void DirListing::clear() {
  std::vector<Record>().swap(records_);
  arena_.clear();
  deviceSet_ = false;
  device_ = 0;
  store_ = LiveDataStore::kNone;
}

void DirListing::MarkLiveData(std::size_t index) {
  char* flags = arena_.At(records_[index].slot);
  *flags = static_cast<char>(static_cast<std::uint8_t>(*flags) | kLiveData);
}

std::size_t DirListing::IndexOf(std::string_view name) const {
  const auto found = std::lower_bound(records_.begin(), records_.end(), name,
                                      [this](const Record& r, std::string_view n) {
                                        return CompareNames(NameOfSlot(r.slot), n) < 0;
                                      });
  if (found == records_.end() || NameOfSlot(found->slot) != name) return records_.size();
  return static_cast<std::size_t>(found - records_.begin());
}

void DirListing::Add(const ListedEntry& entry) {
  if (!deviceSet_) {
    device_ = entry.id.device;
    deviceSet_ = true;
  }
  std::uint8_t flags = entry.noDescend ? kNoDescend : 0;
  if (entry.liveData) flags |= kLiveData;
  const auto size = static_cast<std::uint64_t>(entry.size);
  std::size_t bytes = 1 + VarintBytes(entry.name.size()) + entry.name.size() + VarintBytes(size) +
                      VarintBytes(entry.id.index);
  if (entry.id.device != device_) {
    flags |= kOwnDevice;
    bytes += 8;
  }
  if (keepTimes_) {
    flags |= kTimes;
    bytes += 4 * kTimeBytes;
  }
  std::uint32_t slot = 0;
  char* out = arena_.Allocate(bytes, slot);
  // Most folders hold a few entries: room for them at once rather than four regrowths.
  if (records_.empty()) records_.reserve(16);
  records_.push_back(Record{slot, entry.attributes});
  *out++ = static_cast<char>(flags);
  out = PutVarint(out, entry.name.size());
  std::memcpy(out, entry.name.data(), entry.name.size());
  out = PutVarint(PutVarint(out + entry.name.size(), size), entry.id.index);
  if ((flags & kOwnDevice) != 0) {
    std::memcpy(out, &entry.id.device, 8);
    out += 8;
  }
  if ((flags & kTimes) != 0) {
    PutTime(out, entry.created);
    PutTime(out, entry.modified);
    PutTime(out, entry.accessed);
    PutTime(out, entry.changed);
  }
}

void DirListing::SortByName() {
  std::sort(records_.begin(), records_.end(), [this](const Record& a, const Record& b) {
    return CompareNames(NameOfSlot(a.slot), NameOfSlot(b.slot)) < 0;
  });
}

}  // namespace ostrel::platform
