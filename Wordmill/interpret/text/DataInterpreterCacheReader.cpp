#include "Wordmill/interpret/text/DataInterpreterCacheReader.h"

#include "Spoolkit.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/FileStreamWrapper.h"
#include "Wordmill/textutil/SaveText.h"
#include "common/CharConv.h"
#include "wordmill/Error.h"
#include "wordmill/OutputEncoding.h"

using namespace INTERNAL_IFC;

CDataInterpreterCacheReader::CDataInterpreterCacheReader(const std::shared_ptr<IItemCache>& cache,
                                                         const std::shared_ptr<IItemCacheEntry>& entry,
                                                         const std::shared_ptr<IDataInterpreter>& inner)
    : CDataInterpreterWrapper(inner), entry_(entry), cache_(cache)
{
}

HRESULT CDataInterpreterCacheReader::GetTextFile(std::shared_ptr<ITempFile>* out)
{
    return Boundary(__FILE__, [&] { WriteTextFile(out); });
}

void CDataInterpreterCacheReader::WriteTextFile(std::shared_ptr<ITempFile>* out)
{
    if (!entry_ || !out)
        WM_THROW_IF_FAILED(kMissingInput, u"Checking for a cache entry");
    CStringA bytes;
    entry_->GetText(&bytes);
    CStringW text;
    WM_THROW_IF_FAILED(MultiByteToCString(entry_->GetCodePage(), bytes.GetString(), bytes.GetLength(), &text),
                       u"Converting utf-8 to wide");

    constexpr int kReserved = 0;
    std::shared_ptr<IFileStream> stream;
    std::u16string path;
    WM_THROW_IF_FAILED(SPOOLKIT::CreateTempFileStream(kReserved, &stream, &path),
                       u"Create temp file stream for text file");
    CFileStreamWrapper wrapper(stream);
    WM_THROW_IF_FAILED(CSaveText(OUTPUTENCODING::kUtf16LE).SaveString(&wrapper, text), u"Saving text to file");
    // Registered while the stream still holds the file, so that the same registration is handed out.
    std::shared_ptr<ITempFile> file;
    WM_THROW_IF_FAILED(SPOOLKIT::RegisterTempFile(path, &file), u"Create a temp file to manage that path");
    WM_THROW_IF_FAILED(stream->Close(), u"Closing temp file stream for text file");
    *out = std::move(file);
}

HRESULT CDataInterpreterCacheReader::GetMetaFile(std::shared_ptr<ITempFile>* out)
{
    return Boundary(__FILE__, [&] {
        if (!entry_ || !cache_)
            WM_THROW_IF_FAILED(kMissingInput, u"Checking for a cache entry");
        if (entry_->GetMetaNumber() < 0)
            return S_OK;
        WM_THROW_IF_FAILED(cache_->PrepareMetaFile(entry_), u"Getting cached meta file");
        const HRESULT hr = entry_->GetMetaFile(out);
        WM_THROW_IF_FAILED(hr, u"Getting meta file");
        return hr;
    });
}
