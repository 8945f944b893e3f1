// The strippers and the transform engine as a host meets them: made by the exports, fed from real
// files, run through the public headers and the shared libraries alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Prefhold.h"
#include "host/HostTestSupport.h"
#include "platform/XmlDom.h"
#include "textutil/TransformFixtures.h"
#include "wordmill/Error.h"
#include "wordmill/Wordmill.h"

using hosttest::ScratchFolder;

namespace {

// Accepts any success code, since a file read to its end does not report S_OK. The line count is
// not wanted here, so a null pointer is passed for it.
std::u16string LoadText(const ScratchFolder& folder, const char* name)
{
    CStringW text;
    EXPECT_GE(WORDMILL::LoadTextFile(CStringW(folder.Windows(name)), &text, nullptr), 0) << name;
    return text.str();
}

TEST(TextUtilExports, StripsAnHtmlFile)
{
    ScratchFolder folder;
    folder.Write("page.html",
                 "<!DOCTYPE html>\n<html><head><title>Title</title>\n"
                 "<style>body { font: 1em serif; }</style>\n"
                 "<script>if (a<b && c>d) { document.write('<p>no</p>'); }</script></head>\n"
                 "<body>\n<h1>Caf&eacute; &amp; more</h1>\n"
                 "<p>AT&T is &lt;here&gt;&nbsp;&#x1F600;</p><!-- a comment -->\n"
                 "<table><tr><td>a</td><td>b</td></tr></table>\n"
                 "<pre>\n  keep  this</pre>\n</body>\n</html>\n");
    std::shared_ptr<INTERNAL_IFC::ITextStripper> stripper;
    ASSERT_EQ(WORDMILL::CreateHTMLStripper(&stripper), S_OK);
    ASSERT_TRUE(stripper);
    // The HTML stripper overwrites what the string held, whereas the RTF stripper in the next test
    // adds to it. Code that uses both has to allow for the difference.
    std::u16string text = u"replaced";
    EXPECT_EQ(stripper->Strip(LoadText(folder, "page.html"), text), S_OK);
    EXPECT_EQ(text, u"Caf\u00e9 & more\r\n\r\nAT&T is <here> \U0001F600\r\n\r\na b\r\n\r\n  keep  this\r\n");
    EXPECT_EQ(WORDMILL::CreateHTMLStripper(nullptr), E_POINTER);
}

TEST(TextUtilExports, StripsAnRtfFile)
{
    ScratchFolder folder;
    // \bin4 announces four raw bytes, here "ab}c". The brace among them is data; a stripper that
    // took it for the end of the group would let "c" into the text. The font, colour, style, info,
    // generator and header groups give no text either.
    folder.Write("letter.rtf",
                 "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times;}}{\\colortbl;\\red255\\green0\\blue0;}\n"
                 "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret title}{\\author Someone}}\n"
                 "{\\*\\generator Writer 1.0;}{\\header Page header}\\pard\\plain\\fs24\n"
                 "Dear caf\\'e9 owner,\\par\n\\tab {\\b bold} and \\{braces\\}\\line\n"
                 "{\\pict\\wmetafile8\\bin4 ab}c}done\\par\n}");
    std::shared_ptr<INTERNAL_IFC::ITextStripper> stripper;
    ASSERT_EQ(WORDMILL::CreateRTFStripper(&stripper), S_OK);
    ASSERT_TRUE(stripper);
    // The prefix has to survive, as this stripper appends to the string.
    std::u16string text = u"kept:";
    EXPECT_EQ(stripper->Strip(LoadText(folder, "letter.rtf"), text), S_OK);
    EXPECT_EQ(text, u"kept:Dear caf\u00e9 owner,\r\n\tbold and {braces}\r\ndone\r\n");
    EXPECT_EQ(WORDMILL::CreateRTFStripper(nullptr), E_POINTER);
}

// Gives a fresh store in which only the class of the XML document is set. The engine key is
// missing, so a test that leaves it alone gets the default engine.
std::shared_ptr<PREFHOLD::IConfigStore> Configuration()
{
    std::shared_ptr<PREFHOLD::IConfigStore> store;
    EXPECT_EQ(PREFHOLD::CreateBlankConfigDataMgr(&store), S_OK);
    store->SetString(XSLTRANSFORM::kSection, XSLTRANSFORM::kDocumentClassKey, kXmlDocumentProgId);
    return store;
}

TEST(TextUtilExports, MakesATransformEngineAsTheConfigurationSays)
{
    struct Case {
        const char* what;
        const char16_t* engine;
        HRESULT hr;
        bool made;
    };
    // The setting "1" succeeds and yet makes nothing, so a caller has to test the pointer as well
    // as the result. Values outside the known ones fail, negative ones included.
    const Case cases[] = {
        {"no setting", nullptr, S_OK, true},
        {"the document engine", u"0", S_OK, true},
        {"no engine", u"1", S_OK, false},
        {"an unknown engine", u"2", E_FAIL, false},
        {"a negative engine", u"-1", E_FAIL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so that the engine set by one does not carry over to the
        // next.
        const auto configuration = Configuration();
        if (c.engine)
            configuration->SetString(XSLTRANSFORM::kSection, XSLTRANSFORM::kEngineKey, c.engine);
        std::shared_ptr<INTERNAL_IFC::IXSLTransform> engine;
        EXPECT_EQ(WORDMILL::CreateTransformEngine(configuration, &engine), c.hr);
        EXPECT_EQ(engine != nullptr, c.made);
    }

    // Without an engine to make, the holder keeps what it had.
    const auto configuration = Configuration();
    std::shared_ptr<INTERNAL_IFC::IXSLTransform> engine;
    ASSERT_EQ(WORDMILL::CreateTransformEngine(configuration, &engine), S_OK);
    // A second reference to the first engine, for comparing afterwards: it shows that the call
    // left the holder alone and did not clear it or put a new engine there.
    const auto earlier = engine;
    configuration->SetInt(XSLTRANSFORM::kSection, XSLTRANSFORM::kEngineKey, XSLTRANSFORM::kEngineNone);
    EXPECT_EQ(WORDMILL::CreateTransformEngine(configuration, &engine), S_OK);
    EXPECT_EQ(engine, earlier);
    EXPECT_EQ(WORDMILL::CreateTransformEngine(nullptr, &engine), E_POINTER);
    EXPECT_EQ(WORDMILL::CreateTransformEngine(configuration, nullptr), E_POINTER);
}

TEST(TextUtilExports, TransformsRealFilesAndThrowsItsFailures)
{
    ScratchFolder folder;
    folder.Write("data.xml", transformtest::kData);
    folder.Write("items.xsl", transformtest::kItemsStyleSheet);
    // The style sheet it includes exists beside it and works by itself, as the first
    // transformation shows. The failure therefore comes from the include being refused, not from a
    // file that cannot be found.
    folder.Write("include.xsl",
                 "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                 "<xsl:include href=\"items.xsl\"/></xsl:stylesheet>");
    std::shared_ptr<INTERNAL_IFC::IXSLTransform> engine;
    ASSERT_EQ(WORDMILL::CreateTransformEngine(Configuration(), &engine), S_OK);
    ASSERT_TRUE(engine);
    CStringW result;
    EXPECT_EQ(engine->Transform(CStringW(folder.Windows("data.xml")), CStringW(folder.Windows("items.xsl")), result),
              S_OK);
    EXPECT_EQ(result, transformtest::kItemsText);

    // Transform throws its failures, so the line after the call is reached only if the include was
    // accepted. An exception of another type is not caught here and fails the test too.
    try {
        engine->Transform(CStringW(folder.Windows("data.xml")), CStringW(folder.Windows("include.xsl")), result);
        ADD_FAILURE() << "an include was let through";
    } catch (const CCP_Exception& e) {
        EXPECT_EQ(e.GetHResult(), E_ACCESSDENIED);
        EXPECT_EQ(e.GetContext(), u"Transforming node");
    }
    EXPECT_EQ(result, transformtest::kItemsText) << "the result is written only on success";
}

}  // namespace
