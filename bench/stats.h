#pragma once
// Small helpers shared by the benchmark drivers.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

// CPU time of the calling thread in milliseconds: on a shared machine the
// wall clock also counts the time other programs had the processor.
inline double threadCpuMillis() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline double micros(BenchClock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

struct Summary {
  double median = 0, p99 = 0, max = 0;
};

inline Summary summarize(std::vector<double> v) {
  Summary s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  s.max = v.back();
  return s;
}

inline void report(const std::string& name, const Summary& s, const char* unit = "us") {
  std::printf("%-58s median %9.1f %s   p99 %9.1f %s   max %9.1f %s\n", name.c_str(), s.median, unit,
              s.p99, unit, s.max, unit);
}
