/*
 * Hashes a file with the selected functions and serves the results as lines of text. Open only
 * prepares the stream; the first GetNextLine runs HashStream over it, and later calls walk through
 * the stored lines. An empty lines_ is the sign that nothing has been calculated yet, so opening a
 * file clears it. HashFile takes the same path in one call and hands back the first line.
 */
#include "Wordmill/interpret/text/FileHashInterpreter.h"

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/text/DataInterpreterInfo.h"
#include "common/CharConv.h"
#include "common/StringUtil.h"
#include "wordmill/Error.h"
#include "wordmill/FileHash.h"
#include "wordmill/Progress.h"
#include "wordmill/SearchLine.h"

using namespace INTERNAL_IFC;

namespace {

// The bit selects the kind, displayName is what the lines and the description show, and
// algorithmId is what the hash function is created with.
struct HashKind {
    int bit;
    const WCHAR* displayName;
    const WCHAR* algorithmId;
};

// In the order of the lines.
constexpr HashKind kHashKinds[] = {
    {FILEHASH::kSha1, u"SHA-1", u"SHA1"},
    {FILEHASH::kSha256, u"SHA-256", u"SHA256"},
    {FILEHASH::kSha512, u"SHA-512", u"SHA512"},
    {FILEHASH::kMd5, u"MD5", u"MD5"},
};

constexpr WCHAR kNameSeparator[] = u", ";

// Without a known bit SHA-1 is taken, so the list is never empty. The order follows the table, not
// the bits: SHA-256 with MD5 gives SHA-256 first.
std::vector<std::shared_ptr<IHashFunction>> MakeHashFunctions(int kinds)
{
    if ((kinds & FILEHASH::kAllKinds) == 0)
        kinds = FILEHASH::kSha1;
    std::vector<std::shared_ptr<IHashFunction>> functions;
    for (const auto& kind : kHashKinds)
        if (kinds & kind.bit)
            functions.push_back(std::make_shared<CHashFunction>(kind.algorithmId, kind.displayName));
    return functions;
}

// Joins the names for display: SHA-1 and MD5 selected give "SHA-1, MD5".
std::shared_ptr<IDataInterpreterInfo> MakeHashInfo(const std::vector<std::shared_ptr<IHashFunction>>& functions)
{
    CStringW description;
    for (const auto& function : functions) {
        if (!description.IsEmpty())
            description += kNameSeparator;
        description += function->GetName();
    }
    constexpr int kVersion = 0;
    constexpr bool kRegistered = false;
    return std::make_shared<CDataInterpreterInfo>(WideToMultiByte(description), kVersion, kRegistered, description,
                                                  kInterpreterFileHash);
}

bool IsCancelled(IRunningStatus* status)
{
    return status && status->IsCancelled();
}

}  // namespace

bool HashStream(IFileStream& stream, const std::vector<std::shared_ptr<IHashFunction>>& functions,
                IRunningStatus* status, std::vector<CStringW>* lines)
{
    // Each run starts the functions anew, because a cancelled run may have left them with part of
    // the data.
    for (const auto& function : functions)
        WM_THROW_IF_FAILED(function->Init(), (u"Starting hash " + function->GetName()).GetString());
    STATSTG stat;
    WM_THROW_IF_FAILED(stream.Stat(&stat, STATFLAG_NONAME), u"Getting stream stats");
    // From the start again after a calculation that was cancelled part way.
    WM_THROW_IF_FAILED(stream.Seek(0, STREAM_SEEK_SET, nullptr), u"Seeking to start of stream for hash");

    std::vector<BYTE> block(kHashReadBlock);
    ULONGLONG total = 0;
    // A block that is not full ends the loop. 150000 bytes arrive as 65536, 65536 and 18928; a
    // file of exactly 131072 needs a third read that returns 0. An empty file takes one such read
    // and still gets its digests.
    for (ULONG read = kHashReadBlock; read == kHashReadBlock; total += read) {
        if (IsCancelled(status))
            return false;
        // Cleared so that a count left over from the previous block cannot be taken for this one.
        read = 0;
        WM_THROW_IF_FAILED(stream.Read(block.data(), kHashReadBlock, &read), u"Reading from stream for hash");
        // A larger count would make the functions read past the end of the block.
        if (read > kHashReadBlock)
            WM_THROW_IF_FAILED(kInconsistentData, u"Checking bytes read for hash");
        for (const auto& function : functions)
            WM_THROW_IF_FAILED(function->HashData(block.data(), read), u"Hashing function failed to accept data");
    }
    // A short read in mid-file also ends the loop; comparing with the size taken beforehand keeps
    // a digest of part of the file from being delivered.
    if (total != stat.cbSize)
        WM_THROW_IF_FAILED(kInconsistentData, u"Checking bytes read for hash against the file size");
    if (IsCancelled(status))
        return false;

    // Collected apart and swapped in at the end, so a function that fails to finish leaves the
    // caller's lines as they were.
    std::vector<CStringW> hashLines;
    for (const auto& function : functions) {
        const auto digest = function->Finish();
        if (!digest)
            WM_THROW_IF_FAILED(kHashFailed, u"Hashing function failed to create hash");
        CStringW line = function->GetName();
        line += FILEHASH::kLineSeparator;
        line += CStringW(BytesToHex(digest->data(), static_cast<int>(digest->size())));
        hashLines.push_back(std::move(line));
    }
    lines->swap(hashLines);
    return true;
}

// info_ is built from functions_, which works because functions_ is declared, and so initialised,
// before it.
CFileHashInterpreter::CFileHashInterpreter(int kinds, IRunningStatus* status)
    : functions_(MakeHashFunctions(kinds)), status_(status), info_(MakeHashInfo(functions_))
{
}

HRESULT CFileHashInterpreter::Open(const CStringW& path)
{
    return Boundary(__FILE__, [&] {
        OpenStream(path, u"Opening file");
        return S_OK;
    });
}

void CFileHashInterpreter::OpenStream(const CStringW& path, const WCHAR* context)
{
    Close();
    constexpr int kRead = 0, kNoCreate = 0, kNoAppend = 0, kShareRead = 1, kNoTruncate = 0, kReserved = 0;
    WM_THROW_IF_FAILED(
        SPOOLKIT::OpenFileStream(path.str(), kRead, kNoCreate, kNoAppend, kShareRead, kNoTruncate, &stream_, kReserved),
        context);
    // Makes the next GetNextLine hash the new file instead of continuing with the old lines.
    lines_.clear();
    nextLine_ = 0;
}

// Lines already calculated survive closing and can still be fetched. Calling it again does
// nothing.
HRESULT CFileHashInterpreter::Close()
{
    if (stream_) {
        stream_->Close();
        stream_.reset();
    }
    return S_OK;
}

bool CFileHashInterpreter::CalculateHashes()
{
    // Reached when lines are asked for before Open or after a Close that preceded the hashing;
    // GetNextLine returns it as a failure.
    if (!stream_)
        WM_THROW_IF_FAILED(HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE), u"Checking for an open file");
    return HashStream(*stream_, functions_, status_, &lines_);
}

HRESULT CFileHashInterpreter::GetNextLine(const std::shared_ptr<ISearchLine>& line)
{
    return Boundary(__FILE__, [&] {
        // A cancelled calculation delivers no line; the next call calculates again.
        if (lines_.empty() && !CalculateHashes())
            return SEARCH_S_END_OF_INPUT;
        if (nextLine_ >= lines_.size())
            return SEARCH_S_END_OF_INPUT;
        const CStringW& text = lines_[nextLine_];
        line->TextRecord().SetWideText(text.GetString(), text.GetLength());
        ++nextLine_;
        line->SetLineNumber(static_cast<int>(nextLine_));
        return S_OK;
    });
}

// Replaces whatever file the interpreter had open, along with its lines and position. *out is
// written last, so a failure or cancellation leaves it alone.
void CFileHashInterpreter::CalculateFileHash(const CStringW& path, CStringW* out)
{
    OpenStream(path, u"Opening file for hash");
    const bool whole = CalculateHashes();
    // Closed before the result is examined, so that a cancelled calculation releases the file too.
    Close();
    if (!whole)
        ThrowIfFailedLastError(kOperationCancelled, u"Operation cancelled by user");
    *out = lines_.empty() ? CStringW() : lines_.front();
}

HRESULT CFileHashInterpreter::HashFile(const CStringW& path, CStringW* out)
{
    return Boundary(__FILE__, [&] {
        CalculateFileHash(path, out);
        return S_OK;
    });
}
