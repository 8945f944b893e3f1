/*
 * Turns an RTF document into plain text in one pass that gives back at most one unit at a time.
 * Strip clears the state and runs Parse, which sends braces to the group stack, backslashes to
 * ParseKeyword and other units to Output or, after a hexadecimal escape, into a byte value.
 * ParseKeyword collects a name and its parameter, and TranslateKeyword looks the name up and
 * either outputs a character or changes the state that the following units meet. All text leaves
 * through Output, which drops it while the current destination is skipped.
 */
#include "Wordmill/textutil/RTFStripper.h"

#include <algorithm>
#include <unordered_map>

#include "Wordmill/textutil/AsciiChars.h"

namespace {

inline constexpr WCHAR kLF = u'\n';
inline constexpr std::u16string_view kLineEnd = u"\r\n";
inline constexpr WCHAR kTab = u'\t';
inline constexpr WCHAR kLeftDoubleQuote = u'\u201C';
inline constexpr WCHAR kRightDoubleQuote = u'\u201D';
inline constexpr WCHAR kFirstNonAscii = 0x80;

// The longest control word, and the most digits of a parameter; one more is a malformed document.
inline constexpr size_t kMaxKeywordLetters = 29;
inline constexpr size_t kMaxParameterDigits = 19;
// Parameters beyond the range of an int are taken as its bound.
inline constexpr long long kLargestParameter = 0x7FFFFFFF;
inline constexpr int kHexDigitsPerByte = 2;

enum class KeywordKind { Character, Destination, Property, Special };
// Unscoped, so that an action converts to the int index of Keyword without a cast.
enum SpecialAction { kBinaryData, kHexByte, kSkipUnknownDestination };

struct Keyword {
    KeywordKind kind;
    // The character of KeywordKind::Character, the SpecialAction of KeywordKind::Special.
    int index;
};

struct NamedCharacter {
    std::string_view name;
    WCHAR character;
};
struct NamedAction {
    std::string_view name;
    SpecialAction action;
};

// The keyword table, in its order; the first record of a name wins. A backslash before a line break
// (the symbols named by a line feed and a carriage return) is a paragraph mark.
inline constexpr std::string_view kFormattingProperties[] = {
    "b",       "u",        "i",        "li",      "ri",    "fi",       "cols",    "sbknone",
    "sbkcol",  "sbkeven",  "sbkodd",   "sbkpage", "pgnx",  "pgny",     "pgndec",  "pgnucrm",
    "pgnlcrm", "pgnucltr", "pgnlcltr", "qc",      "ql",    "qr",       "qj",      "paperw",
    "paperh",  "margl",    "margr",    "margt",   "margb", "pgnstart", "facingp", "landscape"};
// A backslash before CR LF gives one paragraph mark, not two: the carriage return is taken as the
// symbol, and Parse then drops the line feed as a plain line break.
inline constexpr NamedCharacter kCharacterWords[] = {{"par", kLF},
                                                     {"line", kLF},
                                                     {"\n", kLF},
                                                     {"\r", kLF},
                                                     {"tab", kTab},
                                                     {"ldblquote", kLeftDoubleQuote},
                                                     {"rdblquote", kRightDoubleQuote}};
inline constexpr NamedAction kSpecialWords[] = {{"bin", kBinaryData}, {"*", kSkipUnknownDestination}, {"'", kHexByte}};
inline constexpr std::string_view kSkippedDestinations[] = {
    "author",     "buptim",  "colortbl", "comment",  "creatim", "doccomm", "fonttbl",  "footer",  "footerf",
    "footerl",    "footerr", "footnote", "ftncn",    "ftnsep",  "ftnsepc", "header",   "headerf", "headerl",
    "headerr",    "info",    "keywords", "operator", "pict",    "printim", "private1", "revtim",  "rxe",
    "stylesheet", "subject", "tc",       "title",    "txe",     "xe"};
// These come through the keyword path, so an escaped brace never reaches the group stack.
inline constexpr NamedCharacter kEscapedCharacters[] = {{"{", u'{'}, {"}", u'}'}, {"\\", u'\\'}};

// The table by name, built once.
const Keyword* FindKeyword(std::string_view name)
{
    // The keys are views of string literals, which last as long as the program. emplace leaves an
    // existing entry alone, which is what makes the first record of a name win.
    static const std::unordered_map<std::string_view, Keyword> byName = [] {
        std::unordered_map<std::string_view, Keyword> table;
        for (const std::string_view word : kFormattingProperties)
            table.emplace(word, Keyword{KeywordKind::Property, 0});
        for (const NamedCharacter& word : kCharacterWords)
            table.emplace(word.name, Keyword{KeywordKind::Character, word.character});
        for (const NamedAction& word : kSpecialWords)
            table.emplace(word.name, Keyword{KeywordKind::Special, word.action});
        for (const std::string_view word : kSkippedDestinations)
            table.emplace(word, Keyword{KeywordKind::Destination, 0});
        for (const NamedCharacter& word : kEscapedCharacters)
            table.emplace(word.name, Keyword{KeywordKind::Character, word.character});
        return table;
    }();
    const auto found = byName.find(name);
    // The pointer stays valid because the table is not changed after it is built.
    return found == byName.end() ? nullptr : &found->second;
}

}  // namespace

// The input, one UTF-16 unit at a time. Reading past the end gives kEndMark, which is no letter, digit,
// "-" or blank.
class CRTFStripper::Reader {
public:
    // One past the last Unicode code point, so no 16-bit unit of the input can be mistaken for it,
    // not even a zero.
    static constexpr char32_t kEndMark = 0x110000;

    explicit Reader(std::u16string_view input) : input_(input) {}

    char32_t Get() { return position_ < input_.size() ? input_[position_++] : kEndMark; }
    // Gives back the unit that the last Get took; nothing after kEndMark.
    void GiveBack(char32_t ch)
    {
        // Get does not advance at the end, so stepping back there would read the last unit again:
        // a document ending in "\par" would gain an "r".
        if (ch != kEndMark)
            --position_;
    }

private:
    std::u16string_view input_;
    size_t position_ = 0;
};

HRESULT CRTFStripper::Strip(const std::u16string& input, std::u16string& output)
{
    // An earlier call may have stopped inside a group or an escape, so nothing of its state may
    // carry over.
    Reset();
    output_ = &output;
    Reader reader(input);
    const ScanResult result = Parse(reader);
    output_ = nullptr;
    return result == ScanResult::Ok ? S_OK : E_FAIL;
}

void CRTFStripper::Reset()
{
    destination_ = Destination::Normal;
    internal_ = InternalState::Normal;
    rawDataCount_ = 0;
    parameter_ = 0;
    skipIfUnknown_ = false;
    groups_.clear();
    // Asks for the memory of a deeply nested earlier document to be released, which clear alone
    // does not do.
    groups_.shrink_to_fit();
}

CRTFStripper::ScanResult CRTFStripper::Parse(Reader& reader)
{
    // Kept outside the loop because the two digits of an escape arrive in separate turns. For
    // "\'e9" the value goes from 14 to 14 * 16 + 9 = 233.
    int hexValue = 0;
    int hexDigits = 0;
    for (char32_t ch; (ch = reader.Get()) != Reader::kEndMark;) {
        // Tested before the switch, since braces and backslashes within binary data are not
        // markup. The count is of UTF-16 units, and the unit that brings it to zero still belongs
        // to the data.
        if (internal_ == InternalState::RawData) {
            if (--rawDataCount_ <= 0)
                internal_ = InternalState::Normal;
            Output(ch);
            continue;
        }
        switch (ch) {
            // Line breaks of the source are layout, not text, and are dropped even between the two
            // digits of an escape.
            case u'\r':
            case u'\n':
                break;
            case u'\\':
                if (const ScanResult result = ParseKeyword(reader); result != ScanResult::Ok)
                    return result;
                break;
            case u'{':
                PushState();
                break;
            case u'}':
                // PopState reads the top of the stack, so it must not run without an open group.
                if (groups_.empty())
                    return ScanResult::UnmatchedClose;
                PopState();
                break;
            default:
                if (internal_ == InternalState::Normal) {
                    Output(ch);
                    break;
                }
                const int digit = ASCIICHARS::DigitValue(ch, ASCIICHARS::kHexadecimal);
                if (digit < 0)
                    return ScanResult::InvalidHex;
                hexValue = hexValue * ASCIICHARS::kHexadecimal + digit;
                if (++hexDigits == kHexDigitsPerByte) {
                    // The value goes through Output like any unit, so "\'0a" becomes CR LF as
                    // well.
                    Output(static_cast<char32_t>(hexValue));
                    hexValue = 0;
                    hexDigits = 0;
                    internal_ = InternalState::Normal;
                }
        }
    }
    return groups_.empty() ? ScanResult::Ok : ScanResult::OpenGroupsAtEnd;
}

void CRTFStripper::PushState()
{
    // The destination is left as it is, so a group inside a skipped one is skipped too.
    groups_.push_back({destination_, internal_});
    internal_ = InternalState::Normal;
}

void CRTFStripper::PopState()
{
    // This is what ends a skip. In "{\fonttbl{\f0 Arial;}}x" the inner brace restores Skip and the
    // outer one Normal, so only "x" is output.
    destination_ = groups_.back().destination;
    internal_ = groups_.back().internal;
    groups_.pop_back();
}

// A control word (letters, then an optional signed parameter and a delimiter) or a control symbol (one
// character that is not a letter). A blank delimiter belongs to the control word; any other is read
// again.
CRTFStripper::ScanResult CRTFStripper::ParseKeyword(Reader& reader)
{
    // Without this, a "\bin" that has no number would take the count of the control word before
    // it.
    parameter_ = 0;
    char32_t ch = reader.Get();
    if (ch == Reader::kEndMark)
        return ScanResult::EndOfInput;
    if (!ASCIICHARS::IsLetter(ch)) {
        // A symbol outside ASCII names no keyword.
        const char symbol = static_cast<char>(ch);
        // The test is on ch, not on the narrowed symbol: U+012A cut to a char would be 0x2A, the
        // "*". The unit after a symbol is not read, so a blank there stays text.
        TranslateKeyword(ch < kFirstNonAscii ? std::string_view(&symbol, 1) : std::string_view());
        return ScanResult::Ok;
    }
    char letters[kMaxKeywordLetters];
    size_t length = 0;
    for (; ASCIICHARS::IsLetter(ch); ch = reader.Get()) {
        // Checked before the store, so the 30th letter ends the scan instead of running over the
        // array.
        if (length == kMaxKeywordLetters)
            return ScanResult::KeywordTooLong;
        letters[length++] = static_cast<char>(ch);
    }
    const bool negative = ch == u'-';
    if (negative && (ch = reader.Get()) == Reader::kEndMark)
        return ScanResult::EndOfInput;
    if (ASCIICHARS::IsDigit(ch)) {
        long long value = 0;
        for (size_t digits = 0; ASCIICHARS::IsDigit(ch); ch = reader.Get()) {
            // Digits are counted, not the size of the value, so leading zeros use up the limit
            // too.
            if (++digits > kMaxParameterDigits)
                return ScanResult::ParameterTooLong;
            // Clamping at every digit keeps the product in range: the largest sum is 2147483647 *
            // 10 + 9, which a long long holds. The negated bound, -2147483647, also fits an int.
            value = std::min(value * ASCIICHARS::kDecimal + static_cast<long long>(ch - u'0'), kLargestParameter);
        }
        parameter_ = static_cast<int>(negative ? -value : value);
    }
    if (ch != u' ')
        reader.GiveBack(ch);
    TranslateKeyword(std::string_view(letters, length));
    return ScanResult::Ok;
}

void CRTFStripper::TranslateKeyword(std::string_view name)
{
    const Keyword* keyword = FindKeyword(name);
    if (!keyword) {
        // An unknown name right after "\*" skips the rest of its group; any other unknown name is
        // ignored and its text kept.
        if (skipIfUnknown_)
            destination_ = Destination::Skip;
        skipIfUnknown_ = false;
        return;
    }
    // Cleared before the switch because "\*" sets it again there; clearing it afterwards would
    // undo that.
    skipIfUnknown_ = false;
    const bool skipping = destination_ == Destination::Skip;
    switch (keyword->kind) {
        case KeywordKind::Character:
            Output(static_cast<char32_t>(keyword->index));
            break;
        case KeywordKind::Destination:
            // Nothing is pushed here: the skip lasts until the enclosing group closes and PopState
            // brings back the saved destination.
            destination_ = Destination::Skip;
            break;
        // Has no effect on the text, but being in the table keeps such a word after "\*" from
        // counting as unknown.
        case KeywordKind::Property:
            break;
        case KeywordKind::Special:
            // Obeyed in a skipped destination too, because a brace among the binary data of a
            // picture would otherwise upset the group count. The other two actions can be ignored
            // there, as Output drops the digits anyway.
            if (keyword->index == kBinaryData) {
                // Only a positive count announces binary data: "\bin0" and a negative count hold none.
                if (parameter_ > 0) {
                    internal_ = InternalState::RawData;
                    rawDataCount_ = parameter_;
                }
            } else if (!skipping && keyword->index == kHexByte) {
                internal_ = InternalState::Hex;
            } else if (!skipping && keyword->index == kSkipUnknownDestination) {
                skipIfUnknown_ = true;
            }
            break;
    }
}

void CRTFStripper::Output(char32_t ch)
{
    if (destination_ == Destination::Skip)
        return;
    if (ch == kLF)
        output_->append(kLineEnd);
    else
        output_->push_back(static_cast<WCHAR>(ch));
}
