/*
 * Converts a document to a UTF-16 text file by driving the IFilter component registered for its
 * extension. A caller may first set an observer, then calls ConvertToText, which opens the filter,
 * creates the output and copies text chunk by chunk. Chunk break types decide where spaces and
 * line ends go. CTextFileWriter gathers the text and writes it in blocks, so a final Flush is
 * needed for the remainder. Limits on chunks and reads keep a filter that never finishes from
 * looping forever, and cancellation is polled between calls to it.
 */
#include "ExternalIFilterMgr.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Prefhold.h"
#include "platform/ComStream.h"
#include "platform/Files.h"
#include "platform/Filter.h"
#include "platform/LastError.h"

namespace PLUGBAY {
namespace {

// A filter that misbehaves is stopped after this much: chunks in a row without text, empty reads in a
// row, reads of one document.
inline constexpr int kMaxChunksWithoutText = 4096;
inline constexpr int kMaxEmptyReads = 4096;
inline constexpr long long kMaxTextReads = 0x1000000;
// Buffer size offered to each GetText call, in UTF-16 units and not bytes.
inline constexpr ULONG kReadUnits = 0x10000;
inline constexpr size_t kWriteUnits = 0x10000;
inline constexpr WCHAR kByteOrderMark = 0xFEFF;
inline constexpr std::u16string_view kLineEnd = u"\r\n";
inline constexpr WCHAR kWordBreak = u' ';
inline constexpr int kNoLookupFlag = 0;

// Falls back to E_FAIL when no error is recorded, because HRESULT_FROM_WIN32(0) is S_OK and would
// report the failure as success.
HRESULT LastErrorResult()
{
    const DWORD error = GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// Recognises the filter interface's own codes, which after GetText mean that this chunk is done,
// not that the conversion failed.
bool IsFilterCode(HRESULT hr)
{
    return hr >= FILTER_E_END_OF_CHUNKS && hr <= kLastFilterCode;
}

// The text after the last dot of the file name; empty when it has none.
std::u16string ExtensionOf(std::u16string_view path)
{
    const size_t name = path.find_last_of(u"\\/");
    const size_t dot = path.rfind(u'.');
    // A dot before the last separator belongs to a folder: "C:\a.b\c" has no extension, while
    // "C:\x.tar.gz" gives "gz".
    if (dot == std::u16string_view::npos || (name != std::u16string_view::npos && dot < name))
        return {};
    return std::u16string(path.substr(dot + 1));
}

// UTF-16 little-endian units to a new file, in blocks.
class CTextFileWriter final {
public:
    HRESULT Create(LPCWSTR path)
    {
        // CREATE_ALWAYS replaces the content of an existing file.
        file_ = OpenRegularFile(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
        if (!file_)
            return LastErrorResult();
        // Only queued here; being first in the buffer, it becomes the first unit of the file.
        pending_.push_back(kByteOrderMark);
        return S_OK;
    }
    HRESULT Append(std::u16string_view text)
    {
        pending_.append(text);
        // Shorter text stays in memory until a later call. Nothing is written on destruction, so
        // the owner must call Flush at the end.
        return pending_.size() >= kWriteUnits ? Flush() : S_OK;
    }
    HRESULT Flush()
    {
        const auto* bytes = reinterpret_cast<const char*>(pending_.data());
        size_t left = pending_.size() * sizeof(WCHAR);
        while (left > 0) {
            // write may take only part of the block, so the loop advances by what was accepted and
            // retries after an interrupting signal.
            const ssize_t written = ::write(file_.get(), bytes, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                // A write of zero bytes sets no errno, so it is reported as a full disk instead of
                // a stale error.
                SetLastErrorFromErrno(written < 0 ? errno : ENOSPC);
                return LastErrorResult();
            }
            bytes += written;
            left -= static_cast<size_t>(written);
        }
        pending_.clear();
        return S_OK;
    }

private:
    FileDescriptor file_;
    std::u16string pending_;
};

class CExternalIFilterMgr final : public CComObject<IExtTextConverter, IExtProgressObserver> {
public:
    // Null clears the observer. An object that does not offer IExtProgress is refused with the
    // failure of the query.
    HRESULT SetObserver(IUnknown* observer) override
    {
        if (!observer) {
            progress_.Release();
            return S_OK;
        }
        return progress_.QueryFrom(observer);
    }

    HRESULT ConvertToText(BSTR source, BSTR textFile) override
    {
        // The observer serves this conversion only.
        CComPtr<IExtProgress> progress = std::move(progress_);
        // By now the observer has been taken, so even a call refused here uses it up.
        if (!source || !*source || !textFile || !*textFile)
            return E_INVALIDARG;
        try {
            CComPtr<IFilter> filter;
            // The filter is opened before the output is created, so a document without a usable
            // filter leaves an existing text file untouched.
            HRESULT hr = OpenFilter(source, &filter);
            if (FAILED(hr))
                return hr;
            CTextFileWriter out;
            hr = out.Create(textFile);
            if (SUCCEEDED(hr))
                hr = CopyText(*filter, progress.get(), out);
            // Writes the last partial block. After a failure or cancellation this is skipped, and
            // the file holds only the blocks already written.
            if (SUCCEEDED(hr))
                hr = out.Flush();
            // Folds other success codes into S_OK, so callers see one success value.
            return FAILED(hr) ? hr : S_OK;
        } catch (const std::bad_alloc&) {
            // Exceptions are turned into result codes because they must not cross a COM method
            // boundary.
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
    }

private:
    // Goes from extension to class id to filter object, loads the document into it and initialises
    // it. On success *filter is ready for GetChunk.
    static HRESULT OpenFilter(BSTR source, CComPtr<IFilter>* filter)
    {
        const std::u16string extension = ExtensionOf(source);
        std::shared_ptr<INTERNAL_IFC::IFilterMgr> registry;
        HRESULT hr = PREFHOLD::CreateFilterMgr(&registry, nullptr);
        if (FAILED(hr))
            return hr;
        std::u16string clsidText;
        hr = registry->GetFilterCLSID(extension, &clsidText, kNoLookupFlag);
        if (FAILED(hr))
            return hr;
        // The lookup can succeed with no class id, which is reported as an unregistered class.
        if (clsidText.empty())
            return REGDB_E_CLASSNOTREG;
        CLSID clsid;
        hr = CLSIDFromString(clsidText.c_str(), &clsid);
        if (FAILED(hr))
            return hr;
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IFilter, filter->ReceiveVoid());
        if (FAILED(hr))
            return hr;
        if (!*filter)
            return E_NOINTERFACE;

        CComPtr<IPersistStream> persistStream;
        CComPtr<IPersistFile> persistFile;
        // A stream is preferred, and the file interface is tried only when the filter has no
        // IPersistStream. A failed stream load is not retried through the file.
        if (SUCCEEDED(persistStream.QueryFrom(filter->get()))) {
            CComPtr<IStream> stream;
            hr = SHCreateStreamOnFileEx(source, STGM_READ | STGM_SHARE_DENY_WRITE, 0, FALSE, nullptr, stream.Receive());
            if (SUCCEEDED(hr))
                hr = persistStream->Load(stream.get());
        } else if (SUCCEEDED(hr = persistFile.QueryFrom(filter->get()))) {
            hr = persistFile->Load(source, STGM_READ | STGM_SHARE_DENY_NONE);
        }
        // Covers both a failed load and a filter with neither interface, where hr still holds the
        // failed query.
        if (FAILED(hr))
            return hr;
        ULONG flags = 0;
        return (*filter)->Init(IFILTER_INIT_APPLY_INDEX_ATTRIBUTES, 0, nullptr, &flags);
    }

    // No observer, or one whose call fails, counts as not cancelled, so a broken observer cannot
    // stop a conversion.
    static bool IsCancelled(IExtProgress* progress)
    {
        VARIANT_BOOL cancelled = VARIANT_FALSE;
        return progress && SUCCEEDED(progress->IsCancelled(&cancelled)) && cancelled != VARIANT_FALSE;
    }

    // Chunks "Hello", "world" after a word break and "Next" after a paragraph break come out as
    // "Hello world", CR LF, "Next", CR LF.
    static HRESULT CopyText(IFilter& filter, IExtProgress* progress, CTextFileWriter& out)
    {
        std::vector<WCHAR> buffer(kReadUnits);
        // True while text has been written since the last line end; it prevents a leading space
        // and blank lines from breaks without text between them.
        bool lineOpen = false;
        int chunksWithoutText = 0;
        // Counts over the whole document and is not reset per chunk, unlike emptyReads.
        long long reads = 0;
        for (;;) {
            if (IsCancelled(progress))
                return E_ABORT;
            STAT_CHUNK chunk{};
            HRESULT hr = filter.GetChunk(&chunk);
            // The only normal way out of the outer loop; any other failure from GetChunk ends the
            // conversion.
            if (hr == FILTER_E_END_OF_CHUNKS)
                break;
            if (FAILED(hr))
                return hr;
            // Chunks without text are skipped together with their break type, and only an unbroken
            // run of them counts towards the limit.
            if ((chunk.flags & CHUNK_TEXT) == 0) {
                if (++chunksWithoutText > kMaxChunksWithoutText)
                    return E_UNEXPECTED;
                continue;
            }
            chunksWithoutText = 0;
            // A word break keeps the line open, CHUNK_NO_BREAK joins the text directly, and each
            // other break type closes the line.
            if (lineOpen && chunk.breakType == CHUNK_EOW)
                hr = out.Append(std::u16string_view(&kWordBreak, 1));
            else if (lineOpen && chunk.breakType != CHUNK_NO_BREAK) {
                hr = out.Append(kLineEnd);
                lineOpen = false;
            }
            if (FAILED(hr))
                return hr;
            for (int emptyReads = 0;;) {
                if (IsCancelled(progress))
                    return E_ABORT;
                if (++reads > kMaxTextReads)
                    return E_UNEXPECTED;
                // GetText uses count both as capacity and as result, so it must be set again
                // before each read.
                ULONG count = kReadUnits;
                const HRESULT read = filter.GetText(&count, buffer.data());
                // Must precede the FAILED test: the code for no more text is itself a failure
                // value and would abort the conversion.
                if (IsFilterCode(read))
                    break;
                if (FAILED(read))
                    return read;
                // Checked before the view is built, since a larger count would reach past the end
                // of the buffer.
                if (count > kReadUnits)
                    return E_UNEXPECTED;
                if (count == 0) {
                    if (++emptyReads > kMaxEmptyReads)
                        return E_UNEXPECTED;
                    continue;
                }
                emptyReads = 0;
                lineOpen = true;
                hr = out.Append(std::u16string_view(buffer.data(), count));
                if (FAILED(hr))
                    return hr;
                // The filter has announced its last text, which saves the extra read that would
                // only say there is no more.
                if (read == FILTER_S_LAST_TEXT)
                    break;
            }
        }
        // Ends the last line as well; a document without text gets no line end and leaves just the
        // byte-order mark.
        return lineOpen ? out.Append(kLineEnd) : S_OK;
    }

    // Held from SetObserver until the next ConvertToText, which moves it out and leaves this
    // empty.
    CComPtr<IExtProgress> progress_;
};

}  // namespace

// On failure *object is left untouched. The pointer handed out is the IUnknown of the
// IExtTextConverter base, chosen explicitly because the class implements two interfaces.
HRESULT MakeExternalIFilterMgr(IUnknown** object)
{
    auto* made = new (std::nothrow) CExternalIFilterMgr();
    if (!made)
        return E_OUTOFMEMORY;
    *object = static_cast<IExtTextConverter*>(made);
    return S_OK;
}

}  // namespace PLUGBAY
