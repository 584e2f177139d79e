/*
 * Ends a tool command's listing: checks that it reached standard output through both the stream
 * and the C FILE, and turns a Ctrl-C into a message and a status.
 */
#include "cli/listing_end.h"

#include <cstdio>
#include <ostream>

#include "platform/interrupt.h"

namespace ostrel::cli {

bool ListingWritten(CommandContext& context, std::string_view command) {
  // A write to a full device fails only when the buffer reaches it, so flush before asking.
  context.out.flush();
  bool written = static_cast<bool>(context.out);
  if (context.outFile != nullptr) {
    // fflush runs even when the stream already failed, because written is tested last.
    written = std::fflush(context.outFile) == 0 && std::ferror(context.outFile) == 0 && written;
  }
  if (!written) {
    context.err << "ostrel-clean " << command
                << ": the list could not be written to the standard output; nothing was "
                   "deleted.\n";
    context.err.flush();
  }
  return written;
}

int InterruptedStatus(CommandContext& context, std::string_view command, bool scanStopped) {
  if (!platform::InterruptRequested()) return 0;
  // The listing goes out first, so the message follows it on a shared terminal.
  context.out.flush();
  context.err << "ostrel-clean " << command << ": interrupted"
              << (scanStopped ? "; the list holds what was found until then.\n"
                              : "; the summary counts what was done until then.\n");
  context.err.flush();
  return platform::kInterruptedStatus;
}

}  // namespace ostrel::cli
