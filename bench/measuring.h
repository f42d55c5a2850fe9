// What the benchmarks that time two things in turn share: durations in seconds, medians, and the
// process `veltor --keys=M` started and waited for.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include "support/child_process.h"

inline double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

inline double Median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

// Runs `veltor --keys=M` with its output thrown away; false when it could not start or did not
// exit with status 0.
inline bool RunMovieProcess() {
  ChildProcess movie;
  return movie.Start({VELTOR_BINARY, "--keys=M"}) && movie.Wait() == 0;
}
