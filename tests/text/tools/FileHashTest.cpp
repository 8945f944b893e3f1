#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/text/FileHashInterpreter.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/LogCapture.h"
#include "common/StringUtil.h"
#include "host/HostTestSupport.h"
#include "wordmill/Error.h"
#include "wordmill/FileHash.h"
#include "wordmill/Progress.h"

using namespace INTERNAL_IFC;
using hosttest::ScratchFolder;

namespace {

// The published digests of "abc".
struct AbcDigest {
    const char16_t* name;
    const char16_t* abc;
};

const AbcDigest kPublished[] = {
    {u"SHA-1", u"a9993e364706816aba3e25717850c26c9cd0d89d"},
    {u"SHA-256", u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {u"SHA-512",
     u"ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce8"
     u"0e2a9ac94fa54ca49f"},
    {u"MD5", u"900150983cd24fb0d6963f7d28e17f72"},
};

CStringW HashLine(const char16_t* name, const char16_t* digest)
{
    return CStringW(name) + u":" + digest;
}

// A hash function takes data only between Init and Finish, and Finish ends the hash.
TEST(FileHash, AHashFunctionTakesDataOnlyOnceStarted)
{
    constexpr BYTE kAbc[] = {'a', 'b', 'c'};
    CHashFunction function(u"SHA1", u"SHA-1");
    EXPECT_EQ(function.HashData(kAbc, sizeof kAbc), kInvalidArgument);
    EXPECT_FALSE(function.Finish());
    ASSERT_EQ(function.Init(), S_OK);
    EXPECT_EQ(function.HashData(kAbc, sizeof kAbc), S_OK);
    const auto digest = function.Finish();
    ASSERT_TRUE(digest);
    EXPECT_EQ(CStringW(BytesToHex(digest->data(), static_cast<int>(digest->size()))), CStringW(kPublished[0].abc));
    EXPECT_EQ(function.HashData(kAbc, sizeof kAbc), kInvalidArgument);
    EXPECT_EQ(CHashFunction(u"SHA3", u"").Init(), kHashFailed);
}

TEST(FileHash, BlockBordersDoNotChangeTheDigest)
{
    ScratchFolder folder;
    for (const size_t size : {kHashReadBlock - 1, kHashReadBlock, kHashReadBlock + 1, 2 * kHashReadBlock}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + i / 251);
        folder.Write("block.bin", bytes);
        CDigest reference;
        ASSERT_TRUE(reference.Open(u"SHA256") && reference.Start());
        reference.Update(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
        CT_BYTELIST digest(reference.GetDigestLength());
        ASSERT_TRUE(reference.Finish(digest.data(), digest.size()));
        CStringW line;
        EXPECT_EQ(
            CFileHashInterpreter(FILEHASH::kSha256, nullptr).HashFile(CStringW(folder.Windows("block.bin")), &line),
            S_OK);
        EXPECT_EQ(line, CStringW(u"SHA-256:") + CStringW(BytesToHex(digest.data(), static_cast<int>(digest.size()))));
    }
}

TEST(FileHash, KindsSelectTheLinesAndTheirOrder)
{
    ScratchFolder folder;
    folder.Write("abc.txt", "abc");
    const CStringW path(folder.Windows("abc.txt"));
    struct KindsCase {
        int kinds;
        std::vector<size_t> lines;  // indexes into kPublished
    };
    const KindsCase cases[] = {
        {FILEHASH::kAllKinds, {0, 1, 2, 3}}, {FILEHASH::kMd5 | FILEHASH::kSha1, {0, 3}}, {0, {0}}, {16, {0}},
        {16 | FILEHASH::kSha512, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds);
        CFileHashInterpreter hasher(c.kinds, nullptr);
        ASSERT_EQ(hasher.Open(path), S_OK);
        const auto line = std::make_shared<CSearchLine>(false);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            ASSERT_EQ(hasher.GetNextLine(line), S_OK);
            const auto& kind = kPublished[c.lines[i]];
            EXPECT_EQ(line->GetLineNumber(), static_cast<int>(i + 1));
            EXPECT_TRUE(line->TextRecord().IsWideOnly());
            EXPECT_EQ(line->TextRecord().GetWideText(), HashLine(kind.name, kind.abc));
        }
        EXPECT_EQ(hasher.GetNextLine(line), SEARCH_S_END_OF_INPUT);
        EXPECT_EQ(hasher.GetNextLine(line), SEARCH_S_END_OF_INPUT);
        EXPECT_EQ(hasher.Close(), S_OK);
    }
    CStringW first;
    EXPECT_EQ(CFileHashInterpreter(FILEHASH::kSha256 | FILEHASH::kMd5, nullptr).HashFile(path, &first), S_OK);
    EXPECT_EQ(first, HashLine(u"SHA-256", kPublished[1].abc));
}

TEST(FileHash, TheDescriptionNamesTheKinds)
{
    const auto info = CFileHashInterpreter(FILEHASH::kSha1 | FILEHASH::kMd5, nullptr).GetInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetDescription(), CStringW(u"SHA-1, MD5"));
    EXPECT_EQ(info->GetName(), CStringA("SHA-1, MD5"));
    EXPECT_EQ(info->GetType(), kInterpreterFileHash);
    EXPECT_EQ(info->GetVersion(), 0);
    EXPECT_FALSE(info->GetRegistrationFlag());
}

// Asks to stop from its second question on: after the first block of a file.
class StopsAfterFirstBlock final : public IRunningStatus {
public:
    bool IsCancelled() override { return stopping && ++questions > 1; }
    bool stopping = true;
    int questions = 0;
};

// Read as lines, a cancelled hash delivers none and the next read hashes the whole file again;
// HashFile fails.
TEST(FileHash, ACancelledHashGivesNoLineAndNoDigest)
{
    ScratchFolder folder;
    folder.Write("three.bin", std::string(3 * size_t{kHashReadBlock}, 'z'));
    const CStringW path(folder.Windows("three.bin"));
    CStringW whole;
    ASSERT_EQ(CFileHashInterpreter(FILEHASH::kSha1, nullptr).HashFile(path, &whole), S_OK);

    StopsAfterFirstBlock status;
    CFileHashInterpreter hasher(FILEHASH::kSha1, &status);
    ASSERT_EQ(hasher.Open(path), S_OK);
    const auto line = std::make_shared<CSearchLine>(false);
    {
        LogCapture log;
        EXPECT_EQ(hasher.GetNextLine(line), SEARCH_S_END_OF_INPUT);
        EXPECT_TRUE(log.Entries().empty());
    }
    status.stopping = false;
    ASSERT_EQ(hasher.GetNextLine(line), S_OK);
    EXPECT_EQ(line->TextRecord().GetWideText(), whole);
    EXPECT_EQ(hasher.Close(), S_OK);

    StopsAfterFirstBlock again;
    CStringW untouched(u"untouched");
    LogCapture log;
    EXPECT_EQ(CFileHashInterpreter(FILEHASH::kSha1, &again).HashFile(path, &untouched), kOperationCancelled);
    EXPECT_EQ(untouched, CStringW(u"untouched"));
    EXPECT_TRUE(log.LoggedOneError(kOperationCancelled, u"Operation cancelled by user"));
}

// A stream that ends before its size, runs past it or fails part way gives no digest.
TEST(FileHash, OnlyAStreamReadWholeGivesLines)
{
    const toolstest::Bytes content(3 * kHashReadBlock / 2, 'x');
    const std::vector<std::shared_ptr<IHashFunction>> functions = {std::make_shared<CHashFunction>(u"MD5", u"MD5")};
    struct StreamCase {
        const char* what;
        size_t statSize;
        size_t failAfter;
        HRESULT expected;
    };
    const HRESULT kReadFault = HRESULT_FROM_WIN32(ERROR_READ_FAULT);
    const StreamCase cases[] = {
        {"whole", content.size(), SIZE_MAX, S_OK},
        {"shorter than its size", content.size() + 1, SIZE_MAX, kInconsistentData},
        {"longer than its size", content.size() - 1, SIZE_MAX, kInconsistentData},
        {"failing after one block", content.size(), kHashReadBlock, kReadFault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        toolstest::MemoryFileStream stream(content);
        stream.statSize = c.statSize;
        stream.failAfter = c.failAfter;
        std::vector<CStringW> lines = {u"old"};
        HRESULT hr = S_OK;
        try {
            EXPECT_TRUE(HashStream(stream, functions, nullptr, &lines));
        } catch (const CCP_Exception& e) {
            hr = e.GetHResult();
        }
        EXPECT_EQ(hr, c.expected);
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0] == CStringW(u"old"), FAILED(c.expected));
    }
}

}  // namespace
