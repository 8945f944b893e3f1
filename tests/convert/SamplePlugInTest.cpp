// The sample plug-in of the examples as the library drives it: its text, a document it cannot
// convert, and a conversion its observer cancels. Each leaves the temporary folder empty.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "Wordmill/interpret/convert/DataConverterInterpreter.h"
#include "Wordmill/interpret/plugins/ExtensionRegistrationData.h"
#include "Wordmill/interpret/plugins/PlugInInterpreterFactories.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "text/search/SearchFakes.h"
#include "text/tools/ToolsTestSupport.h"
#include "wordmill/CreateType.h"
#include "wordmill/OpenFile.h"

namespace {

class SamplePlugIn : public ::testing::Test {
protected:
    SamplePlugIn()
        : config_(search_fakes::Config()),
          text_(config_, MakePlugInInterpreterFactories(config_, &MakeTextConverterSource))
    {
        // One record serves both extensions, so html and rtf documents reach the same plug-in
        // class and the plug-in has to tell the formats apart itself.
        const auto record = converttest::FirstRecord(converttest::MakeSettings(
            u"[Plugin1]\nType=textconverter\nProgID=Sample.MarkupText\nLibrary=MarkupText.dll\n"));
        for (const char16_t* extension : {u"html", u"rtf"})
            text_.RegisterTextConverter(
                std::make_shared<CExtensionRegistrationData>(CStringW(extension), record, nullptr, 0, 0));
    }
    // Each loaded file object is local to Load and is released when it returns, so nothing in the
    // test body keeps a temporary file in use by now.
    void TearDown() override { EXPECT_EQ(toolstest::TempFolderFiles(), std::vector<std::string>()); }

    // Writes the document and loads it in one step. The text stays as it was when no file object
    // comes back, so callers pass an empty string or ignore it on failure.
    HRESULT Load(const std::string& name, const std::string& content, std::u16string* text,
                 INTERNAL_IFC::IWorkProgress* progress = nullptr)
    {
        folder_.Write(name, content);
        std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
        const HRESULT hr = text_.LoadTextWithCreateType(nullptr, CStringW(folder_.Windows(name)),
                                                        INTERNAL_IFC::kCreateRegisteredOnly, &file, progress);
        if (file)
            *text = file->GetText().str();
        return hr;
    }

    hosttest::ScratchFolder folder_;
    std::shared_ptr<CDataInterpreterConfig> config_;
    CTextLibData text_;
};

TEST_F(SamplePlugIn, GivesTheTextOfHtmlAndRtfDocuments)
{
    struct Case {
        std::string name;
        std::string content;
        std::u16string text;
    };
    // The bold tags inside "ground" and "barley" must not split the words, and the entity must
    // come out as a plain ampersand.
    const Case cases[] = {
        {"a.html", "<p>gr<b>ou</b>nd &amp; sifted</p>", u"ground & sifted"},
        {"b.rtf", "{\\rtf1\\ansi {\\b bar}ley\\par}", u"barley"},
        // The content decides, not the extension.
        {"c.html", "{\\rtf1 plain}", u"plain"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        EXPECT_GE(Load(c.name, c.content, &text), 0) << c.name;
        // Searching for the text instead of comparing it leaves room for line breaks that the
        // conversion puts around it.
        EXPECT_NE(text.find(c.text), std::u16string::npos) << c.name << ": " << hosttest::Narrow(text);
    }
}

TEST_F(SamplePlugIn, ADocumentItCannotConvertOrAConversionCancelledFails)
{
    LogCapture log;
    std::u16string text;
    // Two groups are opened and neither is closed, which the plug-in reports as a failure instead
    // of giving the text up to that point.
    EXPECT_LT(Load("broken.rtf", "{\\rtf1 the broken {\\b miller", &text), 0);
    EXPECT_TRUE(converttest::AnyLogged(log, E_FAIL, u"Converting file to text"));

    converttest::Progress cancelled(true);
    // The document itself is valid, so the progress object is the cause of this failure. The
    // capture spans both loads, and the different result codes keep their entries apart.
    EXPECT_EQ(Load("a.html", "<p>never read</p>", &text, &cancelled), E_ABORT);
    EXPECT_GT(cancelled.checks, 0);
    EXPECT_TRUE(converttest::AnyLogged(log, E_ABORT, u"Converting file to text"));
}

}  // namespace
