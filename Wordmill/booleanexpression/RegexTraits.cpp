/*
 * Answers what Boost.Regex asks about characters and bracket names, from the library's case and
 * type tables. The constructor fetches the table pointers for its character width once, and the
 * members then only read through them. A class name becomes a bit mask through kClassMasks, and
 * isctype tests characters against such a mask, so the two must agree on the bits. Syntax, digits
 * and collating names go to Boost's ASCII helpers, after a check that the character is below 0x80.
 */
#include "Wordmill/booleanexpression/RegexTraits.h"

#include <iterator>

namespace BOOLEANEXPRESSION {
namespace {

namespace re_detail = boost::BOOST_REGEX_DETAIL_NS;

// Indexed by 1 + Boost's default class id (0: unknown name), in the order of its name table:
// alnum alpha blank cntrl d digit graph h l lower print punct s space u unicode upper v w word xdigit.
constexpr std::uint32_t kGraph = (~std::uint32_t{C1_CNTRL | C1_SPACE | C1_BLANK} & 0x01FF) | kRegexClassWord;
// The cut to 0x01FF drops bit 0x0200, which kRegexClassBase lets through: isctype accepts on a
// single shared bit, so a stray one would widen the class.
constexpr std::uint32_t kPrint = (~std::uint32_t{C1_CNTRL} & 0x01FF) | kRegexClassWord;
// "d" has id 4, so index 5 gives C1_DIGIT; an entry inserted here shifts every name after it.
constexpr std::uint32_t kClassMasks[] = {
    0,
    C1_ALNUM,
    C1_ALPHA,
    C1_BLANK,
    C1_CNTRL,
    C1_DIGIT,
    C1_DIGIT,
    kGraph,
    kRegexClassHorizontal,
    C1_LOWER,
    C1_LOWER,
    kPrint,
    C1_PUNCT,
    C1_SPACE,
    C1_SPACE,
    C1_UPPER,
    kRegexClassUnicode,
    C1_UPPER,
    kRegexClassVertical,
    C1_ALNUM | kRegexClassWord,
    C1_ALNUM | kRegexClassWord,
    C1_XDIGIT,
};

struct Tables {
    const WORD* types;
    const void* lower;
    const void* upper;
};

template <typename Char>
Tables TablesOf();

template <>
Tables TablesOf<WCHAR>()
{
    return {GetCharTypeTableW(), GetLowerCaseTableW(), GetUpperCaseTableW()};
}

template <>
Tables TablesOf<char>()
{
    const NarrowCharTables* narrow = GetNarrowCharTables(0);
    return {narrow->types, narrow->lower, narrow->upper};
}

}  // namespace

template <typename Char>
CRegexTraits<Char>::CRegexTraits()
{
    // The tables are borrowed, not copied, and must outlive this object.
    const Tables tables = TablesOf<Char>();
    types_ = tables.types;
    lower_ = static_cast<const Char*>(tables.lower);
    upper_ = static_cast<const Char*>(tables.upper);
}

template <typename Char>
boost::regex_constants::syntax_type CRegexTraits<Char>::syntax_type(Char c) const
{
    // The range check has to come before the cast: U+0128 cut to a byte is 0x28, which would read
    // as "(".
    return IsAscii(c) ? re_detail::get_default_syntax_type(static_cast<char>(c)) : boost::regex_constants::syntax_char;
}

template <typename Char>
boost::regex_constants::escape_syntax_type CRegexTraits<Char>::escape_syntax_type(Char c) const
{
    return IsAscii(c) ? re_detail::get_default_escape_syntax_type(static_cast<char>(c))
                      : boost::regex_constants::escape_type_identity;
}

template <typename Char>
typename CRegexTraits<Char>::string_type CRegexTraits<Char>::transform_primary(const Char* first,
                                                                               const Char* last) const
{
    string_type folded(first, last);
    for (auto& c : folded)
        c = tolower(c);
    return transform(folded.data(), folded.data() + folded.size());
}

template <typename Char>
typename CRegexTraits<Char>::char_class_type CRegexTraits<Char>::LookupExact(const Char* first, const Char* last) const
{
    // Boost returns -1 for an unknown name; as an unsigned value plus 1 that wraps to 0, the entry
    // with no bits.
    const std::size_t index = 1 + static_cast<std::size_t>(re_detail::get_default_class_id(first, last));
    return index < std::size(kClassMasks) ? kClassMasks[index] : 0;
}

template <typename Char>
typename CRegexTraits<Char>::char_class_type CRegexTraits<Char>::lookup_classname(const Char* first,
                                                                                  const Char* last) const
{
    // The name as written is tried first; "Alpha" fails here and is found as "alpha" below.
    if (const char_class_type found = LookupExact(first, last))
        return found;
    string_type folded(first, last);
    for (auto& c : folded)
        c = tolower(c);
    return LookupExact(folded.data(), folded.data() + folded.size());
}

template <typename Char>
typename CRegexTraits<Char>::string_type CRegexTraits<Char>::lookup_collatename(const Char* first,
                                                                                const Char* last) const
{
    std::string name;
    for (const Char* p = first; p != last; ++p) {
        // A name with a character beyond ASCII is not looked up; a single character then stands
        // for itself, and anything longer yields an empty string, meaning unknown.
        if (!IsAscii(*p))
            return last - first == 1 ? string_type(1, *first) : string_type();
        name.push_back(static_cast<char>(*p));
    }
    const std::string found = re_detail::lookup_default_collate_name(name);
    if (!found.empty())
        return string_type(found.begin(), found.end());
    return last - first == 1 ? string_type(1, *first) : string_type();
}

template <typename Char>
bool CRegexTraits<Char>::IsVertical(Char c)
{
    return re_detail::is_separator(c) || c == Char('\v');
}

template <typename Char>
bool CRegexTraits<Char>::isctype(Char c, char_class_type classes) const
{
    const WORD type = types_[Unit(c)];
    // One shared bit is enough. The mask keeps the added class bits out of this test; they have
    // their own rules below.
    if (classes & type & kRegexClassBase)
        return true;
    if ((classes & kRegexClassUnicode) && Unit(c) > 0xFF)
        return true;
    if ((classes & kRegexClassWord) && c == Char('_'))
        return true;
    if ((classes & kRegexClassVertical) && IsVertical(c))
        return true;
    // A tab passes as space that is not vertical, while "\n" is refused here and belongs to the
    // vertical class.
    return (classes & kRegexClassHorizontal) && (type & C1_SPACE) && !IsVertical(c);
}

template <typename Char>
int CRegexTraits<Char>::value(Char c, int radix) const
{
    if (!IsAscii(c))
        return -1;
    const int digit = re_detail::global_value(static_cast<char>(c));
    // "f" gives 15 in radix 16 but -1 in radix 10; a -1 from Boost is below any radix and passes
    // through unchanged.
    return digit < radix ? digit : -1;
}

template class CRegexTraits<WCHAR>;
template class CRegexTraits<char>;

}  // namespace BOOLEANEXPRESSION
