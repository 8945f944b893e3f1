#include "Wordmill/interpret/text/DataInterpreterReaderFile.h"

#include <algorithm>

#include "Wordmill/frame/FileStreamFunc.h"
#include "Wordmill/interpret/text/DataInterpreterInfo.h"
#include "wordmill/Error.h"

CDataInterpreterReaderFile::CDataInterpreterReaderFile(std::shared_ptr<INTERNAL_IFC::IFileStream> stream, int start)
    : stream_(std::move(stream))
{
    // A reader left where the encoding detection stopped would hand out the mark, or skip text, as text.
    WM_THROW_IF_FAILED(SeekStream(stream_.get(), start), u"Seeking to the start of the text");
}

HRESULT CDataInterpreterReaderFile::Close()
{
    return stream_->Close();
}

HRESULT CDataInterpreterReaderFile::Seek(std::int64_t offset, int origin)
{
    return SeekStreamRelative(stream_.get(), static_cast<DWORD>(origin), offset);
}

HRESULT CDataInterpreterReaderFile::SeekChars(std::int64_t count, int origin)
{
    return Seek(count, origin);
}

std::int64_t CDataInterpreterReaderFile::GetPosition()
{
    return std::max<std::int64_t>(GetStreamPosition(stream_.get()), 0);
}

std::int64_t CDataInterpreterReaderFile::GetSize()
{
    ULONGLONG size = 0;
    return FAILED(GetStreamSize(stream_.get(), &size)) ? 0 : static_cast<std::int64_t>(size);
}

std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> CDataInterpreterReaderFile::GetInfo()
{
    return MakeReaderInfo(INTERNAL_IFC::kInterpreterFileReader);
}

int CDataInterpreterReaderFile::ReadBytes(void* buffer, int count)
{
    ULONG read = 0;
    if (count > 0)
        WM_THROW_IF_FAILED(stream_->Read(buffer, static_cast<ULONG>(count), &read), u"Reading into buffer");
    return static_cast<int>(read);
}
