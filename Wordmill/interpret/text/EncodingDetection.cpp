/*
 * Reads a block from the stream's current position and judges from it which reader will decode the
 * text. CreateReaderForStream matches the first four bytes against the byte-order marks and the
 * XML opening; with none of these, an ANSI request with detection switched on has
 * GetUtf8Likelihood count sequences in the file's header. The outcome is a code page, a number of
 * bytes to skip and two flags, which CreateReaderForCodePage turns into a reader. The read buffer
 * and the last multi-byte answer are kept per thread, so concurrent probes share neither.
 */
#include "Wordmill/interpret/text/EncodingDetection.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "Wordmill/interpret/text/DataInterpreterReaderDBCS.h"
#include "Wordmill/interpret/text/DataInterpreterReaderRaw.h"
#include "Wordmill/interpret/text/DataInterpreterReaderUTF16.h"
#include "Wordmill/interpret/text/DataInterpreterReaderUTF8.h"
#include "Wordmill/interpret/text/TextScan.h"
#include "platform/CodePage.h"
#include "wordmill/Error.h"

namespace {

constexpr unsigned char kFirstContinuation = 0x80;
constexpr unsigned char kLastContinuation = 0xBF;
constexpr unsigned char kFirstLead2 = 0xC0;
constexpr unsigned char kFirstLead3 = 0xE0;
constexpr unsigned char kLead4 = 0xF0;
constexpr int kLength2 = 2;
constexpr int kLength3 = 3;
constexpr int kLength4 = 4;
// Both limits are errors divided by valid sequences. With 10 valid sequences, 2 errors (0.2) allow
// the early answer; 3 (0.3) do not, yet still pass at the end; 4 (0.4) fail there too.
constexpr double kMostErrorsToDecideEarly = 0.25;
constexpr double kMostErrorsAtEnd = 0.3;

// No code page has this number.
constexpr UINT kNoCodePage = 0xFFFFFFFFu;

constexpr int kMarkBytes = 4;
constexpr int kUtf8MarkLength = 3;
constexpr int kUtf16MarkLength = 2;
constexpr std::array<unsigned char, kUtf8MarkLength> kUtf8Mark = {0xEF, 0xBB, 0xBF};
constexpr std::array<unsigned char, kUtf16MarkLength> kUtf16LittleMark = {0xFF, 0xFE};
constexpr std::array<unsigned char, kUtf16MarkLength> kUtf16BigMark = {0xFE, 0xFF};
// One char longer than the mark for the literal's terminating NUL; the comparison stops after the
// four letters.
constexpr char kXmlStart[kMarkBytes + 1] = "<?xm";
// The bytes after "<?xm" in which the declaration must name its encoding.
constexpr int kXmlDeclarationBytes = 128;
// Written in lower case because the declaration is lower-cased before it is searched.
constexpr const char* kXmlUtf8Declarations[] = {"encoding=\"utf-8\"", "encoding='utf-8'"};

// The length that a lead byte promises, itself included. 0 means that the byte opens no sequence,
// as with a stray continuation byte such as 0x85; the caller counts that as an error.
int SequenceLength(unsigned char lead)
{
    if (lead >= kFirstLead2 && lead < kFirstLead3)
        return kLength2;
    if (lead >= kFirstLead3 && lead < kLead4)
        return kLength3;
    return lead == kLead4 ? kLength4 : 0;
}

bool IsContinuation(unsigned char byte)
{
    return byte >= kFirstContinuation && byte <= kLastContinuation;
}

template <size_t N>
bool StartsWith(const std::array<unsigned char, kMarkBytes>& bytes, const std::array<unsigned char, N>& mark)
{
    // The bytes are zero-filled past the end of a short file and no mark contains a zero, so a
    // file holding just 0xFF does not pass for UTF-16.
    return std::equal(mark.begin(), mark.end(), bytes.begin());
}

// Reads up to count bytes at the stream's position; throws with the context on failure.
HRESULT ReadInto(INTERNAL_IFC::IFileStream& stream, void* buffer, int count, ULONG* read, const WCHAR* context)
{
    const HRESULT hr = stream.Read(buffer, static_cast<ULONG>(count), read);
    WM_THROW_IF_FAILED(hr, context);
    return hr;
}

// The UTF-8 test looks at the file's first bytes: the length bytes in start when they were read from
// byte 0, else headerSize bytes read again from there into start. Returns how many there are.
size_t ReadHeader(INTERNAL_IFC::IFileStream& stream, unsigned char* start, size_t length, int headerSize, HRESULT* hr)
{
    // Stepping back by the bytes just read reveals where that read began. From position 0 the
    // buffer already holds the header; had the stream stood at 10, the result is 10 and the header
    // must be read afresh.
    ULONGLONG readFrom = 0;
    WM_THROW_IF_FAILED(stream.Seek(-static_cast<LONGLONG>(length), STREAM_SEEK_CUR, &readFrom), u"Seeking to start");
    // The first read covers at least 132 bytes, so a smaller configured header is cut here: with a
    // header size of 64, just 64 bytes are tested.
    if (readFrom == 0)
        return std::min<size_t>(length, static_cast<size_t>(headerSize));
    // The buffer has room for headerSize bytes because the caller sized the probe by the larger of
    // the two needs.
    WM_THROW_IF_FAILED(stream.Seek(0, STREAM_SEEK_SET, nullptr), u"Seeking to start");
    ULONG read = 0;
    *hr = ReadInto(stream, start, headerSize, &read, u"Reading header from file");
    return std::min<size_t>(read, static_cast<size_t>(headerSize));
}

// Asked for every file: each thread keeps its last answer, so that the threads share no lock here.
bool IsMultiByteCodePage(int codePage)
{
    thread_local UINT lastPage = kNoCodePage;
    thread_local bool lastAnswer = false;
    // CP_ACP is resolved first, so 0 and the page it stands for share one answer. UTF-16's -1
    // would turn into kNoCodePage here; CreateReaderForCodePage deals with it before asking.
    const UINT page = codePage == static_cast<int>(CP_ACP) ? GetACP() : static_cast<UINT>(codePage);
    if (page != lastPage) {
        // Stored ahead of lastPage: if the lookup throws, the remembered page still goes with its
        // own answer.
        lastAnswer = GetLeadBytes(static_cast<int>(page))->Any();
        lastPage = page;
    }
    return lastAnswer;
}

// The first bytes of a file, in a buffer each thread keeps from file to file: every file is probed. A
// probe made while the thread's buffer is out (a stream that reads through the library) has its own.
// A buffer grown past the usual header size for a configured larger one is not kept.
class CProbe final {
public:
    // Moving the spare out leaves it empty, which is how a nested probe on the same thread comes
    // to allocate its own buffer.
    explicit CProbe(size_t size) : bytes_(std::move(Spare())), size_(size)
    {
        // The buffer grows but never shrinks, and it still holds bytes of earlier files. Use
        // size() for the room asked for, and trust no byte beyond the count that was read.
        if (bytes_.size() < size_)
            bytes_.resize(size_);
    }
    ~CProbe()
    {
        if (bytes_.capacity() <= kKeptBytes)
            Spare() = std::move(bytes_);
    }
    CProbe(const CProbe&) = delete;
    CProbe& operator=(const CProbe&) = delete;

    unsigned char* data() { return bytes_.data(); }
    size_t size() const { return size_; }

private:
    static constexpr size_t kKeptBytes =
        static_cast<size_t>(std::max(kDefaultUtf8HeaderSize, kMarkBytes + kXmlDeclarationBytes));

    static std::vector<unsigned char>& Spare()
    {
        thread_local std::vector<unsigned char> spare;
        return spare;
    }

    std::vector<unsigned char> bytes_;
    size_t size_;
};

}  // namespace

// Jumps from one non-ASCII byte to the next and books each as a valid sequence or an error. In "a
// C3 A9 b E9 t", C3 A9 is valid, while E9 followed by "t" is an error.
int GetUtf8Likelihood(const unsigned char* bytes, int length, int minSequences)
{
    if (length <= 0)
        return kNoMultiByteText;
    const size_t n = static_cast<size_t>(length);
    int errors = 0;
    int sequences = 0;
    size_t i = 0;
    for (;;) {
        i += TEXTSCAN::FindNonAscii(reinterpret_cast<const char*>(bytes) + i, n - i);
        if (i >= n)
            break;
        const int sequence = SequenceLength(bytes[i]);
        if (sequence == 0) {
            ++errors;
            ++i;
            continue;
        }
        // A sequence cut off by the end of the block is judged by the bytes present: E2 82 as the
        // last two bytes counts as valid, so a header ending inside a character costs no error.
        const size_t end = std::min(i + static_cast<size_t>(sequence), n);
        bool valid = true;
        for (++i; i < end; ++i)
            if (!IsContinuation(bytes[i])) {
                valid = false;
                // The byte that broke the sequence is consumed along with its lead, and the search
                // resumes after it.
                ++i;
                break;
            }
        if (!valid) {
            ++errors;
            continue;
        }
        ++sequences;
        // Tested after a valid sequence, so the divisor is at least 1. Whatever follows in the
        // block no longer matters once this holds.
        if (sequences >= minSequences && static_cast<double>(errors) / sequences <= kMostErrorsToDecideEarly)
            return kUtf8Likely;
    }
    // Keeps the division below from dividing by zero. Plain ASCII ends here with kNoMultiByteText,
    // which leaves the requested code page in force.
    if (sequences == 0)
        return errors > 0 ? kUtf8Unlikely : kNoMultiByteText;
    return static_cast<double>(errors) / sequences > kMostErrorsAtEnd ? kUtf8Unlikely : kUtf8Likely;
}

void LowerCaseAscii(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader> CreateReaderForCodePage(
    int codePage, bool validate, int skip, bool bigEndian, const std::shared_ptr<INTERNAL_IFC::IFileStream>& stream)
{
    // UTF-16 must be tested first, since -1 is no page that the multi-byte lookup could answer
    // for. bigEndian matters here alone, and validate for UTF-8 alone.
    if (codePage == kCodePageUtf16)
        return std::make_shared<CDataInterpreterReaderUTF16>(stream, skip, bigEndian);
    if (codePage == static_cast<int>(CP_UTF8))
        return std::make_shared<CDataInterpreterReaderUTF8>(stream, skip, validate);
    if (IsMultiByteCodePage(codePage))
        return std::make_shared<CDataInterpreterReaderDBCS>(stream, codePage);
    return std::make_shared<CDataInterpreterReaderRaw>(stream);
}

HRESULT CreateReaderForStream(INTERNAL_IFC::IDataInterpreterConfig& config,
                              const std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, int requestedCodePage,
                              bool validate, std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>* reader,
                              int* codePage)
{
    return Boundary("DataInterpreterFactory", [&] {
        // The test applies when the caller asked for the ANSI page. A caller that names another
        // page gets it unless a mark or an XML declaration says otherwise.
        const bool testsUtf8 = requestedCodePage == static_cast<int>(CP_ACP) && config.IsUtf8DetectionOn();
        const int headerSize = testsUtf8 ? config.GetUtf8HeaderSize() : 0;
        // One read serves the mark, the declaration and, for a stream at its start, the UTF-8 test.
        CProbe start(static_cast<size_t>(std::max(kMarkBytes + kXmlDeclarationBytes, headerSize)));
        ULONG read = 0;
        HRESULT hr = ReadInto(*stream, start.data(), static_cast<int>(start.size()), &read, u"Reading BOM from file");
        const size_t length = std::min<size_t>(read, start.size());
        std::array<unsigned char, kMarkBytes> mark = {};
        std::copy_n(start.data(), std::min<size_t>(length, kMarkBytes), mark.begin());
        int decided = requestedCodePage;
        int skip = 0;
        bool bigEndian = false;
        bool validating = false;
        if (StartsWith(mark, kUtf8Mark)) {
            decided = static_cast<int>(CP_UTF8);
            skip = kUtf8MarkLength;
        } else if (std::equal(mark.begin(), mark.end(), kXmlStart)) {
            // A match on "<?xm" proves that four bytes were read, so the range cannot run
            // backwards; its end stays within the bytes read.
            std::string declaration(start.data() + kMarkBytes,
                                    start.data() + static_cast<std::ptrdiff_t>(
                                                       std::min<size_t>(length, kMarkBytes + kXmlDeclarationBytes)));
            LowerCaseAscii(declaration);
            // When neither spelling is found, the requested page stands and the UTF-8 test is not
            // run.
            for (const char* utf8 : kXmlUtf8Declarations)
                if (declaration.find(utf8) != std::string::npos)
                    decided = static_cast<int>(CP_UTF8);
        } else if (StartsWith(mark, kUtf16LittleMark)) {
            decided = kCodePageUtf16;
            skip = kUtf16MarkLength;
        } else if (StartsWith(mark, kUtf16BigMark)) {
            decided = kCodePageUtf16;
            skip = kUtf16MarkLength;
            bigEndian = true;
        } else if (testsUtf8) {
            const size_t header = ReadHeader(*stream, start.data(), length, headerSize, &hr);
            if (GetUtf8Likelihood(start.data(), static_cast<int>(header), config.GetUtf8MinSequences()) == kUtf8Likely)
                decided = static_cast<int>(CP_UTF8);
        } else {
            // Validation is passed on just for a page taken as requested, with no mark, XML
            // opening or test involved.
            validating = validate;
        }
        *reader = CreateReaderForCodePage(decided, validating, skip, bigEndian, stream);
        *codePage = decided;
        return hr;
    });
}
