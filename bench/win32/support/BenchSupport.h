// What the Win32 benchmarks share: the real editor started on a private,
// empty options key, the message pump, the clock and a filled document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Points the options at HKCU\Software\VelmorBench\<process id>\Options,
// creates that key empty (defaults, and no first-run notice), then starts
// the editor and shows its frame. false when the editor could not start.
bool startBenchEditor();
// Tears the editor down and deletes the private key again.
void stopBenchEditor();

// Dispatches every waiting message of the thread.
void pump();
// Seconds on the performance counter.
double now();

// Seconds for step(0) .. step(n - 1). The messages the steps leave behind
// are dispatched afterwards, outside the timing.
template <class Step>
double timeRuns(int n, Step step) {
    const double t0 = now();
    for (int i = 0; i < n; ++i) step(i);
    const double t1 = now();
    pump();
    return t1 - t0;
}

// Writes a file of size bytes: sparse (no bytes written, zeros to read), or
// a fixed pattern whose first byte of each MiB is that MiB's number. With
// flush the bytes are on disk before it returns (a save's flush timed later
// would otherwise write them out). false when it could not be written.
bool writePatternFile(const std::string& path, uint64_t size, bool sparse, bool flush = false);

// Makes the document length bytes of a fixed pattern, caret and view at
// offset 0, laid out and painted. false when the bytes cannot be had.
bool fillDocument(uint32_t length);

// The smallest, middle and largest of a set of timings (or ratios).
struct TimeRange {
    double min, median, max;
};
TimeRange rangeOf(std::vector<double> values);
// "label: min x  median y  max z" with the values times scale.
void printRange(const char* label, const TimeRange& r, double scale = 1.0, const char* unit = "s");
