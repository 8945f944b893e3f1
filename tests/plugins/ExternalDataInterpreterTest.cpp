// Lines from a line-interpreter plug-in: pieces joined into lines, numbers, the end, and reuse.

#include <gtest/gtest.h>

#include "PlugInTestSupport.h"
#include "Wordmill/interpret/plugins/PlugInInterpreterFactories.h"
#include "Wordmill/linelist/SearchLine.h"
#include "wordmill/DataInterpreter.h"

namespace {

using namespace plugin_tests;
using INTERNAL_IFC::IDataInterpreter;
using INTERNAL_IFC::SEARCH_S_END_OF_INPUT;

struct Line {
    int number;
    int alt;
    std::u16string text;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << line.number << "/" << line.alt << ":" << std::string(line.text.begin(), line.text.end());
}

// Every line up to the end; a fresh line each time, so that what a line carries came from that call.
std::vector<Line> ReadLines(IDataInterpreter& interpreter, HRESULT* end, size_t most = SIZE_MAX)
{
    std::vector<Line> lines;
    while (lines.size() < most) {
        const auto line = std::make_shared<CSearchLine>(false);
        const HRESULT hr = interpreter.GetNextLine(line);
        if (hr != S_OK) {
            *end = hr;
            EXPECT_TRUE(line->TextRecord().GetWideText().IsEmpty());
            EXPECT_EQ(line->TextRecord().GetCodePage(), CStringX::kAnsiCodePage);
            break;
        }
        lines.push_back({line->GetLineNumber(), line->GetAltLineNumber(), line->TextRecord().GetWideText().str()});
    }
    return lines;
}

class ExternalLines : public ::testing::Test {
protected:
    ExternalLines() { TakeJournal(); }

    std::shared_ptr<IDataInterpreter> Make(const char16_t* className, int maxLineLength = kDefaultMaxLineLength)
    {
        CLineInterpreterExtensionFactory factory(MakeConfig(maxLineLength));
        factory.Register(MakeRegistration(u"lin", MakeLibraryRecord(className)));
        std::shared_ptr<IDataInterpreter> made;
        EXPECT_EQ(factory.CreateInterpreter(u"a.lin", &made), S_OK);
        return made;
    }

    TestFolder folder;
};

TEST_F(ExternalLines, PiecesOfOneNumberMakeOneLine)
{
    constexpr int kUnset = -1;
    struct Case {
        const char16_t* className;
        int maxLineLength;
        const char* script;
        std::vector<Line> lines;
        HRESULT end;
    };
    const Case cases[] = {
        {test_modules::kLinesClass,
         kDefaultMaxLineLength,
         "1 -1 ab\n1 -1 cd\n2 -1 ef\n",
         {{1, kUnset, u"abcd"}, {2, kUnset, u"ef"}},
         S_FALSE},
        // Pieces that together pass the longest line stay lines of their own, with the same number.
        {test_modules::kLinesClass, 3, "1 -1 ab\n1 -1 cd\n", {{1, kUnset, u"ab"}, {1, kUnset, u"cd"}}, S_FALSE},
        {test_modules::kLinesClass, kDefaultMaxLineLength, "", {}, S_FALSE},
        // The plug-in's own end answer is the caller's; the text handed out with it is not used.
        {test_modules::kLinesClass,
         kDefaultMaxLineLength,
         "end 00040401\n1 -1 x\n",
         {{1, kUnset, u"x"}},
         SEARCH_S_END_OF_INPUT},
        {test_modules::kLinesClass, kDefaultMaxLineLength, "end 80004005\n1 -1 x\n", {{1, kUnset, u"x"}}, E_FAIL},
        // Second numbers come through IExtDataInterpreter2 only; -1 sets none.
        {test_modules::kLinesClass,
         kDefaultMaxLineLength,
         "1 7 a\n1 9 b\n2 -1 c\n",
         {{1, 7, u"ab"}, {2, kUnset, u"c"}},
         S_FALSE},
        {test_modules::kPlainLinesClass, kDefaultMaxLineLength, "1 7 a\n", {{1, kUnset, u"a"}}, S_FALSE},
        {test_modules::kLinesClass,
         kDefaultMaxLineLength,
         "1 -1 <null>\n2 -1 b\n",
         {{1, kUnset, u""}, {2, kUnset, u"b"}},
         S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto interpreter = Make(c.className, c.maxLineLength);
        ASSERT_TRUE(interpreter);
        ASSERT_EQ(interpreter->Open(folder.Write("a.lin", c.script)), S_OK);
        HRESULT end = S_OK;
        EXPECT_EQ(ReadLines(*interpreter, &end), c.lines);
        EXPECT_EQ(end, c.end);
        // Once ended, it stays ended.
        EXPECT_EQ(ReadLines(*interpreter, &end), std::vector<Line>{});
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(interpreter->Close(), S_OK);
    }
}

TEST_F(ExternalLines, ClosingDropsWhatWasReadAhead)
{
    const auto interpreter = Make(test_modules::kLinesClass);
    ASSERT_EQ(interpreter->Open(folder.Write("a.lin", "1 -1 a1\n2 -1 a2\n3 -1 a3\n")), S_OK);
    HRESULT end = S_OK;
    EXPECT_EQ(ReadLines(*interpreter, &end, 1), (std::vector<Line>{{1, -1, u"a1"}}));
    EXPECT_EQ(interpreter->Close(), S_OK);

    ASSERT_EQ(interpreter->Open(folder.Write("b.lin", "1 -1 b1\n")), S_OK);
    EXPECT_EQ(ReadLines(*interpreter, &end), (std::vector<Line>{{1, -1, u"b1"}}));
}

TEST_F(ExternalLines, AFailedOpenLeavesItClosedAndTheLastReleaseEndsThePlugIn)
{
    auto interpreter = Make(test_modules::kLinesClass);
    const auto* cacheable = dynamic_cast<INTERNAL_IFC::ICacheableObject*>(interpreter.get());
    ASSERT_NE(cacheable, nullptr);
    EXPECT_EQ(interpreter->Open(folder.Write("a.lin", "open 80004005\n")), E_FAIL);
    EXPECT_TRUE(dynamic_cast<INTERNAL_IFC::ICacheableObject*>(interpreter.get())->CanReuse());
    ASSERT_EQ(interpreter->Open(folder.Write("b.lin", "1 -1 x\n")), S_OK);
    EXPECT_FALSE(dynamic_cast<INTERNAL_IFC::ICacheableObject*>(interpreter.get())->CanReuse());
    EXPECT_TRUE(interpreter->ShouldReadAllLines());
    EXPECT_TRUE(dynamic_cast<INTERNAL_IFC::IDataInterpreter4*>(interpreter.get())->IsTextExtractor());

    TakeJournal();
    interpreter.reset();
    EXPECT_EQ(TakeJournal(), (std::vector<std::u16string>{u"Close", u"Uninitialize", u"destroy Test.Lines"}));
}

}  // namespace
