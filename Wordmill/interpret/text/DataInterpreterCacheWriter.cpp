#include "Wordmill/interpret/text/DataInterpreterCacheWriter.h"

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/text/FileHashInterpreter.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/CharConv.h"
#include "platform/CodePage.h"
#include "wordmill/Error.h"
#include "wordmill/FileHash.h"
#include "wordmill/Progress.h"

using namespace INTERNAL_IFC;

CDataInterpreterCacheWriter::CDataInterpreterCacheWriter(const std::shared_ptr<IItemCache>& cache,
                                                         const std::shared_ptr<IContainerItem>& item,
                                                         const std::shared_ptr<IDataInterpreter>& inner,
                                                         const std::shared_ptr<IDataInterpreterInfo>& info,
                                                         IRunningStatus* cancellation)
    : CDataInterpreterWrapper(inner), cancellation_(cancellation), cache_(cache), info_(info), item_(item)
{
}

HRESULT CDataInterpreterCacheWriter::Open(const CStringW& path)
{
    return Boundary(__FILE__, [&] {
        if (!Inner())
            WM_THROW_IF_FAILED(kNoInterpreter, u"Checking inner interpreter setup");
        StopCollecting();
        complete_ = false;
        innerClosed_ = false;
        path_ = path;
        const HRESULT hr = CDataInterpreterWrapper::Open(path);
        WM_THROW_IF_FAILED(hr, u"Opening inner interpreter");
        collecting_ = static_cast<bool>(cache_);
        return hr;
    });
}

HRESULT CDataInterpreterCacheWriter::GetNextLine(const std::shared_ptr<ISearchLine>& line)
{
    return Boundary(__FILE__, [&] { return ReadAndGather(line); });
}

HRESULT CDataInterpreterCacheWriter::ReadAndGather(const std::shared_ptr<ISearchLine>& line)
{
    if (!Inner())
        WM_THROW_IF_FAILED(kNoInterpreter, u"Checking inner interpreter");
    const HRESULT hr = CDataInterpreterWrapper::GetNextLine(line);
    WM_THROW_IF_FAILED(hr, u"Getting next line from inner interpreter");
    if (collecting_)
        Gather(hr, *line);
    return hr;
}

void CDataInterpreterCacheWriter::Gather(HRESULT hr, ISearchLine& line)
{
    const int lineNumber = line.GetLineNumber();
    // Plug-ins end their text with S_FALSE: every success but a delivered line ends it.
    if (hr != S_OK) {
        if (narrow_)
            narrow_->PadToLine(lineNumber);
        if (wide_)
            wide_->PadToLine(lineNumber);
        complete_ = true;
        return;
    }
    CStringX& record = line.TextRecord();
    bool added;
    if (record.IsWideOnly()) {
        if (!wide_)
            wide_ = std::make_unique<CTextFileBuilder<WCHAR>>(cache_->GetMaxTextLength());
        added = wide_->AddLine(record.GetWideText(), lineNumber, nullptr);
    } else {
        if (!narrow_)
            narrow_ = std::make_unique<CTextFileBuilder<char>>(cache_->GetMaxTextLength());
        added = narrow_->AddLine(record.GetNarrowText(), lineNumber, nullptr);
    }
    if (!added)
        StopCollecting();
}

void CDataInterpreterCacheWriter::StopCollecting()
{
    narrow_.reset();
    wide_.reset();
    collecting_ = false;
}

HRESULT CDataInterpreterCacheWriter::Close()
{
    if (collecting_ && Inner())
        Boundary(__FILE__, [&] { StoreText(); });
    StopCollecting();
    return CloseInner();
}

HRESULT CDataInterpreterCacheWriter::CloseInner()
{
    if (!innerClosed_) {
        closeResult_ = CDataInterpreterWrapper::Close();
        innerClosed_ = true;
    }
    return closeResult_;
}

void CDataInterpreterCacheWriter::StoreText()
{
    const auto scratch = std::make_shared<CSearchLine>(false);
    while (collecting_ && !complete_) {
        if (cancellation_ && cancellation_->IsCancelled())
            return;
        WM_THROW_IF_FAILED(ReadAndGather(scratch), u"Grabbing next line for cache");
    }
    if (!collecting_)
        return;
    CStringA text;
    int codePage = kCachedTextAnsi;
    TakeText(&text, &codePage);
    // The file is hashed only once the inner interpreter lets go of it.
    CloseInner();
    CStringW hash;
    // The hash interpreter logs its own failure; this entry names the caching step.
    WM_THROW_IF_FAILED(CFileHashInterpreter(FILEHASH::kSha1, cancellation_).HashFile(path_, &hash),
                       u"Hashing file for cache");
    std::shared_ptr<ITempFile> metaFile;
    WM_THROW_IF_FAILED(CForwardSide<IDataInterpreterMeta>::GetMetaFile(&metaFile), u"Getting meta file for caching");
    WM_THROW_IF_FAILED(cache_->StoreText(item_, text, codePage, hash, info_, metaFile), u"Caching item");
}

void CDataInterpreterCacheWriter::TakeText(CStringA* text, int* codePage) const
{
    if (narrow_) {
        *text = narrow_->Text();
        *codePage = kCachedTextAnsi;
    } else if (wide_) {
        const auto& wide = wide_->Text();
        WM_THROW_IF_FAILED(WideToMultiByte(CP_UTF8, wide.GetString(), wide.GetLength(), text),
                           u"Converting wide to UTF-8");
        *codePage = kCachedTextUtf8;
    }
}
