#include "Wordmill/interpret/text/DataInterpreterReaderRaw.h"

#include "Wordmill/frame/Boundary.h"

CDataInterpreterReaderRaw::CDataInterpreterReaderRaw(std::shared_ptr<INTERNAL_IFC::IFileStream> stream)
    : CDataInterpreterReaderFile(std::move(stream), 0)
{
}

HRESULT CDataInterpreterReaderRaw::Read(void* buffer, int byteCount, int* bytesRead)
{
    return Boundary(__FILE__, [&] {
        const int read = ReadBytes(buffer, byteCount);
        *bytesRead = read;
        return read < byteCount ? INTERNAL_IFC::SEARCH_S_END_OF_INPUT : S_OK;
    });
}
