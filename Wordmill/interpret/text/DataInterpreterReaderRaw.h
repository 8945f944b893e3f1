#pragma once
// 8-bit text passed through unchanged.

#include "Wordmill/interpret/text/DataInterpreterReaderFile.h"

class CDataInterpreterReaderRaw final : public CDataInterpreterReaderFile {
public:
    explicit CDataInterpreterReaderRaw(std::shared_ptr<INTERNAL_IFC::IFileStream> stream);

    HRESULT Read(void* buffer, int byteCount, int* bytesRead) override;
    bool SupportsBinaryCheck() override { return true; }
    int GetCodePage() override { return INTERNAL_IFC::kReaderDeliversNarrow; }
};
