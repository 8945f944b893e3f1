#pragma once
// The interpreter that reads a document through a document filter (IFilter) and cuts its text into
// numbered lines (FilterLineBuilder.h). It guards against filters that loop, answer nonsense or
// produce text without end: each such case is stopped by a bound (kIFilterLimitReached), and when a
// bound stops a document after a good amount of text, the text read so far is kept and a last line
// says that the rest could not be read.
//
// Holds one reference to the filter until Close; it is not opened again after that. One thread at a
// time; the cancellation source may be answered from another thread.

#include <memory>
#include <vector>

#include "FilterLineBuilder.h"
#include "Wordmill/frame/ProgressHelper.h"
#include "platform/Com.h"
#include "platform/Filter.h"
#include "wordmill/DataInterpreter.h"

class CISFilterDataInterpreter final : public INTERNAL_IFC::IDataInterpreter,
                                       public INTERNAL_IFC::IDataInterpreter2,
                                       public INTERNAL_IFC::IDataInterpreter4,
                                       public INTERNAL_IFC::IDataInterpreterStream {
public:
    CISFilterDataInterpreter(CComPtr<IFilter> filter, std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info);

    // Loads the file into the filter (by stream when the filter takes one, else by path) and starts it.
    HRESULT Open(const CStringW& path) override;
    HRESULT Close() override;
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    bool ShouldKeepText() override { return false; }
    bool ShouldReadAllLines() override { return true; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override { return info_; }

    // Only the cancel query is used.
    void SetRunningStatus(INTERNAL_IFC::IRunningStatus* status) override;
    void SetWorkProgress(INTERNAL_IFC::IWorkProgress* progress) override;

    bool IsTextExtractor() override { return true; }

    // The stream is borrowed for the call.
    HRESULT OpenStream(IStream* stream) override;

private:
    HRESULT InitFilter();
    HRESULT NextTextChunk();
    // One pass over the current chunk's text, or the graceful end of the document.
    HRESULT ReadChunkText();
    void ReadPass();
    void ApplyBreak();
    void ThrowIfCancelled();

    CComPtr<IFilter> filter_;
    STAT_CHUNK chunk_{};
    CFilterLineBuilder builder_;
    // Nothing is read before Open nor after Close.
    bool endOfText_ = true;
    bool needChunk_ = true;
    long long textCalls_ = 0;
    long long charactersRead_ = 0;
    std::vector<WCHAR> buffer_;
    std::unique_ptr<CProgressHelper> progress_;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info_;
};
