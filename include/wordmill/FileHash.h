#pragma once
// File hashes: the kinds a caller selects and the lines they give. A hash line is the kind's display
// name, a colon and the digest in lower-case hexadecimal ("SHA-1:da39a3ee..."); the lines of one file
// come in the order of the kinds below, numbered from 1.

namespace FILEHASH {

// Bits of the kinds argument (WORDMILL::HashFile, ITextLibData::SetHashTypes). Only these four bits
// count; kinds without any of them select kSha1 alone.
inline constexpr int kSha1 = 0x1;
inline constexpr int kSha256 = 0x2;
inline constexpr int kSha512 = 0x4;
inline constexpr int kMd5 = 0x8;
inline constexpr int kAllKinds = kSha1 | kSha256 | kSha512 | kMd5;

inline constexpr char16_t kLineSeparator = u':';

}  // namespace FILEHASH
