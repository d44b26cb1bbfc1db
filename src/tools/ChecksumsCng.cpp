/*
 * Wraps CNG hash handles as CHasher objects and builds the checksum list, which starts with
 * CRC-32. Constructing a hasher opens the algorithm, then creates a hash on it; a failure at
 * either step leaves a null handle, which sets the failed flag instead of throwing. Bytes then go
 * in through update() in as many calls as needed, and finish() takes the digest. After a failed
 * update or a successful finish, update() does nothing and finish() returns an empty vector.
 */
#include "tools/ChecksumsCng.h"

#include <windows.h>
#include <bcrypt.h>

#include "base/LateLibraries.h"

namespace checksums {

namespace {

class CAlgorithm {
public:
    explicit CAlgorithm(LPCWSTR id) {
        if (!BCRYPT_SUCCESS(late::BCryptOpenAlgorithmProvider(&handle, id, nullptr, 0))) handle = nullptr;
    }
    ~CAlgorithm() {
        if (handle) late::BCryptCloseAlgorithmProvider(handle, 0);
    }
    // A copy would close the same handle twice.
    CAlgorithm(const CAlgorithm&) = delete;
    CAlgorithm& operator=(const CAlgorithm&) = delete;

    BCRYPT_ALG_HANDLE handle = nullptr;
};

class CHash {
public:
    explicit CHash(BCRYPT_ALG_HANDLE algorithm) {
        // The system keeps the hash object itself (Windows 7 and later).
        if (!algorithm || !BCRYPT_SUCCESS(late::BCryptCreateHash(algorithm, &handle, nullptr, 0, nullptr, 0, 0)))
            handle = nullptr;
    }
    ~CHash() {
        if (handle) late::BCryptDestroyHash(handle);
    }
    CHash(const CHash&) = delete;
    CHash& operator=(const CHash&) = delete;

    BCRYPT_HASH_HANDLE handle = nullptr;
};

class CCngHasher : public CHasher {
public:
    CCngHasher(LPCWSTR id, const char* digestName) : algorithm(id), hash(algorithm.handle), label(digestName) {
        failed = hash.handle == nullptr;
    }
    const char* name() const override { return label; }

    void update(const uint8_t* data, size_t length) override {
        while (!failed && length > 0) {
            // The API counts in a 32-bit ULONG, so long input goes in pieces of at most 1 GiB: 2.5
            // GiB takes three calls, of 1, 1 and 0.5 GiB.
            ULONG n = length > 0x40000000u ? 0x40000000u : ULONG(length);
            failed = !BCRYPT_SUCCESS(late::BCryptHashData(hash.handle, const_cast<PUCHAR>(data), n, 0));
            data += n;
            length -= n;
        }
    }

    std::vector<uint8_t> finish() override {
        DWORD size = 0;
        ULONG got = 0;
        if (failed || !BCRYPT_SUCCESS(late::BCryptGetProperty(algorithm.handle, BCRYPT_HASH_LENGTH,
                                                              reinterpret_cast<PUCHAR>(&size), sizeof size, &got, 0)))
            return {};
        std::vector<uint8_t> digest(size);
        if (!BCRYPT_SUCCESS(late::BCryptFinishHash(hash.handle, digest.data(), size, 0))) return {};
        failed = true;  // a hash finishes once
        return digest;
    }

private:
    // Declared before hash: the hash is created from this handle, and destruction in reverse order
    // destroys the hash before the algorithm closes.
    CAlgorithm algorithm;
    CHash hash;
    // Not copied, so the text must outlive the hasher; the callers here pass literals.
    const char* label;
    bool failed;
};

}  // namespace

std::unique_ptr<CHasher> makeSystemHasher(Digest digest) {
    switch (digest) {
    case Digest::Md5: return std::make_unique<CCngHasher>(BCRYPT_MD5_ALGORITHM, "MD5");
    case Digest::Sha1: return std::make_unique<CCngHasher>(BCRYPT_SHA1_ALGORITHM, "SHA-1");
    case Digest::Sha256: return std::make_unique<CCngHasher>(BCRYPT_SHA256_ALGORITHM, "SHA-256");
    case Digest::Sha512: break;
    }
    return std::make_unique<CCngHasher>(BCRYPT_SHA512_ALGORITHM, "SHA-512");
}

std::vector<std::unique_ptr<CHasher>> makeChecksumSet() {
    std::vector<std::unique_ptr<CHasher>> set;
    set.push_back(std::make_unique<CCrc32Hasher>());
    for (Digest d : {Digest::Md5, Digest::Sha1, Digest::Sha256, Digest::Sha512}) set.push_back(makeSystemHasher(d));
    return set;
}

}  // namespace checksums
