/*
 * Pins down, character by character, the messages made from a failure: the exception's own Format,
 * the error text that puts a prefix before it and a source name after it, and the variants for
 * other exception kinds. The thread's last error is the shared state here. The throwing helpers,
 * the short exception constructor and the text builders read it implicitly, so tests set it just
 * before the call and put it back to ERROR_SUCCESS afterwards. Texts go through Narrow so that a
 * mismatch prints readably.
 */
#include <gtest/gtest.h>

#include "TestLog.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/ErrorText.h"
#include "platform/ClassLib.h"
#include "platform/LastError.h"
#include "wordmill/Error.h"

namespace {

// Formats as the bare number "(0x4242)", whereas ERROR_FILE_NOT_FOUND is followed by its system
// message inside the parentheses.
constexpr DWORD kCodeWithoutText = 0x4242;

TEST(ExceptionFormat, WritesContextCodesAndLine)
{
    struct Case {
        HRESULT hr;
        const char16_t* context;
        DWORD lastError;
        bool complete;
        int line;
        const char16_t* expected;
    };
    const Case cases[] = {
        {E_FAIL, u"Opening file", 0, false, 42, u"Opening file failed\r\n\r\n0x80004005 (0x0) - :42"},
        {S_FALSE, u"Nothing wrong", 5, false, 42, u"Nothing wrong"},
        {E_FAIL, u"Reading", ERROR_FILE_NOT_FOUND, false, kNoSourceLine,
         u"Reading failed\r\n\r\n0x80004005 (0x2 The system cannot find the file specified.)"},
        {E_FAIL, u"Reading", kCodeWithoutText, false, 0, u"Reading failed\r\n\r\n0x80004005 (0x4242) - :0"},
        {kBadPath, u"The path is bad.", 0, true, kNoSourceLine, u"The path is bad. \r\n\r\n0x80040621 (0x0)"},
        {E_FAIL, nullptr, 0, false, 7, u" failed\r\n\r\n0x80004005 (0x0) - :7"},
    };
    for (const auto& c : cases) {
        const CCP_Exception e(c.hr, c.context, c.lastError, c.complete, c.line);
        EXPECT_EQ(Narrow(e.Format()), Narrow(c.expected));
    }
}

TEST(ThrowIfFailed, ThrowsOnlyForFailuresWithTheThreadsLastError)
{
    // Set before the calls because neither helper takes a last error as an argument; both
    // exceptions below must report this 5.
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_NO_THROW(ThrowIfFailed(S_OK, u"Fine", 1));
    EXPECT_NO_THROW(ThrowIfFailedLastError(S_FALSE, u"Fine"));
    try {
        // If nothing is thrown, FAIL records the failure and returns from the test, so the
        // handler's checks run only on a real exception.
        ThrowIfFailed(E_ACCESSDENIED, u"Opening file", 17);
        FAIL() << "no exception";
    } catch (const CCP_Exception& e) {
        EXPECT_EQ(e.GetHResult(), E_ACCESSDENIED);
        EXPECT_EQ(e.GetContext(), u"Opening file");
        EXPECT_EQ(e.GetLastErrorCode(), ERROR_ACCESS_DENIED);
        EXPECT_FALSE(e.IsComplete());
        EXPECT_EQ(e.GetLine(), 17);
    }
    try {
        // This variant marks its message as complete and carries no line, hence no " failed" and
        // no " - :line" in the text below.
        ThrowIfFailedLastError(E_FAIL, u"The whole message.");
        FAIL() << "no exception";
    } catch (const CCP_Exception& e) {
        EXPECT_TRUE(e.IsComplete());
        EXPECT_EQ(e.GetLine(), kNoSourceLine);
        EXPECT_EQ(Narrow(e.Format()), "The whole message. \r\n\r\n0x80004005 (0x5 Access is denied.)");
    }
    SetLastError(ERROR_SUCCESS);
}

TEST(ExceptionFromText, TakesTheLastErrorAndNoLine)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    const CCP_Exception e(E_FAIL, u"Some text");
    // Cleared before the checks, so the getter passes only if the constructor stored the code;
    // reading the live value here would give 0.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(e.GetLastErrorCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(e.IsComplete());
    EXPECT_EQ(e.GetLine(), kNoSourceLine);
    const CCP_Exception copy = e;  // NOLINT(performance-unnecessary-copy-initialization): the copy is under test
    EXPECT_EQ(copy.Format(), e.Format());
}

// The source is cut after its last backslash only, so a path with forward slashes stays whole. The
// two-character and the empty source add no name, yet the " - " before it remains.
TEST(BuildErrorText, NamesTheSourceByItsForm)
{
    const CCP_Exception failure(E_FAIL, u"Opening file", 0, false, 42);
    const std::string message = "ERROR: Opening file failed\r\n\r\n0x80004005 (0x0) - :42 - ";
    struct Case {
        const char16_t* source;
        std::string expected;
    };
    const Case cases[] = {
        {u"C:\\src\\frame\\Reader.cpp", message + "Reader.cpp"},
        {u"src/frame/Reader.cpp", message + "src/frame/Reader.cpp"},
        {u"Reader.cpp", message + "Reader.cpp"},
        {u"ab", message},
        {u"", message},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(BuildErrorText(false, c.source, failure)), c.expected) << Narrow(c.source);

    // A complete message is returned untouched: no "ERROR: " prefix, codes, line or source name,
    // although a source is passed.
    const CCP_Exception complete(E_FAIL, u"Everything the user needs to know.", 0, true, kNoSourceLine);
    EXPECT_EQ(BuildErrorText(false, u"C:\\x.cpp", complete), u"Everything the user needs to know.");
}

// These failures bring no HRESULT to print, so the first number is zero. The last error appears as
// "(0x5)" without the system's message, unlike in Format. An empty second text still leaves its
// separating space before the line break.
TEST(BuildOtherErrorTexts, CarryLabelLastErrorLineAndFileName)
{
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(Narrow(BuildOtherErrorText(u"Denied", u"_com_error", u"C:\\src\\Store.cpp", 12)),
              "ERROR: Denied _com_error\r\n\r\n0x00000000 (0x5) - :12 - Store.cpp");
    EXPECT_EQ(Narrow(BuildOtherErrorText(u"Unexpected error", u"", u"Store.cpp", 3)),
              "ERROR: Unexpected error \r\n\r\n0x00000000 (0x5) - :3 - Store.cpp");
    EXPECT_EQ(Narrow(BuildStdErrorText("bad allocation", "std::exception", u"Store.cpp", 4)),
              "ERROR: bad allocation std::exception\r\n\r\n0x00000000 (0x5) - :4 - Store.cpp");
    // The framework text has its own layout and ends in file, line and last error, here
    // "Store.cpp:9:5". An exception without a message leaves the information part empty.
    EXPECT_EQ(Narrow(BuildFrameworkErrorText(COleException(E_ACCESSDENIED), u"C:\\src\\Store.cpp", 9)),
              "MFC Error\r\n\r\nAdditional information:Access is denied.\r\nStore.cpp:9:5");
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(Narrow(BuildFrameworkErrorText(COleException(E_FAIL), u"Store.cpp", 9)),
              "MFC Error\r\n\r\nAdditional information:\r\nStore.cpp:9:0");
}

// Seven characters hold six and the terminator, so "Access is denied." becomes "Access". Without a
// text the call returns false and still leaves an empty string in the buffer.
TEST(ClassLibraryMessages, AreCutToTheBuffer)
{
    WCHAR buffer[7];
    EXPECT_TRUE(COleException(E_ACCESSDENIED).GetErrorMessage(buffer, 7));
    EXPECT_EQ(std::u16string(buffer), u"Access");
    EXPECT_TRUE(CMemoryException().GetErrorMessage(buffer, 7));
    EXPECT_FALSE(COleException(E_FAIL).GetErrorMessage(buffer, 7));
    EXPECT_EQ(buffer[0], u'\0');
}

// A name without a backslash is returned whole, and a path ending in one gives an empty name.
TEST(SourceFileName, IsThePartAfterTheLastBackslash)
{
    EXPECT_EQ(GetSourceFileName(u"C:\\a\\b.cpp"), u"b.cpp");
    EXPECT_EQ(GetSourceFileName(u"b.cpp"), u"b.cpp");
    EXPECT_EQ(GetSourceFileName(u"C:\\a\\"), u"");
}

}  // namespace
