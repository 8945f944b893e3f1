#pragma once
// The character translation file ("char_trans.xml"): a root element "translate" whose "char"
// children name, in their "from" and "to" attributes, a character and the character that replaces
// it. Only the first character of each value counts; an element with an empty or missing attribute
// is skipped.
//
// Threads: any thread may publish; translators made afterwards use the new list.

#include <string>
#include <vector>

#include "Wordmill/interpret/text/CharTranslationList.h"
#include "platform/CString.h"

// The file's name in the folder of the host's language files.
inline constexpr char16_t kCharTranslationFileName[] = u"char_trans.xml";

// The pairs of the file's text, in document order. Throws CCP_Exception kInconsistentData with
// "Parsing translation file xml" when the text is not well-formed XML (an empty text included).
std::vector<CharTranslationPair> ParseCharTranslationText(const CStringW& text);

// Parses the text and publishes its pairs as the translation list in force; on failure the list in
// force stays. Throws as ParseCharTranslationText.
void ApplyCharTranslationText(const CStringW& text);
