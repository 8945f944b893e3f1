// The text tools as a host meets them: file hashes, the data scrubber, output encoders and saving text,
// through the shared libraries and the public headers alone.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Prefhold.h"
#include "host/HostTestSupport.h"
#include "support/HostLog.h"
#include "text/tools/ToolsTestSupport.h"
#include "wordmill/FileHash.h"
#include "wordmill/Wordmill.h"

using hosttest::ScratchFolder;
using toolstest::Bytes;

namespace {

// One row for each hash kind: the flag that asks for it, the name that stands before the digest,
// and the digests in lower-case hex of "abc", of no bytes at all, and of a million times the
// letter a.
struct PublishedDigests {
    int kind;
    const char16_t* name;
    const char16_t* abc;
    const char16_t* empty;
    const char16_t* millionA;
};

// The order matters in one place: the check of combined flags below takes the SHA-256 row by its
// index, 1.
const PublishedDigests kPublished[] = {
    {FILEHASH::kSha1, u"SHA-1", u"a9993e364706816aba3e25717850c26c9cd0d89d",
     u"da39a3ee5e6b4b0d3255bfef95601890afd80709", u"34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {FILEHASH::kSha256, u"SHA-256", u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
     u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
     u"cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {FILEHASH::kSha512, u"SHA-512",
     u"ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce8"
     u"0e2a9ac94fa54ca49f",
     u"cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a"
     u"81a538327af927da3e",
     u"e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa"
     u"2e4eadb217ad8cc09b"},
    {FILEHASH::kMd5, u"MD5", u"900150983cd24fb0d6963f7d28e17f72", u"d41d8cd98f00b204e9800998ecf8427e",
     u"7707d6ae4e027c70eea2a935c2296f21"},
};

// Builds the line a hash is handed out as, the name and the digest with a colon between them: for
// MD5 of "abc" that is "MD5:900150983cd24fb0d6963f7d28e17f72".
CStringW HashLine(const char16_t* name, const char16_t* digest)
{
    return CStringW(name) + u":" + digest;
}

TEST(TextToolsExports, HashFileGivesThePublishedDigestsOfEveryKind)
{
    ScratchFolder folder;
    folder.Write("abc.txt", "abc");
    folder.Write("empty.txt", "");
    // Larger than the blocks a file is read in.
    folder.Write("million.txt", std::string(1000000, 'a'));
    for (const auto& kind : kPublished) {
        SCOPED_TRACE(testing::Message() << kind.kind);
        const std::pair<const char*, const char16_t*> files[] = {
            {"abc.txt", kind.abc}, {"empty.txt", kind.empty}, {"million.txt", kind.millionA}};
        // The three files stay the same for all kinds; only the digest expected for each one
        // changes with the row.
        for (const auto& [file, digest] : files) {
            CStringW line;
            EXPECT_EQ(WORDMILL::HashFile(CStringW(folder.Windows(file)), kind.kind, &line, nullptr), S_OK) << file;
            EXPECT_EQ(line, HashLine(kind.name, digest)) << file;
        }
    }
    CStringW line;
    // With two kinds asked for at once there is still a single line, and it is the SHA-256 one,
    // not MD5 and not both.
    EXPECT_EQ(
        WORDMILL::HashFile(CStringW(folder.Windows("abc.txt")), FILEHASH::kSha256 | FILEHASH::kMd5, &line, nullptr),
        S_OK);
    EXPECT_EQ(line, HashLine(u"SHA-256", kPublished[1].abc));
    // Checked once after all the hashes, so that a temporary file left by any of them is noticed.
    EXPECT_TRUE(toolstest::TempFolderFiles().empty());
}

// Says yes from the first time it is asked, so that even the three bytes of abc.txt are not hashed
// to the end.
class CancelledStatus final : public INTERNAL_IFC::IRunningStatus {
public:
    bool IsCancelled() override { return true; }
};

TEST(TextToolsExports, HashFileFailsForWhatCannotBeReadWhole)
{
    ScratchFolder folder;
    folder.Write("abc.txt", "abc");
    // The pipe has no writer, so an ordinary open for reading would wait for ever. The expected
    // step shows that the hash gives up while opening, before any read.
    ASSERT_EQ(::mkfifo(folder.Posix("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.Posix("folder").c_str(), 0700), 0);
    CancelledStatus cancelled;
    struct FailCase {
        const char* what;
        std::u16string path;
        INTERNAL_IFC::IRunningStatus* status;
        std::u16string failedStep;  // the context of the hash's own log entry
    };
    // The first three paths fail at the opening step. The process's memory file does open, but
    // nothing is mapped at address 0, so its first read fails and the later step is logged. The
    // last file is readable and fails only through its status.
    const FailCase cases[] = {
        {"a missing file", folder.Windows("missing.txt"), nullptr, u"Opening file for hash"},
        {"a folder", folder.Windows("folder"), nullptr, u"Opening file for hash"},
        {"a pipe", folder.Windows("pipe"), nullptr, u"Opening file for hash"},
        {"a file whose first read fails", PosixPathToWindows("/proc/self/mem"), nullptr,
         u"Reading from stream for hash"},
        {"a cancelled hash", folder.Windows("abc.txt"), &cancelled, u"Operation cancelled by user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto log = test_support::EmptiedHostLog();
        ASSERT_TRUE(log);
        // A failing hash must leave the caller's line alone, and this value would show a change,
        // including one to an empty string.
        CStringW line(u"untouched");
        EXPECT_LT(WORDMILL::HashFile(CStringW(c.path), FILEHASH::kSha1, &line, c.status), 0);
        EXPECT_EQ(line, CStringW(u"untouched"));
        // The hash's own failure, then the export's step.
        const auto entries = log->GetEntries();
        // Fatal on a mismatch, because the checks below index both entries.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].kind, PREFHOLD::LogEntryKind::Error);
        EXPECT_EQ(entries[1].kind, PREFHOLD::LogEntryKind::Error);
        EXPECT_NE(entries[0].text.find(c.failedStep), std::u16string::npos)
            << std::string(entries[0].text.begin(), entries[0].text.end());
        // The export passes on the result of the inner failure and does not replace it with one of
        // its own.
        EXPECT_EQ(entries[1].result, entries[0].result);
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix: the result is 0 or npos.
        EXPECT_EQ(entries[1].text.rfind(u"ERROR: Hashing file for cache failed\r\n\r\n", 0), 0u)
            << std::string(entries[1].text.begin(), entries[1].text.end());
        EXPECT_TRUE(toolstest::TempFolderFiles().empty());
    }
}

TEST(TextToolsExports, SaveTextWritesEachEncodingWithItsMark)
{
    struct EncodingCase {
        int id;
        std::u16string name;
        Bytes saved;     // "a\u00e9" with its mark
        Bytes appended;  // "b"
    };
    const EncodingCase cases[] = {
        {OUTPUTENCODING::kAnsi, u"", {0x61, 0xE9}, {0x62}},
        {OUTPUTENCODING::kUtf16LE, u"UTF-16", {0xFF, 0xFE, 0x61, 0, 0xE9, 0}, {0x62, 0}},
        {OUTPUTENCODING::kUtf16BE, u"UTF-16", {0xFE, 0xFF, 0, 0x61, 0, 0xE9}, {0, 0x62}},
        {OUTPUTENCODING::kUtf8, u"UTF-8", {0xEF, 0xBB, 0xBF, 0x61, 0xC3, 0xA9}, {0x62}},
        {OUTPUTENCODING::kUtf8NoBom, u"UTF-8", {0x61, 0xC3, 0xA9}, {0x62}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto encoder = WORDMILL::CreateOutputEncoder(c.id);
        ASSERT_TRUE(encoder);
        EXPECT_EQ(encoder->GetName(), CStringW(c.name));
        const std::u16string text = u"a\u00e9";
        // What is appended follows directly on what was saved. A second mark in front of the "b"
        // would make the bytes differ.
        Bytes expected = c.saved;
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());

        // One stream for each form of the call, since all three overloads must write the same
        // bytes.
        toolstest::MemoryStream byPointer, byString, byCString;
        std::shared_ptr<INTERNAL_IFC::ISaveText> saver;
        EXPECT_EQ(WORDMILL::SaveText(&byPointer, text.c_str(), static_cast<int>(text.size()), c.id, &saver), S_OK);
        ASSERT_TRUE(saver);
        // The saver remembers the encoding of the first call, so appending takes no id: "b"
        // becomes 62 00 in little-endian UTF-16 but a single 62 in UTF-8.
        EXPECT_EQ(saver->Append(&byPointer, u"b"), S_OK);
        EXPECT_EQ(byPointer.Written(), expected);
        EXPECT_EQ(WORDMILL::SaveText(&byString, text, c.id, nullptr), S_OK);
        EXPECT_EQ(WORDMILL::SaveText(&byCString, CStringW(text), c.id, nullptr), S_OK);
        EXPECT_EQ(byString.Written(), c.saved);
        EXPECT_EQ(byCString.Written(), c.saved);
    }
    // An id that belongs to no encoder gives a null pointer, and saving with it fails before a
    // single write, so the target is not left with half a text.
    EXPECT_FALSE(WORDMILL::CreateOutputEncoder(5));
    toolstest::MemoryStream stream;
    EXPECT_LT(WORDMILL::SaveText(&stream, std::u16string(u"a"), 5, nullptr), 0);
    EXPECT_EQ(stream.WriteCalls(), 0);
}

// Hands out its UTF-16 text at once, telling a size smaller than what it delivers, as readers of
// UTF-8 or multi-byte files do.
class Utf8LikeReader final : public INTERNAL_IFC::IDataInterpreterReader {
public:
    explicit Utf8LikeReader(const std::u16string& text) : bytes_(toolstest::Utf16LE(text)) {}

    HRESULT Read(void* buffer, int byteCount, int* bytesRead) override
    {
        // Never copies more than the buffer takes or than is left, so the last piece may be
        // shorter than what was asked for.
        const size_t n = std::min(static_cast<size_t>(byteCount), bytes_.size() - position_);
        if (n > 0)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        *bytesRead = static_cast<int>(n);
        // The end is reported together with the last bytes, not by an extra empty read. A caller
        // has to use the bytes it was given even when the status is not S_OK.
        return position_ == bytes_.size() ? INTERNAL_IFC::SEARCH_S_END_OF_INPUT : S_OK;
    }
    HRESULT Close() override { return S_OK; }
    HRESULT Seek(std::int64_t, int) override { return E_NOTIMPL; }
    HRESULT SeekChars(std::int64_t, int) override { return E_NOTIMPL; }
    std::int64_t GetPosition() override { return static_cast<std::int64_t>(position_); }
    // The text of the test below has 14 UTF-16 units, thus 28 bytes, and this tells 7. A scrubber
    // that stopped at the told size would lose three quarters of the text.
    std::int64_t GetSize() override { return static_cast<std::int64_t>(bytes_.size() / 4); }
    bool SupportsBinaryCheck() override { return false; }
    // Tells that the bytes are UTF-16 already and need no conversion from a code page.
    int GetCodePage() override { return INTERNAL_IFC::kReaderDeliversWide; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override { return nullptr; }

private:
    Bytes bytes_;
    size_t position_ = 0;
};

TEST(TextToolsExports, TheDataScrubberTranslatesAllThatTheReaderDelivers)
{
    constexpr int kCrAndLfEndLines = 3;
    constexpr unsigned short kKeepFormFeed = 1;
    std::shared_ptr<INTERNAL_IFC::IDataScrubber> scrubber;
    ASSERT_EQ(WORDMILL::CreateDataScrubber(kCrAndLfEndLines, true, kKeepFormFeed, &scrubber), S_OK);
    ASSERT_TRUE(scrubber);
    const auto output = std::make_shared<toolstest::MemoryFileStream>();
    std::shared_ptr<INTERNAL_IFC::IDataTranslatorTracker> tracker;
    EXPECT_EQ(
        scrubber->Scrub(std::make_shared<Utf8LikeReader>(u"it\u2019s\ra\x01\x01\x01z\f\n\uFB01n"), output, &tracker),
        S_OK);
    // The curly apostrophe becomes a straight one, the lone \r and the lone \n each become \r\n,
    // the three control characters become one space, the form feed is kept, and the ligature
    // becomes "fi".
    EXPECT_EQ(output->Content(), toolstest::Utf16LE(u"it's\r\na z\f\r\nfin"));
    // The shifts are offered through a second interface of the tracker, and the cast gives null if
    // it does not have it.
    auto* shifts = dynamic_cast<INTERNAL_IFC::IDataTranslatorShifts*>(tracker.get());
    ASSERT_TRUE(shifts);
    // The control run at 6, and the ligature at 12 that became two characters.
    const std::pair<LONGLONG, LONG> expected[] = {{6, 3}, {12, -1}};
    ASSERT_EQ(shifts->GetShiftCount(), 2);
    for (int i = 0; i < 2; ++i) {
        LONGLONG position = 0;
        LONG shift = 0;
        shifts->GetShift(i, &position, &shift);
        EXPECT_EQ(std::make_pair(position, shift), expected[i]);
    }
}

}  // namespace
