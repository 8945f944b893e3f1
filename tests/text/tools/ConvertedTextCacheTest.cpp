#include <fstream>

#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "Wordmill/interpret/text/DataInterpreterCacheReader.h"
#include "Wordmill/interpret/text/DataInterpreterCacheWriter.h"
#include "Wordmill/interpret/text/DataInterpreterInfo.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/LogCapture.h"
#include "host/HostTestSupport.h"
#include "wordmill/Progress.h"

using namespace INTERNAL_IFC;
using hosttest::ScratchFolder;
using toolstest::ScriptedInterpreter;
using toolstest::ScriptedLine;

namespace {

constexpr char16_t kAbcSha1[] = u"SHA-1:a9993e364706816aba3e25717850c26c9cd0d89d";

struct Stored {
    CStringA text;
    int codePage;
    CStringW hash;
    std::shared_ptr<IDataInterpreterInfo> info;
};

class RecordingCache final : public IItemCache {
public:
    explicit RecordingCache(int maxLength = 1000) : maxLength_(maxLength) {}

    int GetMaxTextLength() override { return maxLength_; }
    HRESULT LookupEntry(std::shared_ptr<IItemCacheEntry>*, const std::shared_ptr<IContainerItem>&,
                        const std::shared_ptr<IDataInterpreterInfo>&) override
    {
        return S_OK;
    }
    HRESULT StoreText(const std::shared_ptr<IContainerItem>&, const CStringA& text, int codePage, const CStringW& hash,
                      const std::shared_ptr<IDataInterpreterInfo>& info, const std::shared_ptr<ITempFile>&) override
    {
        stored.push_back({text, codePage, hash, info});
        return S_OK;
    }
    HRESULT PrepareMetaFile(const std::shared_ptr<IItemCacheEntry>&) override { return S_OK; }

    std::vector<Stored> stored;

private:
    int maxLength_;
};

class CancelledStatus final : public IRunningStatus {
public:
    bool IsCancelled() override { return true; }
};

// Opens a writer over the scripted lines on a file "abc", reads the given number of lines and closes.
class CacheWriterTest : public testing::Test {
protected:
    void SetUp() override { folder_.Write("abc.txt", "abc"); }

    void ReadAndClose(std::vector<ScriptedLine> lines, int linesRead, int endNumber,
                      HRESULT endResult = SEARCH_S_END_OF_INPUT, IRunningStatus* cancellation = nullptr)
    {
        inner_ = std::make_shared<ScriptedInterpreter>(std::move(lines));
        inner_->endNumber = endNumber;
        inner_->endResult = endResult;
        CDataInterpreterCacheWriter writer(cache_, nullptr, inner_, info_, cancellation);
        ASSERT_EQ(writer.Open(CStringW(folder_.Windows("abc.txt"))), S_OK);
        const auto line = std::make_shared<CSearchLine>(false);
        for (int i = 0; i < linesRead; ++i)
            writer.GetNextLine(line);
        EXPECT_EQ(writer.Close(), S_OK);
        EXPECT_EQ(inner_->closeCalls, 1);
    }

    ScratchFolder folder_;
    std::shared_ptr<RecordingCache> cache_ = std::make_shared<RecordingCache>();
    std::shared_ptr<IDataInterpreterInfo> info_ = std::make_shared<CDataInterpreterInfo>(
        CStringA("plug"), 1, true, CStringW(u"Plug"), kInterpreterTextInterpreter);
    std::shared_ptr<ScriptedInterpreter> inner_;
};

TEST_F(CacheWriterTest, StoresEachLineAtItsNumberWithTheFileHash)
{
    struct GatherCase {
        const char* what;
        std::vector<ScriptedLine> lines;
        int linesRead;
        int endNumber;
        CStringA text;
        int codePage;
    };
    const GatherCase cases[] = {
        {"a, an empty line, c, a line end",
         {{u"a", 1, true}, {u"c", 3, true}},
         3,
         4,
         "a\r\n\r\nc\r\n",
         kCachedTextAnsi},
        {"the caller stops after one line",
         {{u"a", 1, true}, {u"c", 3, true}},
         1,
         4,
         "a\r\n\r\nc\r\n",
         kCachedTextAnsi},
        {"a wrapped line joins again",
         {{u"ab", 1, true}, {u"cd", 1, true}, {u"e", 2, true}},
         0,
         2,
         "abcd\r\ne",
         kCachedTextAnsi},
        {"wide lines are kept as UTF-8",
         {{u"caf\u00e9", 1}, {u"\u4e2d", 2}},
         9,
         2,
         "caf\xc3\xa9\r\n\xe4\xb8\xad",
         kCachedTextUtf8},
        {"an empty source", {}, 0, 0, "", kCachedTextAnsi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache_->stored.clear();
        ReadAndClose(c.lines, c.linesRead, c.endNumber);
        ASSERT_EQ(cache_->stored.size(), 1u);
        EXPECT_EQ(cache_->stored[0].text, c.text);
        EXPECT_EQ(cache_->stored[0].codePage, c.codePage);
        EXPECT_EQ(cache_->stored[0].hash, CStringW(kAbcSha1));
        EXPECT_EQ(cache_->stored[0].info, info_);
    }
}

TEST_F(CacheWriterTest, APlugInThatEndsWithSFalseIsStoredAndClosed)
{
    ReadAndClose({{u"a", 1, true}}, 0, 1, S_FALSE);
    ASSERT_EQ(cache_->stored.size(), 1u);
    EXPECT_EQ(cache_->stored[0].text, CStringA("a"));
    EXPECT_EQ(inner_->readCalls, 2);
}

TEST_F(CacheWriterTest, NothingIsStoredForTooLongATextOrACancelledReadAhead)
{
    cache_ = std::make_shared<RecordingCache>(3);
    ReadAndClose({{u"abcd", 1, true}, {u"e", 2, true}, {u"f", 3, true}}, 0, 3);
    EXPECT_TRUE(cache_->stored.empty());
    EXPECT_EQ(inner_->readCalls, 2);

    cache_ = std::make_shared<RecordingCache>();
    CancelledStatus cancelled;
    ReadAndClose({{u"a", 1, true}, {u"b", 2, true}}, 1, 2, SEARCH_S_END_OF_INPUT, &cancelled);
    EXPECT_TRUE(cache_->stored.empty());
}

TEST_F(CacheWriterTest, LinesPassThroughUnchangedAndFailuresAreTheCallers)
{
    inner_ = std::make_shared<ScriptedInterpreter>(std::vector<ScriptedLine>{{u"a", 1, true, 7}});
    inner_->failResult = E_ACCESSDENIED;
    CDataInterpreterCacheWriter writer(cache_, nullptr, inner_, info_, nullptr);
    ASSERT_EQ(writer.Open(CStringW(folder_.Windows("abc.txt"))), S_OK);
    EXPECT_EQ(writer.GetInfo(), info_);
    const auto line = std::make_shared<CSearchLine>(false);
    EXPECT_EQ(writer.GetNextLine(line), E_ACCESSDENIED);
    EXPECT_EQ(writer.GetNextLine(line), S_OK);
    EXPECT_EQ(line->TextRecord().GetNarrowText(), CStringA("a"));
    EXPECT_EQ(line->GetOffset(), 7);
    EXPECT_EQ(writer.GetNextLine(line), SEARCH_S_END_OF_INPUT);
    EXPECT_EQ(writer.Close(), S_OK);
    EXPECT_EQ(cache_->stored.size(), 1u);
}

TEST_F(CacheWriterTest, AFileThatCannotBeHashedStoresNothingAndStillCloses)
{
    inner_ = std::make_shared<ScriptedInterpreter>(std::vector<ScriptedLine>{{u"a", 1, true}});
    CDataInterpreterCacheWriter writer(cache_, nullptr, inner_, info_, nullptr);
    LogCapture log;
    ASSERT_EQ(writer.Open(CStringW(folder_.Windows("missing.txt"))), S_OK);
    EXPECT_EQ(writer.Close(), S_OK);
    EXPECT_TRUE(cache_->stored.empty());
    // The hash's own failure, then the caching step that needed it.
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].result, entries[0].result);
    EXPECT_EQ(entries[1].text.rfind(u"ERROR: Hashing file for cache failed\r\n\r\n", 0), 0u)
        << std::string(entries[1].text.begin(), entries[1].text.end());
}

class CachedEntry final : public IItemCacheEntry {
public:
    CachedEntry(CStringA text, int codePage, std::int64_t metaNumber)
        : text_(std::move(text)), codePage_(codePage), metaNumber_(metaNumber)
    {
    }
    void GetText(CStringA* out) override { *out = text_; }
    int GetCodePage() override { return codePage_; }
    bool HasText() override { return true; }
    int GetState() override { return 0; }
    std::int64_t GetMetaNumber() override { return metaNumber_; }
    HRESULT GetMetaFile(std::shared_ptr<ITempFile>*) override
    {
        ++metaFileCalls;
        return S_OK;
    }
    int metaFileCalls = 0;

private:
    CStringA text_;
    int codePage_;
    std::int64_t metaNumber_;
};

TEST(CacheReader, HandsOutTheCachedTextAsAUtf16File)
{
    const std::pair<CStringA, int> entries[] = {{"caf\xe9\r\nx", kCachedTextAnsi},
                                                {"caf\xc3\xa9\r\nx", kCachedTextUtf8}};
    for (const auto& [text, codePage] : entries) {
        SCOPED_TRACE(codePage);
        const auto entry = std::make_shared<CachedEntry>(text, codePage, -1);
        CDataInterpreterCacheReader reader(std::make_shared<RecordingCache>(), entry, nullptr);
        std::shared_ptr<ITempFile> file;
        ASSERT_EQ(reader.GetTextFile(&file), S_OK);
        ASSERT_TRUE(file);
        std::string posix;
        ASSERT_TRUE(WindowsPathToPosix(file->GetPath(), &posix));
        std::ifstream in(posix, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, std::string("\xff\xfe"
                                     "c\0a\0f\0\xe9\0\r\0\n\0x\0",
                                     16));
        file.reset();
        EXPECT_TRUE(toolstest::TempFolderFiles().empty());
    }
}

TEST(CacheReader, AnEntryWithoutMetaFileGivesNone)
{
    const auto entry = std::make_shared<CachedEntry>(CStringA("x"), kCachedTextAnsi, -1);
    CDataInterpreterCacheReader reader(std::make_shared<RecordingCache>(), entry, nullptr);
    std::shared_ptr<ITempFile> file;
    EXPECT_EQ(reader.GetMetaFile(&file), S_OK);
    EXPECT_FALSE(file);
    EXPECT_EQ(entry->metaFileCalls, 0);
}

}  // namespace
