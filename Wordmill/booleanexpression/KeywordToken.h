#pragma once
// Keyword recognition: whether a token is one of the expression language's keywords, by the
// recognition patterns of the host's current language.

#include "platform/WinTypes.h"

namespace RES {
class ILanguageMgr;
}

namespace BOOLEANEXPRESSION {

// False when the host has no language manager or its current language has no pattern for the id;
// otherwise whether the pattern matches the whole token. Compiled patterns are kept for the
// process; any thread may call.
bool IsKeywordToken(const WCHAR* token, UINT keywordId);
// The same against the given language manager (null: false).
bool IsKeywordTokenOf(RES::ILanguageMgr* languageMgr, const WCHAR* token, UINT keywordId);

}  // namespace BOOLEANEXPRESSION
