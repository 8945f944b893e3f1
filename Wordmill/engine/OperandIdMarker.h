#pragma once
// Operand ids carried in expression text. A tree written back with its ids (IOperandBase::GetText)
// puts before each text operand the begin marker, its id and the end marker; parsed again, the
// operand takes that id once more, and with it its search term, wherever it now stands.
//
// An id is one or more of A-Z, 0-9 and ":" (the ids the parser makes); a marker holding anything else
// is no marker, and its text stays in the term.

#include <string>

#include "platform/WinTypes.h"

namespace BOOLEANEXPRESSION {

// When the token begins with "{" and holds a begin marker, a valid id and the end marker, *id
// receives the id and *token keeps only what follows the first such marker pair (what stood before
// it is dropped), and the answer is true. Otherwise both are left as they were.
template <typename Char>
bool ParseOperandIdMarker(std::basic_string<Char>* token, std::basic_string<Char>* id);

extern template bool ParseOperandIdMarker(std::string*, std::string*);
extern template bool ParseOperandIdMarker(std::u16string*, std::u16string*);

}  // namespace BOOLEANEXPRESSION
