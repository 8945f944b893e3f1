#pragma once
// Tells which languages a text is written in. The library keeps one service for the whole process and
// hands every caller the same object (WORDMILL::CreateLanguageService); any thread may call any
// operation, and all calls of all services are serialised by one process-wide lock.

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class ILanguageService {
public:
    virtual ~ILanguageService() = default;
    // Appends "+" and the tag of every language found in the text to *result, which is not emptied
    // first. A failure (an empty text, a null result, a text that needs the statistical detector when
    // its module cannot be loaded: ERROR_MOD_NOT_FOUND as an HRESULT) is logged and returned; *result is
    // then unchanged.
    virtual HRESULT Detect(const CStringW& text, CStringW* result) = 0;
    // Frees what detection holds; the next detection takes it again.
    virtual void Unload() = 0;
    // True unless the text is detected as Chinese, Japanese or Korean; true also when detection fails.
    virtual bool IsNonCJKQuery(const CStringW& text) = 0;
};

}  // namespace INTERNAL_IFC
