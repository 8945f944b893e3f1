/*
 * Drives CTextLibData through its public calls and checks which interpreter, reader or text comes
 * back. Tests that need a plug-in build WithPlugIn, which hands the library a scripted source and
 * keeps pointers to it, so a test can call the library and then look at what reached the plug-in.
 * The others build CTextLibData from a plain Config() and mostly read real files written to a
 * TestFolder. Results matter in two ways: a call may succeed and still leave the out pointer
 * empty, so the tests check the HRESULT and the pointer separately. The character translation list
 * is shared by the whole process, so the test that replaces it holds a guard.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fakes.h"
#include "Spoolkit.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "Wordmill/interpret/text/FileHashInterpreter.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "Wordmill/linelist/SearchLine.h"
#include "support/TestFolder.h"
#include "text/TranslationListGuard.h"
#include "wordmill/CreateType.h"
#include "wordmill/FileHash.h"
#include "wordmill/OpenFile.h"

namespace {

using namespace INTERNAL_IFC;
using InterpreterPtr = std::shared_ptr<IDataInterpreter>;

using fakes::Config;
using fakes::ReadTexts;

// A text object whose interpreter plug-ins serve "fake" files with a scripted interpreter.
struct WithPlugIn {
    // The member initialisers have run before this body starts, so plugIn already exists when it
    // is given to the source.
    WithPlugIn()
    {
        RegisteredInterpreterFactories sources;
        auto made = std::make_unique<fakes::Source>(std::set<std::u16string>{u"fake"});
        // The raw pointer is taken before made is moved away. The move changes the owner, not the
        // address, so the pointer still reaches the same object inside the library.
        source = made.get();
        source->interpreter = plugIn;
        sources.interpreterPlugIns = std::move(made);
        text = std::make_unique<CTextLibData>(Config(), std::move(sources));
        path = folder.Write("item.fake", "the file itself");
    }

    // Members are destroyed in reverse order, so text goes first and the folder with its file
    // outlives it.
    TestFolder folder;
    CStringW path;
    // Shared with the source, so a test can read what the library set on this interpreter after a
    // call.
    std::shared_ptr<fakes::Interpreter> plugIn =
        std::make_shared<fakes::Interpreter>(std::vector<fakes::Line>{{1, u"plug-in text"}});
    // Not owned: it points into the factories moved into text and may be used only while text
    // lives.
    fakes::Source* source = nullptr;
    std::unique_ptr<CTextLibData> text;
};

// The least a registration can say: an extension and a ProgID, with no library, configuration or
// folder filter behind it.
class RegistrationOf final : public IExtensionRegistrationData {
public:
    explicit RegistrationOf(const char16_t* extension) : extension_(extension) {}
    CStringW GetExtension() override { return extension_; }
    CStringW GetProgID() override { return u"Fake.Reader"; }
    std::u16string GetRecordValue() override { return {}; }
    bool HasProgID() override { return true; }
    bool HasLibrary() override { return false; }
    bool ShouldKeepText() override { return false; }
    CStringW GetLibrary() override { return {}; }
    std::shared_ptr<IConfigDataMgr> GetConfigDataMgr() override { return nullptr; }
    std::shared_ptr<IConfigInterpreter> GetConfigRecord() override { return nullptr; }
    CStringW GetSetupInfo() override { return {}; }
    bool GetRegistrationFlag() override { return false; }
    std::function<bool(const CStringW&)> GetFolderFilter() override { return {}; }
    int GetVersion() override { return 0; }

private:
    CStringW extension_;
};

// The item's folder flag decides before the create type does: the answer is an interpreter that
// opens but yields no texts, not an empty pointer, even for a path that does not exist.
TEST(TextLibData, AFolderGetsAnEmptyTextWhateverTheCreateType)
{
    const auto folder = std::make_shared<fakes::Item>();
    folder->folder = true;
    CTextLibData text(Config());
    // Without hash types kCreateHash would give no interpreter for a file, so they are set to make
    // that create type a real rival to the folder rule.
    text.SetHashTypes(FILEHASH::kSha1);
    fakes::RunningStatus status;
    for (const int createType : {kCreateHash, kCreateDefault, kCreateRegisteredOrDefault, kCreateRegisteredOnly, 5}) {
        InterpreterPtr interpreter;
        EXPECT_EQ(text.GetInterpreterForItem(u"C:\\no such folder", createType, &interpreter, folder, &status, nullptr),
                  S_OK);
        ASSERT_TRUE(interpreter) << createType;
        EXPECT_TRUE(ReadTexts(*interpreter, u"C:\\no such folder").empty());
    }
}

// The file holds one text and the plug-in serves another, so the text read back tells which
// interpreter was chosen. The values 5 and 0x1234 read the file just as kCreateDefault does.
TEST(TextLibData, TheCreateTypeChoosesTheInterpreter)
{
    WithPlugIn t;
    const struct {
        int createType;
        std::vector<std::u16string> texts;
    } cases[] = {
        {kCreateDefault, {u"the file itself"}},
        {5, {u"the file itself"}},
        {0x1234, {u"the file itself"}},
        {kCreateRegisteredOrDefault, {u"plug-in text"}},
        {MakeCreateType(kCreateRegisteredOnly, kPassBoth), {u"plug-in text"}},
        {MakeCreateType(kCreateRegisteredOnly, kPassFirst), {u"plug-in text"}},
    };
    for (const auto& c : cases) {
        InterpreterPtr interpreter;
        // Any success code will do here; failing HRESULTs are negative.
        EXPECT_GE(t.text->GetInterpreterForItem(t.path, c.createType, &interpreter, nullptr, nullptr, nullptr), 0);
        ASSERT_TRUE(interpreter) << c.createType;
        EXPECT_EQ(ReadTexts(*interpreter, t.path), c.texts) << c.createType;
    }
    // The plug-in answers in the first pass, so asking for the second pass alone finds nothing:
    // S_FALSE, which is still a success code, and no interpreter. A caller has to look at the
    // pointer.
    InterpreterPtr none;
    EXPECT_EQ(t.text->GetInterpreterForItem(t.path, MakeCreateType(kCreateRegisteredOnly, kPassSecond), &none, nullptr,
                                            nullptr, nullptr),
              S_FALSE);
    EXPECT_FALSE(none);
}

// The same gap shows up differently in two calls: GetInterpreterForItem returns S_OK with an empty
// pointer, while LoadTextWithCreateType reports kNoInterpreter. Setting the types later works on
// the same object.
TEST(TextLibData, TheHashInterpreterExistsOnlyOnceHashTypesAreSet)
{
    TestFolder folder;
    const CStringW path = folder.Write("abc.txt", "abc");
    CTextLibData text(Config());
    InterpreterPtr interpreter;
    EXPECT_EQ(text.GetInterpreterForItem(path, kCreateHash, &interpreter, nullptr, nullptr, nullptr), S_OK);
    EXPECT_FALSE(interpreter);
    std::shared_ptr<IOpenFile> file;
    EXPECT_EQ(text.LoadTextWithCreateType(nullptr, path, kCreateHash, &file, nullptr), kNoInterpreter);
    EXPECT_FALSE(file);

    EXPECT_EQ(text.SetHashTypes(FILEHASH::kSha1), S_OK);
    EXPECT_GE(text.LoadTextWithCreateType(nullptr, path, kCreateHash, &file, nullptr), 0);
    ASSERT_TRUE(file);
    // The text is the hash name, a colon and the 40 lowercase hex digits of the SHA-1 of the three
    // bytes "abc".
    EXPECT_EQ(file->GetText(), u"SHA-1:a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(TextLibData, InterpretersAreGivenProgressOrStatusAndTheParentService)
{
    WithPlugIn t;
    fakes::RunningStatus status;
    InterpreterPtr interpreter;
    ASSERT_EQ(
        t.text->GetInterpreterForItem(t.path, kCreateRegisteredOrDefault, &interpreter, nullptr, &status, nullptr),
        S_OK);
    EXPECT_EQ(t.plugIn->status, &status);
    EXPECT_EQ(t.plugIn->progress, nullptr);
    // The plug-in is handed the text object seen as its parent-service base. The cast names that
    // base, whose address may differ from that of the whole object.
    EXPECT_EQ(t.plugIn->parent, static_cast<IDataInterpreterParentService*>(t.text.get()));
}

// The two bytes C3 A9 are one é in UTF-8 but two characters when read byte by byte, so the text
// shows whether the extension counted as UTF-8.
TEST(TextLibData, Utf8ExtensionsCompareExactly)
{
    TestFolder folder;
    const CStringW path = folder.Write("a.txt", "caf\xc3\xa9");
    auto config = Config();
    config->SetUtf8Detection(0, 8);
    CTextLibData text(config);
    // The steps build on each other: "TXT" does not match a.txt and the bytes stay apart, then
    // "txt" is added beside it and matches.
    const struct {
        const char16_t* added;
        const char16_t* read;
    } steps[] = {{u"TXT", u"cafÃ©"}, {u"txt", u"café"}};
    for (const auto& step : steps) {
        EXPECT_EQ(text.AddUtf8Extension(step.added), S_OK);
        std::shared_ptr<IOpenFile> file;
        EXPECT_GE(text.LoadText(path, &file), 0);
        EXPECT_EQ(file->GetText(), step.read);
    }
    // Setting the list replaces it as a whole, so an empty one also drops the "txt" added above.
    EXPECT_EQ(text.SetUtf8Extensions({}), S_OK);
    std::shared_ptr<IOpenFile> file;
    EXPECT_GE(text.LoadText(path, &file), 0);
    EXPECT_EQ(file->GetText(), u"cafÃ©");
}

// WithPlugIn fills in just the interpreter plug-ins, so that registration is taken and counted,
// while converters and default interpreters have no source to go to and get S_FALSE.
TEST(TextLibData, RegistrationsGoToTheirSourcesOrAreRefused)
{
    WithPlugIn t;
    const auto registration = std::make_shared<RegistrationOf>(u"fake");
    EXPECT_EQ(t.text->RegisterInterpreter(registration), S_OK);
    EXPECT_EQ(t.source->registrations, 1);
    EXPECT_EQ(t.text->RegisterTextConverter(registration), S_FALSE);
    EXPECT_EQ(t.text->RegisterDefaultInterpreter(registration), S_FALSE);
    // No IFilter is installed for any extension here.
    EXPECT_EQ(t.text->RegisterIFilter(registration, kIFilterListBeforePlugIns), S_FALSE);
    constexpr int kNoSuchList = 2;
    EXPECT_EQ(t.text->RegisterIFilter(registration, kNoSuchList), S_FALSE);

    EXPECT_TRUE(t.text->HasRegisteredInterpreter(u"fake"));
    EXPECT_FALSE(t.text->HasRegisteredInterpreter(u"FAKE"));
    std::shared_ptr<IDataInterpreterInfo> info;
    // The extension of a path is found here in upper case too, unlike the bare extension given to
    // HasRegisteredInterpreter above.
    EXPECT_EQ(t.text->GetInterpreterInfo(u"C:\\x.FAKE", &info), S_OK);
    EXPECT_EQ(info, t.source->info);
    EXPECT_EQ(t.text->GetInterpreterInfo(u"C:\\x.txt", &info), S_FALSE);
    // A miss must also clear the out pointer, which was last written by the successful call.
    EXPECT_FALSE(info);
}

TEST(TextLibData, TranslationUsesTheLibrarysOwnOptions)
{
    CTextLibData text(Config());
    // Starts filled, to show that translating an empty string clears the output and does not leave
    // it alone.
    std::u16string out = u"old";
    EXPECT_EQ(text.TranslateWString(u"", &out), S_OK);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(text.TranslateWString(u"\uFB01ne", &out), S_OK);
    EXPECT_EQ(out, u"fine");

    CStringW inPlace = u"\uFB02at";
    EXPECT_EQ(text.TranslateString(&inPlace), S_OK);
    EXPECT_EQ(inPlace, u"flat");

    CStringW buffer = u"\uFB00";
    fakes::Stream stream;
    EXPECT_EQ(text.TranslateBuffer(buffer, &stream), S_OK);
    EXPECT_EQ(stream.text, u"ff");
    // The buffer form writes to the stream and leaves its source as it was: still the one
    // ligature, not the two letters.
    EXPECT_EQ(buffer.GetLength(), 1);
}

TEST(TextLibData, TranslationTakesUpAListLoadedAfterItsFirstUse)
{
    TranslationListGuard guard;
    CTextLibData text(Config());
    std::u16string out;
    // This first call is needed: it makes the library translate with the old list, so a result
    // kept from it would show up as "x" after the replacement.
    ASSERT_EQ(text.TranslateWString(u"x", &out), S_OK);
    EXPECT_EQ(out, u"x");
    ReplaceCharTranslationList({{u'x', u'y'}});
    EXPECT_EQ(text.TranslateWString(u"x", &out), S_OK);
    EXPECT_EQ(out, u"y");
}

TEST(TextLibData, DefaultAndStreamInterpretersComeOpened)
{
    TestFolder folder;
    const CStringW path = folder.Write("two.txt", "one\r\ntwo");
    CTextLibData text(Config());
    InterpreterPtr interpreter;
    ASSERT_GE(text.CreateDefaultInterpreter(path, &interpreter), 0);
    const auto line = std::make_shared<CSearchLine>(false);
    // No Open call comes before this: the interpreter is delivered ready to read.
    ASSERT_EQ(interpreter->GetNextLine(line), S_OK);
    EXPECT_EQ(line->TextRecord().GetWideText(), u"one");

    InterpreterPtr missing;
    EXPECT_LT(text.CreateDefaultInterpreter(folder.Path("missing.txt"), &missing), 0);
    EXPECT_FALSE(missing);

    // Detection reads from the stream's position: each call gets a stream of its own.
    const CStringW wide = folder.Write("wide.txt", std::string("\xff\xfeh\0i\0", 6));
    std::shared_ptr<IFileStream> stream;
    ASSERT_GE(SPOOLKIT::OpenRead(wide.str(), 0, &stream), 0);
    std::shared_ptr<IDataInterpreterReader> reader;
    ASSERT_GE(text.CreateReader(stream, 0, false, &reader), 0);
    EXPECT_EQ(reader->GetCodePage(), kReaderDeliversWide);
    ASSERT_GE(SPOOLKIT::OpenRead(wide.str(), 0, &stream), 0);
    ASSERT_GE(text.CreateTextFileInterpreter(stream, 0, false, &interpreter), 0);
    line->Reset();
    ASSERT_EQ(interpreter->GetNextLine(line), S_OK);
    EXPECT_EQ(line->TextRecord().GetWideText(), u"hi");
}

}  // namespace
