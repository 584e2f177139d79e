// How `ostrel-clean qc` and `fc` print their result lists: one line per row in the window's
// columns (name, folder, type, size text), separated by tabs, through one buffer, since a scan
// of a whole disk may list hundreds of thousands of rows.
#pragma once

#include <ostream>
#include <string>

#include "tools/deletion_tally.h"
#include "tools/file_row.h"
#include "tools/result_list_listener.h"

namespace ostrel::cli {

void PrintFileRows(std::ostream& out, const tools::FileRows& rows);

// "Deleted 3 files, 1 left; 4096 bytes freed." ("Moved 3 files to the Trash, ..." for a pass
// that used the Trash).
void PrintDeletionSummary(std::ostream& out, const tools::DeletionSummary& summary);

// One line per kept entry on `err`: "ostrel-clean qc: kept PATH: in use".
void PrintKeptEntries(std::ostream& err, std::string_view command,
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
