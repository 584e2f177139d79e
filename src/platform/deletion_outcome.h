// What became of one entry that a tool asked the deletion layer to delete, remove, move to the
// Trash or put back: done, or kept and why. The backend decides it in the one place where it
// decides whether the entry may go, so the reason a user reads is the reason it stayed.
#pragma once

#include <cstdint>
#include <string_view>

namespace ostrel::platform {

enum class KeptReason : std::uint8_t {
  kNone,             // not kept: done
  kInUse,            // open, mapped or running in a process
  kReadOnly,         // the Readonly attribute (the owner's write bit is clear)
  kOtherUser,        // owned by another user
  kProtectedPlace,   // a system tree, a folder that is never removed, outside the pass's roots,
                     // or across a mount point
  kChanged,          // not the entry the scan saw (replaced, or a folder on the way became a link)
  kGone,             // no longer there
  kNoTrash,          // its file system has no Trash that may be used
  kInTheWay,         // (putting back) another entry has its name now
  kFailed,           // anything else the system refused
  kParentChanged,    // a folder above it is a link, or something else, now
  kOtherFileSystem,  // it, or a folder above it, lies on another mount than the pass's root
  kNotWritable,      // the folder that holds it may not be written (permissions, read-only disk)
  kChangedInTrash,   // (putting back) the Trash no longer holds what the pass moved there
  kUnverified,       // (putting back) a record of an earlier version, whose entry no longer
                     // matches what it gives
  kNoRecord,         // (moving to the Trash) the pass's record, which undo needs, cannot be
                     // written: nothing moves without it
  kUsedByProgram,     // a running program uses it: a bound socket's folder, a lock
                     // (programs_in_use.h)
};

// The words the command line writes for a reason.
constexpr std::string_view KeptReasonText(KeptReason reason) {
  switch (reason) {
    case KeptReason::kNone:
      return "done";
    case KeptReason::kInUse:
      return "in use";
    case KeptReason::kReadOnly:
      return "read-only";
    case KeptReason::kOtherUser:
      return "another user's";
    case KeptReason::kProtectedPlace:
      return "protected place";
    case KeptReason::kChanged:
      return "changed since the scan";
    case KeptReason::kGone:
      return "gone";
    case KeptReason::kNoTrash:
      return "no Trash on its drive";
    case KeptReason::kInTheWay:
      return "another entry has its name";
    case KeptReason::kFailed:
      return "refused by the system";
    case KeptReason::kUsedByProgram:
      return "in use by a running program";
    case KeptReason::kParentChanged:
      return "the folder above changed";
    case KeptReason::kOtherFileSystem:
      return "another file system";
    case KeptReason::kNotWritable:
      return "not writable";
    case KeptReason::kChangedInTrash:
      return "changed in the Trash";
    case KeptReason::kUnverified:
      return "cannot be verified";
    case KeptReason::kNoRecord:
      return "no record for undo can be written";
  }
  return "refused by the system";
}

class DeletionOutcome {
 public:
  static constexpr DeletionOutcome Done() { return DeletionOutcome(KeptReason::kNone); }
  static constexpr DeletionOutcome Kept(KeptReason reason) {
    return DeletionOutcome(reason == KeptReason::kNone ? KeptReason::kFailed : reason);
  }

  constexpr bool ok() const { return reason_ == KeptReason::kNone; }
  constexpr explicit operator bool() const { return ok(); }
  // Why the entry was kept; kNone when it was not.
  constexpr KeptReason reason() const { return reason_; }

  friend constexpr bool operator==(DeletionOutcome, DeletionOutcome) = default;

 private:
  constexpr explicit DeletionOutcome(KeptReason reason) : reason_(reason) {}
  KeptReason reason_;
};

// The outcome of a call that knows only whether it worked (stand-ins, wrappers of old calls).
constexpr DeletionOutcome OutcomeOf(bool done) {
  return done ? DeletionOutcome::Done() : DeletionOutcome::Kept(KeptReason::kFailed);
}

}  // namespace ostrel::platform
