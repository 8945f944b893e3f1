// Content searches over the library's own plug-in and IFilter sources: the text they deliver is
// searched, the host's cache serves it the next time, and a plug-in that cannot be made leaves the
// file to the default interpreter.

#include <gtest/gtest.h>

#include "LanguageIds.h"
#include "PlugInTestSupport.h"
#include "Wordmill/frame/LocalizedString.h"
#include "Wordmill/interpret/plugins/PlugInInterpreterFactories.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "Wordmill/linelist/LineList.h"
#include "text/search/SearchFakes.h"
#include "text/tools/ToolsTestSupport.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/ItemCache.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/SearchContentStats.h"

namespace {

using namespace plugin_tests;
using search_fakes::Searcher;
using Texts = std::vector<std::u16string>;

// An entry held in memory. A new one has empty text and so reports HasText as false until
// StoreText fills it. GetMetaFile answers S_FALSE and leaves its out pointer alone, so plain text
// is the only content this entry can serve.
class CMemoryEntry final : public INTERNAL_IFC::IItemCacheEntry {
public:
    void GetText(CStringA* out) override { *out = text; }
    int GetCodePage() override { return codePage; }
    bool HasText() override { return !text.IsEmpty(); }
    int GetState() override { return 0; }
    std::int64_t GetMetaNumber() override { return -1; }
    HRESULT GetMetaFile(std::shared_ptr<INTERNAL_IFC::ITempFile>*) override { return S_FALSE; }

    CStringA text;
    int codePage = INTERNAL_IFC::kCachedTextUtf8;
};

// Keeps the one text it was given for every item.
class CMemoryCache final : public INTERNAL_IFC::IItemCache {
public:
    int GetMaxTextLength() override { return kMaxText; }
    // Item and interpreter are ignored, and S_OK comes back even when nothing was stored yet. The
    // entry itself tells the two cases apart through HasText.
    HRESULT LookupEntry(std::shared_ptr<INTERNAL_IFC::IItemCacheEntry>* out,
                        const std::shared_ptr<INTERNAL_IFC::IContainerItem>&,
                        const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>&) override
    {
        *out = entry;
        return S_OK;
    }
    HRESULT StoreText(const std::shared_ptr<INTERNAL_IFC::IContainerItem>&, const CStringA& text, int codePage,
                      const CStringW&, const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>&,
                      const std::shared_ptr<INTERNAL_IFC::ITempFile>&) override
    {
        // The shared entry is changed in place, so a pointer handed out by an earlier LookupEntry
        // sees the new text too.
        entry->text = text;
        entry->codePage = codePage;
        return S_OK;
    }
    HRESULT PrepareMetaFile(const std::shared_ptr<INTERNAL_IFC::IItemCacheEntry>&) override { return S_OK; }

    // The pointer is const but the entry is not: StoreText writes through it, and a test can look
    // here to see whether a search stored something.
    const std::shared_ptr<CMemoryEntry> entry = std::make_shared<CMemoryEntry>();

private:
    static constexpr int kMaxText = 1 << 20;
};

// Gives the cache test a non-null item to search with; the other searches pass nullptr as their
// item. It has no parent and a total of zero.
class CItem final : public INTERNAL_IFC::IContainerItem {
public:
    std::int64_t GetTotal64() override { return 0; }
    std::shared_ptr<INTERNAL_IFC::IContainerParent> GetParent() override { return nullptr; }
};

// Each test gets its own text library, configuration and cache. The journal and the log, in
// contrast, are shared with the other tests of the program, so the fixture has to empty them
// itself.
class PlugInSearch : public ::testing::Test {
protected:
    PlugInSearch()
    {
        // In-process filters are switched on before the configuration is handed to the factories
        // and to the text library, which share this one object.
        config->SetInProcessIFilters(true);
        text = std::make_unique<CTextLibData>(config, MakePlugInInterpreterFactories(config, nullptr));
        // Drops what earlier tests and the construction above left behind. Without it, a journal
        // or log check could be answered by another test's entries.
        TakeJournal();
        TakeLogTexts();
    }
    ~PlugInSearch() override { TakeLogTexts(); }
    // TearDown runs before the fixture's members are destroyed, so temporary files must be gone
    // while the text library is still alive, not just after its release.
    void TearDown() override { EXPECT_EQ(toolstest::TempFolderFiles(), std::vector<std::string>()); }

    // Runs one content search with fresh options and a fresh line list. Two searches of one test
    // therefore share just the text library, the cache and whatever the caller passes in.
    std::shared_ptr<INTERNAL_IFC::ISearchContentStats> Search(Searcher& searcher, const CStringW& path,
                                                              const std::shared_ptr<INTERNAL_IFC::IContainerItem>& item)
    {
        search_fakes::Options options(0, 0);
        INTERNAL_LINELIST::CLineList list(kMaxLines);
        std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats;
        EXPECT_EQ(text->SearchContents(&options, &searcher, item, path, true, &list, &stats), S_OK);
        return stats;
    }

    static constexpr int kMaxLines = 100;
    std::shared_ptr<CMemoryCache> cache = std::make_shared<CMemoryCache>();
    // The lambda reads the cache member when it is called, through the fixture pointer, so the
    // configuration must not ask for a cache after the fixture is gone.
    std::shared_ptr<CDataInterpreterConfig> config = std::make_shared<CDataInterpreterConfig>(
        7, false, kDefaultMaxLineLength, true, false, [this] { return cache; });
    // Made in the constructor's body because the configuration has to be adjusted first. Members
    // are destroyed in reverse order, so this goes before the configuration and the cache.
    std::unique_ptr<CTextLibData> text;
    TestFolder folder;
};

// One search per source. The leading fields of a script line steer the test reader and are not
// part of the text: "1 -1 plug-in foo" must reach the searcher as "plug-in foo".
TEST_F(PlugInSearch, FindsTheTextThatAPlugInOrAFilterDelivers)
{
    constexpr BYTE kNoCache = 0;
    EXPECT_EQ(text->RegisterInterpreter(MakeRegistration(u"lin", MakeLibraryRecord(test_modules::kPlainLinesClass))),
              S_OK);
    EXPECT_EQ(text->RegisterIFilter(MakeRegistration(kStreamFilterExtension, nullptr, nullptr, kNoCache),
                                    INTERNAL_IFC::kIFilterListBeforePlugIns),
              S_OK);
    struct Case {
        std::string name;
        const char* content;
        Texts read;
    };
    const Case cases[] = {
        {"doc.lin", "1 -1 plug-in foo\n", {u"plug-in foo"}},
        {"doc.tfs", "chunk 0 filter foo\n", {u"filter foo"}},
    };
    for (const Case& c : cases) {
        Searcher searcher(u"foo");
        const auto stats = Search(searcher, folder.Write(c.name, c.content), nullptr);
        EXPECT_EQ(searcher.seenTexts, c.read) << c.name;
        EXPECT_TRUE(searcher.matched) << c.name;
        // A file read by its registered reader gives no notification, unlike the fallback to the
        // default interpreter tested below.
        EXPECT_FALSE(stats->GetNotification()) << c.name;
    }
}

// The first search has to run the plug-in and fill the cache; the second has to give the same
// lines while the plug-in receives no call at all.
TEST_F(PlugInSearch, TheNextSearchReadsTheHostsCacheWithoutThePlugIn)
{
    constexpr BYTE kCached = 1;
    text->RegisterInterpreter(MakeRegistration(u"lin", MakeLibraryRecord(test_modules::kLinesClass), nullptr, kCached));
    const CStringW path = folder.Write("doc.lin", "1 -1 plug-in foo\n2 -1 more\n");
    const auto item = std::make_shared<CItem>();

    Searcher first(u"foo");
    Search(first, path, item);
    EXPECT_TRUE(first.matched);
    // Taking the journal also empties it, so the check after the second search covers that search
    // alone.
    const auto calls = TakeJournal();
    EXPECT_TRUE(AnyHolds(calls, u"create"));
    EXPECT_TRUE(AnyHolds(calls, u"Open"));
    // Ends the test here if nothing was stored, since the second search would then say nothing
    // about the cache.
    ASSERT_TRUE(cache->entry->HasText());

    // The word stands in the second line, so a match shows that the cached text goes beyond its
    // first line.
    Searcher second(u"more");
    Search(second, path, item);
    EXPECT_TRUE(second.matched);
    EXPECT_EQ(second.seenTexts, (Texts{u"plug-in foo", u"more"}));
    EXPECT_TRUE(TakeJournal().empty());
}

// Covers a class in the plug-in test module and a record that names another library. Each
// extension is tried with two files, because the log entry is expected for the first file but the
// notification for both.
TEST_F(PlugInSearch, APlugInThatCannotBeMadeIsLoggedOnceAndTheDefaultInterpreterReadsTheFile)
{
    struct Case {
        std::string extension;
        std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record;
        std::u16string failure;
    };
    const Case cases[] = {
        {"bad", MakeLibraryRecord(test_modules::kFailInitClass),
         u"Extension Test.FailInit (*.bad) could not be loaded."},
        {"gone",
         MakeRecord({{PREFHOLD::RecordField::Type, u"textinterpreter"},
                     {PREFHOLD::RecordField::ProgID, u"Test.Gone"},
                     {PREFHOLD::RecordField::Library, u"WmTestGone.dll"}}),
         u"Extension Test.Gone (*.gone) could not be loaded."},
    };
    for (const Case& c : cases) {
        text->RegisterInterpreter(MakeRegistration(std::u16string(c.extension.begin(), c.extension.end()), c.record));
        for (const bool firstFile : {true, false}) {
            SCOPED_TRACE(c.extension + (firstFile ? " first" : " second"));
            Searcher searcher(u"foo");
            const auto stats =
                Search(searcher, folder.Write((firstFile ? "a." : "b.") + c.extension, "default foo"), nullptr);
            // The content is no line script. Getting it back whole shows that the default
            // interpreter read the file.
            EXPECT_EQ(searcher.seenTexts, Texts{u"default foo"});
            const auto notification = stats->GetNotification();
            ASSERT_TRUE(notification);
            EXPECT_EQ(notification->GetType(), INTERNAL_IFC::kNotificationInformation);
            EXPECT_EQ(notification->GetMessage(), CStringW(GetLocalizedString(TextId::RegisteredReaderFailed)));
            // TakeLogTexts empties the log each time. For a.bad the failure must be found (true
            // equals true); for b.bad it must be absent (false equals false).
            EXPECT_EQ(AnyHolds(TakeLogTexts(), c.failure), firstFile);
        }
    }
}

}  // namespace
