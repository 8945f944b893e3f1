#pragma once
// The command's container items: one per file it searches, with the folder it was found in. They give
// the library what its result list sorts by, and keep what the command prints for a found file.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/CString.h"
#include "platform/Time.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/LineList.h"
#include "wordmill/SearchContentStats.h"

// A folder, in Windows form: its path without a final backslash (a drive root keeps it), and the text
// that a file's name follows.
class CFolder final : public INTERNAL_IFC::IContainerParent {
public:
    explicit CFolder(const std::u16string& windowsFolder);
    void GetPath(CStringW* path) override { *path = path_; }
    void GetFolder(CStringW* folder) override { *folder = folder_; }

private:
    CStringW path_;
    CStringW folder_;
};

// Immutable once made, but for what the search leaves in it; one thread fills it, then the result list
// reads it.
class CFileItem final : public INTERNAL_IFC::IContainerItem,
                        public INTERNAL_IFC::IContainerItemAttributes,
                        public INTERNAL_IFC::IContainerFile {
public:
    struct Facts {
        std::u16string name;  // the last component of the Windows path
        std::int64_t size = 0;
        FILETIME modified{};
        FILETIME created{};
        FILETIME accessed{};
    };

    // Reads the facts but the name of the file at a POSIX path, when they are first asked for.
    using FactsReader = Facts (*)(const std::string& path);

    CFileItem(std::shared_ptr<CFolder> folder, Facts facts);
    // The facts but the name are read by reader from path on first request, from whichever thread asks.
    CFileItem(std::shared_ptr<CFolder> folder, std::u16string name, FactsReader reader, std::string path);

    std::int64_t GetTotal64() override { return Read().size; }
    std::shared_ptr<INTERNAL_IFC::IContainerParent> GetParent() override { return folder_; }

    void GetName(CStringW* name) override { *name = CStringW(facts_.name); }
    std::int64_t GetSize() override { return Read().size; }
    FILETIME GetModifiedTime() override { return Read().modified; }
    FILETIME GetCreatedTime() override { return Read().created; }
    FILETIME GetLastAccessTime() override { return Read().accessed; }
    bool IsFolder() override { return false; }
    int GetKind() override { return kFileKind; }
    void GetDisplayName(CStringW* name) override { *name = CStringW(facts_.name); }
    void GetLocationSuffix(CStringW* suffix) override { suffix->Empty(); }

    bool HasHitData() override { return lines_ && lines_->GetCount() > 0; }
    void GetHitData(std::shared_ptr<INTERNAL_IFC::ILineList>* lines) override { *lines = lines_; }
    void GetContentStats(std::shared_ptr<INTERNAL_IFC::ISearchContentStats>* stats) override { *stats = stats_; }
    // The command processes nothing further.
    HRESULT Process(int, INTERNAL_IFC::IFileProcessContext*) override { return S_OK; }

    // What the search found and what the command prints for the file.
    void Keep(std::shared_ptr<INTERNAL_IFC::ILineList> lines, std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats,
              std::string printed);
    const std::string& Printed() const { return printed_; }

private:
    static constexpr int kFileKind = 0;

    const Facts& Read();

    std::shared_ptr<CFolder> folder_;
    Facts facts_;
    FactsReader reader_ = nullptr;
    std::string readerPath_;
    std::once_flag read_;
    std::shared_ptr<INTERNAL_IFC::ILineList> lines_;
    std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats_;
    std::string printed_;
};
