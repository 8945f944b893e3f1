// The XSL transform on real files and the real XSLT processor: results, the configured class, the
// failures with their contexts, and a style sheet or document that reaches for what it must not.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Prefhold.h"
#include "TransformFixtures.h"
#include "Wordmill/textutil/MSXMLTransform.h"
#include "platform/XmlDom.h"
#include "wordmill/Error.h"

using hosttest::ScratchFolder;
using hosttest::U16;
using transformtest::StyleSheet;

namespace {

// Expected when the data or the style sheet is missing or not well formed. A source that may not
// be read at all gives E_ACCESSDENIED instead.
inline constexpr HRESULT kNotLoaded = MakeHResult(0x80040612);
// Stands in an Outcome for a transform that returned normally; real contexts come from exceptions.
inline constexpr char16_t kNoContext[] = u"";

// Builds the store from which an engine reads its document class. An empty name leaves the key out
// altogether, which is how a missing setting is tested.
std::shared_ptr<PREFHOLD::IConfigStore> Configuration(const std::u16string& documentClass)
{
    std::shared_ptr<PREFHOLD::IConfigStore> store;
    EXPECT_EQ(PREFHOLD::CreateBlankConfigDataMgr(&store), S_OK);
    if (!documentClass.empty())
        store->SetString(XSLTRANSFORM::kSection, XSLTRANSFORM::kDocumentClassKey, documentClass);
    return store;
}

// Joins the two ways a transform can answer, a returned code or a thrown CCP_Exception, so that a
// table row can state both alike.
struct Outcome {
    HRESULT hr;
    std::u16string context;
    std::u16string result;
};

Outcome Transform(INTERNAL_IFC::IXSLTransform& engine, const std::u16string& data, const std::u16string& styleSheet)
{
    // A preset that no style sheet here produces. Finding it after a failure shows that the result
    // was not written, and a success with an empty result must replace it.
    CStringW result(u"untouched");
    try {
        const HRESULT hr = engine.Transform(CStringW(data), CStringW(styleSheet), result);
        return {hr, kNoContext, result.str()};
    } catch (const CCP_Exception& e) {
        return {e.GetHResult(), e.GetContext(), result.str()};
    }
}

// Makes a new store and engine for each call, so tests using this overload share no engine state.
// The configuration and thread tests keep one engine and call the other overload.
Outcome Transform(const std::u16string& data, const std::u16string& styleSheet,
                  const std::u16string& documentClass = kXmlDocumentProgId)
{
    CMSXMLTransform engine(Configuration(documentClass));
    return Transform(engine, data, styleSheet);
}

// Gives each test its own scratch folder with a good data file and a good style sheet, so a
// failing case can pair one faulty file with one that works.
class TransformTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_.Write("data.xml", transformtest::kData);
        folder_.Write("items.xsl", transformtest::kItemsStyleSheet);
    }
    // The engine is given paths in Windows form; URLs and mkdir need folder_.Posix instead.
    std::u16string Path(const char* name) const { return folder_.Windows(name); }

    ScratchFolder folder_;
};

TEST_F(TransformTest, GivesTheTextOfTheResultWhateverEncodingItNames)
{
    // ISO-8859-1 has no euro sign, yet the result must hold it as it is: the output is handed back
    // as UTF-16 text, and the named encoding survives only in the XML declaration.
    folder_.Write("xml.xsl",
                  "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                  "<xsl:output method=\"xml\" encoding=\"ISO-8859-1\"/>"
                  "<xsl:template match=\"/\"><r><xsl:value-of select=\"list/item[2]\"/></r></xsl:template>"
                  "</xsl:stylesheet>");
    folder_.Write("html.xsl",
                  "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                  "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><body><p>"
                  "<xsl:value-of select=\"list/item[1]\"/></p></body></html></xsl:template></xsl:stylesheet>");
    folder_.Write("empty.xsl", StyleSheet(""));
    // The mark FF FE and eight two-byte units, 2 + 16 = 18 bytes. The length is passed because the
    // text holds zero bytes; without it the string would end after the first less-than sign.
    folder_.Write("utf16.xml", std::string("\xFF\xFE<\0r\0>\0\xE9\0<\0/\0r\0>\0", 18));
    folder_.Write("copy.xsl", StyleSheet("<xsl:value-of select=\"r\"/>"));
    struct Case {
        const char* what;
        const char* data;
        const char* styleSheet;
        std::u16string result;
    };
    const Case cases[] = {
        {"text", "data.xml", "items.xsl", transformtest::kItemsText},
        {"xml", "data.xml", "xml.xsl", u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>tw\u00f6 \u20ac</r>\n"},
        {"html", "data.xml", "html.xsl", u"<html><body><p>one</p></body></html>\n"},
        {"an empty result", "data.xml", "empty.xsl", u""},
        {"a document in UTF-16", "utf16.xml", "copy.xsl", u"\u00e9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Transform(Path(c.data), Path(c.styleSheet));
        EXPECT_EQ(outcome.hr, S_OK);
        EXPECT_EQ(outcome.context, kNoContext);
        EXPECT_EQ(outcome.result, c.result);
    }
}

TEST_F(TransformTest, TakesFileUrlsAndPathsWithBlanks)
{
    ScratchFolder spaced;
    // The name holds a blank and e acute as its UTF-8 bytes C3 A9, two things that are written
    // differently in a path and in a URL.
    const std::string folder = spaced.Posix("with space \xC3\xA9");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    spaced.Write("with space \xC3\xA9/data.xml", transformtest::kData);
    spaced.Write("with space \xC3\xA9/items.xsl", transformtest::kItemsStyleSheet);
    // The Posix path starts with a slash, so this URL has an empty host. The last check of the
    // test names localhost there, which must lead to the same file.
    const std::u16string dataUrl = u"file://" + U16(folder_.Posix("data.xml"));
    // The blank is written %20 and the letter %C3%A9, one escape for each byte, so the engine has
    // to decode the URL before it can find the file.
    const std::u16string escapedUrl = u"file://" + U16(spaced.Posix("with%20space%20%C3%A9/items.xsl"));
    EXPECT_EQ(Transform(dataUrl, escapedUrl).result, transformtest::kItemsText);
    EXPECT_EQ(Transform(spaced.Windows("with space \xC3\xA9/data.xml"), escapedUrl).result, transformtest::kItemsText);
    EXPECT_EQ(Transform(u"file://localhost" + U16(folder_.Posix("data.xml")), Path("items.xsl")).result,
              transformtest::kItemsText);
}

TEST_F(TransformTest, FindsTheDocumentClassByProgIdOrClsid)
{
    WCHAR clsid[kGuidTextBufferLength];
    // StringFromGUID2 returns the number of characters with the ending null, or 0 if the buffer is
    // too small, so equality means that the text fills the buffer exactly.
    ASSERT_EQ(StringFromGUID2(CLSID_XmlDocument, clsid, kGuidTextBufferLength), kGuidTextBufferLength);
    struct Case {
        std::u16string documentClass;
        HRESULT hr;
    };
    // Text that is neither a known ProgID nor a well-formed CLSID gives CO_E_CLASSSTRING, and so
    // does a missing setting. The CLSID ending in 1 can be parsed, so it gets as far as the class
    // lookup and fails there with REGDB_E_CLASSNOTREG.
    const Case cases[] = {
        {kXmlDocumentProgId, S_OK},
        {u"msxml2.domdocument.6.0", S_OK},
        {clsid, S_OK},
        {u"", CO_E_CLASSSTRING},
        {u"No.Such.Class", CO_E_CLASSSTRING},
        {u"{not a class id}", CO_E_CLASSSTRING},
        {u"{00000000-0000-0000-0000-000000000001}", REGDB_E_CLASSNOTREG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.documentClass.begin(), c.documentClass.end()));
        const Outcome outcome = Transform(Path("data.xml"), Path("items.xsl"), c.documentClass);
        EXPECT_EQ(outcome.hr, c.hr);
        // The class is first needed for the document that takes the data, so a bad class is
        // reported with that context, before a file can be loaded.
        EXPECT_EQ(outcome.context, c.hr == S_OK ? kNoContext : u"Creating MSXML engine for loading data");
        EXPECT_EQ(outcome.result, c.hr == S_OK ? transformtest::kItemsText : u"untouched");
    }
}

TEST_F(TransformTest, CreatingADocumentReleasesWhatTheHolderHad)
{
    CComPtr<IXMLDOMDocument> document;
    ASSERT_EQ(CMSXMLTransform::CreateDocument(kXmlDocumentProgId, &document), S_OK);
    ASSERT_TRUE(document);
    // The arguments are checked before the holder is touched, so the document from the first call
    // survives.
    EXPECT_EQ(CMSXMLTransform::CreateDocument(nullptr, &document), E_INVALIDARG);
    EXPECT_TRUE(document) << "a null name changes nothing";
    // With a name given, the old document goes before the new one is made. A failed creation thus
    // leaves the holder empty, and a caller cannot go on with the earlier document by mistake.
    EXPECT_EQ(CMSXMLTransform::CreateDocument(u"{00000000-0000-0000-0000-000000000001}", &document),
              REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(document);
}

// The class is read on every transform, so a changed configuration takes effect at once.
TEST_F(TransformTest, ReadsTheClassAnewForEachTransform)
{
    // The engine and the test share this store, so the SetString below reaches the engine without
    // a new one being made. The first transform fails for want of a class, and that must not leave
    // the engine unusable.
    const auto configuration = Configuration(u"");
    CMSXMLTransform engine(configuration);
    EXPECT_EQ(Transform(engine, Path("data.xml"), Path("items.xsl")).hr, CO_E_CLASSSTRING);
    configuration->SetString(XSLTRANSFORM::kSection, XSLTRANSFORM::kDocumentClassKey, kXmlDocumentProgId);
    EXPECT_EQ(Transform(engine, Path("data.xml"), Path("items.xsl")).result, transformtest::kItemsText);
}

TEST_F(TransformTest, ReportsWhatCouldNotBeLoadedOrTransformed)
{
    // The two broken files are not well formed and stop at loading. The next three are good XML,
    // so their faults come out only in the transform.
    folder_.Write("broken.xml", "<list><item>");
    folder_.Write("broken.xsl", "<xsl:stylesheet");
    folder_.Write("notxslt.xsl", "<root/>");
    folder_.Write("badxpath.xsl", StyleSheet("<xsl:value-of select=\"((\"/>"));
    folder_.Write("terminate.xsl", StyleSheet("<xsl:message terminate=\"yes\">stop</xsl:message>"));
    // The template calls itself with no condition to stop it, so only a limit set from outside can
    // end the transform.
    folder_.Write("recursion.xsl",
                  "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                  "<xsl:template match=\"/\"><xsl:call-template name=\"again\"/></xsl:template>"
                  "<xsl:template name=\"again\"><xsl:call-template name=\"again\"/></xsl:template>"
                  "</xsl:stylesheet>");
    // Style sheets that would run for hours or take gigabytes: they meet the transform's budget.
    folder_.Write("doubling.xsl",
                  "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                  "<xsl:template match=\"/\"><xsl:call-template name=\"twice\">"
                  "<xsl:with-param name=\"s\" select=\"'ab'\"/></xsl:call-template></xsl:template>"
                  "<xsl:template name=\"twice\"><xsl:param name=\"s\"/><xsl:call-template name=\"twice\">"
                  "<xsl:with-param name=\"s\" select=\"concat($s, $s)\"/></xsl:call-template></xsl:template>"
                  "</xsl:stylesheet>");
    // A small input for the two style sheets after it, whose work grows with the cube of its 1000
    // nodes.
    std::string many = "<r>";
    for (int item = 0; item < 1000; ++item)
        many += "<i/>";
    folder_.Write("many.xml", many + "</r>");
    // Three nested loops over the same nodes would write 1000 x 1000 x 1000 = 1,000,000,000
    // letters.
    folder_.Write("loops.xsl", StyleSheet("<xsl:for-each select=\"//i\"><xsl:for-each select=\"//i\">"
                                          "<xsl:for-each select=\"//i\">x</xsl:for-each></xsl:for-each>"
                                          "</xsl:for-each>"));
    // About a billion node visits again, but inside one XPath expression: for each node of a level
    // the predicate searches the whole document anew. No further instruction starts meanwhile, so
    // a budget that counted instructions alone would miss it.
    folder_.Write("steps.xsl",
                  StyleSheet("<xsl:value-of select=\"count(//i[count(//i[count(//i) &gt; 0]) &gt; 0])\"/>"));
    ::mkdir(folder_.Posix("folder.xml").c_str(), 0700);
    // Each entity holds ten references to the one before it: l1 is 10 times lol, l2 100 times, and
    // l9 1,000,000,000 times. That makes 3,000,000,000 characters from a file of less than a
    // thousand bytes.
    std::string laughs = "<!DOCTYPE l [<!ENTITY l0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY l" + std::to_string(level) + " \"";
        for (int copy = 0; copy < 10; ++copy)
            laughs += "&l" + std::to_string(level - 1) + ";";
        laughs += "\">";
    }
    folder_.Write("laughs.xml", laughs + "]><l>&l9;</l>");
    struct Case {
        const char* what;
        std::u16string data;
        std::u16string styleSheet;
        HRESULT hr;
        const char16_t* context;
    };
    // The context tells the stage. What cannot be opened or parsed stops at loading with
    // kNotLoaded, with one context for the data and another for the style sheet. What is
    // well-formed XML gets as far as the transform and fails there with E_FAIL, whether the style
    // sheet is at fault in itself or has used up its budget.
    const Case cases[] = {
        {"missing data", Path("missing.xml"), Path("items.xsl"), kNotLoaded, u"Unable to load data for transform"},
        {"a folder", Path("folder.xml"), Path("items.xsl"), kNotLoaded, u"Unable to load data for transform"},
        {"data not well formed", Path("broken.xml"), Path("items.xsl"), kNotLoaded,
         u"Unable to load data for transform"},
        {"entities that multiply", Path("laughs.xml"), Path("items.xsl"), kNotLoaded,
         u"Unable to load data for transform"},
        {"an empty source", u"", Path("items.xsl"), kNotLoaded, u"Unable to load data for transform"},
        {"a missing style sheet", Path("data.xml"), Path("missing.xsl"), kNotLoaded,
         u"Unable to load XSL for transform"},
        {"a style sheet not well formed", Path("data.xml"), Path("broken.xsl"), kNotLoaded,
         u"Unable to load XSL for transform"},
        {"XML that is no style sheet", Path("data.xml"), Path("notxslt.xsl"), E_FAIL, u"Transforming node"},
        {"a bad expression", Path("data.xml"), Path("badxpath.xsl"), E_FAIL, u"Transforming node"},
        {"a message that terminates", Path("data.xml"), Path("terminate.xsl"), E_FAIL, u"Transforming node"},
        {"endless recursion", Path("data.xml"), Path("recursion.xsl"), E_FAIL, u"Transforming node"},
        {"a string that doubles without end", Path("data.xml"), Path("doubling.xsl"), E_FAIL, u"Transforming node"},
        {"loops nested over every node", Path("many.xml"), Path("loops.xsl"), E_FAIL, u"Transforming node"},
        {"steps nested over every node", Path("many.xml"), Path("steps.xsl"), E_FAIL, u"Transforming node"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Transform(c.data, c.styleSheet);
        EXPECT_EQ(outcome.hr, c.hr);
        EXPECT_EQ(outcome.context, c.context);
        // Holds for a transform stopped halfway too: the loops have work behind them when they are
        // cut off, and no part of it may be handed over.
        EXPECT_EQ(outcome.result, u"untouched");
    }
}

TEST_F(TransformTest, NeitherDocumentNorStyleSheetReachesFilesOrTheNetwork)
{
    // Created first so that it covers the whole test. The network URLs below come from it, and at
    // the end it is asked whether anything reached it.
    const transformtest::NetworkWitness network;
    // These files exist, so a failure cannot be put down to a missing file, and text that got
    // through would show as SECRET in the result.
    folder_.Write("secret.txt", "SECRET");
    folder_.Write("secret.xml", "<s>SECRET</s>");
    folder_.Write("secret.xsl", StyleSheet("SECRET"));
    const std::string secretUrl = "file://" + folder_.Posix("secret.txt");
    folder_.Write("entity.xml", "<!DOCTYPE d [<!ENTITY x SYSTEM \"" + secretUrl + "\">]><d>&x;</d>");
    folder_.Write("relative.xml", "<!DOCTYPE d [<!ENTITY x SYSTEM \"secret.txt\">]><d>&x;</d>");
    // A parameter entity is used inside the DTD itself, so it would be fetched although the
    // element d is empty and refers to nothing.
    folder_.Write("parameter.xml", "<!DOCTYPE d [<!ENTITY % p SYSTEM \"secret.txt\"> %p;]><d/>");
    folder_.Write("netentity.xml", "<!DOCTYPE d [<!ENTITY x SYSTEM \"" + network.Url("x") + "\">]><d>&x;</d>");
    folder_.Write("entity.xsl", "<!DOCTYPE xsl:stylesheet [<!ENTITY x SYSTEM \"secret.txt\">]>" + StyleSheet("&x;"));
    folder_.Write("include.xsl",
                  "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                  "<xsl:include href=\"secret.xsl\"/></xsl:stylesheet>");
    folder_.Write("import.xsl",
                  "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                  "<xsl:import href=\"" +
                      folder_.Posix("secret.xsl") + "\"/></xsl:stylesheet>");
    folder_.Write("netinclude.xsl",
                  "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                  "<xsl:include href=\"" +
                      network.Url("x.xsl") + "\"/></xsl:stylesheet>");
    folder_.Write("document.xsl", StyleSheet("<xsl:value-of select=\"document('secret.xml')\"/>"));
    // This is the very file the engine is given as data. Being accepted as the data does not open
    // it to document().
    folder_.Write("datadocument.xsl", StyleSheet("<xsl:value-of select=\"document('data.xml')\"/>"));
    folder_.Write("netdocument.xsl", StyleSheet("<xsl:value-of select=\"document('" + network.Url("x.xml") + "')\"/>"));
    struct Case {
        const char* what;
        std::u16string data;
        std::u16string styleSheet;
        const char16_t* context;
    };
    // The context separates the stages. External entities and source addresses are refused at
    // loading, and the style sheet reports Loading data there just as the data does. Includes,
    // imports and document() come up only once the style sheet is put to work, so they report
    // Transforming node.
    const Case cases[] = {
        {"an external entity by URL", Path("entity.xml"), Path("items.xsl"), u"Loading data"},
        {"an external entity by relative path", Path("relative.xml"), Path("items.xsl"), u"Loading data"},
        {"an external parameter entity", Path("parameter.xml"), Path("items.xsl"), u"Loading data"},
        {"an external entity on the network", Path("netentity.xml"), Path("items.xsl"), u"Loading data"},
        {"an external entity in the style sheet", Path("data.xml"), Path("entity.xsl"), u"Loading data"},
        {"data on the network", U16(network.Url("data.xml")), Path("items.xsl"), u"Loading data"},
        {"a style sheet on the network", Path("data.xml"), U16(network.Url("items.xsl")), u"Loading data"},
        {"another scheme", u"ftp://127.0.0.1/data.xml", Path("items.xsl"), u"Loading data"},
        {"xsl:include of a file", Path("data.xml"), Path("include.xsl"), u"Transforming node"},
        {"xsl:import of a file", Path("data.xml"), Path("import.xsl"), u"Transforming node"},
        {"xsl:include from the network", Path("data.xml"), Path("netinclude.xsl"), u"Transforming node"},
        {"document() of a file", Path("data.xml"), Path("document.xsl"), u"Transforming node"},
        {"document() of the data itself", Path("data.xml"), Path("datadocument.xsl"), u"Transforming node"},
        {"document() from the network", Path("data.xml"), Path("netdocument.xsl"), u"Transforming node"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Transform(c.data, c.styleSheet);
        // Differs from kNotLoaded, so a caller can tell a refusal from a file that is missing or
        // broken.
        EXPECT_EQ(outcome.hr, E_ACCESSDENIED);
        EXPECT_EQ(outcome.context, c.context);
        EXPECT_EQ(outcome.result, u"untouched");
    }
    // The codes alone would not show whether a connection was made before the refusal.
    EXPECT_FALSE(network.WasReached());
}

TEST_F(TransformTest, AStyleSheetWritesNoFile)
{
    const std::string absolute = folder_.Posix("absolute.txt");
    struct Case {
        const char* what;
        std::string styleSheet;
        HRESULT hr;
    };
    // The code depends on the element: xsl:document gives E_ACCESSDENIED, while the two document
    // elements from extension namespaces give E_FAIL. The last case names a folder that does not
    // exist, because making that folder would already change the disk.
    const Case cases[] = {
        {"xsl:document",
         "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:template match=\"/\"><xsl:document href=\"written.txt\" method=\"text\">x</xsl:document>"
         "<xsl:document href=\"" +
             absolute + "\" method=\"text\">x</xsl:document></xsl:template></xsl:stylesheet>",
         E_ACCESSDENIED},
        {"exsl:document",
         StyleSheet("<exsl:document href=\"written.txt\" method=\"text\">x</exsl:document>",
                    " xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\""),
         E_FAIL},
        {"the processor's own document element",
         StyleSheet("<w:document href=\"written.txt\" method=\"text\">x</w:document>",
                    " xmlns:w=\"http://xmlsoft.org/XSLT/namespace\" extension-element-prefixes=\"w\""),
         E_FAIL},
        {"a folder made on the way",
         "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:template match=\"/\"><xsl:document href=\"new/written.txt\" method=\"text\">x</xsl:document>"
         "</xsl:template></xsl:stylesheet>",
         E_ACCESSDENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder_.Write("write.xsl", c.styleSheet);
        const Outcome outcome = Transform(Path("data.xml"), Path("write.xsl"));
        EXPECT_EQ(outcome.hr, c.hr);
        EXPECT_EQ(outcome.context, u"Transforming node");
        // The names are checked after each case, in a folder the cases share, so the first case to
        // fail here is the one that wrote something.
        EXPECT_FALSE(folder_.Exists("written.txt"));
        EXPECT_FALSE(folder_.Exists("absolute.txt"));
        EXPECT_FALSE(folder_.Exists("new"));
    }
}

// document('') is the style sheet itself, which the processor holds: no file is read for it, wherever
// the style sheet lies.
TEST_F(TransformTest, AStyleSheetMayReadItself)
{
    // The style sheet carries its own table. document('') gives the sheet, the star its root
    // element and t:row[2] the second row, so the result is b. The text output method keeps an XML
    // declaration out of it.
    const std::string selfReading =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
        "xmlns:t=\"urn:table\" exclude-result-prefixes=\"t\"><xsl:output method=\"text\"/>"
        "<t:table><t:row>a</t:row><t:row>b</t:row></t:table><xsl:template match=\"/\">"
        "<xsl:value-of select=\"document('')/*/t:table/t:row[2]\"/></xsl:template></xsl:stylesheet>";
    ASSERT_EQ(::mkdir(folder_.Posix("with space \xC3\xA9").c_str(), 0700), 0);
    // The second name has a blank and a letter outside ASCII, which change their form between path
    // and URL; the sheet must still be recognised as itself.
    for (const char* name : {"self.xsl", "with space \xC3\xA9/self.xsl"}) {
        SCOPED_TRACE(name);
        folder_.Write(name, selfReading);
        const Outcome outcome = Transform(Path("data.xml"), Path(name));
        EXPECT_EQ(outcome.hr, S_OK);
        EXPECT_EQ(outcome.result, u"b");
    }
}

TEST_F(TransformTest, OneEngineServesManyThreadsAtOnce)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 10;
    // One engine for 4 threads with 10 transforms each: anything of a single call that was kept in
    // the engine could mix with the call of another thread.
    CMSXMLTransform engine(Configuration(kXmlDocumentProgId));
    // Sized before the threads start, so the elements stay in place. Each thread appends to its
    // own element, and so no lock is needed.
    std::vector<std::u16string> results(kThreads);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round)
                results[t] += Transform(engine, Path("data.xml"), Path("items.xsl")).result;
        });
    }
    // The results may be read only after this: until its join a thread can still be appending.
    for (auto& thread : threads)
        thread.join();
    // Each thread must have the text ten times over. A failed transform would have added the
    // preset untouched instead, and the comparison would show it.
    std::u16string expected;
    for (int round = 0; round < kRounds; ++round)
        expected += transformtest::kItemsText;
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

}  // namespace
