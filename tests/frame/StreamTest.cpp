/*
 * Covers two ways of using a file stream: the wrapper class, with int counts and tolerance for
 * empty requests, and the free functions that seek, measure and tell the position. The fixture
 * runs both on a real temporary file, while a counting fake shows which calls never get through.
 * Failures are observed twice, as return codes and as entries in a ScopedTestLog. Output variables
 * start with odd values such as 99, so that a test can tell written from untouched.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Spoolkit.h"
#include "TestLog.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/FileStreamFunc.h"
#include "Wordmill/frame/FileStreamWrapper.h"

namespace {

constexpr char kContent[] = "hello world";
// Leaves out the terminating zero: 11 characters.
constexpr int kContentSize = sizeof kContent - 1;

// A file in the stream library's temporary folder, open for reading and writing, deleted at the end.
class StreamOnFile : public ::testing::Test {
protected:
    // A failed ASSERT here also keeps the test body from running, so tests can use stream_ without
    // checking it for null.
    void SetUp() override
    {
        std::u16string folder;
        ASSERT_EQ(SPOOLKIT::GetQKWTempPath(&folder), S_OK);
        const std::u16string path = folder + u"frame-stream-test.bin";
        ASSERT_EQ(SPOOLKIT::RegisterTempFile(path, &file_), S_OK);
        ASSERT_EQ(SPOOLKIT::OpenFileStream(path, 1, 1, 0, 1, 1, &stream_, 0), S_OK);
    }

    // Declared before the stream so that it is destroyed after it: members go in reverse order,
    // and the file's registration is released once the stream is gone.
    std::shared_ptr<INTERNAL_IFC::ITempFile> file_;
    std::shared_ptr<INTERNAL_IFC::IFileStream> stream_;
};

TEST_F(StreamOnFile, WrapperWritesReadsAndSeeks)
{
    CFileStreamWrapper wrapper(stream_);
    int count = -1;
    EXPECT_EQ(wrapper.Write(kContent, kContentSize, &count), S_OK);
    EXPECT_EQ(count, kContentSize);

    std::uint64_t position = 99;
    EXPECT_EQ(wrapper.Seek(0, STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(position, 0u);
    char buffer[32] = {};
    EXPECT_EQ(wrapper.Read(buffer, 5, &count), S_OK);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(count, 5);

    // Five back from the end of 11 is position 6, the start of "world". The following read asks
    // for 32 characters, gets 5 and still succeeds, so callers must rely on the count and not on
    // the return code.
    EXPECT_EQ(wrapper.Seek(-5, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position, 6u);
    EXPECT_EQ(wrapper.Read(buffer, sizeof buffer, &count), S_OK);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(count)), "world");
    // The count pointer may be null, and reading at the end of the file is no failure.
    EXPECT_EQ(wrapper.Read(buffer, sizeof buffer, nullptr), S_OK);
}

TEST_F(StreamOnFile, FunctionsSeekAndMeasure)
{
    ULONG written = 0;
    ASSERT_EQ(stream_->Write(kContent, kContentSize, &written), S_OK);
    std::uint64_t size = 0;
    EXPECT_EQ(GetStreamSize(stream_.get(), &size), S_OK);
    EXPECT_EQ(size, static_cast<std::uint64_t>(kContentSize));

    EXPECT_EQ(SeekStream(stream_.get(), 6), S_OK);
    EXPECT_EQ(GetStreamPosition(stream_.get()), 6);
    // Moves from 6 to 4; an offset of 0 from the end then lands on 11, the size.
    EXPECT_EQ(SeekStreamRelative(stream_.get(), STREAM_SEEK_CUR, -2), S_OK);
    EXPECT_EQ(GetStreamPosition(stream_.get()), 4);
    EXPECT_EQ(SeekStreamRelative(stream_.get(), STREAM_SEEK_END, 0), S_OK);
    EXPECT_EQ(GetStreamPosition(stream_.get()), kContentSize);
}

TEST_F(StreamOnFile, FailingStreamIsLoggedAndLeavesTheSize)
{
    ScopedTestLog log;
    // A closed stream makes each call below fail while the pointer itself stays valid.
    ASSERT_EQ(stream_->Close(), S_OK);
    std::uint64_t size = 99;
    const HRESULT hr = GetStreamSize(stream_.get(), &size);
    EXPECT_LT(hr, 0);
    EXPECT_EQ(size, 99u);
    EXPECT_LT(SeekStream(stream_.get(), 1), 0);
    EXPECT_LT(SeekStreamRelative(stream_.get(), STREAM_SEEK_CUR, 1), 0);
    // The position has no error channel here: a failing stream gives 0, the same as a stream at
    // its start, and nothing is logged. That is why four failing calls leave three entries.
    EXPECT_EQ(GetStreamPosition(stream_.get()), 0);

    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].hr, hr);
    EXPECT_EQ(errors[0].context, u"Getting size");
    EXPECT_EQ(errors[1].context, u"Seeking to new position");
    EXPECT_EQ(errors[2].context, u"Seeking to new position from current");
    EXPECT_TRUE(Narrow(errors[0].text).ends_with(" - FileStreamFunc.cpp")) << Narrow(errors[0].text);
}

TEST(StreamFunctions, NullStreamIsMissingInput)
{
    ScopedTestLog log;
    std::uint64_t size = 7;
    EXPECT_EQ(GetStreamSize(nullptr, &size), kMissingInput);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(SeekStream(nullptr, 0), kMissingInput);
    EXPECT_EQ(SeekStreamRelative(nullptr, STREAM_SEEK_SET, 0), kMissingInput);
    // For a null stream the failure code itself comes back, widened to 64 bits. It stays negative,
    // so it cannot be mistaken for a position.
    EXPECT_EQ(GetStreamPosition(nullptr), static_cast<std::int64_t>(kMissingInput));
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 3u) << "the position is answered without logging";
    for (const auto& error : errors) {
        EXPECT_EQ(error.hr, kMissingInput);
        // Compared only up to the last error's "0x", because that number depends on what the
        // thread did before.
        EXPECT_TRUE(Narrow(error.text).starts_with("ERROR: Checking input stream failed\r\n\r\n0x80040608 (0x"))
            << Narrow(error.text);
    }
}

// Counts the calls that reach it; its seek fails after naming a position.
class CCountingStream final : public INTERNAL_IFC::IFileStream {
public:
    HRESULT Close() override { return S_OK; }
    // Counts the call and returns S_OK without writing the byte count, so a count of 0 in the test
    // has to come from the wrapper.
    HRESULT Read(void*, ULONG, ULONG*) override { return ++calls, S_OK; }
    HRESULT Write(const void*, ULONG, ULONG*) override { return ++calls, S_OK; }
    HRESULT Seek(LONGLONG, DWORD, ULONGLONG* position) override
    {
        *position = kFailedAt;
        return E_FAIL;
    }
    HRESULT Stat(STATSTG*, DWORD) override { return E_FAIL; }

    static constexpr ULONGLONG kFailedAt = 7;
    int calls = 0;
};

// The wrapper answers requests for 0 or -1 bytes itself, with S_OK and a count of 0. A negative
// int passed on would turn into a huge unsigned length.
TEST(FileStreamWrapper, EmptyOrNegativeCountsDoNotReachTheStream)
{
    const auto stream = std::make_shared<CCountingStream>();
    CFileStreamWrapper wrapper(stream);
    char buffer[4];
    for (const int bytes : {0, -1}) {
        int count = -1;
        EXPECT_EQ(wrapper.Write(buffer, bytes, &count), S_OK);
        EXPECT_EQ(count, 0);
        count = -1;
        EXPECT_EQ(wrapper.Read(buffer, bytes, &count), S_OK);
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(stream->calls, 0);
    std::uint64_t position = 0;
    EXPECT_EQ(wrapper.Seek(0, STREAM_SEEK_CUR, &position), E_FAIL);
    // The position is handed back even though the seek failed, so a caller must look at the result
    // before using it.
    EXPECT_EQ(position, CCountingStream::kFailedAt);
}

}  // namespace
