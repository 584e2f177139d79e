// Runs ostrel-clean in-process, with the settings in a folder of the test's and the services
// the test set up, and collects what it writes.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "platform/services.h"

namespace ostrel::test {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// `args` after "--config-dir `configDir`".
inline Outcome RunWithConfig(platform::Services& services, const std::string& configDir,
                             std::vector<std::string> args) {
  args.insert(args.begin(), {"--config-dir", configDir});
  std::ostringstream out, err;
  const int status = cli::Run(args, out, err, services);
  return {status, out.str(), err.str()};
}

}  // namespace ostrel::test
