#pragma once
// The quick rejection of a line by a node whose children are all plain-text terms. One pass over the
// line looks for the start of every term, up to its first eight characters: a line where no such
// start occurs holds no term, and the node learns it without a search per term. Each position is
// first tried on its first two characters, which rejects most of them at once. The answer "maybe" is
// given for every line that holds a term and for some that hold none; those cost only the searches
// the node would have made anyway. A node of OR-joined terms asks for the terms whose starts occur
// instead, and searches only those.
//
// Threads: read-only once built; a built filter may be shared by copies of a tree.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace BOOLEANEXPRESSION {

template <typename C>
class CTermPrefilter final {
public:
    using String = typename C::StringType;

    // Below this many terms the pass costs about what it saves.
    static constexpr std::size_t kMinTerms = 4;

    // searchText is folded as the lines are. An empty one is never found and needs no entry. term is
    // the caller's number for it, which CollectCandidates gives back.
    void Add(const String& searchText, std::uint32_t term)
    {
        const auto units = searchText.view();
        if (units.size() == 1) {
            singles_.set(Unit(units[0]) & kKeyMask);
            anySingle_ = true;
            AddToBucket(Slot(kSingleLength, Unit(units[0]) & kKeyMask), term);
        } else if (units.size() > 1) {
            const std::size_t length = std::min(units.size(), kMaxPrefix);
            pairs_.set(PairKey(Unit(units[0]), Unit(units[1])));
            std::uint64_t mixed = 0;
            for (std::size_t i = 0; i < length; ++i)
                mixed = Mix(mixed, Unit(units[i]));
            starts_[length].set(Key(mixed));
            used_[length] = true;
            longest_ = std::max(longest_, length);
            AddToBucket(Slot(length, Key(mixed)), term);
        }
    }

    // False only when no term added can occur in text.
    bool MayHoldAny(const String& text) const
    {
        const auto units = text.view();
        const std::size_t n = units.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t first = Unit(units[i]);
            if (anySingle_ && singles_.test(first & kKeyMask))
                return true;
            if (i + 1 >= n || !pairs_.test(PairKey(first, Unit(units[i + 1]))))
                continue;
            const std::size_t reach = std::min(longest_, n - i);
            std::uint64_t mixed = 0;
            for (std::size_t length = 1; length <= reach; ++length) {
                mixed = Mix(mixed, Unit(units[i + length - 1]));
                if (used_[length] && starts_[length].test(Key(mixed)))
                    return true;
            }
        }
        return false;
    }

    // out becomes the numbers of the terms whose start (up to kMaxPrefix units) occurs in text, in
    // ascending order, each once: every term that occurs is among them, and some that do not may be.
    void CollectCandidates(const String& text, std::vector<std::uint32_t>& out) const
    {
        out.clear();
        const auto units = text.view();
        const std::size_t n = units.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t first = Unit(units[i]);
            if (anySingle_ && singles_.test(first & kKeyMask))
                AppendBucket(Slot(kSingleLength, first & kKeyMask), out);
            if (i + 1 >= n || !pairs_.test(PairKey(first, Unit(units[i + 1]))))
                continue;
            const std::size_t reach = std::min(longest_, n - i);
            std::uint64_t mixed = 0;
            for (std::size_t length = 1; length <= reach; ++length) {
                mixed = Mix(mixed, Unit(units[i + length - 1]));
                if (used_[length] && starts_[length].test(Key(mixed)))
                    AppendBucket(Slot(length, Key(mixed)), out);
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    static constexpr std::size_t kMaxPrefix = 8;
    static constexpr int kKeyBits = 16;
    static constexpr std::size_t kKeys = std::size_t{1} << kKeyBits;
    static constexpr std::uint32_t kKeyMask = kKeys - 1;
    static constexpr int kFirstShift = 8;
    // Multiplicative hashing: the high bits of the product mix every unit of the prefix.
    static constexpr std::uint64_t kUnitBase = 0x10001;
    static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
    static constexpr int kKeyShift = 64 - kKeyBits;
    // A term of one unit is filed under this prefix length, which no longer term uses.
    static constexpr std::size_t kSingleLength = 1;
    // (slot, term), ordered by slot and, within a slot, by insertion.
    using Bucket = std::pair<std::uint32_t, std::uint32_t>;

    template <typename Unit_>
    static std::uint32_t Unit(Unit_ c)
    {
        return static_cast<std::make_unsigned_t<Unit_>>(c);
    }
    // Exact for 8-bit units; wide units share keys, which only makes the answer "maybe" more often.
    static std::uint32_t PairKey(std::uint32_t first, std::uint32_t second)
    {
        return ((first << kFirstShift) ^ second) & kKeyMask;
    }
    static std::uint64_t Mix(std::uint64_t mixed, std::uint32_t unit) { return mixed * kUnitBase + unit; }
    static std::size_t Key(std::uint64_t mixed) { return static_cast<std::size_t>((mixed * kGolden) >> kKeyShift); }
    static std::uint32_t Slot(std::size_t length, std::size_t key)
    {
        return static_cast<std::uint32_t>((length << kKeyBits) | key);
    }
    static bool SlotBefore(const Bucket& a, const Bucket& b) { return a.first < b.first; }

    void AddToBucket(std::uint32_t slot, std::uint32_t term)
    {
        const Bucket entry{slot, term};
        buckets_.insert(std::upper_bound(buckets_.begin(), buckets_.end(), entry, SlotBefore), entry);
    }
    void AppendBucket(std::uint32_t slot, std::vector<std::uint32_t>& out) const
    {
        const auto [first, last] = std::equal_range(buckets_.begin(), buckets_.end(), Bucket{slot, 0}, SlotBefore);
        for (auto at = first; at != last; ++at)
            out.push_back(at->second);
    }

    std::bitset<kKeys> singles_;
    std::bitset<kKeys> pairs_;
    // Indexed by prefix length: a term shorter than kMaxPrefix has the keys of its own length.
    std::array<std::bitset<kKeys>, kMaxPrefix + 1> starts_{};
    std::array<bool, kMaxPrefix + 1> used_{};
    std::vector<Bucket> buckets_;
    std::size_t longest_ = 0;
    bool anySingle_ = false;
};

}  // namespace BOOLEANEXPRESSION
