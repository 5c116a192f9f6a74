/*
 * Hashes one raw frame in a single call and turns the digest into text that can be compared as a
 * string.
 */
#include "selftest/FrameDigest.h"

#include "selftest/Expect.h"

#include <openssl/evp.h>

namespace selftest {

std::string frameDigestHex(const uint8_t* frame) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(frame, frameBytes, digest, &length, EVP_sha256(), nullptr) != 1) {
        fail("SHA-256 digest unavailable");
    }
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: a byte of 0x0A gives "0a", so its leading zero is kept.
        hex += hexDigits[digest[i] >> 4];
        hex += hexDigits[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace selftest
