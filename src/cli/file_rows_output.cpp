#include "cli/file_rows_output.h"

#include "fsutil/size_format.h"

namespace ostrel::cli {

void PrintFileRows(std::ostream& out, const tools::FileRows& rows) {
  constexpr std::size_t kFlushAt = 1 << 16;
  // One decimal separator for the whole list, as the window's size texts use.
  const std::string separator = fsutil::RegionalDecimalSeparator();
  std::string buffer;
  buffer.reserve(kFlushAt + 4096);
  for (const tools::FileRow& row : rows) {
    buffer.append(row.name).push_back('\t');
    buffer.append(row.Location()).push_back('\t');
    buffer.append(row.TypeName()).push_back('\t');
    buffer.append(fsutil::FormatFileSize(static_cast<double>(row.size), separator));
    buffer.push_back('\n');
    if (buffer.size() >= kFlushAt) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
  }
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

void PrintDeletionSummary(std::ostream& out, const tools::DeletionSummary& summary) {
  out << (summary.toTrash ? "Moved " : "Deleted ") << summary.deleted
      << (summary.deleted == 1 ? " file" : " files") << (summary.toTrash ? " to the Trash, " : ", ")
      << summary.left << " left; " << summary.bytesDone
      << (summary.toTrash ? " bytes moved.\n" : " bytes freed.\n");
}

void PrintKeptEntries(std::ostream& err, std::string_view command,
                      const tools::DeletionSummary& summary) {
  for (const tools::KeptEntry& kept : summary.kept) {
    err << "ostrel-clean " << command << ": kept " << kept.path << ": "
        << platform::KeptReasonText(kept.reason) << '\n';
  }
}

}  // namespace ostrel::cli
