#pragma once
// Stands in for an interpreter whose text the host's item cache already holds: the lines come from a
// core interpreter over the cached text, and the cached text and meta-data file are handed out as
// files, as a converter would hand out its own.

#include <memory>

#include "Wordmill/interpret/text/DataInterpreterWrapper.h"
#include "wordmill/ItemCache.h"

class CDataInterpreterCacheReader final
    : public CDataInterpreterWrapper<INTERNAL_IFC::IDataInterpreter2, INTERNAL_IFC::IDataInterpreter3,
                                     INTERNAL_IFC::IDataInterpreterMeta> {
public:
    // inner: the core interpreter over the entry's text.
    CDataInterpreterCacheReader(const std::shared_ptr<INTERNAL_IFC::IItemCache>& cache,
                                const std::shared_ptr<INTERNAL_IFC::IItemCacheEntry>& entry,
                                const std::shared_ptr<INTERNAL_IFC::IDataInterpreter>& inner);

    // A new temporary file holding the cached text as UTF-16 little-endian with a byte-order mark; it
    // is deleted when the last holder of *out lets go. Failures are logged and returned.
    HRESULT GetTextFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* out) override;
    // The entry's meta-data file; S_OK with *out left alone when the entry has none. Failures are
    // logged and returned.
    HRESULT GetMetaFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* out) override;

private:
    void WriteTextFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* out);

    std::shared_ptr<INTERNAL_IFC::IItemCacheEntry> entry_;
    std::shared_ptr<INTERNAL_IFC::IItemCache> cache_;
};
