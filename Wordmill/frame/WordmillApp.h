#pragma once
// The application object: the one language service of the process, made when the library is loaded
// (InitInstance) and released when it is unloaded (ExitInstance). Load and unload run on the loader's
// thread; GetLanguageService may be called from any thread in between.

#include <memory>

#include "platform/WinTypes.h"
#include "wordmill/LanguageService.h"

class CWordmillApp final {
public:
    // The process-wide objects are built first, so they outlive the application object.
    CWordmillApp();
    ~CWordmillApp();
    CWordmillApp(const CWordmillApp&) = delete;
    CWordmillApp& operator=(const CWordmillApp&) = delete;

    // Makes a new language service, replacing any earlier one.
    BOOL InitInstance();
    // Releases the language service; returns the exit code, 0.
    int ExitInstance();

    // Empty before InitInstance and after ExitInstance.
    std::shared_ptr<INTERNAL_IFC::ILanguageService> GetLanguageService() const { return languageService_; }

private:
    std::shared_ptr<INTERNAL_IFC::ILanguageService> languageService_;
};
