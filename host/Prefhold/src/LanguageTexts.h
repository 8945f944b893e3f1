#pragma once
// The English texts of the language manager, one table for every id the library fetches.

#include <span>

#include "platform/WinTypes.h"

namespace PREFHOLD::detail {

struct LanguageText {
    UINT id;
    const char16_t* text;
};

// Ordered by id, each id once.
std::span<const LanguageText> EnglishTexts();

}  // namespace PREFHOLD::detail
