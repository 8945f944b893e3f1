#pragma once
// The file list manager (wordmill/FileListMgr.h): list files into expressions of every expression
// type, and expressions into their top-level alternatives.
//
// Threads: one thread at a time; the NOT pattern is compiled on first use and kept.

#include <memory>
#include <vector>

#include "Wordmill/booleanexpression/RegularExpression.h"
#include "platform/CString.h"
#include "wordmill/FileListMgr.h"

class CFileListMgr final : public INTERNAL_IFC::IFileListMgr {
public:
    bool IsFileList(const CStringW& text) override;
    HRESULT Resolve(const CStringW& text, int type, CStringW* resolvedText, int* resolvedType, CStringW* errorText,
                    bool force) override;
    HRESULT ExtractAlternations(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& config, int type,
                                const CStringW& expression, std::vector<CStringW>* alternatives) override;
    CStringW BuildListExpression(const CStringW& listText, int type, int* resultType) override;

    // Whether the line begins with the NOT keyword and a colon; *rest (may be null) receives what
    // follows the colon. Throws CCP_Exception when the language's NOT pattern does not compile.
    bool MatchNotPrefix(const CStringW& line, CStringW* rest);

private:
    CStringW BuildDOSListExpression(const CStringW& listText);
    HRESULT ExtractBooleanAlternations(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& config,
                                       const CStringW& expression, std::vector<CStringW>* alternatives);
    HRESULT ExtractRegexAlternations(const CStringW& expression, std::vector<CStringW>* alternatives);
    HRESULT ExtractDOSAlternations(const CStringW& expression, std::vector<CStringW>* alternatives);

    std::shared_ptr<const BOOLEANEXPRESSION::CRegularExpression<WCHAR>> notPrefix_;
};
