// Loading whole texts for display and writing them to streams: the central text object reads an
// interpreter line by line into a text builder that keeps the file's line numbers.

#include <bit>
#include <optional>

#include "LanguageIds.h"
#include "LineReading.h"
#include "OpenFile.h"
#include "TextLibData.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/Log.h"
#include "Wordmill/frame/ProgressHelper.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/PathUtil.h"
#include "common/StringUtil.h"
#include "common/TextBufferBuilder.h"
#include "platform/LastError.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/ContainerItemCache.h"
#include "wordmill/CreateType.h"
#include "wordmill/Error.h"
#include "wordmill/ExtensionRegistration.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/SearchContentStats.h"
#include "wordmill/Stream.h"

namespace {

using namespace INTERNAL_IFC;

// The cache entry of an item that gives files to cache is missing.
constexpr HRESULT kNoCacheEntry = kInvalidArgument;

constexpr bool kNotCollected = false;

// WriteLinesToStream hands the text buffer to the stream unconverted, so a big-endian build would
// write the two bytes of each unit in the opposite order.
static_assert(std::endian::native == std::endian::little, "the stream writer writes UTF-16 units as they lie");

}  // namespace

HRESULT CTextLibData::LoadText(const CStringW& path, OpenFilePtr* out)
{
    CProgressHelper progress;
    return LoadTextWithCreateType(nullptr, path, kCreateDefault, out, &progress);
}

// Makes one attempt with the given create type. The result can be a success code other than S_OK,
// such as SEARCH_S_END_OF_INPUT from the line loop, so callers must test it with SUCCEEDED.
HRESULT CTextLibData::LoadTextWithCreateType(const ItemPtr& item, const CStringW& path, int createType,
                                             OpenFilePtr* out, IWorkProgress* progress)
{
    if (!out)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        CProgressHelper wrapper(progress);
        InterpreterPtr interpreter;
        WM_THROW_IF_FAILED(GetInterpreterForItem(path, createType, &interpreter, item, &wrapper, &wrapper),
                           u"Getting data interpreter");
        if (!interpreter)
            WM_THROW_IF_FAILED(kNoInterpreter, u"Checking interpreter for loading text");
        // The file stays local until the load has succeeded; a failure leaves *out as the caller
        // had it.
        auto file = std::make_shared<COpenFile>(item, path, CStringW(), 0, nullptr);
        const HRESULT hr = LoadWithInterpreter(path, interpreter, *file, progress);
        WM_THROW_IF_FAILED(hr, u"Loading text with hinted create type");
        *out = std::move(file);
        return hr;
    });
}

// Tries registered interpreters first, then falls back to the default choice. The fallback builds
// its own text object, so no lines of a failed first attempt get into the result.
HRESULT CTextLibData::LoadFullText(const ItemPtr& item, const CStringW& path, OpenFilePtr* out, IWorkProgress* progress)
{
    if (!out)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        CProgressHelper wrapper(progress);
        InterpreterPtr interpreter;
        // A failing lookup ends the method, while a null interpreter or a failed load leads on to
        // the fallback.
        WM_THROW_IF_FAILED(GetInterpreterForItem(path, MakeCreateType(kCreateRegisteredOnly, kPassBoth), &interpreter,
                                                 item, nullptr, &wrapper),
                           u"Getting data interpreter");
        if (interpreter) {
            auto file = std::make_shared<COpenFile>(item, path, CStringW(), 0, nullptr);
            const HRESULT hr = LoadWithInterpreter(path, interpreter, *file, progress);
            if (SUCCEEDED(hr)) {
                *out = std::move(file);
                return hr;
            }
            // Without this check, a load that failed after being cancelled would start reading
            // again through the fallback.
            if (progress && progress->IsCancelled())
                WM_THROW_IF_FAILED(kOperationCancelled, u"Loading text from file");
        }
        const HRESULT hr = LoadTextWithCreateType(item, path, kCreateDefault, out, progress);
        WM_THROW_IF_FAILED(hr, u"Loading full text using best available interpreter");
        return hr;
    });
}

HRESULT CTextLibData::LoadFullTextOnly(const CStringW& path, OpenFilePtr* out, IWorkProgress* progress)
{
    return LoadFullText(nullptr, path, out, progress);
}

HRESULT CTextLibData::LoadWithInterpreter(const CStringW& path, const InterpreterPtr& interpreter, IOpenFile& file,
                                          IWorkProgress* progress)
{
    return Boundary(__FILE__, [&] {
        if (!interpreter)
            WM_THROW_IF_FAILED(kNoInterpreter, u"Checking interpreter for loading text");
        // Made before Open, so that a failing Open also closes the interpreter and takes back its
        // loans.
        const CInterpreterUse use(*interpreter);
        WM_THROW_IF_FAILED(interpreter->Open(path), u"Opening file with data interpreter");
        file.SetPath(path);
        const HRESULT hr = ReadAllLines(*interpreter, file, progress);
        WM_THROW_IF_FAILED(hr, u"Loading text with opened interpreter");
        return hr;
    });
}

// Gathers lines until the input ends, the builder is full, a number is invalid or the user
// cancels. Only a failing read throws; the other endings keep the text gathered so far.
HRESULT CTextLibData::ReadAllLines(IDataInterpreter& interpreter, IOpenFile& file, IWorkProgress* progress)
{
    return Boundary(__FILE__, [&] {
        CTextFileBuilder<WCHAR> builder(kLoadedTextLimit);
        const auto line = std::make_shared<CSearchLine>(kNotCollected);
        CProgressHelper cancel(progress);
        HRESULT hr = S_OK;
        bool invalid = false;
        // Cancelling is no failure here: hr keeps the last read's S_OK, or its initial S_OK when
        // nothing was read.
        while (!cancel.IsCancelled()) {
            line->Reset();
            hr = interpreter.GetNextLine(line);
            WM_THROW_IF_FAILED(hr, u"Getting next line");
            if (hr != S_OK) {
                // The closing read adds no text but may carry a valid number, and padding brings
                // the builder up to that line.
                if (IsValidLineNumber(line->GetLineNumber()))
                    builder.PadToLine(line->GetLineNumber());
                break;
            }
            const bool added = AddLine(builder, *line);
            // Tested after the line was added, so its text is kept under the next number before
            // reading stops.
            invalid = !IsValidLineNumber(line->GetLineNumber());
            if (!added || invalid)
                break;
        }
        if (invalid)
            LogInvalidLineNumber();
        file.SetText(builder.Text(), builder.GetLineNumber());
        // Files are cached only when the interpreter offers meta information and the item has a
        // cache. A null item casts to null, so a text loaded by path alone skips this. The result
        // of the caching is not taken over, and the load then reports S_OK.
        auto* meta = dynamic_cast<IDataInterpreterMeta*>(&interpreter);
        auto* cache = dynamic_cast<IContainerItemCache*>(file.GetItem().get());
        if (meta && cache) {
            GetCachedTextFile(*cache, *meta);
            hr = S_OK;
        }
        return hr;
    });
}

// Fetches up to two files from the interpreter and stores them in the item's cache entry; nothing
// is handed back to the caller but the result.
HRESULT CTextLibData::GetCachedTextFile(IContainerItemCache& cache, IDataInterpreterMeta& meta)
{
    return Boundary(__FILE__, [&] {
        std::shared_ptr<ITempFile> textFile;
        std::shared_ptr<ITempFile> metaFile;
        WM_THROW_IF_FAILED(meta.GetTextFile(&textFile), u"Getting text file from meta info");
        WM_THROW_IF_FAILED(meta.GetMetaFile(&metaFile), u"Getting meta file");
        // Checked before the entry is asked for, so that a missing entry is an error only when
        // there is something to store.
        if (!textFile && !metaFile)
            return;
        const auto entry = cache.GetEntry();
        if (!entry)
            WM_THROW_IF_FAILED(kNoCacheEntry, u"Getting cached files");
        // The meta file goes first; if storing it fails, the text file is not stored.
        if (metaFile)
            WM_THROW_IF_FAILED(entry->StoreFile(kCachedMetaFile, metaFile), u"Caching meta data");
        if (textFile)
            WM_THROW_IF_FAILED(entry->StoreFile(kCachedTextFile, textFile), u"Caching text file");
    });
}

// Tries the registered interpreters of the extension pass by pass, and the default choice only
// when the first pass has no registration. With a first registration that fails and no second one,
// the loop ends and the first failure is returned.
HRESULT CTextLibData::WriteTextToStream(const ItemPtr& item, const CStringW& path, IRunningStatus* status,
                                        IQKStream* out, bool binaryCheck, std::shared_ptr<ISearchContentStats>* stats)
{
    if (!status || !out || !stats || !*stats)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        const CStringW extension = GetLowerExtension(path, kNoExtension);
        HRESULT hr = S_OK;
        bool candidate = false;
        for (const int pass : {kPassFirst, kPassSecond}) {
            const auto extensionStatus = factory_.GetExtensionStatus(extension, pass);
            if (!extensionStatus)
                break;
            candidate = true;
            // An unavailable interpreter counts as a failed pass, so the next pass still gets its
            // turn.
            hr = extensionStatus->IsAvailable()
                     ? WriteLinesToStream(item, path, *status, *out, binaryCheck, **stats, kCreateRegisteredOnly, pass)
                     : kRegisteredInterpreterUnavailable;
            if (SUCCEEDED(hr) || status->IsCancelled())
                break;
        }
        if (!candidate)
            hr = WriteLinesToStream(item, path, *status, *out, binaryCheck, **stats, kCreateDefault, kPassBoth);
        return hr;
    });
}

HRESULT CTextLibData::WriteLinesToStream(const ItemPtr& item, const CStringW& path, IRunningStatus& status,
                                         IQKStream& out, bool binaryCheck, ISearchContentStats& stats, int kind,
                                         int pass)
{
    // Locals are destroyed in reverse order, so use closes the interpreter through its reference
    // while this pointer still keeps it alive.
    InterpreterPtr interpreter;
    std::optional<CInterpreterUse> use;
    HRESULT hr = Boundary(__FILE__, [&] {
        // Recorded before the lookup, so the statistics name the attempted create type even when
        // no interpreter is found.
        stats.SetCreateType(MakeCreateType(kind, pass));
        WM_THROW_IF_FAILED(GetInterpreterForItem(path, stats.GetCreateType(), &interpreter, item, &status, nullptr),
                           u"Get data interpreter");
        if (!interpreter)
            WM_THROW_IF_FAILED(kNoInterpreter, u"Checking interpreter for writing text");
        use.emplace(*interpreter);
        WM_THROW_IF_FAILED(interpreter->Open(path), u"Opening interpreter");

        CTextFileBuilder<WCHAR> builder(kLoadedTextLimit);
        const auto line = std::make_shared<CSearchLine>(kNotCollected);
        // Null when the check is off or the interpreter does not support it; the binary tests
        // below are then skipped.
        auto* binary = binaryCheck ? dynamic_cast<IDataInterpreter3*>(interpreter.get()) : nullptr;
        if (binary)
            binary->EnableBinaryCheck(true);
        HRESULT result = S_OK;
        bool done = false;
        bool textSeen = false;
        bool isBinary = false;
        // Cancelling leaves done false, so text gathered since the last flush is not written.
        while (!done && !status.IsCancelled()) {
            line->Reset();
            result = interpreter->GetNextLine(line);
            WM_THROW_IF_FAILED(result, u"Getting next line");
            // A pseudo line holding the file's name does not count as text.
            textSeen = textSeen || (line->GetTextLength() > 0 && !line->IsFileNameLine());
            // Tested before the line is added. The break leaves done false, so unflushed text is
            // dropped, but chunks flushed earlier remain in the stream.
            if (binary && binary->IsBinary()) {
                isBinary = true;
                break;
            }
            const int number = line->GetLineNumber();
            if (!IsValidLineNumber(number)) {
                LogInvalidLineNumber();
                // S_FALSE is a success code: the gathered text is still flushed below, and
                // WriteTextToStream tries no further pass. Unlike in ReadAllLines, the text of
                // this line is left out.
                result = S_FALSE;
                done = true;
            } else if (result != S_OK) {
                builder.PadToLine(number);
                done = true;
            } else {
                builder.AddLine(line->TextRecord().GetWideText(), number, nullptr);
            }
            // Writing in chunks avoids holding the whole text in memory; done forces out the
            // remainder, however short.
            if (builder.Text().GetLength() > kStreamFlushLimit || done) {
                const auto& text = builder.Text();
                // Write takes a length in bytes: 1000 characters are passed as 2000.
                WM_THROW_IF_FAILED(
                    out.Write(text.GetString(), text.GetLength() * static_cast<int>(sizeof(WCHAR)), nullptr),
                    u"Flushing text to stream");
                builder.ClearText();
            }
        }
        if (isBinary) {
            stats.SetStopReason(kStopReasonBinary);
            Notify(stats, kNotificationInformation, TextId::BinaryFile);
            result = SEARCH_S_STOPPED_AT_BINARY;
        }
        stats.SetInterpreterInfo(interpreter->GetInfo());
        // Notify replaces what the statistics hold, so an earlier notification is checked for
        // first and kept.
        if (done && !textSeen && !stats.GetNotification() && IsTextExtractor(*interpreter))
            Notify(stats, kNotificationInformation, TextId::NoTextExtracted);
        return result;
    });
    // Placed after Boundary to cover a failure of any step above; a cancelled write is not
    // reported as an error.
    if (FAILED(hr) && !status.IsCancelled())
        Notify(stats, kNotificationError, TextId::TextNotWritten);
    return hr;
}
