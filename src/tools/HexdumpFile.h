// Writing a hexdump into a file: streamed in chunks through a temporary file
// beside the target, which replaces the target only when every byte is
// written. A failed or cancelled export leaves an earlier file untouched.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/Hexdump.h"

enum class ExportResult { Written, Failed, Cancelled, NoMemory };

// progress(done, total) in input bytes after each chunk; false cancels.
ExportResult writeHexdumpFile(const char* path, const hexdump::Range& range,
                              const std::function<bool(uint64_t done, uint64_t total)>& progress);

// Formats the whole text into out, which holds exactly textSize(range) bytes.
void formatHexdumpInto(char* out, uint64_t size, const hexdump::Range& range);
