/*
 * Gives the conversion classes their file access: opening a file to be rewritten, reading a stream
 * to its end, deciding whether a named file may be deleted, and making handles that leave their
 * file alone. OpenForRewrite reports failure by its result, ReadToEnd by an exception.
 */
#include "ConvertStreams.h"

#include "Wordmill/frame/Log.h"
#include "common/TempName.h"
#include "platform/Files.h"
#include "wordmill/Error.h"

namespace {

constexpr int kWrite = 1;
constexpr int kCreate = 1;
constexpr int kNoAppend = 0;
constexpr int kShareRead = 1;
constexpr int kTruncate = 1;
constexpr int kReserved = 0;

constexpr ULONG kReadChunk = 64 * 1024;

constexpr char16_t kLeftInPlaceText[] = u"Meta data names a file outside the temporary folder; it is left in place: ";

class CUnmanagedFile final : public INTERNAL_IFC::ITempFile {
public:
    explicit CUnmanagedFile(std::u16string path) : path_(std::move(path)) {}
    std::u16string GetPath() override { return path_; }
    // Nothing here deletes the file, so there is no deletion to call off.
    void KeepFile() override {}

private:
    const std::u16string path_;
};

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
        // A short read counts as the end. A stream of exactly 65536 bytes therefore takes two
        // rounds: the first fills the chunk, the second reads 0 bytes and cuts the buffer back to
        // 65536.
        if (read < kReadChunk)
            return bytes;
    }
}

bool MayDeleteNamedFile(const std::u16string& path)
{
    std::u16string folder;
    // When the temporary folder cannot be determined the answer is no, and the file stays.
    if (SUCCEEDED(MakeTempFileName(nullptr, &folder)) && IsInsideFolder(path.c_str(), folder.c_str()))
        return true;
    if (const auto log = GetLog())
        log->LogText(kLeftInPlaceText + path);
    return false;
}

std::shared_ptr<INTERNAL_IFC::ITempFile> MakeUnmanagedFile(std::u16string path)
{
    return std::make_shared<CUnmanagedFile>(std::move(path));
}
