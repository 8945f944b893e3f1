/*
 * Runs CIncludeFilenameInterpreter over a ScriptedInterpreter and checks what a reader receives:
 * first the file name as a line of its own, then the lines of the wrapped source, then the end
 * code. ReadAll pulls a fixed number of lines and records each as a Delivered, and ExpectDelivered
 * compares that list with the expected one. The wrapper keeps its place between calls, so a test
 * that calls ReadAll twice carries on where the first call stopped.
 */
#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "Wordmill/interpret/text/IncludeFilenameInterpreter.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/LogCapture.h"
#include "wordmill/TextLine.h"

using namespace INTERNAL_IFC;
using toolstest::ScriptedInterpreter;
using toolstest::ScriptedLine;

namespace {

// One call of GetNextLine as the caller saw it. After a code other than S_OK only hr is compared;
// the other members are placeholders.
struct Delivered {
    HRESULT hr;
    int number;
    std::u16string text;
    bool narrow;
    LONGLONG offset;
};

std::vector<Delivered> ReadAll(IDataInterpreter& interpreter, int calls)
{
    std::vector<Delivered> delivered;
    const auto line = std::make_shared<CSearchLine>(false);
    for (int i = 0; i < calls; ++i) {
        // The one line object is reused; without the reset, a call that sets nothing would show
        // the text and number of the call before.
        line->Reset();
        const HRESULT hr = interpreter.GetNextLine(line);
        CStringX& record = line->TextRecord();
        const bool narrow = !record.IsWideOnly();
        // Narrow bytes are widened one by one, which gives the right text for ASCII only; the
        // narrow lines of these tests hold nothing else.
        const CStringW text =
            narrow ? CStringW(std::u16string(record.GetNarrowText().str().begin(), record.GetNarrowText().str().end()))
                   : record.GetWideText();
        delivered.push_back({hr, line->GetLineNumber(), text.str(), narrow, line->GetOffset()});
    }
    return delivered;
}

void ExpectDelivered(const std::vector<Delivered>& actual, const std::vector<Delivered>& expected)
{
    // A failed ASSERT leaves this helper but not the test that called it. It also keeps the loop
    // from indexing past a shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].hr, expected[i].hr);
        if (expected[i].hr != S_OK)
            continue;
        EXPECT_EQ(actual[i].number, expected[i].number);
        EXPECT_TRUE(actual[i].text == expected[i].text);
        EXPECT_EQ(actual[i].narrow, expected[i].narrow);
        EXPECT_EQ(actual[i].offset, expected[i].offset);
    }
}

constexpr HRESULT kEnd = SEARCH_S_END_OF_INPUT;

TEST(IncludeFilename, TheNameComesFirstInTheWidthOfTheFirstLine)
{
    struct WidthCase {
        bool narrow;
        std::u16string name;
        std::u16string delivered;  // the name as the line carries it
    };
    // U+4E2D is not in the ANSI code page: over narrow lines the engines see its substitute.
    const WidthCase cases[] = {
        {true, u"C:\\docs\\report.txt", u"C:\\docs\\report.txt"},
        {false, u"C:\\docs\\report.txt", u"C:\\docs\\report.txt"},
        {true, u"r\u4e2d.txt", u"r?.txt"},
        {false, u"r\u4e2d.txt", u"r\u4e2d.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.narrow);
        // The name can take the width of the first line only if the wrapper reads that line before
        // it delivers anything, so alpha is held back and comes second. Numbers 1 and 3 and
        // offsets 0 and 6 must pass through unchanged.
        const auto inner = std::make_shared<ScriptedInterpreter>(
            std::vector<ScriptedLine>{{u"alpha", 1, c.narrow, 0}, {u"beta", 3, c.narrow, 6}});
        CIncludeFilenameInterpreter wrapper(CStringW(c.name), inner);
        ExpectDelivered(ReadAll(wrapper, 5), {{S_OK, kFileNameLineNumber, c.delivered, c.narrow, 0},
                                              {S_OK, 1, u"alpha", c.narrow, 0},
                                              {S_OK, 3, u"beta", c.narrow, 6},
                                              {kEnd, 0, u"", false, 0},
                                              {kEnd, 0, u"", false, 0}});
    }
}

TEST(IncludeFilename, ASourceWithoutLinesGivesTheNameAlone)
{
    // Plug-ins end their text with S_FALSE.
    for (const HRESULT end : {kEnd, S_FALSE}) {
        SCOPED_TRACE(end);
        const auto inner = std::make_shared<ScriptedInterpreter>(std::vector<ScriptedLine>{});
        inner->endResult = end;
        CIncludeFilenameInterpreter wrapper(CStringW(u"name.txt"), inner);
        ExpectDelivered(
            ReadAll(wrapper, 3),
            {{S_OK, kFileNameLineNumber, u"name.txt", false, 0}, {kEnd, 0, u"", false, 0}, {kEnd, 0, u"", false, 0}});
        // One read for three calls: the wrapper remembers the end it met while looking for a first
        // line. S_FALSE from the source reaches the caller as kEnd.
        EXPECT_EQ(inner->readCalls, 1);
    }
}

TEST(IncludeFilename, AFailingFirstReadIsLoggedAndTriedAgain)
{
    const auto inner = std::make_shared<ScriptedInterpreter>(std::vector<ScriptedLine>{{u"alpha", 1}});
    // The source answers this once and then clears it. The failed call uses up neither alpha nor
    // the name, so the next read starts with the name.
    inner->failResult = E_ACCESSDENIED;
    CIncludeFilenameInterpreter wrapper(CStringW(u"name.txt"), inner);
    LogCapture log;
    ExpectDelivered(ReadAll(wrapper, 1), {{E_ACCESSDENIED, 0, u"", false, 0}});
    EXPECT_TRUE(log.LoggedOneError(E_ACCESSDENIED, u"Getting first line for caching"));
    ExpectDelivered(
        ReadAll(wrapper, 3),
        {{S_OK, kFileNameLineNumber, u"name.txt", false, 0}, {S_OK, 1, u"alpha", false, 0}, {kEnd, 0, u"", false, 0}});
}

TEST(IncludeFilename, TheNameIsGivenOnceInTheWrappersLife)
{
    const auto inner = std::make_shared<ScriptedInterpreter>(std::vector<ScriptedLine>{{u"alpha", 1}});
    CIncludeFilenameInterpreter wrapper(CStringW(u"name.txt"), inner);
    // Uses up the name, alpha and the end. Open then rewinds the source, since alpha comes again,
    // but the new path is not delivered as a name.
    ReadAll(wrapper, 3);
    EXPECT_EQ(wrapper.Open(CStringW(u"C:\\again.txt")), S_OK);
    ExpectDelivered(ReadAll(wrapper, 2), {{S_OK, 1, u"alpha", false, 0}, {kEnd, 0, u"", false, 0}});
}

}  // namespace
