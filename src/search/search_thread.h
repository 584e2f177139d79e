// The worker of a threaded search: runs the walk of its owning FindFile and, as its last step
// whatever happened, hands its end to the owner's thread through the dispatcher. It does not
// free itself; its owner destroys it, which waits for the thread to end.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "search/find_file.h"

namespace ostrel::search {

class SearchThread {
 public:
  // Created suspended: nothing runs before Start. `finished` is called on the worker as its
  // last step (it posts the completion).
  SearchThread(FindFile& owner, std::function<void()> finished);
  ~SearchThread();
  SearchThread(const SearchThread&) = delete;
  SearchThread& operator=(const SearchThread&) = delete;

  // Starts the thread; throws std::system_error when the system refuses.
  void Start();
  // Waits for the thread to end (also done by the destructor).
  void WaitFor();

  // The message of an exception that ended the walk; empty when none did. Read after WaitFor.
  const std::string& ErrorMessage() const { return errorMessage_; }
  bool Failed() const { return failed_; }

 private:
  // The thread body.
  void Execute();

  FindFile& owner_;
  std::function<void()> finished_;
  std::string errorMessage_;
  bool failed_ = false;
  std::thread thread_;
};

}  // namespace ostrel::search
