#pragma once
// Boost.Regex traits over the library's own case and class tables: CRegexTraits<WCHAR> for UTF-16
// text and CRegexTraits<char> for text in the ANSI code page. The standard library has no facets for
// char16_t, so Boost's own traits cannot serve the wide expressions; these read one table entry per
// character instead of calling ICU, and never depend on the C locale.
//
// Included only by the files that compile or run expressions: it pulls in a part of Boost.Regex.

#include <boost/regex/v5/regex_traits_defaults.hpp>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/CharClass.h"
#include "platform/WinTypes.h"

namespace BOOLEANEXPRESSION {

// Class bits beyond the C1_ bits of the character tables, as Boost's parser expects to find them.
inline constexpr std::uint32_t kRegexClassBase = 0x03FF;
inline constexpr std::uint32_t kRegexClassWord = 0x0400;        // letters, digits and "_"
inline constexpr std::uint32_t kRegexClassUnicode = 0x0800;     // beyond the first 256 characters
inline constexpr std::uint32_t kRegexClassHorizontal = 0x1000;  // blank space that ends no line
inline constexpr std::uint32_t kRegexClassVertical = 0x2000;    // line separators and "\v"

template <typename Char>
class CRegexTraits {
public:
    using char_type = Char;
    using size_type = std::size_t;
    using string_type = std::basic_string<Char>;
    // One locale only: the library's tables. Imbuing changes nothing.
    using locale_type = int;
    using char_class_type = std::uint32_t;
    // Tells Boost that syntax_type, escape_syntax_type, toi and friends are ours.
    struct boost_extensions_tag {};

    CRegexTraits();

    static size_type length(const Char* text) { return std::char_traits<Char>::length(text); }

    boost::regex_constants::syntax_type syntax_type(Char c) const;
    boost::regex_constants::escape_syntax_type escape_syntax_type(Char c) const;

    Char translate(Char c) const { return c; }
    Char translate_nocase(Char c) const { return tolower(c); }
    Char translate(Char c, bool icase) const { return icase ? tolower(c) : c; }
    Char tolower(Char c) const { return lower_[Unit(c)]; }
    Char toupper(Char c) const { return upper_[Unit(c)]; }

    // Sort keys for collating ranges; the tables give code-unit order.
    string_type transform(const Char* first, const Char* last) const { return string_type(first, last); }
    // Equivalence classes ignore case.
    string_type transform_primary(const Char* first, const Char* last) const;

    // Knows the POSIX class names and the one-letter classes d w s l u h v of the escapes; a name is
    // also tried in lower case. 0 for an unknown name.
    char_class_type lookup_classname(const Char* first, const Char* last) const;
    string_type lookup_collatename(const Char* first, const Char* last) const;
    bool isctype(Char c, char_class_type classes) const;

    std::intmax_t toi(const Char*& first, const Char* last, int radix) const
    {
        return boost::BOOST_REGEX_DETAIL_NS::global_toi(first, last, radix, *this);
    }
    int value(Char c, int radix) const;

    locale_type imbue(locale_type locale) { return locale; }
    locale_type getloc() const { return {}; }
    std::string error_string(boost::regex_constants::error_type code) const
    {
        return boost::BOOST_REGEX_DETAIL_NS::get_default_error_string(code);
    }

private:
    static std::size_t Unit(Char c) { return static_cast<std::make_unsigned_t<Char>>(c); }
    static bool IsAscii(Char c) { return Unit(c) < 0x80; }
    static bool IsVertical(Char c);
    char_class_type LookupExact(const Char* first, const Char* last) const;

    const WORD* types_;
    const Char* lower_;
    const Char* upper_;
};

extern template class CRegexTraits<WCHAR>;
extern template class CRegexTraits<char>;

}  // namespace BOOLEANEXPRESSION
