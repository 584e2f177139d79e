#include "cli/listing_end.h"

#include <cstdio>
#include <ostream>

namespace ostrel::cli {

bool ListingWritten(CommandContext& context, std::string_view command) {
  // A write to a full device fails only when the buffer reaches it, so flush before asking.
  context.out.flush();
  bool written = static_cast<bool>(context.out);
  if (context.outFile != nullptr) {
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

}  // namespace ostrel::cli
