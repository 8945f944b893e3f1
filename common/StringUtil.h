#pragma once
// Small text helpers shared by every subsystem: splitting lists, escaping, hexadecimal text, wide
// printf-style formatting and XML entity decoding.
//
// Threads: every function may be called from any thread; none keeps state.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Wordmill/frame/ErrorCodes.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// Two characters that callers may embed in a list: kCutMark cuts it like a separator, and
// kSeparatorMark stands for a separator that belongs inside its piece.
inline constexpr WCHAR kSeparatorMark = u'\x0005';
inline constexpr WCHAR kCutMark = u'\x0006';

// Appends to out, in order, the non-empty pieces of text between whole occurrences of separator.
// With honourQuotes a separator between double quotes does not cut (an unmatched quote runs to the
// end), and the quotes stay in the pieces only with keepQuotes. out is not cleared. Throws
// CCP_Exception (kInvalidArgument) for an empty separator.
void SplitString(const CStringW& text, const CStringW& separator, std::vector<CStringW>* out, bool honourQuotes,
                 bool keepQuotes);
// SplitString without quotes over standard strings; an empty separator cuts only at kCutMark.
// Returns the size of out afterwards.
int SplitTokens(const std::u16string& text, const std::u16string& separator, std::vector<std::u16string>* out);

// Puts a backslash before every occurrence of each of chars, taking them in their order: list the
// backslash first, or the backslashes added for earlier characters are escaped again. Returns true.
bool EscapeChars(CStringW& text, const CStringW& chars);

// Two lower-case hexadecimal digits per byte, in the order of the bytes; empty for a count below 1.
std::u16string BytesToHex(const void* bytes, int count);

// Decodes the five predefined XML entities; "&amp;" last, so "&amp;lt;" becomes "&lt;".
void XmlUnescape(std::u16string& text);
// Encodes the characters that the five predefined XML entities stand for; "&" first, so that the
// entities it writes are not encoded again.
void XmlEscape(std::u16string& text);

// Widths and precisions of FormatString beyond this are taken as this.
inline constexpr int kMaxFormatFieldWidth = 4096;

// One argument of FormatString; made implicitly from the types it accepts.
class FormatArg final {
public:
    enum class Kind { Signed, Unsigned, Char, Text };

    FormatArg(int value) : FormatArg(Kind::Signed, static_cast<std::int64_t>(value), sizeof value) {}
    FormatArg(long value) : FormatArg(Kind::Signed, static_cast<std::int64_t>(value), sizeof value) {}
    FormatArg(long long value) : FormatArg(Kind::Signed, static_cast<std::int64_t>(value), sizeof value) {}
    FormatArg(unsigned value) : FormatArg(Kind::Unsigned, value, sizeof value) {}
    FormatArg(unsigned long value) : FormatArg(Kind::Unsigned, value, sizeof value) {}
    FormatArg(unsigned long long value) : FormatArg(Kind::Unsigned, value, sizeof value) {}
    FormatArg(WCHAR value) : FormatArg(Kind::Char, value, sizeof value) {}
    // Borrowed until FormatString returns; null is written as "(null)".
    FormatArg(const WCHAR* text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const CStringW& text) : FormatArg(text.GetString()) {}
    FormatArg(const std::u16string& text) : FormatArg(text.c_str()) {}

    Kind GetKind() const { return kind_; }
    // The value as the argument's own type holds it, widened with its sign.
    std::int64_t GetSigned() const;
    // The value's bits, as many as the argument's own type has.
    std::uint64_t GetUnsigned() const;
    const WCHAR* GetText() const { return text_; }

private:
    FormatArg(Kind kind, std::uint64_t bits, std::size_t bytes) : kind_(kind), bits_(bits), bytes_(bytes) {}

    Kind kind_;
    std::uint64_t bits_ = 0;
    std::size_t bytes_ = 0;
    const WCHAR* text_ = nullptr;
};

// printf-style formatting over wide text. Conversions: %d %i %u %x %X %c %s %%, with the flags '-'
// and '0', a width, a precision (the most characters of %s, the fewest digits of an integer) (at most
// kMaxFormatFieldWidth) and the length modifiers h l ll (accepted; the argument's own type decides its size). %s takes
// wide text. A conversion without an argument, or with one of another kind, writes nothing; an unknown conversion is
// written as it stands.
CStringW FormatStringArgs(const WCHAR* format, std::initializer_list<FormatArg> args);

template <typename... Args>
CStringW FormatString(const WCHAR* format, const Args&... args)
{
    return FormatStringArgs(format, {FormatArg(args)...});
}
