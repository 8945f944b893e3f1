/*
 * Looks up a text id in the host's language resource and puts a fixed text in place of a missing
 * resource or text.
 */
#include "Wordmill/frame/LocalizedString.h"

#include "Wordmill/frame/Globals.h"

const WCHAR* GetLocalizedString(UINT id)
{
    return GetLocalizedStringFrom(GetLanguageMgr().get(), id);
}

const WCHAR* GetLocalizedStringFrom(RES::ILanguageMgr* languageMgr, UINT id)
{
    if (!languageMgr)
        return kNoLanguageText;
    const WCHAR* text = languageMgr->GetString(id);
    return text ? text : kMissingLocalizedText;
}
