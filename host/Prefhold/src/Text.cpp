/*
 * Converts UTF-16 text to ints and bools and back. The parsers trim blanks first, and text that
 * doesn't fit the format gives nullopt, never a partial result. ParseBool tries its word table and
 * then falls back on ParseInt, which picks the hexadecimal or the decimal reader by prefix. No
 * state is kept between calls.
 */
#include "Text.h"

#include <cstdint>
#include <limits>

namespace PREFHOLD::detail {

namespace {

constexpr char16_t kHexPrefix[] = u"0x";
constexpr int kMaxHexDigits = 8;
constexpr unsigned kDecimalBase = 10;
constexpr unsigned kHexBase = 16;

struct BoolWord {
    std::u16string_view word;
    bool value;
};
constexpr std::u16string_view kTrueWord = u"true";
constexpr std::u16string_view kFalseWord = u"false";
constexpr BoolWord kBoolWords[] = {
    {kTrueWord, true}, {kFalseWord, false}, {u"yes", true}, {u"no", false}, {u"on", true}, {u"off", false},
};

char16_t LowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Takes hexadecimal digits in either case, so 'F' gives 15; -1 marks everything else. ParseDecimal
// has its own check because letters are no digits there.
int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    const char16_t lower = LowerAscii(c);
    if (lower >= u'a' && lower <= u'f')
        return lower - u'a' + 10;
    return -1;
}

std::optional<int> ParseHex(std::u16string_view digits)
{
    // Eight digits fill 32 bits exactly, so this limit keeps the sum below from wrapping. Leading
    // zeros count towards it.
    if (digits.empty() || digits.size() > kMaxHexDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char16_t c : digits) {
        const int digit = DigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * kHexBase + static_cast<std::uint32_t>(digit);
    }
    // The bit pattern is kept, so FFFFFFFF becomes -1 and 80000000 the lowest int.
    return static_cast<int>(value);
}

std::optional<int> ParseDecimal(std::u16string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Accumulated as a negative number, which reaches the lowest int.
    const std::int64_t lowest = std::numeric_limits<int>::min();
    std::int64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * kDecimalBase - (c - u'0');
        // Checked after each digit, so a long run of digits stops here well before the 64-bit
        // value could overflow.
        if (value < lowest)
            return std::nullopt;
    }
    // The negative range is one larger: 2147483648 passes the check in the loop but is refused
    // here, while -2147483648 is accepted.
    if (!negative && -value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(negative ? value : -value);
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::u16string_view TrimBlanks(std::u16string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<int> ParseInt(std::u16string_view text)
{
    text = TrimBlanks(text);
    const std::u16string_view prefix = kHexPrefix;
    // A bare "0x" goes to ParseDecimal and fails at the x, as does a signed "-0x10".
    if (text.size() > prefix.size() && EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix))
        return ParseHex(text.substr(prefix.size()));
    return ParseDecimal(text);
}

std::optional<bool> ParseBool(std::u16string_view text)
{
    text = TrimBlanks(text);
    for (const auto& entry : kBoolWords)
        if (EqualsIgnoringAsciiCase(text, entry.word))
            return entry.value;
    if (const auto number = ParseInt(text))
        return *number != 0;
    return std::nullopt;
}

std::u16string_view FormatBool(bool value)
{
    // Both views refer to string literals, so the result stays valid for the whole run.
    return value ? kTrueWord : kFalseWord;
}

std::u16string FormatInt(int value)
{
    // The digits and the minus sign are ASCII, so widening char by char gives correct UTF-16.
    const std::string narrow = std::to_string(value);
    return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace PREFHOLD::detail
