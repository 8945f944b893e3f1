#pragma once
// Wraps an interpreter so that a file another program holds open without sharing is still read: when
// the file cannot be opened for shared reading, it is copied to a temporary file (named with the
// original's extension, so that choices by extension still see its kind) and the inner interpreter
// is opened on the copy. The copy is in the stream library's charge and lives until the wrapper goes
// or opens again.

#include <memory>

#include "Spoolkit.h"
#include "Wordmill/interpret/text/DataInterpreterWrapper.h"

class CCopyLockedFileInterpreter final
    : public CDataInterpreterWrapper<INTERNAL_IFC::IDataInterpreter2, INTERNAL_IFC::IDataInterpreter3,
                                     INTERNAL_IFC::IDataInterpreter4, INTERNAL_IFC::IDataInterpreter5,
                                     INTERNAL_IFC::IDataInterpreterMeta> {
public:
    explicit CCopyLockedFileInterpreter(const std::shared_ptr<INTERNAL_IFC::IDataInterpreter>& inner);

    // The inner's result. Failures (no copy could be made, the inner failed to open) are logged and
    // returned, and leave no copy behind.
    HRESULT Open(const CStringW& path) override;

    // The copy being read; empty when the file was opened in place.
    const std::shared_ptr<INTERNAL_IFC::ITempFile>& GetCopy() const { return copy_; }

private:
    HRESULT OpenInner(const CStringW& path);

    std::shared_ptr<INTERNAL_IFC::ITempFile> copy_;
};
