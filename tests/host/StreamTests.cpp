/*
 * Tests the library's file streams on real files in a scratch folder: reading, writing and
 * seeking, sizes past 4 GiB, locks, and opens that must be refused. Streams are opened by
 * Windows-style paths, while the files are prepared and often checked through POSIX calls or the
 * folder helper, so the streams are not judged by themselves alone. The small helpers check the
 * HRESULT of each stream call they make. A stream gives up its file on Close() or when its last
 * pointer goes.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <random>
#include <string>

#include "HostTestSupport.h"
#include "Spoolkit.h"
#include "platform/Files.h"

namespace {

using hosttest::ScratchFolder;
using INTERNAL_IFC::IFileStream;
using StreamPtr = std::shared_ptr<IFileStream>;

// What an open returns when a lock held elsewhere forbids sharing the file.
constexpr HRESULT kSharingViolation = HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
// The first value that no longer fits in 32 bits.
constexpr ULONGLONG kFourGiB = 1ULL << 32;

// The ints of OpenFileStream that the library passes.
HRESULT OpenForReading(const std::u16string& path, StreamPtr* out)
{
    // The first int after the path is 0 for a stream that cannot write, and the fourth is 1 to
    // share the file with others.
    return SPOOLKIT::OpenFileStream(path, 0, 0, 0, 1, 0, out, 0);
}
HRESULT OpenForRewriting(const std::u16string& path, StreamPtr* out)
{
    // Here the first int asks for writing and the fifth discards the old content. A file that does
    // not exist yet is created.
    return SPOOLKIT::OpenFileStream(path, 1, 1, 0, 1, 1, out, 0);
}

// Reads in blocks of 64 bytes from the current position until a block comes back short. A rest of
// 100 bytes takes reads of 64 and 36; a rest of exactly 64 takes a second read that delivers 0.
std::string ReadAll(IFileStream& stream)
{
    std::string text(64, '\0');
    std::string all;
    ULONG read = 0;
    do {
        EXPECT_EQ(stream.Read(text.data(), static_cast<ULONG>(text.size()), &read), S_OK);
        // Takes just the bytes delivered, because the buffer still holds the previous block behind
        // them.
        all.append(text, 0, read);
    } while (read == text.size());
    return all;
}

// Returns void because ASSERT_EQ requires it. A failed assertion leaves this helper but not the
// test that called it.
void WriteText(IFileStream& stream, std::string_view text)
{
    ULONG written = 0;
    ASSERT_EQ(stream.Write(text.data(), static_cast<ULONG>(text.size()), &written), S_OK);
    EXPECT_EQ(written, text.size());
}

ULONGLONG SizeOf(IFileStream& stream)
{
    STATSTG status;
    // STATFLAG_NONAME leaves out the name, which the caller would otherwise have to free.
    EXPECT_EQ(stream.Stat(&status, STATFLAG_NONAME), S_OK);
    return status.cbSize;
}

// Returns the new position counted from the start of the file, whatever the origin, so a test can
// compare it directly.
ULONGLONG SeekTo(IFileStream& stream, LONGLONG offset, DWORD origin)
{
    ULONGLONG position = 0;
    EXPECT_EQ(stream.Seek(offset, origin, &position), S_OK);
    return position;
}

TEST(Streams, WriteReadSeekAndStatARealFile)
{
    ScratchFolder folder;
    const auto path = folder.Windows("notes.txt");
    StreamPtr stream;
    ASSERT_EQ(OpenForRewriting(path, &stream), S_OK);
    WriteText(*stream, "hello world");
    EXPECT_EQ(SizeOf(*stream), 11u);
    // Five back from the end of 11 bytes is position 6, the "w" of "world".
    EXPECT_EQ(SeekTo(*stream, -5, STREAM_SEEK_END), 6u);
    EXPECT_EQ(ReadAll(*stream), "world");
    EXPECT_EQ(SeekTo(*stream, 0, STREAM_SEEK_SET), 0u);
    EXPECT_EQ(SeekTo(*stream, 4, STREAM_SEEK_CUR), 4u);
    // The out parameter for the position is optional and may be null.
    EXPECT_EQ(stream->Seek(1, STREAM_SEEK_SET, nullptr), S_OK);
    char two[2];
    ULONG read = 0;
    ASSERT_EQ(stream->Read(two, sizeof two, &read), S_OK);
    EXPECT_EQ(std::string(two, read), "el");
    EXPECT_EQ(stream->Close(), S_OK);

    // Reading at the end delivers nothing, and that is no failure.
    StreamPtr reader;
    ASSERT_EQ(SPOOLKIT::OpenRead(path, SPOOLKIT::kOpenReadShareWriters, &reader), S_OK);
    EXPECT_EQ(ReadAll(*reader), "hello world");
    ASSERT_EQ(reader->Read(two, sizeof two, &read), S_OK);
    EXPECT_EQ(read, 0u);

    // Rewriting discards the old content; appending starts at the end.
    ASSERT_EQ(OpenForRewriting(path, &stream), S_OK);
    WriteText(*stream, "abc");
    // Letting go of the last pointer must finish the stream just as Close() does, since the next
    // open relies on "abc" being in the file.
    stream.reset();
    // The third int after the path asks for appending, so "def" lands behind "abc" without a seek.
    ASSERT_EQ(SPOOLKIT::OpenFileStream(path, 1, 0, 1, 1, 0, &stream, 0), S_OK);
    WriteText(*stream, "def");
    stream.reset();
    EXPECT_EQ(folder.Read("notes.txt"), "abcdef");
}

// A read-only stream serves its first read again from memory and reckons its seeks itself: a random
// walk of reads and seeks must see the file as it is, position for position.
TEST(Streams, AReadOnlyStreamReadsAndSeeksAsTheFileIs)
{
    // The fixed seed repeats the same walks in each run, so the walk and step in a failure's trace
    // lead back to it.
    constexpr unsigned kSeed = 20261229;
    constexpr int kWalks = 60;
    constexpr int kStepsPerWalk = 40;
    // With 20000 bytes and reads of up to 9000, a few reads reach the end of the file. Seek
    // offsets go up to 29000 either way, so targets before the start and past the end both occur.
    constexpr int kFileBytes = 20000;
    constexpr int kMaxRead = 9000;
    ScratchFolder folder;
    std::mt19937 rng(kSeed);
    std::string content(kFileBytes, '\0');
    for (auto& byte : content)
        byte = static_cast<char>(rng());
    folder.Write("probe.bin", content);
    // Both bounds are included, so a count of 0 is possible and an empty read is tested too.
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const LONGLONG size = kFileBytes;

    for (int walk = 0; walk < kWalks; ++walk) {
        StreamPtr stream;
        ASSERT_EQ(OpenForReading(folder.Windows("probe.bin"), &stream), S_OK);
        LONGLONG position = 0;
        for (int step = 0; step < kStepsPerWalk; ++step) {
            SCOPED_TRACE(testing::Message() << "walk " << walk << ", step " << step << ", at " << position);
            if (step == 0 || between(0, 1) == 0) {
                // The first read of a walk is the probe at the start, as the encoding test makes it.
                const int count = between(0, kMaxRead);
                std::string got(static_cast<size_t>(count), '\0');
                ULONG read = 0;
                ASSERT_EQ(stream->Read(got.data(), static_cast<ULONG>(count), &read), S_OK);
                // A seek may have gone past the end, and substr() throws for a start beyond the
                // size. At position 25000 the start is cut to 20000, which makes the expected text
                // empty.
                const LONGLONG from = std::min(position, size);
                const auto expected = content.substr(static_cast<size_t>(from), static_cast<size_t>(count));
                ASSERT_EQ(std::string(got, 0, read), expected);
                position += read;
                continue;
            }
            // Relies on the three origins being the consecutive values 0, 1 and 2.
            const DWORD origin = static_cast<DWORD>(between(STREAM_SEEK_SET, STREAM_SEEK_END));
            const LONGLONG offset = between(-kFileBytes - kMaxRead, kFileBytes + kMaxRead);
            const LONGLONG base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? position : size;
            ULONGLONG moved = 0;
            const HRESULT hr = stream->Seek(offset, origin, &moved);
            // From position 3000, an offset of -5000 relative to it would lead to -2000 and must
            // fail. The tracked position stays as it was, so the next read also checks that a
            // failed seek moved nothing.
            if (base + offset < 0) {
                EXPECT_TRUE(FAILED(hr)) << "a seek before the start fails";
                continue;
            }
            ASSERT_EQ(hr, S_OK);
            // A target past the end is accepted and remembered; reads there deliver nothing.
            position = base + offset;
            EXPECT_EQ(moved, static_cast<ULONGLONG>(position));
        }
    }
}

// A read-only stream answers its size without asking the system while what it read agrees with it;
// a file that grew past the size it had when opened is asked again once the stream reads the new bytes.
TEST(Streams, AReadOnlyStreamKeepsTheEndItsFirstReadFound)
{
    constexpr size_t kProbe = 8192;
    ScratchFolder folder;
    struct Case {
        size_t size;
        size_t firstRead;
    };
    // The sizes are an empty file, one shorter than the first read, one exactly as long and one
    // longer. The last case stops its first read at 10 of 100 bytes, well before the end.
    const Case cases[] = {{0, kProbe}, {100, kProbe}, {kProbe, kProbe}, {3 * kProbe + 5, kProbe}, {100, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, first read " << c.firstRead);
        folder.Write("sized.bin", std::string(c.size, 'x'));
        StreamPtr stream;
        ASSERT_EQ(OpenForReading(folder.Windows("sized.bin"), &stream), S_OK);
        EXPECT_EQ(SizeOf(*stream), c.size);
        // A file that grows before the first read shows its new size.
        folder.Write("sized.bin", std::string(c.size + 1, 'x'));
        EXPECT_EQ(SizeOf(*stream), c.size + 1);
        // Rewrites the same file in place, so the open stream sees it at its first size again
        // before it has read anything.
        folder.Write("sized.bin", std::string(c.size, 'x'));
        std::string buffer(c.firstRead, '\0');
        ULONG read = 0;
        ASSERT_EQ(stream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &read), S_OK);
        EXPECT_EQ(SizeOf(*stream), c.size);

        folder.Write("sized.bin", std::string(c.size + kProbe, 'y'));
        // The end the first read found stays the stream's end; otherwise reading the new bytes shows them.
        const bool endFound = read < c.firstRead;
        // For 100 bytes and a first read of 8192, 100 bytes arrive, the end is found and nothing
        // more is read. For 100 bytes and a first read of 10, the grown file still has 100 + 8192
        // - 10 = 8282 bytes to give.
        EXPECT_EQ(ReadAll(*stream).size(), endFound ? 0 : c.size + kProbe - read);
        EXPECT_EQ(SizeOf(*stream), endFound ? c.size : c.size + kProbe);
    }

    // Bytes written after the opening and before the first read are read.
    folder.Write("sized.bin", "old");
    StreamPtr stream;
    ASSERT_EQ(OpenForReading(folder.Windows("sized.bin"), &stream), S_OK);
    // The stream is already open here, so seeing "newer" shows that opening keeps no content in
    // memory.
    folder.Write("sized.bin", "newer");
    EXPECT_EQ(ReadAll(*stream), "newer");
    EXPECT_EQ(SizeOf(*stream), 5u);
}

TEST(Streams, ReadsAndWritesBeyondFourGiBInASparseFile)
{
    ScratchFolder folder;
    const std::string posix = folder.Posix("sparse.bin");
    // This is 5 GiB. The mark lies 10 bytes past 4 GiB, so an offset cut to 32 bits would land on
    // byte 10, in the empty part of the file, and miss it.
    const ULONGLONG size = kFourGiB + (1ULL << 30);
    const ULONGLONG mark = kFourGiB + 10;
    {
        // The inner scope closes this descriptor before the stream opens the file.
        FileDescriptor fd(::open(posix.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_TRUE(fd);
        // Growing the file by ftruncate writes no data, so it takes hardly any disk space where
        // sparse files are supported. Elsewhere the test is skipped and does not fail.
        if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0)
            GTEST_SKIP() << "the scratch file system holds no sparse file of 5 GiB";
        ASSERT_EQ(::pwrite(fd.get(), "mark", 4, static_cast<off_t>(mark)), 4);
        ASSERT_EQ(::pwrite(fd.get(), "tail", 4, static_cast<off_t>(size - 4)), 4);
    }

    StreamPtr stream;
    // Opened for writing without discarding the content, so the marks written above stay readable.
    ASSERT_EQ(SPOOLKIT::OpenFileStream(folder.Windows("sparse.bin"), 1, 0, 0, 1, 0, &stream, 0), S_OK);
    EXPECT_EQ(SizeOf(*stream), size);
    EXPECT_EQ(SeekTo(*stream, static_cast<LONGLONG>(mark), STREAM_SEEK_SET), mark);
    char word[4];
    ULONG read = 0;
    ASSERT_EQ(stream->Read(word, sizeof word, &read), S_OK);
    EXPECT_EQ(std::string(word, read), "mark");
    EXPECT_EQ(SeekTo(*stream, -4, STREAM_SEEK_END), size - 4);
    EXPECT_EQ(ReadAll(*stream), "tail");

    EXPECT_EQ(SeekTo(*stream, static_cast<LONGLONG>(mark) + 100, STREAM_SEEK_SET), mark + 100);
    WriteText(*stream, "late");
    stream.reset();
    // Reads back through a descriptor of its own, so an offset that the stream got wrong in the
    // same way for seeking and writing would still show.
    FileDescriptor fd(::open(posix.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::pread(fd.get(), word, 4, static_cast<off_t>(mark + 100)), 4);
    EXPECT_EQ(std::string(word, 4), "late");
}

TEST(Streams, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.Posix("pipe").c_str(), 0600), 0);
    ::mkdir(folder.Posix("sub").c_str(), 0700);

    struct Case {
        const char* what;
        std::u16string path;
        bool forWriting;
        HRESULT expected;
    };
    // Each kind of refusal has its own error: a missing file is not found, a folder is denied as
    // Windows does it, and FIFOs and devices are not supported.
    const Case cases[] = {
        {"missing file", folder.Windows("absent.txt"), false, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"folder", folder.Windows("sub"), false, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
        {"FIFO read", folder.Windows("pipe"), false, HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED)},
        {"FIFO rewrite", folder.Windows("pipe"), true, HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED)},
        {"device", PosixPathToWindows("/dev/null"), false, HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A FIFO that made the open wait would hang the test: the open runs aside, and a writer on
        // the FIFO's other end frees it should it wait.
        auto open = std::async(std::launch::async, [&] {
            // The stream belongs to the task, which also checks that a refused open leaves the
            // pointer empty.
            StreamPtr stream;
            const HRESULT hr = c.forWriting ? OpenForRewriting(c.path, &stream)
                                            : SPOOLKIT::OpenRead(c.path, SPOOLKIT::kOpenReadDenyWriters, &stream);
            EXPECT_FALSE(stream);
            return hr;
        });
        if (open.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << "the open waited";
            // On Linux, opening a FIFO for both reading and writing does not wait and serves as
            // the missing other end, so a stuck open can return. Without it the get() below would
            // wait forever.
            FileDescriptor release(::open(folder.Posix("pipe").c_str(), O_RDWR | O_CLOEXEC));
        }
        EXPECT_EQ(open.get(), c.expected);
    }
    struct stat status {};
    ASSERT_EQ(::stat(folder.Posix("pipe").c_str(), &status), 0);
    // A rewriting open that replaced the FIFO with a regular file would be caught here.
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "a refused open must leave the FIFO alone";
}

TEST(Streams, ReportsMisuseAsFailures)
{
    ScratchFolder folder;
    folder.Write("a.txt", "abc");
    const auto path = folder.Windows("a.txt");
    StreamPtr stream;
    EXPECT_EQ(SPOOLKIT::OpenFileStream(path, 0, 0, 0, 1, 1, &stream, 0), E_INVALIDARG) << "truncating a reader";
    ASSERT_EQ(OpenForReading(path, &stream), S_OK);
    // Starts at 1 so that the check for 0 proves that the refused write set it.
    ULONG written = 1;
    EXPECT_EQ(stream->Write("x", 1, &written), E_ACCESSDENIED);
    EXPECT_EQ(written, 0u);
    // 7 is none of the three seek origins.
    EXPECT_EQ(stream->Seek(0, 7, nullptr), E_INVALIDARG);
    EXPECT_TRUE(FAILED(stream->Seek(-1, STREAM_SEEK_SET, nullptr)));
    EXPECT_EQ(stream->Close(), S_OK);
    char byte;
    ULONG read = 0;
    // The object outlives Close(): a later read reports an invalid handle, and closing a second
    // time succeeds.
    EXPECT_EQ(stream->Read(&byte, 1, &read), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
    EXPECT_EQ(stream->Close(), S_OK);
    EXPECT_EQ(folder.Read("a.txt"), "abc");
}

TEST(Streams, AFileUnderAnExclusiveLockIsNotSharedButCanBeCopied)
{
    ScratchFolder folder;
    folder.Write("locked.txt", "secret");
    const auto path = folder.Windows("locked.txt");
    // An flock lock belongs to the open file description, so this one conflicts with the stream's
    // own open even within one process. LOCK_NB makes a conflict fail at once instead of waiting.
    FileDescriptor holder(::open(folder.Posix("locked.txt").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);

    StreamPtr stream;
    EXPECT_EQ(SPOOLKIT::OpenRead(path, SPOOLKIT::kOpenReadDenyWriters, &stream), kSharingViolation);
    // Even the mode that tolerates writers is refused, because an exclusive lock shares the file
    // with nobody.
    EXPECT_EQ(SPOOLKIT::OpenRead(path, SPOOLKIT::kOpenReadShareWriters, &stream), kSharingViolation);
    EXPECT_EQ(OpenForReading(path, &stream), kSharingViolation);
    EXPECT_FALSE(stream);
    const auto copy = folder.Windows("copy.txt");
    // Copying must go past the lock that stopped the three opens. The last argument makes the copy
    // fail if the target already exists.
    EXPECT_TRUE(CopyFileW(path.c_str(), copy.c_str(), TRUE));
    EXPECT_EQ(folder.Read("copy.txt"), "secret");

    ASSERT_EQ(::flock(holder.get(), LOCK_UN), 0);
    // After the unlock the same open succeeds, so it was the lock that caused the refusals.
    ASSERT_EQ(SPOOLKIT::OpenRead(path, SPOOLKIT::kOpenReadDenyWriters, &stream), S_OK);
    EXPECT_EQ(ReadAll(*stream), "secret");
}

TEST(Streams, AStreamThatSharesNothingKeepsOthersOutUntilClosed)
{
    ScratchFolder folder;
    folder.Write("own.txt", "mine");
    const auto path = folder.Windows("own.txt");
    StreamPtr owner;
    // The fourth int after the path is 0 here, which asks that nobody else may open the file
    // meanwhile.
    ASSERT_EQ(SPOOLKIT::OpenFileStream(path, 1, 0, 0, 0, 0, &owner, 0), S_OK);
    StreamPtr other;
    EXPECT_EQ(SPOOLKIT::OpenRead(path, SPOOLKIT::kOpenReadShareWriters, &other), kSharingViolation);
    // The owner object still exists afterwards, so it is Close() and not the destructor that must
    // release the file.
    ASSERT_EQ(owner->Close(), S_OK);
    EXPECT_EQ(SPOOLKIT::OpenRead(path, SPOOLKIT::kOpenReadShareWriters, &other), S_OK);
}

}  // namespace
