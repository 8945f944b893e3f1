#include "Wordmill/interpret/text/DataTranslator.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/interpret/text/CharTranslationList.h"
#include "Wordmill/interpret/text/TextScan.h"
#include "wordmill/Error.h"
#include "wordmill/Stream.h"

namespace {

using namespace TEXTCHARS;

constexpr WCHAR kLastControl = 0x1F;
constexpr WCHAR kNoBreakSpace = 0x00A0;

struct LigatureText {
    WCHAR ligature;
    const char16_t* text;
};
constexpr LigatureText kLigatures[] = {
    {0xFB00, u"ff"},  {0xFB01, u"fi"}, {0xFB02, u"fl"}, {0xFB03, u"ffi"},
    {0xFB04, u"ffl"}, {0xFB05, u"ft"}, {0xFB06, u"st"},
};

constexpr WCHAR kApostropheLike[] = {0x02B9, 0x02BC, 0x02C8, 0x0301, 0x030D, 0x05F3, 0x2018, 0x2019,
                                     0x201A, 0x201B, 0x2032, 0x2035, 0x275B, 0x275C, 0xA78C};
constexpr WCHAR kQuoteLike[] = {0x02BA, 0x05F4, 0x02DD, 0x02EE, 0x030B, 0x030E, 0x201C, 0x201D, 0x201E, 0x201F,
                                0x2033, 0x2036, 0x275D, 0x275E, 0x3003, 0x301D, 0x301E, 0x301F, 0xFF02};

// Marks the keys of 16-bit tables, so that they never meet 8-bit ones.
constexpr std::uint32_t kWideKeyMark = 0x100;
constexpr int kQuoteFoldingShift = 9;
constexpr int kKeepFormFeedShift = 16;

template <typename Char>
std::uint32_t LookupKey(int options, bool quoteFolding, bool keepFormFeed)
{
    const auto fold = static_cast<std::uint32_t>(quoteFolding) << kQuoteFoldingShift;
    if constexpr (sizeof(Char) == 1)
        return static_cast<std::uint32_t>(options) | fold;
    else
        return static_cast<std::uint32_t>(options) | kWideKeyMark | fold |
               (static_cast<std::uint32_t>(keepFormFeed) << kKeepFormFeedShift);
}

template <typename Char>
struct LookupCache {
    std::mutex lock;
    std::unordered_map<std::uint32_t, std::shared_ptr<const CTranslationLookup<Char>>> tables;
};

template <typename Char>
LookupCache<Char>& Cache()
{
    static LookupCache<Char> cache;
    return cache;
}

template <typename Char>
constexpr std::uint32_t Unit(Char c)
{
    return static_cast<std::make_unsigned_t<Char>>(c);
}

}  // namespace

template <typename Char>
CTranslationLookup<Char>::CTranslationLookup(int options, bool quoteFolding, bool keepFormFeed)
    : classes_(kUnits, CharClass::Copy)
{
    for (WCHAR c = kNul; c <= kLastControl; ++c)
        classes_[c] = CharClass::Control;
    classes_[kTab] = CharClass::Copy;
    if (keepFormFeed)
        classes_[kFormFeed] = CharClass::Copy;
    classes_[kLf] = (options & kLfEndsLine) ? CharClass::LfEnd : CharClass::Control;
    classes_[kCr] = (options & kCrEndsLine) ? CharClass::CrEnd : CharClass::CrBeforeLf;
    if constexpr (sizeof(Char) > 1) {
        const auto list = GetCharTranslationList();
        // Recorded even when no pair is used, so that the table is not taken for a stale one.
        generation_ = list->Generation();
        if (!(options & kNoReplacements)) {
            Set(kNoBreakSpace, CharClass::OneChar, u" ");
            for (const auto& [ligature, text] : kLigatures)
                Set(ligature, CharClass::Text, text);
            for (const auto& pair : list->Pairs())
                Set(pair.from, CharClass::OneChar, std::u16string(1, pair.to));
            if (quoteFolding) {
                for (const WCHAR c : kApostropheLike)
                    Set(c, CharClass::OneChar, u"'");
                for (const WCHAR c : kQuoteLike)
                    Set(c, CharClass::OneChar, u"\"");
            }
        }
    }
    for (std::uint32_t unit = kSpace; unit < kUnits; ++unit)
        if (classes_[unit] != CharClass::Copy) {
            firstSpecial_ = unit;
            break;
        }
    FindRuns();
}

template <typename Char>
void CTranslationLookup<Char>::FindRuns()
{
    runs_.assign(kBlocks, CopyRun{});
    const auto allCopies = [this](std::uint32_t block) {
        const auto first = classes_.begin() + static_cast<std::ptrdiff_t>(block) * kBlockUnits;
        return std::all_of(first, first + kBlockUnits, [](CharClass kind) { return kind == CharClass::Copy; });
    };
    for (std::uint32_t block = 0; block < kBlocks;) {
        std::uint32_t end = block;
        while (end < kBlocks && allCopies(end))
            ++end;
        for (std::uint32_t inside = block; inside < end; ++inside)
            runs_[inside] = {block * kBlockUnits, end * kBlockUnits};
        block = std::max(end, block + 1);
    }
}

// A later entry for the same character replaces an earlier one, text and class together: a list
// entry for a ligature gives the list's character, not the ligature's first letter.
template <typename Char>
void CTranslationLookup<Char>::Set(std::uint32_t unit, CharClass kind, std::u16string text)
{
    classes_[unit] = kind;
    texts_.insert_or_assign(static_cast<WCHAR>(unit), std::move(text));
}

template <typename Char>
const std::u16string* CTranslationLookup<Char>::FindText(std::uint32_t unit) const
{
    const auto found = texts_.find(static_cast<WCHAR>(unit));
    return found == texts_.end() ? nullptr : &found->second;
}

template <typename Char>
std::shared_ptr<const CTranslationLookup<Char>> GetTranslationLookup(int options, bool quoteFolding, bool keepFormFeed)
{
    auto& cache = Cache<Char>();
    const std::lock_guard lock(cache.lock);
    auto& table = cache.tables[LookupKey<Char>(options, quoteFolding, keepFormFeed)];
    const bool stale = sizeof(Char) > 1 && table && table->Generation() != GetCharTranslationGeneration();
    if (!table || stale)
        table = std::make_shared<const CTranslationLookup<Char>>(options, quoteFolding, keepFormFeed);
    return table;
}

template <typename Char>
CDataTranslator<Char>::CDataTranslator(int options, bool quoteFolding, unsigned short keepFormFeed)
    : options_(options),
      quoteFolding_(quoteFolding),
      keepFormFeed_((keepFormFeed & 1) != 0),
      lookup_(GetTranslationLookup<Char>(options, quoteFolding, keepFormFeed_)),
      classes_(lookup_->Classes())
{
}

template <typename Char>
void CDataTranslator<Char>::Refresh()
{
    if constexpr (sizeof(Char) > 1) {
        if (lookup_->Generation() == GetCharTranslationGeneration())
            return;
        lookup_ = GetTranslationLookup<Char>(options_, quoteFolding_, keepFormFeed_);
        classes_ = lookup_->Classes();
    }
}

// The first index in [from, end) whose class is not Copy, or end.
template <typename Char>
size_t CDataTranslator<Char>::SkipCopies(const Char* source, size_t from, size_t end, CopyRun* script) const
{
    const std::uint32_t firstSpecial = lookup_->FirstSpecialAboveControls();
    size_t i = from;
    if constexpr (sizeof(Char) > 1) {
        // Units from U+0020 up to the first special one, and the run of the last other Copy unit met:
        // text that mixes ASCII with one script passes in one vector pass.
        CopyRun other = script && script->first < script->end ? *script : CopyRun{kSpace, firstSpecial};
        while (i < end && kSpace < firstSpecial) {
            i += TEXTSCAN::FindOutsideBoth(source + i, end - i, kSpace, firstSpecial, other.first, other.end);
            if (i == end || classes_[Unit(source[i])] != CharClass::Copy)
                break;
            const CopyRun around = lookup_->RunAround(Unit(source[i]));
            if (around.first < around.end)
                other = around;
            else
                ++i;
        }
        if (script)
            *script = other;
        if (i == end || classes_[Unit(source[i])] != CharClass::Copy)
            return i;
    }
    while (i < end) {
        i += TEXTSCAN::FindOutside(source + i, end - i, kSpace, firstSpecial);
        while (i < end && classes_[Unit(source[i])] == CharClass::Copy &&
               (Unit(source[i]) < kSpace || Unit(source[i]) >= firstSpecial))
            ++i;
        if (i == end || classes_[Unit(source[i])] != CharClass::Copy)
            break;
    }
    return i;
}

template <typename Char>
bool CDataTranslator<Char>::FindCleanLine(const Char* source, int sourceLength, int maxOutput, CleanLine* line,
                                          CopyRun* script) const
{
    const size_t n = static_cast<size_t>(std::max(sourceLength, 0));
    const size_t window = std::min(n, static_cast<size_t>(std::max(maxOutput, 0)));
    const size_t end = SkipCopies(source, 0, window, script);
    return end < window && EndsCleanLine(source, static_cast<int>(end), sourceLength, line);
}

template <typename Char>
bool CDataTranslator<Char>::Scan(const Char* source, Char* destination, int destinationSize, int sourceLength,
                                 int maxOutput, int* consumed, int* written, int* controlTotal,
                                 CPositionTracker* tracker, ScanSeams seams) const
{
    const size_t n = static_cast<size_t>(std::max(sourceLength, 0));
    const size_t limit = static_cast<size_t>(std::clamp(maxOutput, 0, std::max(destinationSize - kOutputSlack, 0)));
    const bool lastIsCr = !seams.endIsWhole && n > 0 && Unit(source[n - 1]) == kCr;
    const auto unitAt = [&](size_t index) -> std::uint32_t {
        return lastIsCr && index == n - 1 ? kNul : Unit(source[index]);
    };
    const auto isLfAt = [&](size_t index) { return index < n && unitAt(index) == kLf; };
    const std::int64_t base = tracker ? tracker->base : 0;

    size_t i = 0;    // next source character
    size_t out = 0;  // characters in destination
    size_t k = 0;    // output count: out plus the pending kept characters
    size_t p = 0;    // start of the pending kept characters
    size_t run = 0;  // length of the current control run
    size_t runStart = 0;
    bool lineEnd = false;
    bool crLf = false;

    const auto flushPending = [&](size_t to) {
        if (to > p) {
            std::memcpy(destination + out, source + p, (to - p) * sizeof(Char));
            out += to - p;
        }
    };
    const auto emit = [&](const char16_t* text, size_t length) {
        for (size_t j = 0; j < length; ++j)
            destination[out + j] = static_cast<Char>(text[j]);
        out += length;
        k += length;
    };
    const auto closeRun = [&] {
        if (tracker && run > 0)
            tracker->entries.push_back({base + static_cast<std::int64_t>(runStart), static_cast<std::int32_t>(run)});
        if (controlTotal && run >= 2)
            *controlTotal += static_cast<int>(run);
    };

    while (!lineEnd && k < limit && i < n) {
        const std::uint32_t unit = unitAt(i);
        CharClass kind = classes_[unit];
        if (kind == CharClass::Copy) {
            const size_t end = SkipCopies(source, i, std::min(n, i + (limit - k)));
            k += end - i;
            i = end;
            continue;
        }
        if (kind == CharClass::CrBeforeLf && !isLfAt(i + 1))
            kind = CharClass::Control;
        switch (kind) {
            case CharClass::LfEnd:
                lineEnd = true;
                break;
            case CharClass::CrEnd:
            case CharClass::CrBeforeLf:
                lineEnd = kind == CharClass::CrEnd || isLfAt(i + 1);
                crLf = isLfAt(i + 1);
                break;
            case CharClass::Control:
                if (p == i && !(i == 0 && seams.afterKeptText)) {
                    if (run == 0)
                        runStart = i;
                    ++run;
                } else {
                    if (tracker && run > 0)
                        tracker->entries.push_back(
                            {base + static_cast<std::int64_t>(runStart), static_cast<std::int32_t>(run)});
                    flushPending(i);
                    if (unit != kNul)
                        emit(u" ", 1);
                    if (controlTotal && run >= 2)
                        *controlTotal += static_cast<int>(run);
                    runStart = i;
                    run = 1;
                }
                p = i + 1;
                break;
            case CharClass::OneChar: {
                flushPending(i);
                const std::u16string* text = lookup_->FindText(unit);
                emit(text && !text->empty() ? text->data() : u" ", 1);
                p = i + 1;
                break;
            }
            case CharClass::Text: {
                flushPending(i);
                const std::u16string* found = lookup_->FindText(unit);
                const std::u16string_view text = found && !found->empty() ? std::u16string_view(*found) : u" ";
                if (tracker && text.size() >= 2)
                    tracker->entries.push_back(
                        {base + static_cast<std::int64_t>(i), 1 - static_cast<std::int32_t>(text.size())});
                emit(text.data(), text.size());
                p = i + 1;
                break;
            }
            case CharClass::Copy:
                break;
        }
        ++i;
    }
    flushPending(lineEnd ? i - 1 : i);
    closeRun();
    *consumed = static_cast<int>(i + (crLf ? 1 : 0));
    *written = static_cast<int>(out);
    return lineEnd;
}

template <typename Char>
HRESULT CDataTranslator<Char>::TranslateToCallback(const WCHAR* text, int length,
                                                   const std::function<HRESULT(const std::u16string&)>& writer,
                                                   CPositionTracker* tracker) requires(sizeof(Char) > 1)
{
    // The explicit instantiation of the narrow translator must not reach the wide-only body (clang).
    if constexpr (sizeof(Char) > 1) {
        return Boundary(__FILE__, [&] {
            HRESULT result = S_OK;
            const size_t total = static_cast<size_t>(std::max(length, 0));
            // One scan buffer for all lines, grown only: a scan is bounded by the whole length, and filling
            // a buffer of that size for every line would make the translation quadratic.
            const int maxOutput = static_cast<int>(std::min<size_t>(total, INT_MAX - kOutputSlack));
            const int room = maxOutput + kOutputSlack;
            if (scanBuffer_.size() < static_cast<size_t>(room))
                scanBuffer_.resize(static_cast<size_t>(room));
            for (size_t position = 0; position < total;) {
                int consumed = 0;
                int written = 0;
                const bool lineEnd = Scan(text + position, scanBuffer_.data(), room, static_cast<int>(total - position),
                                          maxOutput, &consumed, &written, nullptr, tracker);
                work_.assign(scanBuffer_.data(), static_cast<size_t>(written));
                if (tracker)
                    tracker->base += consumed;
                position += static_cast<size_t>(consumed);
                if (lineEnd)
                    work_ += u"\r\n";
                result = writer(work_);
                WM_THROW_IF_FAILED(result, u"Writing translated data to stream");
            }
            return result;
        });
    } else {
        return E_NOTIMPL;
    }
}

template <typename Char>
HRESULT CDataTranslator<Char>::TranslateBuffer(const WCHAR* text, int length, INTERNAL_IFC::IQKStream* out,
                                               CPositionTracker* tracker) requires(sizeof(Char) > 1)
{
    if constexpr (sizeof(Char) > 1) {
        return TranslateToCallback(
            text, length,
            [out](const std::u16string& piece) {
                return out->Write(piece.data(), static_cast<int>(piece.size() * sizeof(WCHAR)), nullptr);
            },
            tracker);
    } else {
        return E_NOTIMPL;
    }
}

HRESULT ApplyTranslatorToString(CDataTranslator<WCHAR>& translator, const CStringW& input, CStringW* output)
{
    output->Empty();
    return translator.TranslateToCallback(
        input.GetString(), input.GetLength(),
        [output](const std::u16string& piece) {
            output->str().append(piece);
            return S_OK;
        },
        nullptr);
}

template class CTranslationLookup<char>;
template class CTranslationLookup<WCHAR>;
template class CDataTranslator<char>;
template class CDataTranslator<WCHAR>;
template std::shared_ptr<const CTranslationLookup<char>> GetTranslationLookup<char>(int, bool, bool);
template std::shared_ptr<const CTranslationLookup<WCHAR>> GetTranslationLookup<WCHAR>(int, bool, bool);
