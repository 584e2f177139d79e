/*
 * Lets a command that writes through C FILE streams run under any CommandContext: the process's
 * own files when both are set, else temporary files whose text is appended to the context's
 * streams once the body returns.
 */
#include "cli/command.h"

#include <ostream>

namespace ostrel::cli {
namespace {

// Copies what was written to a temporary file to `stream`.
void CopyTo(std::FILE* file, std::ostream& stream) {
  std::fflush(file);
  // The body left the position at the end; without rewinding, fread would find nothing.
  std::rewind(file);
  char buffer[8192];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    stream.write(buffer, static_cast<std::streamsize>(count));
  }
}

}  // namespace

int RunWithCFiles(CommandContext& context,
                  const std::function<int(std::FILE* out, std::FILE* err)>& body) {
  if (context.outFile != nullptr && context.errFile != nullptr) {
    // Flushing first keeps text already written ahead of the body's output.
    context.out.flush();
    context.err.flush();
    const int status = body(context.outFile, context.errFile);
    std::fflush(context.outFile);
    return status;
  }
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int status = 1;
  if (out != nullptr && err != nullptr) {
    status = body(out, err);
    CopyTo(out, context.out);
    CopyTo(err, context.err);
  } else {
    context.err << "cannot make a temporary file for the output\n";
  }
  if (out != nullptr) std::fclose(out);
  if (err != nullptr) std::fclose(err);
  return status;
}

}  // namespace ostrel::cli
