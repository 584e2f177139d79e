// The writers of the script forms of a listing (listing_format.h), one per form, shared by the
// five listing commands. Each command describes its rows as ListedRow; the writer gathers the
// text in a large buffer and hands it to the command's output in big blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/listing_format.h"
#include "platform/dir_entry.h"
#include "tools/deletion_tally.h"

namespace ostrel::cli {

struct ListedRow {
  std::string_view folder = {};  // ending with the separator
  std::string_view name = {};
  std::string_view type = {};  // the list's type text, or "file", "folder", "shortcut"
  std::int64_t size = 0;
  // The listing's description of the entry (times and attribute bits); null when unknown (the
  // entry is gone): the times are then null and the attributes empty.
  const platform::DirEntry* entry = nullptr;
  // The target of a shortcut, written as "target" when not empty.
  std::string_view target = {};
};

// The last object of a JSON listing.
struct ListingTotals {
  std::size_t rows = 0;
  std::int64_t bytes = 0;
  const tools::DeletionSummary* deleted = nullptr;  // after --delete
  std::optional<std::size_t> foldersRemoved =
      std::nullopt;  // the folders a deletion emptied and removed
};

class RowWriter {
 public:
  using Sink = std::function<void(std::string_view block)>;
  virtual ~RowWriter() = default;
  virtual void Row(const ListedRow& row) = 0;
  // The end of the listing: the JSON summary object; nothing in the NUL form.
  virtual void Summary(const ListingTotals& totals) = 0;
  // Hands what is gathered to the sink.
  virtual void Flush() = 0;
  virtual ListingFormat Form() const = 0;
};

// The writer of `format` (kJson or kNull).
std::unique_ptr<RowWriter> MakeRowWriter(ListingFormat format, RowWriter::Sink sink);

// Appends every field of a deletion summary to a JSON object being written (",\"deleted\":3,...").
// The one place that names its fields, so that a field added to it reaches every command.
void AppendDeletionFields(std::string& object, const tools::DeletionSummary& summary);

}  // namespace ostrel::cli
