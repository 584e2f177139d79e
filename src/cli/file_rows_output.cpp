/*
 * Prints the rows of a Quick clear or Full clear result, either as tab-separated text lines or
 * through a RowWriter in a script form, and writes the summaries that follow a deletion pass.
 * PrintFileListing picks the form and returns a FileListing, which holds a writer only for script
 * forms. EndFileListing must then be called with that same listing so the writer can write its
 * summary. PrintKeptEntries reports what a pass left behind and whether its undo record failed.
 */
#include "cli/file_rows_output.h"

#include "cli/terminal_text.h"
#include "fsutil/size_format.h"

namespace ostrel::cli {

void PrintFileRows(std::ostream& out, const tools::FileRows& rows, bool terminal) {
  // Rows gather in one buffer that is written out each time it reaches 64 KiB. The extra 4 KiB
  // reserved lets the row that crosses the limit usually fit without growing the buffer.
  constexpr std::size_t kFlushAt = 1 << 16;
  // One decimal separator for the whole list, as the window's size texts use.
  const std::string separator = fsutil::RegionalDecimalSeparator();
  std::string buffer;
  buffer.reserve(kFlushAt + 4096);
  for (const tools::FileRow& row : rows) {
    // Only the name and the folder are escaped on a terminal; the type and the size text are
    // written as they are.
    if (terminal) {
      buffer.append(EscapedForTerminal(row.name)).push_back('\t');
      buffer.append(EscapedForTerminal(row.Location())).push_back('\t');
    } else {
      buffer.append(row.name).push_back('\t');
      buffer.append(row.Location()).push_back('\t');
    }
    buffer.append(row.TypeName()).push_back('\t');
    buffer.append(fsutil::FormatFileSize(static_cast<double>(row.size), separator));
    buffer.push_back('\n');
    if (buffer.size() >= kFlushAt) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
  }
  // Writes whatever is left after the last flush, possibly nothing.
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

std::int64_t WriteFileRows(RowWriter& writer, ListedEntries& entries, const tools::FileRows& rows) {
  std::int64_t bytes = 0;
  for (const tools::FileRow& row : rows) {
    writer.Row({.folder = row.Location(),
                .name = row.name,
                .type = row.TypeName(),
                .size = row.size,
                .entry = entries.Find(row.Location(), row.name)});
    // The returned sum covers every row passed in, whether or not Find located its entry.
    bytes += row.size;
  }
  writer.Flush();
  return bytes;
}

RowWriter::Sink StreamSink(std::ostream& out) {
  // The lambda keeps a reference to `out`, so `out` must outlive every writer built on this sink.
  return [&out](std::string_view block) {
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  };
}

FileListing PrintFileListing(std::ostream& out, platform::FileSystem& fs, ListingFormat format,
                             const tools::FileRows& rows, std::string_view totalsLine,
                             bool terminal) {
  FileListing listing;
  listing.rows = rows.size();
  // In the text form, no writer is made and `bytes` stays 0.
  if (format == ListingFormat::kText) {
    PrintFileRows(out, rows, terminal);
    // No line at all when nothing was searched (every folder given was missing).
    if (!totalsLine.empty()) out << totalsLine << '\n';
    return listing;
  }
  listing.writer = MakeRowWriter(format, StreamSink(out));
  ListedEntries entries(fs);
  listing.bytes = WriteFileRows(*listing.writer, entries, rows);
  return listing;
}

void EndFileListing(CommandContext& context, FileListing& listing,
                    const tools::DeletionSummary* deleted) {
  if (listing.writer == nullptr) {
    if (deleted != nullptr) PrintDeletionSummary(context.out, *deleted);
    return;
  }
  // The row count is the one taken at listing time, not the current size of the tool's list.
  listing.writer->Summary({.rows = listing.rows, .bytes = listing.bytes, .deleted = deleted});
  // The NUL form's summary is its (empty) last block: the counts go to the messages.
  if (deleted != nullptr && listing.writer->Form() == ListingFormat::kNull) {
    PrintDeletionSummary(context.err, *deleted);
  }
}

void PrintDeletionSummary(std::ostream& out, const tools::DeletionSummary& summary) {
  out << (summary.toTrash ? "Moved " : "Deleted ") << summary.deleted
      << (summary.deleted == 1 ? " file" : " files") << (summary.toTrash ? " to the Trash, " : ", ")
      << summary.left << " left; " << summary.bytesDone
      << (summary.toTrash ? " bytes moved.\n" : " bytes freed.\n");
}

bool PrintKeptEntries(CommandContext& context, std::string_view command,
                      const tools::DeletionSummary& summary) {
  const bool terminal = IsTerminalStream(context.errFile);
  bool noRecord = false;
  for (const tools::KeptEntry& kept : summary.kept) {
    context.err << "ostrel-clean " << command << ": kept " << ForStream(kept.path, terminal) << ": "
                << platform::KeptReasonText(kept.reason) << '\n';
    // Any single kept entry with the reason kNoRecord is enough to print the extra line and return
    // true.
    noRecord = noRecord || kept.reason == platform::KeptReason::kNoRecord;
  }
  if (noRecord) {
    context.err << "ostrel-clean " << command
                << ": the record that undo needs cannot be written in the state folder; "
                   "nothing was moved to the Trash without it\n";
  }
  return noRecord;
}

}  // namespace ostrel::cli
