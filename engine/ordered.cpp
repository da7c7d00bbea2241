#include "ordered.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vexa {

void computeInOrder(Model& m, int first, int last, int threads,
                    const std::function<void(const FingeringRecord&)>& report) {
  if (last < first) return;
  const int count = last - first + 1;
  if (threads > count) threads = count;
  std::vector<FingeringRecord> records(static_cast<std::size_t>(count));
  std::vector<char> done(static_cast<std::size_t>(count), 0);  // guarded by the mutex
  std::atomic<int> next{first};
  std::mutex mutex;
  std::condition_variable finished;

  // Takes the next fingering not yet taken and computes it on the given model; false when none
  // is left.
  auto computeNext = [&](Model& model) {
    const int i = next.fetch_add(1);
    if (i > last) return false;
    const auto k = static_cast<std::size_t>(i - first);
    computeFingering(model, i, records[k]);
    {
      const std::lock_guard<std::mutex> lock(mutex);
      done[k] = 1;
    }
    finished.notify_all();
    return true;
  };

  std::vector<std::unique_ptr<Model>> copies;
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) {
    copies.push_back(std::make_unique<Model>(m));
    Model& copy = *copies.back();
    helpers.emplace_back([&computeNext, &copy] {
      while (computeNext(copy)) {
      }
    });
  }

  ZeroMemory signs = m.zeroMemory;  // the remembered signs, followed fingering by fingering
  for (int i = first; i <= last; ++i) {
    const auto k = static_cast<std::size_t>(i - first);
    for (;;) {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (done[k]) break;
      }
      // Rather than wait, compute the next fingering not yet taken; wait only when none is left.
      if (computeNext(m)) continue;
      std::unique_lock<std::mutex> lock(mutex);
      finished.wait(lock, [&] { return done[k] != 0; });
      break;
    }
    FingeringRecord& record = records[k];
    if (record.firstSampleSignless) {
      m.zeroMemory = signs;
      computeFingering(m, i, record);
    }
    signs.previousSign = signs.currentSign = record.signAfter;
    report(record);
  }
  for (std::thread& t : helpers) t.join();
  m.zeroMemory = signs;
}

}  // namespace vexa
