#include "common/parallel_parts.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace sheet {

void ForEachPart(int count, const std::function<void(int)>& body) {
  const int threads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(count, 1));
  // Thread t takes parts t, t + threads, ...
  auto run = [&](int first) {
    for (int part = first; part < count; part += threads) body(part);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  int started = 1;
  try {
    for (; started < threads; ++started) helpers.emplace_back(run, started);
  } catch (const std::system_error&) {
    // No thread to be had: this one takes the parts of those not started.
  }
  for (int t = started; t < threads; ++t) run(t);
  run(0);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace sheet
