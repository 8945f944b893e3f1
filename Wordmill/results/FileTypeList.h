#pragma once
// The process's cache of file type descriptions; see wordmill/FileTypeList.h. Records are made under
// the list's lock and never removed, so the cache grows with every new extension for as long as the
// host keeps the service.

#include <memory>
#include <string>
#include <unordered_map>

#include "Wordmill/frame/CritSection.h"
#include "wordmill/FileTypeList.h"

class CFileTypeList final : public INTERNAL_IFC::IFileTypeList {
public:
    std::shared_ptr<CFileType> GetFileType(const CStringW& name) override;
    CStringW GetTypeDescription(const CStringW& name) override;

private:
    std::unordered_map<std::u16string, std::shared_ptr<CFileType>> types_;  // by upper-case extension
    CCritSection lock_;
};

// The list registered as service kFileTypeListId of the host's global manager, registering a new one
// there when there is none. Empty when the service under that id is not a file type list. Without a
// global manager the library's own process-wide list.
std::shared_ptr<INTERNAL_IFC::IFileTypeList> GetFileTypeList();
// The same over a given manager (may be null).
std::shared_ptr<INTERNAL_IFC::IFileTypeList> GetFileTypeListFrom(INTERNAL_IFC::IGlobalMgr* globalMgr);
