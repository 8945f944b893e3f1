/*
 * Throws one kind of failure after another inside Boundary and checks the HRESULT that comes back
 * and the text and title that reach a display. A recording display captures what Boundary hands
 * over, while the later tests use the string and log displays and read the entries from a
 * ScopedTestLog. Several expected texts hold this file's name and the line of the Boundary call,
 * so they depend on where that call stands.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "TestLog.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "platform/ClassLib.h"
#include "platform/ComError.h"
#include "platform/LastError.h"

namespace {

struct Shown {
    HRESULT hr;
    std::u16string context;
    std::u16string text;
    std::u16string title;
};

class CRecordingDisplay final : public IDisplayErr {
public:
    void Display(const CCP_Exception& e, const std::u16string& text, const std::u16string& title) override
    {
        // Copies the values out, because the exception is only lent for the call and the test
        // looks at them after Boundary has returned.
        shown.push_back({e.GetHResult(), e.GetContext(), text, title});
    }
    bool IsInteractive() const override { return false; }

    std::vector<Shown> shown;
};

constexpr HRESULT kOwnCode = MakeHResult(0x80040612);

TEST(Boundary, EachCatchClauseGivesItsCodeTitleAndText)
{
    // The expected texts contain "(0x0)", so a last error left by earlier work must not be there
    // when the cases run.
    SetLastError(ERROR_SUCCESS);
    struct Case {
        std::function<void()> fail;
        HRESULT hr;
        const char16_t* title;
        std::string text;  // "@" stands for the line of the boundary
    };
    // The first case passes its own line, 77, and that shows in the text; the cases with "@" show
    // the boundary's line instead. A _com_error keeps its own code as the result although its text
    // prints 0x00000000, and without a description it leaves two spaces after "ERROR:". The thrown
    // 7 appears nowhere in the text.
    const Case cases[] = {
        {[] { ThrowIfFailed(kOwnCode, u"Checking data", 77); }, kOwnCode, u"Application Error",
         "ERROR: Checking data failed\r\n\r\n0x80040612 (0x0) - :77 - BoundaryTest.cpp"},
        {[] { ThrowIfFailedLastError(kOwnCode, u"The data is damaged."); }, kOwnCode, u"Application Error",
         "The data is damaged."},
        {[] { AfxThrowOleException(E_ACCESSDENIED); }, kFrameworkError, u"Application - Framework Error",
         "MFC Error\r\n\r\nAdditional information:Access is denied.\r\nBoundaryTest.cpp:@:0"},
        {[] { throw std::runtime_error("disk on fire"); }, kStdLibraryError, u"Application - STL Error",
         "ERROR: disk on fire std::exception\r\n\r\n0x00000000 (0x0) - :@ - BoundaryTest.cpp"},
        {[] { throw _com_error(E_NOINTERFACE, u"No such interface"); }, E_NOINTERFACE, u"Application - COM Error",
         "ERROR: No such interface _com_error\r\n\r\n0x00000000 (0x0) - :@ - BoundaryTest.cpp"},
        {[] { throw _com_error(E_NOINTERFACE); }, E_NOINTERFACE, u"Application - COM Error",
         "ERROR:  _com_error\r\n\r\n0x00000000 (0x0) - :@ - BoundaryTest.cpp"},
        {[] { throw 7; }, kUnexpectedError, u"Application - Unexpected Error",
         "ERROR: Unexpected error \r\n\r\n0x00000000 (0x0) - :@ - BoundaryTest.cpp"},
    };
    for (const auto& c : cases) {
        // A new display for each case, so the count of one below belongs to this case alone.
        // __LINE__ and the Boundary call have to stay on one source line, or the expected line
        // would differ from the reported one; hence the formatter is switched off there.
        CRecordingDisplay display;
        // clang-format off
        const int line = __LINE__; const HRESULT hr = Boundary(__FILE__, display, [&] { c.fail(); });
        // clang-format on
        std::string expected = c.text;
        if (const auto at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, std::to_string(line));
        EXPECT_EQ(hr, c.hr) << expected;
        // Has to be an ASSERT, since front() on an empty vector is undefined.
        ASSERT_EQ(display.shown.size(), 1u) << expected;
        const Shown& shown = display.shown.front();
        EXPECT_EQ(shown.hr, c.hr);
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(Narrow(shown.text), expected);
        // A failure that was not a library exception travels as a new one whose context is the text.
        if (c.title != std::u16string(u"Application Error")) {
            EXPECT_EQ(shown.context, shown.text);
        }
    }
}

TEST(Boundary, SuccessIsPassedOnAndShowsNothing)
{
    CRecordingDisplay display;
    // S_FALSE is a success code other than S_OK, so this shows that the callable's own result is
    // returned; a callable returning void gives S_OK.
    EXPECT_EQ(Boundary(__FILE__, display, [] { return S_FALSE; }), S_FALSE);
    EXPECT_EQ(Boundary(__FILE__, display, [] {}), S_OK);
    EXPECT_TRUE(display.shown.empty());
}

TEST(Boundary, WithoutADisplayReportsToTheHostsLog)
{
    // Must be in place before Boundary runs, as this overload gets no display and the log is the
    // one place to see the failure.
    ScopedTestLog log;
    const HRESULT hr = Boundary(__FILE__, [] {
        SetLastError(ERROR_SUCCESS);  // start-up may leave a code behind
        ThrowIfFailed(kOwnCode, u"Checking data", 5);
    });
    EXPECT_EQ(hr, kOwnCode);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].hr, kOwnCode);
    EXPECT_EQ(Narrow(errors[0].text), "ERROR: Checking data failed\r\n\r\n0x80040612 (0x0) - :5 - BoundaryTest.cpp");
}

TEST(DisplayToString, LogsAndAppendsEvenWithoutATarget)
{
    ScopedTestLog log;
    std::u16string errorText = u"before:";
    CDisplayToString toString(&errorText);
    Boundary(__FILE__, toString, [] { ThrowIfFailedLastError(kOwnCode, u"Term does not compile."); });
    // The text is added after what the string already held, and the log entry checked below holds
    // the message without that prefix.
    EXPECT_EQ(errorText, u"before:Term does not compile.");

    // With a null target there is no string to fill, yet the code is still returned and the
    // message still logged as the second entry.
    CDisplayToString toNowhere(nullptr);
    EXPECT_EQ(Boundary(__FILE__, toNowhere, [] { ThrowIfFailedLastError(kOwnCode, u"Lost text."); }), kOwnCode);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text, u"Term does not compile.");
    EXPECT_EQ(errors[1].text, u"Lost text.");
}

TEST(DisplayToLog, WithoutALogDropsTheFailure)
{
    CDisplayToLog display(nullptr);
    EXPECT_FALSE(display.IsInteractive());
    // With neither a log nor a string to write to, the caller still learns of the failure from the
    // returned code.
    EXPECT_EQ(Boundary(__FILE__, display, [] { ThrowIfFailed(kOwnCode, u"Checking data", 1); }), kOwnCode);
}

}  // namespace
