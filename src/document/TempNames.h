// Names of the files a save makes beside its target. Each carries the
// target's name and a Velmor mark, so that what a killed save left behind
// can be told apart from other files and cleared by the next start or save:
//   temporary   "name.ext.<8 hex digits>.velmor-tmp" (also of "name.ext.bak")
//   recovery    "name.ext.velmor-save" (SaveRecovery.h)
#pragma once

#include <cstdint>
#include <string>

namespace tempnames {

constexpr const char* kTempMark = ".velmor-tmp";
constexpr const char* kRecoveryMark = ".velmor-save";

// The temporary's path for target (a path; the folder is kept).
std::string tempPath(const std::string& target, uint32_t tag);
std::string recoveryPath(const std::string& target);
// The pattern of the target's temporaries for a folder listing, as a path.
std::string tempPattern(const std::string& target);

// Whether fileName (no folder) is a temporary of the document whose file
// name (no folder) is document, or of its backup.
bool isTempOf(const std::string& fileName, const std::string& document);

// The file name part of a path (after the last '\\', '/' or ':').
std::string fileNamePart(const std::string& path);

}  // namespace tempnames
