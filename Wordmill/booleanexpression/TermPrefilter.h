#pragma once
// The quick rejection of a line by a node whose children are all plain-text terms. One pass over the
// line looks for the start of every term, up to its first eight characters: a line where no such
// start occurs holds no term, and the node learns it without a search per term. Each position is
// first tried on its first two characters, which rejects most of them at once. The answer "maybe" is
// given for every line that holds a term and for some that hold none; those cost only the searches
// the node would have made anyway.
//
// Threads: read-only once built; a built filter may be shared by copies of a tree.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace BOOLEANEXPRESSION {

template <typename C>
class CTermPrefilter final {
public:
    using String = typename C::StringType;

    // Below this many terms the pass costs about what it saves.
    static constexpr std::size_t kMinTerms = 4;

    // searchText is folded as the lines are. An empty one is never found and needs no entry.
    void Add(const String& searchText)
    {
        const auto units = searchText.view();
        if (units.size() == 1) {
            singles_.set(Unit(units[0]) & kKeyMask);
            anySingle_ = true;
        } else if (units.size() > 1) {
            const std::size_t length = std::min(units.size(), kMaxPrefix);
            pairs_.set(PairKey(Unit(units[0]), Unit(units[1])));
            std::uint64_t mixed = 0;
            for (std::size_t i = 0; i < length; ++i)
                mixed = Mix(mixed, Unit(units[i]));
            starts_[length].set(Key(mixed));
            used_[length] = true;
            longest_ = std::max(longest_, length);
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

    std::bitset<kKeys> singles_;
    std::bitset<kKeys> pairs_;
    // Indexed by prefix length: a term shorter than kMaxPrefix has the keys of its own length.
    std::array<std::bitset<kKeys>, kMaxPrefix + 1> starts_{};
    std::array<bool, kMaxPrefix + 1> used_{};
    std::size_t longest_ = 0;
    bool anySingle_ = false;
};

}  // namespace BOOLEANEXPRESSION
