/*
 * Checks how the factory picks an interpreter for a file. It takes the file's extension as a key,
 * goes through the registered sources in a fixed order, tries up to two of them, and can fall back
 * on a default plug-in or on plain text. What a source builds comes back wrapped in
 * CCopyLockedFileInterpreter, unless the host's cache has usable text for the item, when a cache
 * reader takes its place. The fakes count calls and serve recognisable text, so reading the result
 * shows which source was used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Fakes.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/text/CopyLockedFileInterpreter.h"
#include "Wordmill/interpret/text/CoreDataInterpreter.h"
#include "Wordmill/interpret/text/DataInterpreterCacheReader.h"
#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "Wordmill/interpret/text/DataInterpreterFactory.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/CharConv.h"
#include "support/TestFolder.h"

namespace {

using INTERNAL_IFC::IDataInterpreter;
using InterpreterPtr = std::shared_ptr<IDataInterpreter>;

using fakes::Config;
using fakes::ReadTexts;

// The five sources, each serving the extensions given; null for a kind that serves none.
struct Sources {
    // These pointers are borrowed: the factory owns the sources, so they hold only while it lives.
    fakes::Source* defaultPlugIns = nullptr;
    fakes::Source* interpreterPlugIns = nullptr;
    fakes::Source* converterPlugIns = nullptr;
    fakes::Source* iFiltersBefore = nullptr;
    fakes::Source* iFiltersAfter = nullptr;
};

// Builds a factory with all five sources, even where a set of extensions is empty, and fills made
// with a pointer to each, through which a test sets what a source builds and reads its counts.
std::unique_ptr<CDataInterpreterFactory> MakeFactory(
    Sources* made, std::set<std::u16string> defaults, std::set<std::u16string> interpreters,
    std::set<std::u16string> converters, std::set<std::u16string> before, std::set<std::u16string> after,
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config = Config())
{
    RegisteredInterpreterFactories sources;
    auto make = [](std::set<std::u16string> extensions, fakes::Source** out) {
        // The address is passed out before ownership moves into the factory. Moving a unique_ptr
        // leaves the object where it is, so the address stays good.
        auto source = std::make_unique<fakes::Source>(std::move(extensions));
        *out = source.get();
        return source;
    };
    sources.defaultPlugIns = make(std::move(defaults), &made->defaultPlugIns);
    sources.interpreterPlugIns = make(std::move(interpreters), &made->interpreterPlugIns);
    sources.converterPlugIns = make(std::move(converters), &made->converterPlugIns);
    sources.iFiltersBefore = make(std::move(before), &made->iFiltersBefore);
    sources.iFiltersAfter = make(std::move(after), &made->iFiltersAfter);
    return std::make_unique<CDataInterpreterFactory>(config, std::move(sources));
}

TEST(InterpreterFactory, CandidatesStandInTheirOrderAndOnlyTwoCount)
{
    const std::set<std::u16string> pdf = {u"pdf"};
    const std::set<std::u16string> none;
    struct Case {
        std::set<std::u16string> interpreters, converters, before, after;
        // Each case gets a new Sources, so the table names members, and made.*c.first finds the
        // pointer in the current one.
        fakes::Source* Sources::*first;
        fakes::Source* Sources::*second;
    };
    // The rows together fix the order: filters before, interpreter plug-ins, converter plug-ins,
    // filters after. In the third row all four serve pdf and the first two are taken; in the last,
    // without an interpreter plug-in, the converter moves up to second place.
    const Case cases[] = {
        {pdf, none, pdf, none, &Sources::iFiltersBefore, &Sources::interpreterPlugIns},
        {none, pdf, none, pdf, &Sources::converterPlugIns, &Sources::iFiltersAfter},
        {pdf, pdf, pdf, pdf, &Sources::iFiltersBefore, &Sources::interpreterPlugIns},
        {none, pdf, pdf, pdf, &Sources::iFiltersBefore, &Sources::converterPlugIns},
    };
    for (const Case& c : cases) {
        Sources made;
        // The default source serves pdf in each case too, yet it must not turn up as a candidate.
        auto factory = MakeFactory(&made, pdf, c.interpreters, c.converters, c.before, c.after);
        EXPECT_TRUE(factory->HasInterpreter(u"pdf"));
        EXPECT_EQ(factory->FindFactory(u"pdf", 1), made.*c.first);
        EXPECT_EQ(factory->FindFactory(u"pdf", 2), made.*c.second);
        // Positions count from 1 and end at 2, so 3 gives null even where four sources serve the
        // extension.
        EXPECT_EQ(factory->FindFactory(u"pdf", 3), nullptr);
        EXPECT_EQ(factory->FindFactory(u"pdf", 0), nullptr);
        EXPECT_EQ(factory->GetExtensionStatus(u"pdf", 2), (made.*c.second)->status);
    }
}

TEST(InterpreterFactory, ASecondCandidateIsTriedWhenTheFirstBuildsNothing)
{
    Sources made;
    auto factory = MakeFactory(&made, {}, {u"doc"}, {}, {u"doc"}, {});
    const auto plugIn = std::make_shared<fakes::Interpreter>(std::vector<fakes::Line>{{1, u"from the plug-in"}});
    // Only the plug-in is given something to build. The filter source ahead of it serves doc as
    // well but yields nothing, so the factory goes on to the second candidate.
    made.interpreterPlugIns->interpreter = plugIn;

    TestFolder folder;
    const CStringW path = folder.Write("a.doc", "on disk");
    InterpreterPtr interpreter;
    EXPECT_EQ(factory->CreateRegistered(path, &interpreter, nullptr), S_OK);
    ASSERT_TRUE(interpreter);
    EXPECT_EQ(made.iFiltersBefore->creates, 1);
    EXPECT_TRUE(dynamic_cast<CCopyLockedFileInterpreter*>(interpreter.get()));
    // The wrapper still delivers the plug-in's line; the text "on disk" would mean that the file
    // had been read as plain text.
    EXPECT_EQ(ReadTexts(*interpreter, path), std::vector<std::u16string>{u"from the plug-in"});
}

TEST(InterpreterFactory, AFileWithoutExtensionIsLookedUpAsBlank)
{
    Sources made;
    auto factory = MakeFactory(&made, {}, {u"|blank|"}, {}, {}, {});
    made.interpreterPlugIns->interpreter = std::make_shared<fakes::Interpreter>(std::vector<fakes::Line>{});

    InterpreterPtr interpreter;
    // The dot in dir.x belongs to the folder and must not be taken for the start of an extension.
    EXPECT_EQ(factory->CreateRegistered(u"C:\\dir.x\\README", &interpreter, nullptr), S_OK);
    EXPECT_TRUE(interpreter);
    EXPECT_EQ(factory->GetInterpreterInfo(u"C:\\dir.x\\README"), made.interpreterPlugIns->info);
    EXPECT_EQ(made.interpreterPlugIns->askedKeys.front(), u"|blank|");
}

TEST(InterpreterFactory, ADefaultPlugInIsNoCandidateButServesTheDefault)
{
    Sources made;
    auto factory = MakeFactory(&made, {u"log"}, {}, {}, {}, {});
    made.defaultPlugIns->interpreter = std::make_shared<fakes::Interpreter>(std::vector<fakes::Line>{});

    EXPECT_FALSE(factory->HasInterpreter(u"log"));
    InterpreterPtr interpreter;
    // S_FALSE is a success code, so a caller has to compare with S_OK or look at the pointer to
    // learn that nothing was built.
    EXPECT_EQ(factory->CreateRegistered(u"C:\\a.log", &interpreter, nullptr), S_FALSE);
    EXPECT_FALSE(interpreter);
    EXPECT_EQ(factory->CreateDefault(u"C:\\a.log", &interpreter), S_OK);
    EXPECT_TRUE(dynamic_cast<CCopyLockedFileInterpreter*>(interpreter.get()));
}

TEST(InterpreterFactory, WithoutRegisteredSourcesEveryFileGetsThePlainTextInterpreter)
{
    TestFolder folder;
    const CStringW path = folder.Write("plain.pdf", "one\ntwo\n");
    CDataInterpreterFactory factory(Config());
    EXPECT_FALSE(factory.HasInterpreter(u"pdf"));
    EXPECT_EQ(factory.GetInterpreterInfo(path), nullptr);
    EXPECT_EQ(factory.RegisterInterpreter(nullptr), S_FALSE);
    InterpreterPtr interpreter;
    // Failures are negative HRESULTs, so this accepts any success code. With no source to claim
    // pdf, the file is read as plain lines.
    EXPECT_GE(factory.CreateRegisteredOrDefault(path, &interpreter, nullptr), 0);
    ASSERT_TRUE(interpreter);
    EXPECT_EQ(ReadTexts(*interpreter, path), (std::vector<std::u16string>{u"one", u"two"}));
}

// A registered interpreter that may use the host's cache, for an item whose entry is in some state.
class CachedText : public ::testing::Test {
protected:
    void SetUp() override
    {
        cache_ = std::make_shared<fakes::ItemCache>();
        // The maker hands out the fixture's own cache, so a test can set what a lookup finds and
        // count the lookups.
        auto config = std::make_shared<CDataInterpreterConfig>(7, false, 20000, true, false, [this] { return cache_; });
        RegisteredInterpreterFactories sources;
        auto source = std::make_unique<fakes::Source>(std::set<std::u16string>{u"msg"}, true);
        source_ = source.get();
        source_->interpreter = std::make_shared<fakes::Interpreter>(std::vector<fakes::Line>{{1, u"converted"}});
        sources.interpreterPlugIns = std::move(source);
        factory_ = std::make_unique<CDataInterpreterFactory>(config, std::move(sources));
        entry_ = std::make_shared<fakes::ItemCacheEntry>();
        // The tests change the entry after SetUp, and the cache sees the change because both refer
        // to one object.
        cache_->entry = entry_;
        path_ = folder_.Write("mail.msg", "on disk");
    }

    // Goes straight to CreateFromFactory with the one source, so the choice among candidates plays
    // no part. The pointer is returned after an expected failure too, for the caller to check that
    // it is empty.
    InterpreterPtr Create(const std::shared_ptr<INTERNAL_IFC::IContainerItem>& item, HRESULT expected = S_OK)
    {
        InterpreterPtr interpreter;
        EXPECT_EQ(factory_->CreateFromFactory(*source_, path_, item, &interpreter), expected);
        return interpreter;
    }

    TestFolder folder_;
    CStringW path_;
    std::shared_ptr<fakes::ItemCache> cache_;
    std::shared_ptr<fakes::ItemCacheEntry> entry_;
    fakes::Source* source_ = nullptr;
    std::unique_ptr<CDataInterpreterFactory> factory_;
};

TEST_F(CachedText, AnEntryWithTextIsReadInPlaceOfThePlugIn)
{
    // The bytes C3 A9 are é in UTF-8, and the newline splits the cached text into two lines.
    entry_->text = CStringA("caf\xc3\xa9\nline two");
    const auto interpreter = Create(std::make_shared<fakes::Item>());
    ASSERT_TRUE(dynamic_cast<CDataInterpreterCacheReader*>(interpreter.get()));
    // The plug-in is not even built, yet the reader below still reports the info of the source it
    // stands in for.
    EXPECT_EQ(source_->creates, 0);
    EXPECT_EQ(ReadTexts(*interpreter), (std::vector<std::u16string>{u"café", u"line two"}));
    EXPECT_EQ(interpreter->GetInfo(), source_->info);
}

TEST_F(CachedText, AnUnusableEntryOrNoItemLeavesTheCacheAside)
{
    entry_->text = CStringA("cached");
    entry_->state = INTERNAL_IFC::kCacheEntryUnusable;
    auto interpreter = Create(std::make_shared<fakes::Item>());
    EXPECT_TRUE(dynamic_cast<CCopyLockedFileInterpreter*>(interpreter.get()));
    EXPECT_EQ(ReadTexts(*interpreter, path_), std::vector<std::u16string>{u"converted"});

    // The count is taken after the lookup for the first item, so an equal count afterwards shows
    // that a null item causes none.
    const int lookups = cache_->lookups;
    interpreter = Create(nullptr);
    EXPECT_TRUE(dynamic_cast<CCopyLockedFileInterpreter*>(interpreter.get()));
    EXPECT_EQ(cache_->lookups, lookups);
}

TEST_F(CachedText, CachedTextOfAnotherCodePageFailsTheCandidate)
{
    // E9 is é in code page 1252, but the text is not converted. The plug-in does not step in
    // either: the caller gets kMissingInput and no interpreter.
    entry_->text = CStringA("caf\xe9");
    entry_->codePage = 1252;
    EXPECT_FALSE(Create(std::make_shared<fakes::Item>(), kMissingInput));
}

TEST(PlainTextInterpreter, ListedExtensionsAreReadAsUtf8)
{
    TestFolder folder;
    const std::string utf8 = "caf\xc3\xa9";
    // The first name shows that the list ignores case. The third is not listed, so C3 and A9
    // become two characters, Ã and ©. In the last, the mark FF FE outweighs the list and the rest
    // is read as UTF-16. Its length of 6 is given because the bytes contain nulls, and the literal
    // is split because the a would otherwise be read as part of the escape before it.
    const struct {
        const char* name;
        std::string bytes;
        const char16_t* text;
    } cases[] = {
        {"notes.TXT", utf8, u"café"},
        {"README", utf8, u"café"},
        {"other.dat", utf8, u"cafÃ©"},
        {"wide.txt",
         std::string("\xff\xfe"
                     "a\0b\0",
                     6),
         u"ab"},
    };
    auto config = Config();
    // A header size of 0 turns detection off; otherwise the unlisted file could be recognised as
    // UTF-8 from its bytes and the list would not be tested.
    config->SetUtf8Detection(0, 8);
    CDataInterpreterFactory factory(config);
    factory.SetUtf8Extensions({u"txt", u"|blank|"});
    for (const auto& c : cases) {
        const CStringW path = folder.Write(c.name, c.bytes);
        InterpreterPtr interpreter;
        ASSERT_GE(factory.CreateDefaultForFile(path, &interpreter), 0) << c.name;
        EXPECT_EQ(ReadTexts(*interpreter, path), std::vector<std::u16string>{c.text}) << c.name;
    }
}

TEST(PlainTextInterpreter, TheReadersWidthChoosesTheCoreInterpreter)
{
    TestFolder folder;
    CDataInterpreterFactory factory(Config());
    InterpreterPtr narrow;
    InterpreterPtr wide;
    ASSERT_GE(factory.CreateDefaultForFile(folder.Write("raw.dat", "plain ascii"), &narrow), 0);
    // The four bytes are the UTF-16 mark FF FE and the letter x as 78 00, so the reader delivers
    // wide text.
    ASSERT_GE(factory.CreateDefaultForFile(folder.Write("wide.dat", std::string("\xff\xfex\0", 4)), &wide), 0);
    EXPECT_TRUE(dynamic_cast<CCoreDataInterpreter<char>*>(narrow.get()));
    EXPECT_TRUE(dynamic_cast<CCoreDataInterpreter<WCHAR>*>(wide.get()));
}

TEST(PlainTextInterpreter, CoreInterpretersAreSharedOnlyWhenTheConfigurationSaysSo)
{
    for (const bool share : {false, true}) {
        CDataInterpreterFactory factory(Config(share));
        InterpreterPtr first;
        InterpreterPtr second;
        ASSERT_EQ(factory.CreateStringWInterpreter(u"one", &first), S_OK);
        ASSERT_EQ(factory.CreateStringWInterpreter(u"two", &second), S_OK);
        // When shared, both pointers hold one object, so the second creation also replaces the
        // text that the first would read.
        EXPECT_EQ(first == second, share);
        EXPECT_EQ(ReadTexts(*second), std::vector<std::u16string>{u"two"});
    }
}

TEST(PlainTextInterpreter, AFileThatCannotBeOpenedLeavesNoInterpreter)
{
    TestFolder folder;
    CDataInterpreterFactory factory(Config());
    InterpreterPtr interpreter;
    // Path only forms the name and writes nothing, so there is no file to open.
    EXPECT_LT(factory.CreateDefaultForFile(folder.Path("missing.txt"), &interpreter), 0);
    EXPECT_FALSE(interpreter);
}

}  // namespace
