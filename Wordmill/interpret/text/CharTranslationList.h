#pragma once
// The process-wide character translation list: pairs of (source, target) UTF-16 units that the wide
// character translator applies to all text it reads, and the generation that counts its
// replacements.
//
// A list, once published, never changes: a replacement publishes a new object, so a reader holds a
// consistent snapshot for as long as it keeps the pointer. Threads: every function may be called from
// any thread at any time.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/WinTypes.h"

struct CharTranslationPair {
    WCHAR from;
    WCHAR to;
    friend bool operator==(const CharTranslationPair&, const CharTranslationPair&) = default;
};

class CCharTranslationList final {
public:
    CCharTranslationList(std::vector<CharTranslationPair> pairs, std::uint32_t generation)
        : pairs_(std::move(pairs)), generation_(generation)
    {
    }
    // In the order the translation file lists them.
    const std::vector<CharTranslationPair>& Pairs() const { return pairs_; }
    // 0 for the empty list the library starts with; one more for each replacement.
    std::uint32_t Generation() const { return generation_; }

private:
    std::vector<CharTranslationPair> pairs_;
    std::uint32_t generation_;
};

// The list in force; never null.
std::shared_ptr<const CCharTranslationList> GetCharTranslationList();
// The generation of the list in force, without taking a snapshot.
std::uint32_t GetCharTranslationGeneration();
// Publishes the pairs as the list in force, one generation on (also for an empty list); returns the
// new generation.
std::uint32_t ReplaceCharTranslationList(std::vector<CharTranslationPair> pairs);
