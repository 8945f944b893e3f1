/*
 * Loads texts into files and writes them to a stream through CTextLibData, and compares the text,
 * the result code and the statistics. The fixture puts a scripted interpreter behind the extension
 * "fake" and a real file on disk, so the text that comes out shows which interpreter read it.
 * Writing adds a status, a stream and statistics to the same set-up. Script replaces the plug-in,
 * its source and the text object, so settings on them must follow the last call of it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Fakes.h"
#include "LanguageIds.h"
#include "Prefhold.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/LocalizedString.h"
#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "Wordmill/interpret/text/SearchContentStats.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "common/StringUtil.h"
#include "support/FakeProgress.h"
#include "support/HostLog.h"
#include "support/TestFolder.h"
#include "wordmill/CreateType.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/OpenFile.h"

namespace {

using namespace INTERNAL_IFC;

// Also the create type the statistics report when the plug-in wrote the text; the default
// interpreter reports kCreateDefault.
constexpr int kFirstPassOnly = MakeCreateType(kCreateRegisteredOnly, kPassFirst);

using Progress = test_support::FakeProgress;

// A text object whose interpreter plug-ins read "fake" files with a scripted interpreter; the file
// itself holds other text, which only the default interpreter reads.
class Loading : public ::testing::Test {
protected:
    // An empty script gives each test a complete text object, even when it never calls Script
    // itself.
    void SetUp() override { Script({}); }

    void Script(std::vector<fakes::Line> lines)
    {
        RegisteredInterpreterFactories sources;
        auto source = std::make_unique<fakes::Source>(std::set<std::u16string>{u"fake"});
        // Borrowed: ownership moves on into the text object, so this pointer is good only until
        // the next Script call replaces that object.
        source_ = source.get();
        // Shared with the source, so a test can still change the plug-in and read its counters
        // after the text object was built.
        plugIn_ = std::make_shared<fakes::Interpreter>(std::move(lines));
        source_->interpreter = plugIn_;
        sources.interpreterPlugIns = std::move(source);
        auto config = fakes::Config();
        text_ = std::make_unique<CTextLibData>(config, std::move(sources));
        path_ = folder_.Write("item.fake", "the file itself\n");
    }

    std::shared_ptr<IOpenFile> Load(int createType, HRESULT expected = SEARCH_S_END_OF_INPUT,
                                    const std::shared_ptr<IContainerItem>& item = nullptr)
    {
        std::shared_ptr<IOpenFile> file;
        // A wrong result is reported without stopping the test, so callers assert the file before
        // they use it.
        EXPECT_EQ(text_->LoadTextWithCreateType(item, path_, createType, &file, nullptr), expected);
        return file;
    }

    TestFolder folder_;
    CStringW path_;
    fakes::Source* source_ = nullptr;
    std::shared_ptr<fakes::Interpreter> plugIn_;
    std::unique_ptr<CTextLibData> text_;
};

TEST_F(Loading, SkippedLineNumbersBecomeEmptyLines)
{
    Script({{1, u"one"}, {2, u"two"}, {5, u"five"}});
    const auto file = Load(kFirstPassOnly);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetText(), u"one\r\ntwo\r\n\r\n\r\nfive");
    EXPECT_EQ(file->GetLineCount(), 5);
    EXPECT_EQ(file->GetPath(), path_);
    EXPECT_EQ(file->GetTextSize(), file->GetText().GetLength() * 2);
    EXPECT_EQ(plugIn_->closes, 1);
}

TEST_F(Loading, AnInvalidLineNumberIsLoggedAndEndsTheTextWithoutPadding)
{
    // One number lies far ahead and one below zero. Padding up to INT_MAX would take some two
    // billion line breaks. The bad line's text is kept, but "three" is not read and the result is
    // S_OK instead of the end of input.
    for (const int invalid : {INT_MAX, -10000}) {
        Script({{1, u"one"}, {invalid, u"bad"}, {3, u"three"}});
        // Emptied in each round, so the last entry checked below belongs to this number.
        const auto log = test_support::EmptiedHostLog();
        ASSERT_TRUE(log);
        const auto file = Load(kFirstPassOnly, S_OK);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->GetText(), u"one\r\nbad");
        EXPECT_EQ(file->GetLineCount(), 2);
        ASSERT_FALSE(log->GetEntries().empty());
        EXPECT_EQ(log->GetEntries().back().result, kInvalidArgument);
    }
}

TEST_F(Loading, TheFullTextFallsBackToTheDefaultInterpreterUnlessCancelled)
{
    // The plug-in cannot open the file, so the text has to come from the file on disk, with its
    // "\n" turned into "\r\n".
    plugIn_->openResult = E_FAIL;
    std::shared_ptr<IOpenFile> file;
    EXPECT_EQ(text_->LoadFullTextOnly(path_, &file, nullptr), SEARCH_S_END_OF_INPUT);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetText(), u"the file itself\r\n");

    Progress progress;
    // The plug-in still fails to open, but now cancellation comes before the fallback and no file
    // is given.
    progress.cancelled = true;
    std::shared_ptr<IOpenFile> cancelled;
    EXPECT_EQ(text_->LoadFullText(nullptr, path_, &cancelled, &progress), kOperationCancelled);
    EXPECT_FALSE(cancelled);

    plugIn_->openResult = S_OK;
    Script({{1, u"registered"}});
    EXPECT_EQ(text_->LoadFullText(nullptr, path_, &file, nullptr), SEARCH_S_END_OF_INPUT);
    EXPECT_EQ(file->GetText(), u"registered");
}

TEST_F(Loading, AConversionsFilesAreHandedToTheItemsCache)
{
    Script({{1, u"converted"}});
    plugIn_->textFile = std::make_shared<fakes::TempFile>(u"C:\\text.tmp");
    plugIn_->metaFile = std::make_shared<fakes::TempFile>(u"C:\\meta.tmp");
    const auto item = std::make_shared<fakes::Item>();
    item->entry = std::make_shared<fakes::CacheEntry>();

    const auto file = Load(kFirstPassOnly, S_OK, item);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetItem(), item);
    // Asserted because the elements are indexed below. The meta file comes before the text file,
    // and both are the interpreter's own objects, not copies.
    ASSERT_EQ(item->entry->stored.size(), 2u);
    EXPECT_EQ(item->entry->stored[0].first, kCachedMetaFile);
    EXPECT_EQ(item->entry->stored[0].second, plugIn_->metaFile);
    EXPECT_EQ(item->entry->stored[1].first, kCachedTextFile);
    EXPECT_EQ(item->entry->stored[1].second, plugIn_->textFile);
}

TEST_F(Loading, ALoadLendsItsProgressOnlyForTheCall)
{
    Script({{1, u"one"}});
    Progress progress;
    std::shared_ptr<IOpenFile> file;
    EXPECT_EQ(text_->LoadTextWithCreateType(nullptr, path_, kFirstPassOnly, &file, &progress), SEARCH_S_END_OF_INPUT);
    // The plug-in outlives the progress, a local of this test, so a pointer left behind would
    // dangle.
    EXPECT_EQ(plugIn_->progress, nullptr);
    EXPECT_EQ(plugIn_->status, nullptr);
}

// Writing an item's text to a stream.
class Writing : public Loading {
protected:
    HRESULT Write(bool binaryCheck = false)
    {
        return text_->WriteTextToStream(nullptr, path_, &status_, &stream_, binaryCheck, &stats_);
    }

    fakes::RunningStatus status_;
    fakes::Stream stream_;
    // Must exist before the call: the writing fills this object through the pointer's address and
    // refuses an empty pointer.
    std::shared_ptr<ISearchContentStats> stats_ = std::make_shared<CSearchContentStats>();
};

TEST_F(Writing, WithoutACandidateTheDefaultInterpreterWritesTheText)
{
    // The source does not list "txt", so there is no registered interpreter for this file.
    path_ = folder_.Write("plain.txt", "alpha\nbeta");
    EXPECT_EQ(Write(), SEARCH_S_END_OF_INPUT);
    EXPECT_EQ(stream_.text, u"alpha\r\nbeta");
    EXPECT_EQ(stats_->GetCreateType(), kCreateDefault);
    EXPECT_TRUE(stats_->GetInterpreterInfo());
    EXPECT_FALSE(stats_->GetNotification());
}

TEST_F(Writing, LargeTextsAreWrittenInPieces)
{
    // Three lines of 600,000 units and two breaks make 1,800,004 units. Two writes show that lines
    // are gathered and passed on by size, neither one by one nor all at once.
    const std::u16string piece(600000, u'x');
    Script({{1, piece}, {2, piece}, {3, piece}});
    EXPECT_EQ(Write(), SEARCH_S_END_OF_INPUT);
    EXPECT_EQ(stream_.text, piece + u"\r\n" + piece + u"\r\n" + piece);
    EXPECT_EQ(stream_.writes, 2);
    EXPECT_EQ(stats_->GetCreateType(), kFirstPassOnly);
}

TEST_F(Writing, ABinaryFileStopsTheWriting)
{
    Script({{1, u"text"}, {2, u"\x01\x02"}});
    // The file turns binary with the second line. The stream stays empty, so the first line,
    // already read by then, was still held back.
    plugIn_->binaryAfter = 2;
    EXPECT_EQ(Write(true), SEARCH_S_STOPPED_AT_BINARY);
    EXPECT_TRUE(plugIn_->binaryCheck);
    EXPECT_TRUE(stream_.text.empty());
    EXPECT_EQ(stats_->GetStopReason(), kStopReasonBinary);
    ASSERT_TRUE(stats_->GetNotification());
    EXPECT_EQ(stats_->GetNotification()->GetType(), kNotificationInformation);
    EXPECT_EQ(stats_->GetNotification()->GetMessage(), GetLocalizedString(TextId::BinaryFile));
}

TEST_F(Writing, AnExtractorWithoutTextSaysSo)
{
    // The script from SetUp is empty, so the extractor delivers no line at all. The writing still
    // succeeds, and only the notification tells of the missing text.
    plugIn_->textExtractor = true;
    EXPECT_EQ(Write(), SEARCH_S_END_OF_INPUT);
    ASSERT_TRUE(stats_->GetNotification());
    EXPECT_EQ(stats_->GetNotification()->GetMessage(), GetLocalizedString(TextId::NoTextExtracted));
}

TEST_F(Writing, AFailureIsNotifiedUnlessTheWritingWasCancelled)
{
    Script({{1, u"text"}});
    // The stream's own error is passed through as the result, and the interpreter is closed all
    // the same.
    stream_.writeResult = E_ACCESSDENIED;
    EXPECT_EQ(Write(), E_ACCESSDENIED);
    ASSERT_TRUE(stats_->GetNotification());
    EXPECT_EQ(stats_->GetNotification()->GetType(), kNotificationError);
    EXPECT_EQ(stats_->GetNotification()->GetMessage(), GetLocalizedString(TextId::TextNotWritten));
    EXPECT_EQ(plugIn_->closes, 1);

    // New statistics, so that the notification of the first writing cannot be taken for one of the
    // second.
    stats_ = std::make_shared<CSearchContentStats>();
    // The stream still refuses writes, yet the cancelled writing returns no failure and notifies
    // nothing.
    status_.cancelled = true;
    EXPECT_GE(Write(), 0);
    EXPECT_FALSE(stats_->GetNotification());
}

TEST_F(Writing, AnUnavailableRegisteredInterpreterIsNotReplacedByTheDefault)
{
    source_->status->available = false;
    EXPECT_EQ(Write(), kRegisteredInterpreterUnavailable);
    EXPECT_TRUE(stream_.text.empty());
    // The refusal comes before an interpreter is created.
    EXPECT_EQ(source_->creates, 0);
}

TEST_F(Writing, TheStatusStreamAndStatisticsAreRequired)
{
    EXPECT_EQ(text_->WriteTextToStream(nullptr, path_, nullptr, &stream_, false, &stats_), E_POINTER);
    // The address is valid here but the pointer behind it is empty, which is refused like a null
    // argument.
    std::shared_ptr<ISearchContentStats> none;
    EXPECT_EQ(text_->WriteTextToStream(nullptr, path_, &status_, &stream_, false, &none), E_POINTER);
}

}  // namespace
