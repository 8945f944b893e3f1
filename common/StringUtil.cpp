/*
 * Cuts, escapes and formats wide text. Both splitters end in CutAtSeparators; SplitString may
 * first hide quoted separators behind kSeparatorMark, which the cutter turns back once it has
 * decided where to cut. Formatting walks the format once: ReadFieldSpec parses a conversion and
 * moves the caller's pointer past it, AppendField chooses a writer by conversion and argument
 * kind, and AppendPadded aligns the result. The XML functions walk one ordered table in opposite
 * directions.
 */
#include "common/StringUtil.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

#include <boost/algorithm/string/replace.hpp>

#include "common/CharNames.h"
#include "platform/LastError.h"
#include "wordmill/Error.h"

namespace {

struct XmlEntity {
    std::u16string_view character;
    std::u16string_view escaped;
};
// The ampersand comes first: escaping replaces it before any other, unescaping after all others, so
// that no entity is made or undone twice.
constexpr XmlEntity kXmlEntities[] = {
    {u"&", u"&amp;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}, {u"'", u"&apos;"}, {u"\"", u"&quot;"},
};

// Hands each non-empty piece of text between whole occurrences of separator (found left to right,
// without overlap) or kCutMark to take, with every kSeparatorMark in it turned into the separator.
template <typename Take>
void CutAtSeparators(std::u16string_view text, std::u16string_view separator, Take&& take)
{
    std::u16string piece;
    // Skipping empty pieces makes leading, trailing and doubled separators vanish: ",a,,b" cut at
    // "," gives "a" and "b".
    const auto flush = [&] {
        if (!piece.empty()) {
            take(piece);
            piece.clear();
        }
    };
    for (size_t i = 0; i < text.size();) {
        // An empty separator would match everywhere without moving i, so the loop would never end.
        if (!separator.empty() && text.substr(i, separator.size()) == separator) {
            flush();
            i += separator.size();
        } else if (text[i] == kCutMark) {
            flush();
            ++i;
        } else if (text[i] == kSeparatorMark) {
            piece.append(separator);
            ++i;
        } else {
            piece.push_back(text[i++]);
        }
    }
    flush();
}

// Only sizes a reserve, so it need not equal the number of pieces: "a,b" counts 1 but gives two.
size_t CountOccurrences(std::u16string_view text, std::u16string_view separator)
{
    size_t count = 0;
    if (separator.empty())
        return count;
    for (size_t at = text.find(separator); at != std::u16string_view::npos;
         at = text.find(separator, at + separator.size()))
        ++count;
    return count;
}

// The text with each separator between double quotes replaced by kSeparatorMark, so that it does
// not cut; the quotes themselves are kept only with keepQuotes. A quote without its partner leaves
// the rest of the text inside quotes.
std::u16string ProtectQuotedSeparators(std::u16string_view text, std::u16string_view separator, bool keepQuotes)
{
    std::u16string working;
    working.reserve(text.size());
    bool insideQuotes = false;
    size_t start = 0;
    while (start < text.size()) {
        // A missing quote becomes the end of the text, so the last stretch takes the same path;
        // start then passes the end and stops the loop.
        const size_t quote = std::min(text.find(kQuote, start), text.size());
        std::u16string stretch(text.substr(start, quote - start));
        // With "," as separator and keepQuotes false, a,"b,c" becomes a,b + kSeparatorMark + c,
        // which is later cut into "a" and "b,c".
        if (insideQuotes)
            boost::algorithm::replace_all(stretch, separator, std::u16string_view(&kSeparatorMark, 1));
        working += stretch;
        if (quote < text.size()) {
            insideQuotes = !insideQuotes;
            if (keepQuotes)
                working.push_back(kQuote);
        }
        start = quote + 1;
    }
    return working;
}

constexpr std::u16string_view kLowerDigits = u"0123456789abcdef";
constexpr std::u16string_view kUpperDigits = u"0123456789ABCDEF";

constexpr int kBitsPerByte = 8;
constexpr unsigned kDecimalBase = 10;
constexpr unsigned kHexBase = 16;

// One conversion of a format: %[flags][width][.precision][length]conversion.
struct FieldSpec {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    // -1 means that no precision was given; 0 is a real precision with its own effect on text and
    // on a zero value.
    int precision = -1;
    WCHAR conversion = 0;
};

// Clamping after each digit keeps the next multiplication within int: 99999 reaches 4096 at its
// fourth digit, then 40969 is cut back to 4096. Without a digit the result is 0 and p stays.
int ReadNumber(const WCHAR*& p)
{
    int value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p)
        value = std::min(value * static_cast<int>(kDecimalBase) + (*p - u'0'), kMaxFormatFieldWidth);
    return value;
}

// Reads the part after '%'; conversion stays 0 when the format ends first.
FieldSpec ReadFieldSpec(const WCHAR*& p)
{
    FieldSpec spec;
    // Leading zeros are flags here and never part of the width: "-08" gives leftAlign, zeroPad and
    // width 8.
    for (;; ++p) {
        if (*p == u'-')
            spec.leftAlign = true;
        else if (*p == u'0')
            spec.zeroPad = true;
        else
            break;
    }
    spec.width = ReadNumber(p);
    if (*p == u'.') {
        ++p;
        spec.precision = ReadNumber(p);
    }
    while (*p == u'h' || *p == u'l')
        ++p;
    // p must stay on the terminator, where the loop in FormatStringArgs stops.
    if (*p)
        spec.conversion = *p++;
    return spec;
}

std::u16string Digits(std::uint64_t value, unsigned base, std::u16string_view digitSet)
{
    std::u16string digits;
    // The body runs at least once, so 0 gives "0". Digits come lowest first, hence the reversal:
    // 26 in base 16 yields "a1", then "1a".
    do {
        digits.push_back(digitSet[value % base]);
        value /= base;
    } while (value);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// Appends sign and body padded to the field's width.
void AppendPadded(std::u16string& out, const FieldSpec& spec, std::u16string_view sign, std::u16string_view body,
                  bool zeroPadAllowed)
{
    const size_t length = sign.size() + body.size();
    // Compared before subtracting, because the unsigned difference would wrap when the body is
    // wider than the field.
    const size_t padding = static_cast<size_t>(spec.width) > length ? spec.width - length : 0;
    // Tested first, so '-' overrides '0'.
    if (spec.leftAlign) {
        out.append(sign).append(body).append(padding, u' ');
    } else if (spec.zeroPad && zeroPadAllowed) {
        // Zeros go between sign and digits: -42 in width 5 becomes "-0042", not "00-42".
        out.append(sign).append(padding, u'0').append(body);
    } else {
        out.append(padding, u' ').append(sign).append(body);
    }
}

void AppendInteger(std::u16string& out, const FieldSpec& spec, const FormatArg& arg)
{
    std::u16string_view sign;
    std::uint64_t magnitude = arg.GetUnsigned();
    unsigned base = kDecimalBase;
    std::u16string_view digitSet = kLowerDigits;
    switch (spec.conversion) {
        case u'd':
        case u'i':
            // The argument is read as signed whatever its kind, so a four-byte unsigned 4294967295
            // prints as -1 with %d.
            if (arg.GetSigned() < 0) {
                sign = u"-";
                // Negated in unsigned arithmetic, since the lowest 64-bit value has no positive
                // signed counterpart.
                magnitude = 0 - static_cast<std::uint64_t>(arg.GetSigned());
            }
            break;
        case u'x':
            base = kHexBase;
            break;
        case u'X':
            base = kHexBase;
            digitSet = kUpperDigits;
            break;
        default:
            break;
    }
    std::u16string body = spec.precision == 0 && magnitude == 0 ? std::u16string() : Digits(magnitude, base, digitSet);
    // The cast matters: compared as unsigned, a precision of -1 would count as huge. "%5.3d" with
    // -7 makes the body "007" and the field " -007".
    if (spec.precision > static_cast<int>(body.size()))
        body.insert(0, spec.precision - body.size(), u'0');
    // A given precision switches the '0' flag off: "%05.3d" with 7 is padded with spaces to "
    // 007".
    AppendPadded(out, spec, sign, body, spec.precision < 0);
}

void AppendText(std::u16string& out, const FieldSpec& spec, const WCHAR* text)
{
    // The text is measured to its terminator before the precision cuts it, so even "%.3s" needs
    // terminated text. The cut applies to "(null)" too.
    std::u16string_view body = text ? std::u16string_view(text) : std::u16string_view(u"(null)");
    if (spec.precision >= 0)
        body = body.substr(0, static_cast<size_t>(spec.precision));
    AppendPadded(out, spec, {}, body, false);
}

// Writes one conversion; nothing when the argument is missing or of another kind.
void AppendField(std::u16string& out, const FieldSpec& spec, const FormatArg* arg)
{
    if (!arg)
        return;
    const bool isText = arg->GetKind() == FormatArg::Kind::Text;
    switch (spec.conversion) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
            if (!isText)
                AppendInteger(out, spec, *arg);
            break;
        case u'c':
            if (!isText) {
                const WCHAR ch = static_cast<WCHAR>(arg->GetUnsigned());
                // The explicit length of 1 keeps a zero character in the output.
                AppendPadded(out, spec, {}, std::u16string_view(&ch, 1), false);
            }
            break;
        case u's':
            if (isText)
                AppendText(out, spec, arg->GetText());
            break;
        default:
            break;
    }
}

// Must list the same letters as the switch in AppendField; one listed only here would use up an
// argument and write nothing. The 0 of a format that ended early is not found, as the view
// excludes the literal's terminator.
bool IsKnownConversion(WCHAR conversion)
{
    return std::u16string_view(u"diuxXcs").find(conversion) != std::u16string_view::npos;
}

}  // namespace

void SplitString(const CStringW& text, const CStringW& separator, std::vector<CStringW>* out, bool honourQuotes,
                 bool keepQuotes)
{
    if (separator.IsEmpty())
        throw CCP_Exception(kInvalidArgument, u"Checking that valid separator specified", GetLastError(), false,
                            __LINE__);
    const bool protectQuoted = honourQuotes && text.Find(kQuote) >= 0;
    const std::u16string working =
        protectQuoted ? ProtectQuotedSeparators(text.view(), separator.view(), keepQuotes) : std::u16string();
    // A view into working or text, so working has to live until the cutting is done. Without
    // quotes nothing is copied.
    const std::u16string_view source = protectQuoted ? std::u16string_view(working) : text.view();

    out->reserve(out->size() + CountOccurrences(source, separator.view()));
    CutAtSeparators(source, separator.view(), [&](const std::u16string& piece) { out->emplace_back(piece); });
}

int SplitTokens(const std::u16string& text, const std::u16string& separator, std::vector<std::u16string>* out)
{
    CutAtSeparators(text, separator, [&](const std::u16string& piece) { out->push_back(piece); });
    return static_cast<int>(out->size());
}

bool EscapeChars(CStringW& text, const CStringW& chars)
{
    // Each character is a full pass over the text, so one listed twice is escaped twice: the
    // second pass puts another backslash between the first and the character.
    for (const WCHAR ch : chars.view()) {
        const WCHAR escaped[] = {u'\\', ch};
        text.Replace(std::u16string_view(&ch, 1), std::u16string_view(escaped, 2));
    }
    return true;
}

std::u16string BytesToHex(const void* bytes, int count)
{
    std::u16string hex;
    if (count < 1 || !bytes)
        return hex;
    // Widened before doubling, so that a large count cannot overflow int.
    hex.reserve(static_cast<size_t>(count) * 2);
    for (const BYTE byte : std::span(static_cast<const BYTE*>(bytes), static_cast<size_t>(count))) {
        hex.push_back(kLowerDigits[byte >> 4]);
        hex.push_back(kLowerDigits[byte & 0xF]);
    }
    return hex;
}

void XmlUnescape(std::u16string& text)
{
    std::for_each(std::rbegin(kXmlEntities), std::rend(kXmlEntities), [&](const XmlEntity& entity) {
        boost::algorithm::replace_all(text, entity.escaped, entity.character);
    });
}

void XmlEscape(std::u16string& text)
{
    for (const XmlEntity& entity : kXmlEntities)
        boost::algorithm::replace_all(text, entity.character, entity.escaped);
}

std::int64_t FormatArg::GetSigned() const
{
    // Text arguments have no bytes; the shift below would then be by 64 bits, which is undefined.
    if (bytes_ == 0)
        return 0;
    const int unusedBits = static_cast<int>(sizeof bits_ - bytes_) * kBitsPerByte;
    // Moves the type's top bit to bit 63, then the signed shift back copies it downwards: four
    // bytes of ones give -1.
    return static_cast<std::int64_t>(bits_ << unusedBits) >> unusedBits;
}

std::uint64_t FormatArg::GetUnsigned() const
{
    if (bytes_ == 0)
        return 0;
    const int unusedBits = static_cast<int>(sizeof bits_ - bytes_) * kBitsPerByte;
    // Drops the sign bits that widening added: an int of -1, stored as 64 ones, comes back as
    // 0xFFFFFFFF.
    return (bits_ << unusedBits) >> unusedBits;
}

CStringW FormatStringArgs(const WCHAR* format, std::initializer_list<FormatArg> args)
{
    std::u16string out;
    if (!format)
        return CStringW();
    auto next = args.begin();
    for (const WCHAR* p = format; *p;) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        const WCHAR* fieldStart = p++;
        if (*p == u'%') {
            out.push_back(*p++);
            continue;
        }
        const FieldSpec spec = ReadFieldSpec(p);
        // Copied from its '%' on and takes no argument. A '*' width ends up here: "%*d" is written
        // unchanged, the "%*" by this branch and the "d" as plain text.
        if (!IsKnownConversion(spec.conversion)) {
            out.append(fieldStart, p);
            continue;
        }
        // The argument is used up even when its kind does not fit, so later conversions keep their
        // own arguments.
        AppendField(out, spec, next != args.end() ? &*next++ : nullptr);
    }
    return CStringW(std::move(out));
}
