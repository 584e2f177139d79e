// How `ostrel-clean qc` and `fc` print their result lists: one line per row in the window's
// columns (name, folder, type, size text), separated by tabs, through one buffer, since a scan
// of a whole disk may list hundreds of thousands of rows.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "cli/command.h"
#include "cli/listed_entry.h"
#include "cli/row_writer.h"
#include "tools/deletion_tally.h"
#include "tools/file_row_list.h"
#include "tools/result_list_listener.h"

namespace ostrel::cli {

// `terminal`: `out` is a terminal, on which names show their control bytes escaped.
void PrintFileRows(std::ostream& out, const tools::FileRows& rows, bool terminal = false);

// The rows in a script form (row_writer.h), with the times and attributes each file has now;
// returns the sum of their sizes.
std::int64_t WriteFileRows(RowWriter& writer, ListedEntries& entries, const tools::FileRows& rows);

// A sink of a row writer that writes to `out`.
RowWriter::Sink StreamSink(std::ostream& out);

// The listing of a Quick clear or Full clear result in `format`: the text lines ending with
// `totalsLine`, or the rows of a script form, whose writer is returned for the summary.
struct FileListing {
  std::unique_ptr<RowWriter> writer;  // null for the text form
  std::int64_t bytes = 0;
  std::size_t rows = 0;  // as listed: a deletion pass may empty the tool's list afterwards
};
FileListing PrintFileListing(std::ostream& out, platform::FileSystem& fs, ListingFormat format,
                             const tools::FileRows& rows, std::string_view totalsLine,
                             bool terminal = false);

// After the deletion of a listing's files: the text summary line, on standard output, or on
// standard error in the NUL form (whose standard output holds paths only); the JSON summary.
void EndFileListing(CommandContext& context, FileListing& listing,
                    const tools::DeletionSummary* deleted);

// "Deleted 3 files, 1 left; 4096 bytes freed." ("Moved 3 files to the Trash, ..." for a pass
// that used the Trash).
void PrintDeletionSummary(std::ostream& out, const tools::DeletionSummary& summary);

// One line per kept entry on the messages' stream: "ostrel-clean qc: kept PATH: in use"
// (control bytes escaped on a terminal), and a line of its own when the pass's record for undo
// could not be written. True in that case: the command then fails (status 1).
bool PrintKeptEntries(CommandContext& context, std::string_view command,
                      const tools::DeletionSummary& summary);

// Reports an error that ended a tool's search, as the window shows it in a message box.
class SearchErrorReport : public tools::ResultListListener {
 public:
  SearchErrorReport(std::ostream& err, std::string command)
      : err_(err), command_(std::move(command)) {}
  void SearchFailed(const std::string& message) override {
    err_ << "ostrel-clean " << command_ << ": " << message << "\n";
    failed = true;
  }
  bool failed = false;

 private:
  std::ostream& err_;
  std::string command_;
};

}  // namespace ostrel::cli
