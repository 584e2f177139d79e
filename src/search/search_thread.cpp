#include "search/search_thread.h"

#include <exception>
#include <utility>

namespace ostrel::search {

TSearchThread::TSearchThread(TFindFile& owner, TThreadPriority priority,
                             std::function<void()> finished)
    : owner_(owner), priority_(priority), finished_(std::move(finished)) {}

TSearchThread::~TSearchThread() {
  WaitFor();
}

void TSearchThread::Start() {
  thread_ = std::thread([this] { Execute(); });
}

void TSearchThread::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void TSearchThread::Execute() {
  try {
    owner_.SearchTargets();
  } catch (const std::exception& error) {
    failed_ = true;
    errorMessage_ = error.what();
  } catch (...) {
    failed_ = true;
    errorMessage_ = "Unknown error in the search";
  }
  if (finished_) finished_();
}

}  // namespace ostrel::search
