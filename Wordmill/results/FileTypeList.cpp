#include "Wordmill/results/FileTypeList.h"

#include "Wordmill/frame/Globals.h"
#include "common/PathUtil.h"

namespace {

// The key of a name without extension; it cannot be an extension, as no file name holds '*'.
constexpr WCHAR kNoExtensionKey[] = u"*NOEXT*";
constexpr WCHAR kNoExtensionDescription[] = u"File";
constexpr WCHAR kDescriptionSuffix[] = u" File";

CStringW DescriptionOf(const CStringW& key)
{
    return key == kNoExtensionKey ? CStringW(kNoExtensionDescription) : key + kDescriptionSuffix;
}

}  // namespace

std::shared_ptr<CFileType> CFileTypeList::GetFileType(const CStringW& name)
{
    CStringW key = GetLowerExtension(name, kNoExtensionKey);
    key.MakeUpper();
    CQKCritSecLock lock(&lock_);
    auto& type = types_[key.str()];
    if (!type)
        type = std::make_shared<CFileType>(CFileType{DescriptionOf(key)});
    return type;
}

CStringW CFileTypeList::GetTypeDescription(const CStringW& name)
{
    return GetFileType(name)->Description;
}

std::shared_ptr<INTERNAL_IFC::IFileTypeList> GetFileTypeListFrom(INTERNAL_IFC::IGlobalMgr* globalMgr)
{
    if (!globalMgr) {
        static const auto own = std::make_shared<CFileTypeList>();
        return own;
    }
    std::shared_ptr<INTERNAL_IFC::IUnknownMgr> service;
    globalMgr->GetMgr(&service, INTERNAL_IFC::kFileTypeListId);
    if (!service) {
        service = std::make_shared<CFileTypeList>();
        globalMgr->SetMgr(INTERNAL_IFC::kFileTypeListId, service);
    }
    return std::dynamic_pointer_cast<INTERNAL_IFC::IFileTypeList>(service);
}

std::shared_ptr<INTERNAL_IFC::IFileTypeList> GetFileTypeList()
{
    return GetFileTypeListFrom(GetGlobalServiceMgr().get());
}
