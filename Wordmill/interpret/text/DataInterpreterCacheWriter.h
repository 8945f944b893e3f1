#pragma once
// Wraps a freshly made interpreter whose text the host's item cache may keep: every line passes
// through unchanged and is gathered as it goes by, and on Close the rest of the text is read, the
// file hashed with SHA-1 and the text stored with the hash line, the description and the meta-data
// file. Text that outgrows the cache's limit, a cancelled read-ahead or a failure while storing stores
// nothing; storing never fails Close (failures are logged).
//
// The cached text holds line n after n - 1 line breaks CR LF in all, so skipped lines come back
// empty and the pieces of a wrapped line (one number) join again. Narrow lines are stored as they
// are, in the ANSI code page; wide lines as UTF-8.

#include <memory>

#include "Wordmill/interpret/text/DataInterpreterWrapper.h"
#include "common/TextBufferBuilder.h"
#include "wordmill/ItemCache.h"

class CDataInterpreterCacheWriter final
    : public CDataInterpreterWrapper<INTERNAL_IFC::IDataInterpreter2, INTERNAL_IFC::IDataInterpreter3,
                                     INTERNAL_IFC::IDataInterpreter4, INTERNAL_IFC::IDataInterpreter5,
                                     INTERNAL_IFC::IDataInterpreterMeta> {
public:
    // cancellation (may be null) stops the read-ahead of Close; it is borrowed for the writer's life.
    CDataInterpreterCacheWriter(const std::shared_ptr<INTERNAL_IFC::IItemCache>& cache,
                                const std::shared_ptr<INTERNAL_IFC::IContainerItem>& item,
                                const std::shared_ptr<INTERNAL_IFC::IDataInterpreter>& inner,
                                const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>& info,
                                INTERNAL_IFC::IRunningStatus* cancellation);

    HRESULT Open(const CStringW& path) override;
    // The inner's line and result, unchanged.
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    // Stores the text when the inner's whole text could be had, then closes the inner and returns its
    // result.
    HRESULT Close() override;
    // The description given at construction.
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override { return info_; }

private:
    HRESULT ReadAndGather(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line);
    void Gather(HRESULT hr, INTERNAL_IFC::ISearchLine& line);
    void StopCollecting();
    void StoreText();
    void TakeText(CStringA* text, int* codePage) const;
    HRESULT CloseInner();

    INTERNAL_IFC::IRunningStatus* cancellation_;
    std::shared_ptr<INTERNAL_IFC::IItemCache> cache_;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info_;
    std::shared_ptr<INTERNAL_IFC::IContainerItem> item_;
    std::unique_ptr<CTextFileBuilder<char>> narrow_;
    std::unique_ptr<CTextFileBuilder<WCHAR>> wide_;
    bool complete_ = false;
    bool collecting_ = false;
    bool innerClosed_ = false;
    HRESULT closeResult_ = S_OK;
    CStringW path_;
};
