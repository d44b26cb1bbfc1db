// Interleaved timing for the benchmarks: every contender runs once per round,
// in turn, so that all of them see the same machine state; the report gives
// min / median / max per contender and the ratio of medians to a baseline.
// Plain C++, built natively and for Win32.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct Contender {
    std::string name;
    std::function<void()> run;
    std::function<void()> prepare;  // before each run, not timed (may be empty)
    std::vector<double> seconds;
};

inline double benchNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline void interleave(std::vector<Contender>& contenders, int rounds) {
    for (Contender& c : contenders) {  // warm-up, not counted
        if (c.prepare) c.prepare();
        c.run();
    }
    for (int r = 0; r < rounds; ++r)
        for (Contender& c : contenders) {
            if (c.prepare) c.prepare();
            double t0 = benchNow();
            c.run();
            c.seconds.push_back(benchNow() - t0);
        }
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Prints each contender against contenders[baseline]; bytes (when not 0)
// adds a rate in GB/s of that many bytes per run.
inline void report(const char* title, const std::vector<Contender>& contenders, size_t baseline, double bytes = 0) {
    std::printf("%s\n", title);
    double base = median(contenders[baseline].seconds);
    for (const Contender& c : contenders) {
        std::vector<double> s = c.seconds;
        std::sort(s.begin(), s.end());
        double med = median(s);
        std::printf("  %-34s min %8.2f  median %8.2f  max %8.2f ms", c.name.c_str(), s.front() * 1e3, med * 1e3,
                    s.back() * 1e3);
        if (bytes > 0) std::printf("  %6.2f GB/s", bytes / med / 1e9);
        std::printf("  %5.2f x %s\n", base > 0 ? med / base : 0.0, contenders[baseline].name.c_str());
    }
    std::fflush(stdout);
}

// The same in microseconds, for operations far below a millisecond; the
// ratio in three digits whatever its size (a floor may take thousands of
// times as long).
inline void reportMicro(const char* title, const std::vector<Contender>& contenders, size_t baseline = 0) {
    std::printf("%s\n", title);
    const double base = median(contenders[baseline].seconds);
    for (const Contender& c : contenders) {
        std::vector<double> s = c.seconds;
        std::sort(s.begin(), s.end());
        std::printf("  %-34s min %8.2f  median %8.2f  max %8.2f us  %8.3g x %s\n", c.name.c_str(), s.front() * 1e6,
                    median(s) * 1e6, s.back() * 1e6, base > 0 ? median(s) / base : 0.0,
                    contenders[baseline].name.c_str());
    }
    std::fflush(stdout);
}
