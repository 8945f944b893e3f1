#pragma once
// The character translator: normalises text on its way from a source to the engines. One pass over a
// stretch of characters finds the line end (CR, LF or CR LF as the option bits say), collapses every
// run of control characters into one space (counting the characters of longer runs for the binary
// check), and, unless the options say kNoReplacements, replaces single characters by a character or a
// short text (no-break space, the Latin ligatures, the process-wide translation list and, on request,
// quote-like characters).
//
// CDataTranslator<char> serves 8-bit text, CDataTranslator<WCHAR> UTF-16 text. The decision table for
// each combination of settings is built once and shared by every translator of those settings; a
// table never changes once published. A translator keeps the table it was given (a snapshot) until
// Refresh picks up the one for a newer translation list.
//
// Threads: translators may be made on any thread; one translator serves one thread at a time.
// Source texts are only read.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {
class IQKStream;
}

// The characters that the translation and the line cutting treat by name.
namespace TEXTCHARS {
inline constexpr char16_t kNul = 0x00;
inline constexpr char16_t kTab = 0x09;
inline constexpr char16_t kLf = 0x0A;
inline constexpr char16_t kFormFeed = 0x0C;
inline constexpr char16_t kCr = 0x0D;
inline constexpr char16_t kSpace = 0x20;
}  // namespace TEXTCHARS

// Option bits of the translation.
inline constexpr int kCrEndsLine = 0x1;
inline constexpr int kLfEndsLine = 0x2;
// Every character is kept as it is; line ends and control runs are treated as ever. The translation
// file is read so: its own characters must not pass through the list in force.
inline constexpr int kNoReplacements = 0x8;
inline constexpr int kDefaultTranslationOptions = 7;

// What the scan does with a character.
enum class CharClass : std::uint8_t {
    Copy = 0,        // kept unchanged
    Control = 1,     // collapsed with its neighbours into one space
    LfEnd = 2,       // ends the line; not output
    CrEnd = 3,       // ends the line, with the LF that follows
    CrBeforeLf = 4,  // ends the line only together with a following LF; else a control character
    OneChar = 5,     // the first character of its replacement text
    Text = 6,        // its whole replacement text
};

// Where the output's length departs from the source's: (position, length of a control run) for each
// run and (position, 1 - length of its text) for each character replaced by two or more characters.
// Positions count source characters from the start of the whole input.
struct TranslationShift {
    std::int64_t position;
    std::int32_t shift;
};

struct CPositionTracker final {
    std::vector<TranslationShift> entries;
    // The position in the whole input of the first character of the stretch being scanned.
    std::int64_t base = 0;
};

// How a stretch handed to CDataTranslator::Scan meets the text around it.
struct ScanSeams {
    // The stretch continues a line whose last character was kept: a control run at its start still
    // becomes a space, as it would in one scan over both.
    bool afterKeptText = false;
    // The caller keeps a CR that the stretch's end would cut for the next stretch itself: a CR at the
    // end is a whole one.
    bool endIsWhole = false;
};

// Units [first, end) that all keep their class Copy; empty when first == end.
struct CopyRun {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
};

// The shared decision table of one combination of settings. Immutable once built.
template <typename Char>
class CTranslationLookup final {
public:
    static constexpr std::uint32_t kUnits = sizeof(Char) == 1 ? 0x100 : 0x10000;
    // The scan learns the runs of Copy units in blocks of this many units.
    static constexpr std::uint32_t kBlockUnits = 0x100;
    static constexpr std::uint32_t kBlocks = kUnits / kBlockUnits;

    CTranslationLookup(int options, bool quoteFolding, bool keepFormFeed);

    CharClass ClassOf(std::uint32_t unit) const { return classes_[unit]; }
    const CharClass* Classes() const { return classes_.data(); }
    // The replacement text of a OneChar or Text character; null when it has none.
    const std::u16string* FindText(std::uint32_t unit) const;
    // The translation list generation the table was built from (0 for 8-bit tables, which do not use it).
    std::uint32_t Generation() const { return generation_; }
    // The lowest unit from U+0020 on whose class is not Copy (kUnits when there is none): the scan
    // takes every unit in between without looking it up.
    std::uint32_t FirstSpecialAboveControls() const { return firstSpecial_; }
    // The longest run of whole blocks of Copy units that holds the unit; empty when the unit's block
    // holds a unit of another class. Text in one script keeps within one such run.
    CopyRun RunAround(std::uint32_t unit) const { return runs_[unit / kBlockUnits]; }

private:
    void Set(std::uint32_t unit, CharClass kind, std::u16string text);
    void FindRuns();

    std::unordered_map<WCHAR, std::u16string> texts_;
    std::vector<CharClass> classes_;
    std::uint32_t generation_ = 0;
    std::uint32_t firstSpecial_ = kUnits;
    std::vector<CopyRun> runs_;
};

template <typename Char>
class CDataTranslator final {
public:
    // Room every output buffer needs beyond its nominal length: one replacement text that starts just
    // before the limit.
    static constexpr int kOutputSlack = 5;

    // Only the lowest bit of keepFormFeed counts. The 8-bit translator ignores quote folding.
    CDataTranslator(int options, bool quoteFolding, unsigned short keepFormFeed);
    CDataTranslator(const CDataTranslator&) = delete;
    CDataTranslator& operator=(const CDataTranslator&) = delete;
    ~CDataTranslator() = default;

    // Takes the table of the translation list now in force, when it is newer than the one held.
    void Refresh();

    // Translates one line or less of source into destination and returns whether it stopped at a line
    // end. Stops after maxOutput output characters (a replacement text may overshoot it by its length
    // less one), at a line end, or when the source is used up. Unless the seams say otherwise, a CR as
    // the last source character is taken as NUL, so that a CR cut off at the end of a buffer
    // disappears. Line-end characters are consumed and never output. destinationSize (in characters)
    // must exceed maxOutput by kOutputSlack; a smaller destination lowers maxOutput. controlTotal, when
    // given, grows by the length of every control run of two or more characters; tracker, when given,
    // receives the shifts.
    bool Scan(const Char* source, Char* destination, int destinationSize, int sourceLength, int maxOutput,
              int* consumed, int* written, int* controlTotal, CPositionTracker* tracker, ScanSeams seams = {}) const;

    // A line that Scan would hand on unchanged: every character before its line end is kept as it is.
    struct CleanLine {
        int length = 0;    // the characters of the line, the line end not counted
        int consumed = 0;  // with the line end
    };
    // Whether the stretch opens with a clean line that ends before maxOutput characters: then *line holds
    // what Scan would give as written and consumed over a stretch whose end is whole (an empty line
    // counts). False whenever Scan would translate, collapse or cut the line, or would not find its
    // end: the caller then scans. Reads only up to the line end. script, when given, carries the run of
    // kept units last met from line to line (16-bit text), so that a text in one script is passed over
    // without a stop at its first letter on every line; it starts empty and must come from this
    // translator's table.
    bool FindCleanLine(const Char* source, int sourceLength, int maxOutput, CleanLine* line,
                       CopyRun* script = nullptr) const;
    // FindCleanLine once the first character not kept as it is was found at end (below sourceLength,
    // below maxOutput). Inline: the line cutter asks it for every line.
    bool EndsCleanLine(const Char* source, int end, int sourceLength, CleanLine* line) const
    {
        const auto unit = [](Char c) -> std::uint32_t { return static_cast<std::make_unsigned_t<Char>>(c); };
        const auto lfNext = [&] { return end + 1 < sourceLength && unit(source[end + 1]) == TEXTCHARS::kLf; };
        // Tested in turn, the usual line end first: a jump table would cost an indirect branch a line.
        const CharClass kind = classes_[unit(source[end])];
        int consumed = end + 1;
        if (kind != CharClass::LfEnd) {
            if (kind == CharClass::CrEnd)
                consumed += lfNext() ? 1 : 0;
            else if (kind == CharClass::CrBeforeLf && lfNext())
                ++consumed;
            else
                return false;
        }
        line->length = end;
        line->consumed = consumed;
        return true;
    }

    // 16-bit only. Translates the whole text line by line and hands each piece to the writer: each
    // line with CR LF after it, then what follows the last line end. Lines are never cut by length.
    // A boundary: failures (a writer's negative result included) are logged and returned.
    HRESULT TranslateToCallback(const WCHAR* text, int length,
                                const std::function<HRESULT(const std::u16string&)>& writer,
                                CPositionTracker* tracker) requires(sizeof(Char) > 1);
    // 16-bit only. TranslateToCallback writing each piece to the stream as UTF-16 bytes.
    HRESULT TranslateBuffer(const WCHAR* text, int length, INTERNAL_IFC::IQKStream* out,
                            CPositionTracker* tracker) requires(sizeof(Char) > 1);

    const CTranslationLookup<Char>& Lookup() const { return *lookup_; }

private:
    size_t SkipCopies(const Char* source, size_t from, size_t end, CopyRun* script = nullptr) const;

    std::u16string work_;
    std::vector<Char> scanBuffer_;
    int options_;
    bool quoteFolding_;
    bool keepFormFeed_;
    std::shared_ptr<const CTranslationLookup<Char>> lookup_;
    const CharClass* classes_;
};

// Runs the translator over the whole input and collects its output in *output, emptied first: every
// line end becomes CR LF. The input is only read.
HRESULT ApplyTranslatorToString(CDataTranslator<WCHAR>& translator, const CStringW& input, CStringW* output);

extern template class CTranslationLookup<char>;
extern template class CTranslationLookup<WCHAR>;
extern template class CDataTranslator<char>;
extern template class CDataTranslator<WCHAR>;

// The shared table of those settings for the translation list now in force.
template <typename Char>
std::shared_ptr<const CTranslationLookup<Char>> GetTranslationLookup(int options, bool quoteFolding, bool keepFormFeed);
