// Every stream call of reading a text, failed in turn: a content search, a load, and writing the text to
// a stream of the caller's, over a document in each encoding of the plain-text readers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FaultFixtures.h"
#include "FaultRuns.h"
#include "Wordmill/interpret/text/SearchContentStats.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "text/search/SearchFakes.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/OpenFile.h"
#include "wordmill/SearchContentStats.h"

using faults::Outcome;
using hosttest::ScratchFolder;

namespace {

class NeverCancelled final : public INTERNAL_IFC::IRunningStatus {
public:
    bool IsCancelled() override { return false; }
};

// The lines the searcher saw, each "number:text", one a line.
std::u16string Seen(const search_fakes::Searcher& searcher)
{
    // The numbers and the texts come from two vectors read at the same index, so the searcher must
    // have recorded one number for each text.
    std::u16string seen;
    for (size_t i = 0; i < searcher.seenTexts.size(); ++i)
        seen += hosttest::U16(std::to_string(searcher.matchedNumbers[i])) + u":" + searcher.seenTexts[i] + u"\n";
    return seen;
}

// Every line of the document, numbered as a search sees them.
std::u16string NumberedLines(const std::u16string& text)
{
    constexpr std::u16string_view kLineEnd = u"\r\n";
    std::u16string numbered;
    int number = 0;
    // Counts on each line, the last one too, ending in \r\n as Document writes it, so find has a
    // hit on every pass. The number before the colon is the position in the file and the one after
    // it is the document's own: "1 abc\r\n2 abc\r\n" becomes "1:1 abc\n2:2 abc\n".
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find(kLineEnd, start);
        numbered += hosttest::U16(std::to_string(++number)) + u":" + text.substr(start, end - start) + u"\n";
        start = end + kLineEnd.size();
    }
    return numbered;
}

class ReadingFaults : public testing::TestWithParam<faults::Encoding> {
protected:
    ReadingFaults() : ansi_(GetParam().ansiPage), path_(faults::WriteDocument(folder_, GetParam())) {}

    std::u16string Text() const { return faults::Document(GetParam().line); }

    // Options, searcher and stats are made anew for each run, so lines seen in one run can't be
    // counted in the next; text_ alone is shared. A missing stats object counts as a reported
    // failure and is tested before it is used.
    Outcome Search()
    {
        search_fakes::Options options(0, 0);
        search_fakes::Searcher searcher(u"");
        searcher.takeEvery = true;
        std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats;
        const HRESULT hr = text_.SearchContents(&options, &searcher, nullptr, path_, true, nullptr, &stats);
        return {FAILED(hr) || !stats || stats->HasErrorNotification(), Seen(searcher), {}};
    }

    // Members are built in this order, whatever the initializer list says: the code page is set
    // before the document is written and text_ is made, and folder_ exists before WriteDocument
    // uses it. Destruction runs backwards, so the code page is reset last.
    faults::AnsiCodePage ansi_;
    ScratchFolder folder_;
    CStringW path_;
    CTextLibData text_{search_fakes::Config()};
};

TEST_P(ReadingFaults, ASearchTellsOfEveryFailedCallInItsNotification)
{
    const auto runs = faults::FailEachStreamCall([&] { return Search(); });
    EXPECT_EQ(runs.clean.result, NumberedLines(Text()));
}

TEST_P(ReadingFaults, ALoadFailsOrGivesTheWholeText)
{
    const auto runs = faults::FailEachStreamCall([&] {
        std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
        const HRESULT hr = text_.LoadText(path_, &file);
        return Outcome{FAILED(hr) || !file, file ? file->GetText().str() : std::u16string(), {}};
    });
    // Document adds no byte-order mark, so for the encodings that have one the loaded text must
    // come without it.
    EXPECT_EQ(runs.clean.result, Text());
}

TEST_P(ReadingFaults, WritingTheTextToAStreamFailsOrWritesItWhole)
{
    const auto runs = faults::FailEachStreamCall([&] {
        NeverCancelled status;
        // Its writes follow the fault plan too, so the runs fail the output calls as well as the
        // reading ones. A failed write adds no bytes.
        faults::MemoryStream out;
        std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats = std::make_shared<CSearchContentStats>();
        const HRESULT hr = text_.WriteTextToStream(nullptr, path_, &status, &out, true, &stats);
        return Outcome{FAILED(hr) || stats->HasErrorNotification(), out.Bytes(), {}};
    });
    EXPECT_FALSE(runs.clean.result.empty());
}

// The encoding's name becomes the end of the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Encodings, ReadingFaults, testing::ValuesIn(faults::kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
