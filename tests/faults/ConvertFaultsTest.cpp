// Every stream call of a conversion, failed in turn: the convert-file manager, a load through a text
// converter that merges an embedded document, and the cache of converted text written and read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FaultFixtures.h"
#include "FaultRuns.h"
#include "LanguageIds.h"
#include "Wordmill/frame/LocalizedString.h"
#include "Wordmill/interpret/convert/ConvertFileMgr.h"
#include "Wordmill/interpret/convert/DataConverterInterpreter.h"
#include "Wordmill/interpret/plugins/ExtensionRegistrationData.h"
#include "Wordmill/interpret/plugins/LibraryMgr.h"
#include "Wordmill/interpret/plugins/PlugInInterpreterFactories.h"
#include "Wordmill/interpret/text/DataInterpreterCacheReader.h"
#include "Wordmill/interpret/text/DataInterpreterCacheWriter.h"
#include "Wordmill/interpret/text/DataInterpreterInfo.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/LogCapture.h"
#include "convert/ConvertTestSupport.h"
#include "text/search/SearchFakes.h"
#include "wordmill/CreateType.h"
#include "wordmill/ItemCache.h"
#include "wordmill/OpenFile.h"

using faults::Outcome;
using hosttest::ScratchFolder;
using namespace INTERNAL_IFC;

namespace {

constexpr char16_t kDocumentExtension[] = u"tcv";

// Only entries of the kind Error count; warnings or notes do not make a failure a reported one.
bool AnyErrorLogged(const LogCapture& log)
{
    for (const auto& entry : log.Entries())
        if (entry.kind == PREFHOLD::LogEntryKind::Error)
            return true;
    return false;
}

// Makes each byte of the file one character, without decoding, so a UTF-16 file comes out twice as
// long as its text. A missing file gives a marker of its own and so differs from an empty one.
std::u16string ReadTempFile(const std::shared_ptr<ITempFile>& file)
{
    std::string posix;
    if (!file || !WindowsPathToPosix(file->GetPath(), &posix))
        return u"<no file>";
    const std::string bytes = converttest::ReadPosixFile(posix);
    std::u16string units;
    // Going through unsigned char keeps high bytes positive: FF becomes U+00FF, where a signed
    // char would give U+FFFF.
    for (const unsigned char byte : bytes)
        units += static_cast<char16_t>(byte);
    return units;
}

// The lines of a text converter's document, long enough that its text is read in several pieces.
std::string ConverterLines()
{
    std::string lines;
    for (int i = 1; i <= faults::kDocumentLines; ++i)
        lines += "line " + std::to_string(i) + " of the converted document\n";
    return lines;
}

TEST(ConvertFaults, AFileConversionFailsOrHandsOverEveryFile)
{
    ScratchFolder folder;
    folder.Write("a.fcv", "content\ntextfile\n");
    const CStringW source(folder.Windows("a.fcv"));
    CConvertFileMgr manager(converttest::MakeSettings(
        converttest::ConverterRecord(1, u"fileconverter", test_converters::kFileConverterClass, u"fcv", u"pdf")));
    // Puts the converted file, its text file and its meta data file into one string, so that a
    // single comparison covers all three.
    const auto files = [](const std::shared_ptr<IConvertFileResult>& result) {
        return ReadTempFile(result->GetConvertedFile()) + u"|" + ReadTempFile(result->GetTextFile()) + u"|" +
               ReadTempFile(result->GetTextMetaFile());
    };
    const auto runs = faults::FailEachStreamCall(
        [&] {
            // Created anew in each run, so that an error logged in one run is not counted for
            // another.
            const LogCapture log;
            std::shared_ptr<IConvertFileResult> result;
            const HRESULT hr = manager.ConvertFile(source, u"pdf", &result, nullptr);
            // A success code without a result counts as a failure as well. The files are read only
            // if there is a result, since a null one cannot be asked for them.
            return Outcome{FAILED(hr) || !result, result ? files(result) : std::u16string(), {}, AnyErrorLogged(log)};
        },
        // Meta data that cannot be read leaves the converted file alone.
        {u"pdf:content\ntextfile\n|<no file>|<no file>"});
    // The run in which nothing fails pins down the whole result. Without it, a conversion that
    // always failed would pass.
    EXPECT_EQ(runs.clean.result, u"pdf:content\ntextfile\n|text|meta");
}

// A text object whose tcv files are read by the test module's text converter.
class ConverterFaults : public testing::Test {
protected:
    ConverterFaults()
        : config_(search_fakes::Config()),
          text_(config_, MakePlugInInterpreterFactories(config_, &MakeTextConverterSource))
    {
        converttest::RegisterTestTextConverter(text_, kDocumentExtension);
    }

    // Writes a document and returns its Windows path. The path can be ignored for a document that
    // is reached only by its name from another one.
    CStringW Document(const std::string& name, const std::string& lines)
    {
        folder_.Write(name, lines);
        return CStringW(folder_.Windows(name));
    }

    std::shared_ptr<CDataConverterInterpreter> MakeInterpreter()
    {
        // The library hands out a raw reference, which Adopt takes over so that it is released at
        // the end of this method. The interpreter keeps the object alive through the converter
        // interface queried from it.
        IUnknown* object = nullptr;
        EXPECT_EQ(CreateFromLibrary(test_converters::kModule, test_converters::kTextConverterClass, &object), S_OK);
        const auto unknown = CComPtr<IUnknown>::Adopt(object);
        CComPtr<IExtTextConverter> plugIn;
        EXPECT_EQ(plugIn.QueryFrom(unknown.get()), S_OK);
        auto interpreter = std::make_shared<CDataConverterInterpreter>(plugIn, config_, nullptr, false);
        // The interpreter is given the plain address of text_, so it must not be used after the
        // fixture is gone.
        interpreter->SetParentService(&text_);
        return interpreter;
    }

    ScratchFolder folder_;
    // Has to stay above text_: members are built in the order they are declared, and text_ is
    // built from this configuration.
    std::shared_ptr<CDataInterpreterConfig> config_;
    CTextLibData text_;
};

TEST_F(ConverterFaults, ALoadThatMergesAnEmbeddedDocumentFailsOrGivesTheMergedText)
{
    // The main document names this one in its "embed" line, so it has to be there before the load
    // starts.
    Document("inner.tcv", "inner words\n");
    const CStringW path = Document("main.tcv", "A\nembed Budget inner.tcv\nB\n");
    const std::u16string label =
        u"\r\n**** " + std::u16string(GetLocalizedString(TextId::Attachment)) + u" - Budget ****\r\n";
    // What stands in place of the embedded text when that document could not be read: its label,
    // the mark P-1# that the plug-in wrote for it, and the word for an error.
    const std::u16string unread = std::u16string(GetLocalizedString(TextId::EmbeddedFile)) + u": P-1# (" +
                                  GetLocalizedString(TextId::SeverityError) + u")";
    const auto runs = faults::FailEachStreamCall(
        [&] {
            const LogCapture log;
            std::shared_ptr<IOpenFile> file;
            const HRESULT hr = text_.LoadTextWithCreateType(nullptr, path, kCreateRegisteredOnly, &file, nullptr);
            return Outcome{
                FAILED(hr) || !file, file ? file->GetText().str() : std::u16string(), {}, AnyErrorLogged(log)};
        },
        // The text as the plug-in wrote it, and the embedded document shown by its label.
        {u"A\r\nP-1#\r\nB\r\n", u"A\r\n" + label + unread + u"\r\nB\r\n"});
    // With no fault the mark P-1# is gone: the heading with the name Budget and the embedded text
    // stand between the lines A and B.
    EXPECT_EQ(runs.clean.result, u"A\r\n" + label + u"inner words\r\n\r\nB\r\n");
}

// The host's cache of converted text: keeps what it is given.
class KeepingCache final : public IItemCache {
public:
    int GetMaxTextLength() override { return kMaxLength; }
    // Succeeds without setting an entry, which means that nothing is cached yet.
    HRESULT LookupEntry(std::shared_ptr<IItemCacheEntry>*, const std::shared_ptr<IContainerItem>&,
                        const std::shared_ptr<IDataInterpreterInfo>&) override
    {
        return S_OK;
    }
    HRESULT StoreText(const std::shared_ptr<IContainerItem>&, const CStringA& text, int, const CStringW& hash,
                      const std::shared_ptr<IDataInterpreterInfo>&, const std::shared_ptr<ITempFile>&) override
    {
        // Joins the hash and the text with a bar, each byte of the text becoming one character. An
        // empty string means that nothing was stored.
        stored = hash.str() + u"|" + std::u16string(text.view().begin(), text.view().end());
        return S_OK;
    }
    HRESULT PrepareMetaFile(const std::shared_ptr<IItemCacheEntry>&) override { return S_OK; }

    std::u16string stored;

private:
    static constexpr int kMaxLength = 1 << 20;
};

TEST_F(ConverterFaults, TheCacheKeepsAConvertedTextWholeOrNotAtAll)
{
    const CStringW path = Document("long.tcv", ConverterLines());
    const auto info = std::make_shared<CDataInterpreterInfo>(CStringA("conv"), 1, true, CStringW(u"Conv"),
                                                             kInterpreterTextInterpreter);
    const auto runs = faults::FailEachStreamCall([&] {
        // A new cache for each run, so that what it holds at the end was stored by that run alone.
        const auto cache = std::make_shared<KeepingCache>();
        CDataInterpreterCacheWriter writer(cache, nullptr, MakeInterpreter(), info, nullptr);
        Outcome outcome;
        HRESULT hr = writer.Open(path);
        const auto line = std::make_shared<CSearchLine>(false);
        // Ends at the first status other than S_OK, be it the end of the input or a failure. If
        // opening already failed, no line is read and that result is the one judged below.
        while (hr == S_OK) {
            hr = writer.GetNextLine(line);
            if (hr == S_OK)
                outcome.result += line->TextRecord().GetWideText().str() + u"\n";
        }
        // After a failed read Close is not called here, as the first condition already decides.
        // After a clean end a failure to close still counts, since the text may be stored only
        // then.
        outcome.failureReported = FAILED(hr) || FAILED(writer.Close());
        outcome.kept = cache->stored;
        return outcome;
    });
    // Shows that a run without faults does store a text, with its hash in front. Otherwise a
    // writer that never stored anything would meet the rule of whole or not at all.
    EXPECT_TRUE(runs.clean.kept.starts_with(u"SHA-1:")) << faults::Printable(runs.clean.kept);
}

// A cache entry that has a text but no meta data: GetMetaFile succeeds and leaves its output as it
// was.
class CachedEntry final : public IItemCacheEntry {
public:
    explicit CachedEntry(CStringA text) : text_(std::move(text)) {}
    void GetText(CStringA* out) override { *out = text_; }
    int GetCodePage() override { return kCachedTextAnsi; }
    bool HasText() override { return true; }
    int GetState() override { return 0; }
    std::int64_t GetMetaNumber() override { return -1; }
    HRESULT GetMetaFile(std::shared_ptr<ITempFile>*) override { return S_OK; }

private:
    CStringA text_;
};

TEST(CacheFaults, ACachedTextIsHandedOutAsAWholeFileOrNotAtAll)
{
    const std::string lines = ConverterLines();
    const auto entry = std::make_shared<CachedEntry>(CStringA(lines));
    // Made once and used by all the runs, so a run that fails must leave the reader fit to hand
    // out the whole text in a later one.
    CDataInterpreterCacheReader reader(std::make_shared<KeepingCache>(), entry, nullptr);
    const auto runs = faults::FailEachStreamCall([&] {
        std::shared_ptr<ITempFile> file;
        const HRESULT hr = reader.GetTextFile(&file);
        return Outcome{FAILED(hr) || !file, file ? ReadTempFile(file) : std::u16string(), {}};
    });
    // The file is UTF-16 with a mark: one unit for each ASCII character and one for the mark, two
    // bytes each, and ReadTempFile gives one character per byte. Ten characters would thus give 2
    // * (10 + 1) = 22.
    EXPECT_EQ(runs.clean.result.size(), 2 * (lines.size() + 1));
}

}  // namespace
