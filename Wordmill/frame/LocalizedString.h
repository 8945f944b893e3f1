#pragma once
// The one way the library fetches user-visible text: by id from the host's language resource.
// Any thread may call.

#include "platform/WinTypes.h"
#include "wordmill/HostServices.h"

// Shown for every id when the host has no language resource.
inline constexpr const WCHAR* kNoLanguageText = u"<no language>";
// Shown for an id the language resource has no text for.
inline constexpr const WCHAR* kMissingLocalizedText = u"<no text>";

// Never null. The text stays valid as long as the language resource keeps it (the constants above for
// ever).
const WCHAR* GetLocalizedString(UINT id);
// The same over a given language resource (may be null).
const WCHAR* GetLocalizedStringFrom(RES::ILanguageMgr* languageMgr, UINT id);
