/*
 * The program's entry point, handing the arguments to Run.
 */
#include "cli/run.h"

int main(int argc, char** argv) {
  return ostrel::cli::Run(argc, argv);
}
