#include "ConvertStreams.h"

#include "wordmill/Error.h"

namespace {

constexpr int kWrite = 1;
constexpr int kCreate = 1;
constexpr int kNoAppend = 0;
constexpr int kShareRead = 1;
constexpr int kTruncate = 1;
constexpr int kReserved = 0;

constexpr ULONG kReadChunk = 64 * 1024;

}  // namespace

HRESULT OpenForRewrite(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IFileStream>* out)
{
    return SPOOLKIT::OpenFileStream(path.str(), kWrite, kCreate, kNoAppend, kShareRead, kTruncate, out, kReserved);
}

std::string ReadToEnd(INTERNAL_IFC::IFileStream& stream)
{
    std::string bytes;
    for (;;) {
        const size_t start = bytes.size();
        bytes.resize(start + kReadChunk);
        ULONG read = 0;
        WM_THROW_IF_FAILED(stream.Read(bytes.data() + start, kReadChunk, &read), u"Reading file");
        bytes.resize(start + read);
        if (read < kReadChunk)
            return bytes;
    }
}
