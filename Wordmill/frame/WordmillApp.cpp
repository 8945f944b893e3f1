#include "Wordmill/frame/WordmillApp.h"

#include "Wordmill/frame/Globals.h"
#include "Wordmill/frame/LanguageService.h"

namespace {

constexpr int kExitCode = 0;

}  // namespace

CWordmillApp::CWordmillApp()
{
    static_cast<void>(GetGlobalServiceMgr());
}

CWordmillApp::~CWordmillApp()
{
    languageService_.reset();
}

BOOL CWordmillApp::InitInstance()
{
    languageService_ = std::make_shared<CLanguageService>();
    return TRUE;
}

int CWordmillApp::ExitInstance()
{
    languageService_.reset();
    return kExitCode;
}
