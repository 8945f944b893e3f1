// Every stream call of hashing a file, failed in turn: the hash of one file as the export makes it, and
// the hash lines of a content search with hash kinds set.

#include <gtest/gtest.h>

#include "FaultFixtures.h"
#include "FaultRuns.h"
#include "Wordmill/interpret/text/FileHashInterpreter.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "text/search/SearchFakes.h"
#include "wordmill/FileHash.h"
#include "wordmill/SearchContentStats.h"

using faults::Outcome;

namespace {

// Three blocks of the hash's reading and a piece of a fourth.
constexpr size_t kFileSize = 3 * kHashReadBlock + 100;

class HashFaults : public testing::Test {
protected:
    HashFaults() { folder_.Write("data.bin", std::string(kFileSize, 'h')); }
    CStringW Path() const { return CStringW(folder_.Windows("data.bin")); }

    hosttest::ScratchFolder folder_;
};

TEST_F(HashFaults, AFileHashFailsOrIsTheWholeFilesHash)
{
    const auto runs = faults::FailEachStreamCall([&] {
        CStringW line;
        const HRESULT hr = CFileHashInterpreter(FILEHASH::kAllKinds, nullptr).HashFile(Path(), &line);
        return Outcome{FAILED(hr), line.str(), {}};
    });
    EXPECT_TRUE(runs.clean.result.starts_with(u"SHA-1:")) << faults::Printable(runs.clean.result);
}

TEST_F(HashFaults, AHashSearchTellsOfEveryFailedCallInItsNotification)
{
    CTextLibData text(search_fakes::Config());
    ASSERT_EQ(text.SetHashTypes(FILEHASH::kAllKinds), S_OK);
    const auto runs = faults::FailEachStreamCall([&] {
        search_fakes::Options options(0, 0);
        search_fakes::Searcher searcher(u"");
        searcher.takeEvery = true;
        std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats;
        const HRESULT hr = text.SearchContents(&options, &searcher, nullptr, Path(), true, nullptr, &stats);
        std::u16string lines;
        for (const auto& seen : searcher.seenTexts)
            lines += seen + u"\n";
        return Outcome{FAILED(hr) || !stats || stats->HasErrorNotification(), lines, {}};
    });
    EXPECT_EQ(std::count(runs.clean.result.begin(), runs.clean.result.end(), u'\n'), 4);
}

}  // namespace
