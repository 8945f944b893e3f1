// The exports that the rooms under test call, as the host's library would give them. The parser asks
// for file list managers and gets the table manager of ParserTestSupport.h; what the DOS-expression
// engine's list handling reaches for is never used here and refuses.

#include "ParserTestSupport.h"
#include "wordmill/SpecialFolder.h"
#include "wordmill/Wordmill.h"

namespace WORDMILL {

std::shared_ptr<INTERNAL_IFC::IFileListMgr> CreateFileListMgr()
{
    ++parser_test::ListFiles::Get().managersMade;
    return std::make_shared<parser_test::CTableListMgr>();
}

std::shared_ptr<INTERNAL_IFC::ISearchTermProvider> CreateSearchTermProvider()
{
    return std::make_shared<CSearchTermMgr>();
}

HRESULT CreateSpecialFolderMgr(std::shared_ptr<INTERNAL_IFC::ISpecialFolder>*)
{
    return E_NOTIMPL;
}

HRESULT LoadTextFile(const CStringW&, CStringW*, int*)
{
    return E_NOTIMPL;
}

}  // namespace WORDMILL
