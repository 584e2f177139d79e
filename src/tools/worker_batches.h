// Hands what a search's worker finds to the owner thread (the window thread) in batches.
//
// A disk scan reports hundreds of thousands of files and folders. Handing each report over on
// its own, or making the worker wait for the window thread, would tie the walk to the window's
// pace; so the worker fills a batch of its own and hands it over at a steady rate (every
// `interval`, or sooner when it grows to `maxItems`). Handing over costs one short lock and, at
// most, one posted task: while a delivery is already queued on the owner thread, further
// batches just join it. Batches reach the owner in the order they were filled.
//
// Batch is a plain value type with `bool Empty() const` and `std::size_t Size() const`.
//
// Threads: Add and Poll run on the worker only. Reset, Finish and the deliveries run on the
// owner thread. Finish must be called after the worker has ended (in OnSearchFinish): it then
// takes the worker's unfinished batch as well. The object must outlive the worker; deliveries
// that are still queued when it is destroyed do nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/dispatcher.h"

namespace ostrel::tools {

template <typename Batch>
class WorkerBatches {
 public:
  using Clock = std::chrono::steady_clock;
  // Runs on the owner thread for each batch, in order.
  using Deliver = std::function<void(Batch& batch)>;

  WorkerBatches(platform::Dispatcher& dispatcher, Deliver deliver,
                std::chrono::milliseconds interval = std::chrono::milliseconds(40),
                std::size_t maxItems = 65536)
      : dispatcher_(dispatcher),
        deliver_(std::move(deliver)),
        interval_(interval),
        maxItems_(maxItems),
        self_(std::make_shared<WorkerBatches*>(this)) {}

  ~WorkerBatches() { *self_ = nullptr; }
  WorkerBatches(const WorkerBatches&) = delete;
  WorkerBatches& operator=(const WorkerBatches&) = delete;

  // Worker: the batch being filled. Change it, then call Poll.
  Batch& Current() { return current_; }

  // Worker: hands the current batch over when it is due.
  void Poll() {
    if (current_.Empty()) return;
    const Clock::time_point now = Clock::now();
    if (current_.Size() < maxItems_ && now - lastHandOver_ < interval_) return;
    lastHandOver_ = now;
    HandOver();
  }

  // Owner, before a search starts (no worker runs): forgets every batch not yet delivered.
  void Reset() {
    std::lock_guard lock(mutex_);
    handedOver_.clear();
    current_ = Batch{};
    lastHandOver_ = Clock::now();
  }

  // Owner, after the worker has ended: delivers every batch still waiting, the worker's
  // unfinished one last.
  void Finish() {
    DeliverHandedOver();
    if (!current_.Empty()) {
      Batch last = std::move(current_);
      current_ = Batch{};
      deliver_(last);
    }
  }

 private:
  void HandOver() {
    bool post = false;
    {
      std::lock_guard lock(mutex_);
      handedOver_.push_back(std::move(current_));
      post = !deliveryQueued_;
      deliveryQueued_ = true;
    }
    current_ = Batch{};
    if (post) {
      std::weak_ptr<WorkerBatches*> self = self_;
      dispatcher_.Post([self] {
        if (auto alive = self.lock(); alive && *alive != nullptr) (*alive)->DeliverHandedOver();
      });
    }
  }

  void DeliverHandedOver() {
    std::vector<Batch> batches;
    {
      std::lock_guard lock(mutex_);
      batches.swap(handedOver_);
      deliveryQueued_ = false;
    }
    for (Batch& batch : batches) deliver_(batch);
  }

  platform::Dispatcher& dispatcher_;
  Deliver deliver_;
  const std::chrono::milliseconds interval_;
  const std::size_t maxItems_;

  // Worker side (the owner reads it only when no worker runs).
  Batch current_;
  Clock::time_point lastHandOver_ = Clock::now();

  // Shared, under the lock.
  std::mutex mutex_;
  std::vector<Batch> handedOver_;
  bool deliveryQueued_ = false;

  // Lets a queued delivery find out that the object is gone.
  std::shared_ptr<WorkerBatches*> self_;
};

}  // namespace ostrel::tools
