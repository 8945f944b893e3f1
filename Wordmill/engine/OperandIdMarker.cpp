#include "Wordmill/engine/OperandIdMarker.h"

#include <string_view>

#include "Wordmill/booleanexpression/TextOperand.h"

namespace BOOLEANEXPRESSION {

namespace {

bool IsIdChar(WCHAR ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u':';
}

// The markers are ASCII, so a byte of the ANSI code page matches a marker character exactly when it
// is that character.
template <typename Char>
WCHAR Unit(Char ch)
{
    if constexpr (sizeof(Char) == 1)
        return static_cast<WCHAR>(static_cast<unsigned char>(ch));
    else
        return ch;
}

template <typename Char>
bool HasAt(const std::basic_string<Char>& text, size_t at, std::u16string_view marker)
{
    if (text.size() - at < marker.size())
        return false;
    for (size_t i = 0; i < marker.size(); ++i)
        if (Unit(text[at + i]) != marker[i])
            return false;
    return true;
}

}  // namespace

template <typename Char>
bool ParseOperandIdMarker(std::basic_string<Char>* token, std::basic_string<Char>* id)
{
    static constexpr std::u16string_view kBegin = kOperandIdMarkerBegin;
    static constexpr std::u16string_view kEnd = kOperandIdMarkerEnd;
    const std::basic_string<Char>& text = *token;
    if (text.empty() || Unit(text.front()) != kBegin.front())
        return false;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!HasAt(text, at, kBegin))
            continue;
        const size_t idStart = at + kBegin.size();
        size_t idEnd = idStart;
        while (idEnd < text.size() && IsIdChar(Unit(text[idEnd])))
            ++idEnd;
        // The id's characters never include the end marker's first, so the id is the whole run.
        if (idEnd > idStart && HasAt(text, idEnd, kEnd)) {
            *id = text.substr(idStart, idEnd - idStart);
            token->erase(0, idEnd + kEnd.size());
            return true;
        }
    }
    return false;
}

template bool ParseOperandIdMarker(std::string*, std::string*);
template bool ParseOperandIdMarker(std::u16string*, std::u16string*);

}  // namespace BOOLEANEXPRESSION
