#pragma once
// The language service over the platform's language detection: scripts decide Korean, Japanese and
// Chinese, a statistical detector the rest. Every operation runs under the process-wide language
// service lock, which the same thread may take again.

#include "wordmill/LanguageService.h"

class CLanguageService final : public INTERNAL_IFC::ILanguageService {
public:
    HRESULT Detect(const CStringW& text, CStringW* result) override;
    // Detection keeps its tables in the program: there is nothing to load or free.
    void Unload() override;
    bool IsNonCJKQuery(const CStringW& text) override;
};
