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
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Wordmill/booleanexpression/SimdFind.h"
#include "Wordmill/frame/LineScreen.h"

namespace BOOLEANEXPRESSION {

// Of a stretch of many lines, by a screen's tests: the start of a test's find such that no test's
// find lies whole below it, the stretch's size when there is none. Each test is asked only below the
// answer of the tests before it, as a find that reaches farther lies in no line that ends below it
// (firstStart(test, view) gives a test's lowest start in view, or SIMDFIND::kNotFound). The stretch
// is asked of in windows, its first kFirstWindow units, then kWindowGrowth times as many, until a
// window holds an answer below its end or the whole stretch was asked of: an answer found in a
// prefix holds for the stretch. That keeps the cost to a few times the distance to the answer, which
// the line loop asks for again after every line that holds a mere candidate. Each window is asked of
// only from where the window before it could not see a start, reach units (the farthest any test
// looks past a start, span(test)) before its end, so a stretch without a candidate costs one scan.
// A single test scans only up to its answer anyway: it is asked of the whole stretch at once.
inline constexpr std::size_t kFirstWindow = 256;
inline constexpr std::size_t kWindowGrowth = 4;

template <typename Char, typename Tests, typename FirstStart, typename Span>
std::size_t FirstCandidateOfTests(std::basic_string_view<Char> text, const Tests& tests, FirstStart&& firstStart,
                                  Span&& span)
{
    const auto lowest = [&](std::basic_string_view<Char> window) {
        std::size_t first = window.size();
        for (const auto& test : tests)
            first = std::min(first, firstStart(test, window.substr(0, first)));
        return first;
    };
    if (tests.size() <= 1)
        return lowest(text);
    std::size_t reach = 0;
    for (const auto& test : tests)
        reach = std::max<std::size_t>(reach, span(test));
    std::size_t from = 0;
    for (std::size_t window = kFirstWindow; window < text.size(); window *= kWindowGrowth) {
        if (const std::size_t answer = from + lowest(text.substr(from, window - from)); answer < window)
            return answer;
        from = window > reach ? window - reach : 0;
    }
    return from + lowest(text.substr(from));
}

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
        few_.push_back({searchText, term, PairOf(searchText)});
        if (few_.size() < kMinTerms)
            return;
        starts_ = std::make_unique<CStartTables>();
        for (const FewTerm& few : few_)
            starts_->Add(few.searchText.view(), few.number);
        few_.clear();
    }

    // False only when no term added can occur in text.
    bool MayHoldAny(const String& text) const
    {
        if (starts_)
            return starts_->MayHoldAny(text.view());
        const auto units = text.view();
        return std::any_of(few_.begin(), few_.end(), [&](const FewTerm& term) { return term.pair(units); });
    }

    // Of text that holds many lines: the start of a term's pair such that no term's pair lies whole
    // below it, text.size() when there is none (FirstCandidateOfTests). A line of the text that
    // ends below the answer is one MayHoldAny rejects and CollectCandidates names no term for: each
    // test finds in the line the starts it finds at the same place in text. ILineScreen::kNoScreen
    // for the start tables, whose sampled positions depend on where the text starts.
    std::size_t FirstCandidate(std::basic_string_view<typename C::CharType> text) const
    {
        if (starts_)
            return ILineScreen::kNoScreen;
        return FirstCandidateOfTests(
            text, few_, [](const FewTerm& term, auto window) { return term.pair.FirstStart(window); },
            [](const FewTerm& term) { return term.pair.Span(); });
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
            if (term.pair(text.view()))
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
    // Whether the term's first and last units stand at its span somewhere in a text: every line that
    // holds it, and a few that do not, which the search of the term then turns down.
    using Unit = std::array<typename C::CharType, 1>;
    using PairTest = SIMDFIND::CPairTest<typename C::CharType, Unit, Unit>;
    static PairTest PairOf(const String& searchText)
    {
        const auto units = searchText.view();
        return PairTest(Unit{units.front()}, Unit{units.back()}, units.size() - 1);
    }

    struct FewTerm {
        String searchText;
        std::uint32_t number;
        PairTest pair;
    };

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
// folded and evaluated as before. A term of three units or more is also screened by the units that
// fold into one of its middle units, at its offset, which turns most lines with a mere pair away.
// Units one bit apart, as most letters and their other case are, share one compare.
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
            Set first;
            Set last;
            if (!SetOf(folds, units.front(), first) || !SetOf(folds, units.back(), last)) {
                usable_ = false;
                return;
            }
            const std::size_t span = units.size() - 1;
            Set middle;
            const std::size_t offset = MiddleOffset(units);
            if (offset == kNoMiddle || !SetOf(folds, units[offset], middle))
                tests_.push_back(MakePair(first, last, span));
            else
                tests_.push_back(MakeTriple(first, middle, offset, last, span));
        }
    }

    bool IsUsable() const { return usable_; }

    // Of text that holds many lines, not folded: as CTermPrefilter::FirstCandidate, by these tests.
    // A line of the text that ends below the answer is one MayHoldAny rejects.
    std::size_t FirstCandidate(std::basic_string_view<Unit> text) const
    {
        return FirstCandidateOfTests(
            text, tests_,
            [](const AnyTest& test, std::basic_string_view<Unit> window) {
                return std::visit([&](const auto& units) { return units.FirstStart(window); }, test);
            },
            [](const AnyTest& test) { return std::visit([](const auto& units) { return units.Span(); }, test); });
    }

    // False only when the fold of text holds none of the search texts.
    bool MayHoldAny(const String& text) const
    {
        const auto view = text.view();
        for (const AnyTest& test : tests_)
            if (std::visit([&](const auto& units) { return units(view); }, test))
                return true;
        return false;
    }

private:
    using Units = std::vector<Unit>;
    using UnsignedUnit = std::make_unsigned_t<Unit>;
    using Forms = SIMDFIND::UnitForms<Unit, kMaxPreimages>;
    static constexpr std::size_t kUnitCount = std::size_t{1} << (8 * sizeof(Unit));

    // The entries of the units that fold into one unit; count of them distinct, the last one repeated
    // after them.
    struct Set {
        Forms forms;
        std::size_t count = 0;
    };

    // A set of one entry takes its test of one compare; any other, of kMaxPreimages.
    static constexpr std::size_t kOneForm = 1;
    template <std::size_t N>
    using FormsOf = SIMDFIND::UnitForms<Unit, N>;
    template <std::size_t F, std::size_t L>
    using PairTest = SIMDFIND::CPairTest<Unit, FormsOf<F>, FormsOf<L>>;
    template <std::size_t F, std::size_t M, std::size_t L>
    using TripleTest = SIMDFIND::CTripleTest<Unit, FormsOf<F>, FormsOf<M>, FormsOf<L>>;
    static constexpr std::size_t kAll = kMaxPreimages;
    using AnyTest =
        std::variant<PairTest<kOneForm, kOneForm>, PairTest<kOneForm, kAll>, PairTest<kAll, kOneForm>,
                     PairTest<kAll, kAll>, TripleTest<kOneForm, kOneForm, kOneForm>,
                     TripleTest<kOneForm, kOneForm, kAll>, TripleTest<kOneForm, kAll, kOneForm>,
                     TripleTest<kOneForm, kAll, kAll>, TripleTest<kAll, kOneForm, kOneForm>,
                     TripleTest<kAll, kOneForm, kAll>, TripleTest<kAll, kAll, kOneForm>, TripleTest<kAll, kAll, kAll>>;

    // make called with the set's forms as the test takes them.
    template <typename Make>
    static AnyTest WithForms(const Set& set, Make&& make)
    {
        if (set.count > kOneForm)
            return make(set.forms);
        FormsOf<kOneForm> one;
        one.values[0] = set.forms.values[0];
        one.bits[0] = set.forms.bits[0];
        return make(one);
    }
    static AnyTest MakePair(const Set& first, const Set& last, std::size_t span)
    {
        return WithForms(first, [&](const auto& f) {
            return WithForms(last, [&](const auto& l) {
                return AnyTest(
                    SIMDFIND::CPairTest<Unit, std::decay_t<decltype(f)>, std::decay_t<decltype(l)>>(f, l, span));
            });
        });
    }
    static AnyTest MakeTriple(const Set& first, const Set& middle, std::size_t offset, const Set& last,
                              std::size_t span)
    {
        return WithForms(first, [&](const auto& f) {
            return WithForms(middle, [&](const auto& m) {
                return WithForms(last, [&](const auto& l) {
                    return AnyTest(SIMDFIND::CTripleTest<Unit, std::decay_t<decltype(f)>, std::decay_t<decltype(m)>,
                                                         std::decay_t<decltype(l)>>(f, m, offset, l, span));
                });
            });
        });
    }

    // The third unit of the test: the one within the term least common in text, by the order of
    // kByFrequency (Latin, then Cyrillic letters, each by their frequency in prose; units outside it
    // count as rarest), the first of equals; kNoMiddle for a term of fewer than three units.
    static constexpr std::size_t kNoMiddle = 0;
    static constexpr std::u16string_view kByFrequency =
        u" etaoinsrhldcumfpgwybvkxjqz"
        u"\u043e\u0435\u0430\u0438\u043d\u0442\u0441\u0440\u0432\u043b\u043a\u043c\u0434\u043f\u0443\u044f"
        u"\u044b\u044c\u0433\u0437\u0431\u0447\u0439\u0445\u0436\u0448\u044e\u0446\u0449\u044d\u0444"
        u"\u044a\u0451";
    static std::size_t MiddleOffset(std::basic_string_view<Unit> units)
    {
        const auto rarity = [](Unit unit) {
            const std::size_t at = kByFrequency.find(static_cast<char16_t>(static_cast<UnsignedUnit>(unit)));
            return at == std::u16string_view::npos ? kByFrequency.size() : at;
        };
        std::size_t best = kNoMiddle;
        for (std::size_t i = 1; i + 1 < units.size(); ++i)
            if (best == kNoMiddle || rarity(units[i]) > rarity(units[best]))
                best = i;
        return best;
    }

    // The set of the units that fold into unit; false when they are more than kMaxPreimages.
    static bool SetOf(const std::vector<Unit>& folds, Unit unit, Set& set)
    {
        Units units;
        if (!Preimages(folds, unit, units))
            return false;
        set.count = MergeOneBitApart(units, set.forms);
        return true;
    }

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

    // unit and every unit whose fold it is; false when they are more than kMaxPreimages.
    static bool Preimages(const std::vector<Unit>& folds, Unit unit, Units& out)
    {
        out.assign(1, unit);
        for (std::size_t u = 0; u < kUnitCount; ++u) {
            if (folds[u] != unit || static_cast<UnsignedUnit>(u) == static_cast<UnsignedUnit>(unit))
                continue;
            if (out.size() == kMaxPreimages)
                return false;
            out.push_back(static_cast<Unit>(u));
        }
        return true;
    }

    // Fills forms with entries that hold exactly the units given, a pair one bit apart in one entry,
    // the last entry repeated after them; returns the number of distinct entries.
    static std::size_t MergeOneBitApart(Units units, Forms& forms)
    {
        std::size_t count = 0;
        while (!units.empty()) {
            const auto u = static_cast<UnsignedUnit>(units.front());
            units.erase(units.begin());
            const auto partner = std::find_if(units.begin(), units.end(), [&](Unit v) {
                return std::has_single_bit(static_cast<unsigned>(u ^ static_cast<UnsignedUnit>(v)));
            });
            UnsignedUnit bits = 0;
            if (partner != units.end()) {
                bits = static_cast<UnsignedUnit>(u ^ static_cast<UnsignedUnit>(*partner));
                units.erase(partner);
            }
            forms.values[count] = static_cast<Unit>(u | bits);
            forms.bits[count] = static_cast<Unit>(bits);
            ++count;
        }
        for (std::size_t k = count; k < kMaxPreimages; ++k) {
            forms.values[k] = forms.values[count - 1];
            forms.bits[k] = forms.bits[count - 1];
        }
        return count;
    }

    std::vector<AnyTest> tests_;
    bool usable_ = true;
};

}  // namespace BOOLEANEXPRESSION
