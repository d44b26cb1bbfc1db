// The digests of Checksums that come from the system's cryptography (CNG,
// bcrypt.dll, loaded at the first checksum): MD5, SHA-1, SHA-256, SHA-512.
#pragma once

#include <memory>
#include <vector>

#include "tools/Checksums.h"

namespace checksums {

enum class Digest { Md5, Sha1, Sha256, Sha512 };

// A hasher of the system's; when the library or the algorithm is missing it
// takes bytes and finishes with an empty digest.
std::unique_ptr<CHasher> makeSystemHasher(Digest digest);

// The five checksums in the order the dialog shows them: CRC-32, MD5,
// SHA-1, SHA-256, SHA-512.
std::vector<std::unique_ptr<CHasher>> makeChecksumSet();

}  // namespace checksums
