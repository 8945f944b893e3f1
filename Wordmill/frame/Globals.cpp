#include "Wordmill/frame/Globals.h"

#include <clocale>

#include "Prefhold.h"

namespace {

// The user's default locale, all categories.
constexpr const char* kUserDefaultLocale = "";

class CLocaleHandle final {
public:
    CLocaleHandle() : handle_(_create_locale(LC_ALL, kUserDefaultLocale)) {}
    ~CLocaleHandle() { _free_locale(handle_); }
    CLocaleHandle(const CLocaleHandle&) = delete;
    CLocaleHandle& operator=(const CLocaleHandle&) = delete;

    _locale_t Get() const { return handle_; }

private:
    _locale_t handle_;
};

// Members are built in the order of declaration, which is the order of start-up.
struct CProcessGlobals {
    CLocaleHandle wideLocale;
    CLocaleHandle narrowLocale;
    std::shared_ptr<RES::ILanguageMgr> languageMgr;
    std::shared_ptr<INTERNAL_IFC::IGlobalMgr> globalMgr = PREFHOLD::GetGlobalMgr(&languageMgr);
    CCritSection languageServiceLock;
};

// Built on first use, so that static initialisers of other files may already use the objects.
CProcessGlobals& Globals()
{
    static CProcessGlobals globals;
    return globals;
}

// Makes sure the objects exist once the library is loaded, before any export is called.
[[maybe_unused]] const bool kBuiltAtLoad = (Globals(), true);

}  // namespace

_locale_t GetWideLocale()
{
    return Globals().wideLocale.Get();
}

_locale_t GetNarrowLocale()
{
    return Globals().narrowLocale.Get();
}

const std::shared_ptr<INTERNAL_IFC::IGlobalMgr>& GetGlobalServiceMgr()
{
    return Globals().globalMgr;
}

const std::shared_ptr<RES::ILanguageMgr>& GetLanguageMgr()
{
    return Globals().languageMgr;
}

CCritSection& GetLanguageServiceLock()
{
    return Globals().languageServiceLock;
}
