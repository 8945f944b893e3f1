#include "ISFilterDataInterpreter.h"

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "platform/ComStream.h"
#include "wordmill/Error.h"
#include "wordmill/SearchLine.h"

namespace {

// The bounds a filter is held to: GetText calls per document, empty GetText answers in one pass,
// GetChunk calls in one search for a text chunk.
inline constexpr long long kMaxTextCalls = 0x1000000;
inline constexpr int kMaxEmptyTexts = 4096;
inline constexpr int kMaxChunkRounds = 4096;
// Characters asked for per GetText call; a filter that claims to have given this many or more
// answers nonsense.
inline constexpr ULONG kTextBufferUnits = 0x10000;
// A pass ends once it took more than this, so lines are delivered while a large document is read.
inline constexpr long long kPassCharacters = 0x40000;
// A bound reached after this much text ends the document with kUnreadTextLine instead of failing it.
inline constexpr long long kGracefulEndMinimum = 0x20000;
inline constexpr char16_t kUnreadTextLine[] = u"** ERROR: Unable to read all text from IFilter **";

bool IsFilterCode(HRESULT hr)
{
    return hr >= FILTER_E_END_OF_CHUNKS && hr <= kLastFilterCode;
}

}  // namespace

CISFilterDataInterpreter::CISFilterDataInterpreter(CComPtr<IFilter> filter,
                                                   std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info)
    : filter_(std::move(filter)), buffer_(kTextBufferUnits), info_(std::move(info))
{
}

HRESULT CISFilterDataInterpreter::Open(const CStringW& path)
{
    return Boundary(__FILE__, [&] {
        if (!filter_)
            WM_THROW_IF_FAILED(kNoInterpreter, u"Checking filter");
        CComPtr<IPersistStream> persistStream;
        if (SUCCEEDED(persistStream.QueryFrom(filter_.get())) && persistStream) {
            CComPtr<IStream> stream;
            WM_THROW_IF_FAILED(
                SHCreateStreamOnFileEx(path, STGM_READ | STGM_SHARE_DENY_WRITE, 0, FALSE, nullptr, stream.Receive()),
                u"Loading file into stream");
            WM_THROW_IF_FAILED(persistStream->Load(stream.get()), u"Loading stream into filter");
        } else {
            CComPtr<IPersistFile> persistFile;
            WM_THROW_IF_FAILED(persistFile.QueryFrom(filter_.get()), u"querying for persist file ifc");
            WM_THROW_IF_FAILED(persistFile->Load(path, STGM_SHARE_DENY_NONE), u"Loading file into filter");
        }
        WM_THROW_IF_FAILED(InitFilter(), u"Initializing interpreter");
    });
}

HRESULT CISFilterDataInterpreter::OpenStream(IStream* stream)
{
    return Boundary(__FILE__, [&] {
        if (!filter_)
            WM_THROW_IF_FAILED(kNoInterpreter, u"Checking filter");
        if (!stream)
            WM_THROW_IF_FAILED(E_POINTER, u"Checking input stream");
        CComPtr<IPersistStream> persistStream;
        WM_THROW_IF_FAILED(persistStream.QueryFrom(filter_.get()), u"querying for persist stream ifc");
        WM_THROW_IF_FAILED(persistStream->Load(stream), u"Loading IFilter with stream");
        WM_THROW_IF_FAILED(InitFilter(), u"Initializing interpreter");
    });
}

HRESULT CISFilterDataInterpreter::Close()
{
    filter_.Release();
    endOfText_ = true;
    return S_OK;
}

void CISFilterDataInterpreter::SetRunningStatus(INTERNAL_IFC::IRunningStatus* status)
{
    progress_ = std::make_unique<CProgressHelper>(status);
}

void CISFilterDataInterpreter::SetWorkProgress(INTERNAL_IFC::IWorkProgress* progress)
{
    progress_ = std::make_unique<CProgressHelper>(progress);
}

void CISFilterDataInterpreter::ThrowIfCancelled()
{
    if (progress_ && progress_->IsCancelled())
        ThrowIfFailedLastError(kOperationCancelled, u"IFilter search cancelled");
}

HRESULT CISFilterDataInterpreter::InitFilter()
{
    return Boundary(__FILE__, [&] {
        endOfText_ = false;
        needChunk_ = true;
        textCalls_ = 0;
        charactersRead_ = 0;
        chunk_ = STAT_CHUNK{};
        builder_.Reset();
        ULONG flags = 0;
        WM_THROW_IF_FAILED(filter_->Init(IFILTER_INIT_APPLY_INDEX_ATTRIBUTES, 0, nullptr, &flags),
                           u"Initializing filter");
    });
}

HRESULT CISFilterDataInterpreter::NextTextChunk()
{
    return Boundary(__FILE__, [&] {
        int rounds = 0;
        do {
            ThrowIfCancelled();
            const HRESULT hr = filter_->GetChunk(&chunk_);
            if (hr == FILTER_E_END_OF_CHUNKS) {
                endOfText_ = true;
                builder_.EndLine();
            } else {
                WM_THROW_IF_FAILED(hr, u"getting chunk");
            }
            // Counted whatever the call gave: the first call past the bound fails.
            if (++rounds > kMaxChunkRounds)
                WM_THROW_IF_FAILED(kIFilterLimitReached, u"Chunk infinite loop check");
        } while (!endOfText_ && (chunk_.flags & CHUNK_TEXT) == 0);
    });
}

void CISFilterDataInterpreter::ApplyBreak()
{
    switch (chunk_.breakType) {
        case CHUNK_EOW:
            builder_.EndWord();
            break;
        case CHUNK_EOS:
        case CHUNK_EOP:
        case CHUNK_EOC:
            builder_.EndLine();
            break;
        default:
            break;
    }
}

void CISFilterDataInterpreter::ReadPass()
{
    if (needChunk_) {
        WM_THROW_IF_FAILED(NextTextChunk(), u"Moving to next text chunk");
        needChunk_ = false;
    }
    if (endOfText_)
        return;
    // Applied at the start of every pass, also when a long chunk takes several.
    ApplyBreak();
    long long total = 0;
    int emptyTexts = 0;
    do {
        ThrowIfCancelled();
        ULONG count = kTextBufferUnits;
        const HRESULT hr = filter_->GetText(&count, buffer_.data());
        if (FAILED(hr) && IsFilterCode(hr)) {
            needChunk_ = true;
        } else if (FAILED(hr)) {
            WM_THROW_IF_FAILED(hr, u"Getting text from filter");
        } else if (count == 0) {
            ++emptyTexts;
        } else if (count >= kTextBufferUnits) {
            WM_THROW_IF_FAILED(kIFilterLimitReached, u"Checking IFilter returns valid buffer");
        } else {
            builder_.Append(std::u16string_view(buffer_.data(), count));
            total += count;
        }
        if (emptyTexts > kMaxEmptyTexts)
            WM_THROW_IF_FAILED(kIFilterLimitReached, u"IFilter text check");
        if (++textCalls_ > kMaxTextCalls)
            WM_THROW_IF_FAILED(kIFilterLimitReached, u"IFilter max size check");
    } while (!needChunk_ && total <= kPassCharacters);
    charactersRead_ += total;
}

HRESULT CISFilterDataInterpreter::ReadChunkText()
{
    if (!filter_)
        return kNoInterpreter;
    const HRESULT hr = Boundary(__FILE__, [&] { ReadPass(); });
    if (hr == kIFilterLimitReached && charactersRead_ >= kGracefulEndMinimum) {
        endOfText_ = true;
        builder_.EndLine();
        builder_.Append(kUnreadTextLine);
        builder_.EndLine();
        return S_OK;
    }
    return hr;
}

HRESULT CISFilterDataInterpreter::GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    return Boundary(__FILE__, [&] {
        while (!endOfText_ && !builder_.HasLine())
            WM_THROW_IF_FAILED(ReadChunkText(), u"Loading cache");
        if (!builder_.HasLine())
            return INTERNAL_IFC::SEARCH_S_END_OF_INPUT;
        line->SetLineNumber(builder_.TakeLine(&line->TextRecord()));
        return S_OK;
    });
}
