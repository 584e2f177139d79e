/*
 * Runs the owner's walk on a std::thread, turns any exception into a failure flag and message,
 * then calls the finished callback.
 */
#include "search/search_thread.h"

#include <exception>
#include <utility>

namespace ostrel::search {

SearchThread::SearchThread(FindFile& owner, std::function<void()> finished)
    : owner_(owner), finished_(std::move(finished)) {}

SearchThread::~SearchThread() {
  // Joining here is required, because destroying a std::thread that is still joinable calls
  // std::terminate.
  WaitFor();
}

void SearchThread::Start() {
  thread_ = std::thread([this] { Execute(); });
}

void SearchThread::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void SearchThread::Execute() {
  try {
    owner_.SearchTargets();
  } catch (const std::exception& error) {
    failed_ = true;
    errorMessage_ = error.what();
  } catch (...) {
    failed_ = true;
    errorMessage_ = "Unknown error in the search";
  }
  // Runs even after an exception, with failed_ and errorMessage_ already set.
  if (finished_) finished_();
}

}  // namespace ostrel::search
