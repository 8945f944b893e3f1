#pragma once
// The quick rejection of a line by a node whose children are all plain-text terms. A node of a few
// terms looks in the line for each term's first and last units at the term's span, one vector pass
// per term. From kMinTerms terms on, one pass over the line looks for the start of every term, up
// to its first eight characters, each position first tried on its first four characters (two for
// the terms shorter than that), which rejects most of them at once; when every term has five units
// or more, only every few positions are tried, on the quads each term holds near its start. Either
// way a line that holds no such start or pair holds no term, and the node learns it without a
// search per term. The answer "maybe" is given for every line that holds a term and for some that
// hold none; those cost only the searches the node would have made anyway. A node of OR-joined
// terms asks for the terms whose starts occur instead, and searches only those.
//
// Threads: read-only once built; a built filter may be shared by copies of a tree.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "Wordmill/booleanexpression/SimdFind.h"

namespace BOOLEANEXPRESSION {

template <typename C>
class CTermPrefilter final {
public:
    using String = typename C::StringType;

    // From this many terms on, one pass over the line serves them all; below it, a vector pair test
    // per term costs less than the pass.
    static constexpr std::size_t kMinTerms = 4;

    // searchText is folded as the lines are. An empty one is never found and needs no entry. term is
    // the caller's number for it, which CollectCandidates gives back; numbers come in ascending order.
    void Add(const String& searchText, std::uint32_t term)
    {
        if (searchText.IsEmpty())
            return;
        if (starts_) {
            starts_->Add(searchText.view(), term);
            return;
        }
        few_.push_back({searchText, term});
        if (few_.size() < kMinTerms)
            return;
        starts_ = std::make_unique<CStartTables>();
        for (const auto& [text, number] : few_)
            starts_->Add(text.view(), number);
        few_.clear();
    }

    // False only when no term added can occur in text.
    bool MayHoldAny(const String& text) const
    {
        if (starts_)
            return starts_->MayHoldAny(text.view());
        return std::any_of(few_.begin(), few_.end(),
                           [&](const FewTerm& term) { return MayOccur(text, term.searchText); });
    }

    // out becomes the numbers of the terms whose start (up to kMaxPrefix units) occurs in text, in
    // ascending order, each once: every term that occurs is among them, and some that do not may be.
    void CollectCandidates(const String& text, std::vector<std::uint32_t>& out) const
    {
        out.clear();
        if (starts_) {
            starts_->CollectCandidates(text.view(), out);
            return;
        }
        for (const FewTerm& term : few_)
            if (MayOccur(text, term.searchText))
                out.push_back(term.number);
    }

    // Whether each term is looked for by itself (fewer than kMinTerms terms); SearchTexts then names
    // them.
    bool SearchesEachTerm() const { return !starts_; }
    std::vector<String> SearchTexts() const
    {
        std::vector<String> texts;
        for (const FewTerm& term : few_)
            texts.push_back(term.searchText);
        return texts;
    }

private:
    struct FewTerm {
        String searchText;
        std::uint32_t number;
    };

    // Whether the term's first and last units stand at its span somewhere in text: every line that
    // holds it, and a few that do not, which the search of the term then turns down.
    static bool MayOccur(const String& text, const String& searchText)
    {
        const auto units = searchText.view();
        const std::array<typename C::CharType, 1> first{units.front()};
        const std::array<typename C::CharType, 1> last{units.back()};
        return SIMDFIND::HasPairStart(text.view(), first, last, units.size() - 1);
    }

    // The tables of the one pass over the line.
    class CStartTables {
    public:
        using View = decltype(std::declval<const String&>().view());

        void Add(View units, std::uint32_t term)
        {
            if (units.size() == 1) {
                singles_.set(Unit(units[0]) & kKeyMask);
                anySingle_ = true;
                AddToBucket(Slot(kSingleLength, Unit(units[0]) & kKeyMask), term);
            } else if (units.size() > 1) {
                const std::size_t length = std::min(units.size(), kMaxPrefix);
                if (units.size() >= kQuad) {
                    quads_.set(QuadKey(units, 0));
                    // Every stride the term is long enough for learns its quads at offsets below it.
                    for (std::size_t stride = kMinStride; stride <= std::min(kMaxStride, units.size() - kQuad + 1);
                         ++stride)
                        for (std::size_t offset = 0; offset < stride; ++offset)
                            strideQuads_[stride - kMinStride].set(QuadKey(units, offset));
                } else {
                    pairs_.set(PairKey(Unit(units[0]), Unit(units[1])));
                    anyShort_ = true;
                }
                std::uint64_t mixed = 0;
                for (std::size_t i = 0; i < length; ++i)
                    mixed = Mix(mixed, Unit(units[i]));
                starts_[length].set(Key(mixed));
                used_[length] = true;
                longest_ = std::max(longest_, length);
                shortest_ = std::min(shortest_, units.size());
                AddToBucket(Slot(length, Key(mixed)), term);
            }
        }

        bool MayHoldAny(View units) const
        {
            return !ForEachStart(units, [&](std::size_t i) {
                if (anySingle_ && singles_.test(Unit(units[i]) & kKeyMask))
                    return false;
                const std::size_t reach = Reach(units, i);
                std::uint64_t mixed = 0;
                for (std::size_t length = 1; length <= reach; ++length) {
                    mixed = Mix(mixed, Unit(units[i + length - 1]));
                    if (used_[length] && starts_[length].test(Key(mixed)))
                        return false;
                }
                return true;
            });
        }

        void CollectCandidates(View units, std::vector<std::uint32_t>& out) const
        {
            ForEachStart(units, [&](std::size_t i) {
                const std::uint32_t first = Unit(units[i]);
                if (anySingle_ && singles_.test(first & kKeyMask))
                    AppendBucket(Slot(kSingleLength, first & kKeyMask), out);
                const std::size_t reach = Reach(units, i);
                std::uint64_t mixed = 0;
                for (std::size_t length = 1; length <= reach; ++length) {
                    mixed = Mix(mixed, Unit(units[i + length - 1]));
                    if (used_[length] && starts_[length].test(Key(mixed)))
                        AppendBucket(Slot(length, Key(mixed)), out);
                }
                return true;
            });
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
        }

    private:
        // Calls visit(i) for each start i where a term may begin, in ascending order, until it returns
        // false; returns false then, true otherwise. When every term has at least kQuad + 1 units, a
        // term at p holds at each offset below the stride (shortest - kQuad + 1) a quad of its own,
        // and one of the positions p .. p + stride - 1 is a multiple of the stride: only those
        // positions are tried against the quads of all offsets, and a hit opens the stride of starts
        // that end at it. Starts the sampling passes over hold no term; the starts it opens are tried
        // as before, so the terms named are those named when every start is tried, less some that do
        // not occur.
        template <typename Visit>
        bool ForEachStart(View units, Visit&& visit) const
        {
            const std::size_t n = units.size();
            const std::size_t stride = Stride();
            if (stride < kMinStride) {
                for (std::size_t i = 0; i < n; ++i)
                    if (!visit(i))
                        return false;
                return true;
            }
            const auto& quads = strideQuads_[stride - kMinStride];
            for (std::size_t at = 0; at + kQuad <= n; at += stride) {
                if (!quads.test(QuadKey(units, at)))
                    continue;
                for (std::size_t i = at < stride ? 0 : at - stride + 1; i <= at; ++i)
                    if (!visit(i))
                        return false;
            }
            return true;
        }

        // The sampling stride, below kMinStride when every start must be tried.
        std::size_t Stride() const
        {
            if (anySingle_ || anyShort_ || shortest_ < kQuad + kMinStride - 1)
                return 0;
            return std::min(kMaxStride, shortest_ - kQuad + 1);
        }

        // How many units of a prefix at i are worth trying, 0 when no term of two or more units can
        // start there: a term of kQuad units or more needs its first kQuad units, a shorter one its
        // first two.
        std::size_t Reach(View units, std::size_t i) const
        {
            const std::size_t reach = std::min(longest_, units.size() - i);
            if (reach >= kQuad && quads_.test(QuadKey(units, i)))
                return reach;
            if (anyShort_ && reach >= 2 && pairs_.test(PairKey(Unit(units[i]), Unit(units[i + 1]))))
                return std::min(reach, kQuad - 1);
            return 0;
        }

        static constexpr std::size_t kMaxPrefix = 8;
        static constexpr std::size_t kQuad = 4;
        static constexpr std::size_t kMinStride = 2;
        static constexpr std::size_t kMaxStride = 5;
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
        // The first kQuad units at i as one number, hashed.
        static std::size_t QuadKey(View units, std::size_t i)
        {
            static_assert(kQuad * sizeof(units[0]) <= sizeof(std::uint64_t));
            std::uint64_t packed = 0;
            std::memcpy(&packed, units.data() + i, kQuad * sizeof(units[0]));
            return Key(packed);
        }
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
        std::bitset<kKeys> quads_;
        // Indexed by sampling stride less kMinStride: the quads at the offsets below it of every term long enough.
        std::array<std::bitset<kKeys>, kMaxStride - kMinStride + 1> strideQuads_{};
        // Indexed by prefix length: a term shorter than kMaxPrefix has the keys of its own length.
        std::array<std::bitset<kKeys>, kMaxPrefix + 1> starts_{};
        std::array<bool, kMaxPrefix + 1> used_{};
        std::vector<Bucket> buckets_;
        std::size_t longest_ = 0;
        std::size_t shortest_ = SIZE_MAX;
        bool anySingle_ = false;
        bool anyShort_ = false;
    };

    std::vector<FewTerm> few_;
    std::unique_ptr<CStartTables> starts_;
};

// The screen of a line not folded yet, for a node whose few terms are matched ignoring case: each
// term's first and last units stand for the units that fold into them (the unit itself and each unit
// whose fold it is), and a line where no such pair stands at the term's span holds no term once
// folded. Folding maps each unit by itself or leaves it as it is (CharFunc.h), so the screen never
// rejects a line that holds a term. It answers "maybe" for some lines that hold none; those are
// folded and evaluated as before.
//
// Threads: read-only once built.
template <typename C>
class CFoldScreen final {
public:
    using String = typename C::StringType;
    using Unit = typename C::CharType;

    // A unit with more units folding into it makes the screen unusable: the test would cost more.
    static constexpr std::size_t kMaxPreimages = 4;

    // searchTexts are folded by C::MakeLower; none of them is empty.
    explicit CFoldScreen(const std::vector<String>& searchTexts)
    {
        const std::vector<Unit> folds = FoldOfEachUnit();
        for (const String& searchText : searchTexts) {
            const auto units = searchText.view();
            Pair pair;
            pair.span = units.size() - 1;
            if (!Preimages(folds, units.front(), pair.firsts) || !Preimages(folds, units.back(), pair.lasts)) {
                usable_ = false;
                return;
            }
            pairs_.push_back(pair);
        }
    }

    bool IsUsable() const { return usable_; }

    // False only when the fold of text holds none of the search texts.
    bool MayHoldAny(const String& text) const
    {
        return std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& pair) {
            return SIMDFIND::HasPairStart(text.view(), pair.firsts, pair.lasts, pair.span);
        });
    }

private:
    using Units = std::array<Unit, kMaxPreimages>;
    using UnsignedUnit = std::make_unsigned_t<Unit>;
    static constexpr std::size_t kUnitCount = std::size_t{1} << (8 * sizeof(Unit));

    struct Pair {
        Units firsts;
        Units lasts;
        std::size_t span = 0;
    };

    // The fold of each unit value by itself. A wide fold maps every unit by itself, so one text of all
    // units serves; a narrow one treats a lead byte with the byte after it, so each byte goes alone.
    static std::vector<Unit> FoldOfEachUnit()
    {
        std::vector<Unit> folds(kUnitCount);
        if constexpr (C::kWide) {
            typename String::string_type all(kUnitCount, Unit());
            for (std::size_t u = 0; u < kUnitCount; ++u)
                all[u] = static_cast<Unit>(u);
            String text(all);
            C::MakeLower(text);
            const auto folded = text.view();
            std::copy(folded.begin(), folded.end(), folds.begin());
        } else {
            for (std::size_t u = 0; u < kUnitCount; ++u) {
                String text(typename String::string_type(1, static_cast<Unit>(u)));
                C::MakeLower(text);
                folds[u] = text.view()[0];
            }
        }
        return folds;
    }

    // unit and every unit whose fold it is, the rest of out filled with unit; false when they are more
    // than kMaxPreimages.
    static bool Preimages(const std::vector<Unit>& folds, Unit unit, Units& out)
    {
        out.fill(unit);
        std::size_t count = 1;
        for (std::size_t u = 0; u < kUnitCount; ++u) {
            if (folds[u] != unit || static_cast<UnsignedUnit>(u) == static_cast<UnsignedUnit>(unit))
                continue;
            if (count == kMaxPreimages)
                return false;
            out[count++] = static_cast<Unit>(u);
        }
        return true;
    }

    std::vector<Pair> pairs_;
    bool usable_ = true;
};

}  // namespace BOOLEANEXPRESSION
