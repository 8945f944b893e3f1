/*
 * Turns the detector's tags into one string and judges from it whether a text is Chinese, Japanese
 * or Korean. Detect puts a plus sign before each tag, and IsNonCJKQuery searches its own Detect
 * result for tags marked that way. It holds the lock while Detect takes it again, so the lock must
 * stay re-enterable.
 */
#include "Wordmill/frame/LanguageService.h"

#include <string>
#include <vector>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/Globals.h"
#include "platform/Script.h"

namespace {

constexpr const WCHAR* kTagSeparator = u"+";
// Tags of the languages written without word boundaries, as they appear in a detection result.
constexpr const WCHAR* kCJKTags[] = {u"+zh", u"+ja", u"+ko"};

}  // namespace

HRESULT CLanguageService::Detect(const CStringW& text, CStringW* result)
{
    CQKCritSecLock lock(&GetLanguageServiceLock());
    return Boundary(__FILE__, [&] {
        if (text.IsEmpty())
            WM_THROW_IF_FAILED(kMissingInput, u"Checking language input");
        if (!result)
            WM_THROW_IF_FAILED(E_POINTER, u"Checking language result");
        std::vector<std::u16string> tags;
        if (!DetectLanguageTags(text.view(), &tags))
            WM_THROW_IF_FAILED(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), u"Loading language detector");
        // Collected apart and appended in one step, so a failure above leaves the caller's text as
        // it was; the tags en and ja add "+en+ja" to it.
        CStringW found;
        for (const auto& tag : tags)
            found += kTagSeparator + CStringW(tag);
        *result += found;
        return S_OK;
    });
}

void CLanguageService::Unload()
{
    // Taking the lock makes the call wait for a detection running on another thread.
    CQKCritSecLock lock(&GetLanguageServiceLock());
}

bool CLanguageService::IsNonCJKQuery(const CStringW& text)
{
    CQKCritSecLock lock(&GetLanguageServiceLock());
    CStringW languages;
    const HRESULT hr = Boundary(__FILE__, [&] {
        WM_THROW_IF_FAILED(static_cast<INTERNAL_IFC::ILanguageService*>(this)->Detect(text, &languages),
                           u"Detecting query language");
    });
    // A text whose detection fails, an empty one included, counts as non-CJK.
    if (FAILED(hr))
        return true;
    for (const WCHAR* tag : kCJKTags)
        if (languages.Find(tag) >= 0)
            return false;
    return true;
}
