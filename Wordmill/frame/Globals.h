#pragma once
// The library's process-wide objects. They are built once, when the library is loaded and before any
// export can run, in the order below, and destroyed in reverse order at unload. After start-up they are
// only read; the lock records guard what their users share.

#include <memory>

#include "Wordmill/frame/CritSection.h"
#include "platform/Locale.h"
#include "wordmill/HostServices.h"

// Locale handles for the user's default locale: one for 16-bit and one for 8-bit text.
_locale_t GetWideLocale();
_locale_t GetNarrowLocale();

// The host's global service manager and language manager; either may be empty.
const std::shared_ptr<INTERNAL_IFC::IGlobalMgr>& GetGlobalServiceMgr();
const std::shared_ptr<RES::ILanguageMgr>& GetLanguageMgr();

// The one lock of every language service.
CCritSection& GetLanguageServiceLock();
