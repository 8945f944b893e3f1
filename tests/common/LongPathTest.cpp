#include "common/LongPath.h"

#include <gtest/gtest.h>

#include "LogCapture.h"

namespace {

TEST(LongPath, NormalisesAndPrefixes)
{
    const struct {
        std::u16string path, longPath;
    } cases[] = {
        {u"C:\\dir\\file.txt", u"\\\\?\\C:\\dir\\file.txt"},
        {u"C:/dir/sub/file.txt", u"\\\\?\\C:\\dir\\sub\\file.txt"},
        {u"C:\\dir\\sub\\..\\.\\file.txt", u"\\\\?\\C:\\dir\\file.txt"},
        {u"\\\\server\\share\\dir\\file.txt", u"\\\\?\\UNC\\server\\share\\dir\\file.txt"},
        {u"//server/share/dir/../file.txt", u"\\\\?\\UNC\\server\\share\\file.txt"},
        {u"\\\\?\\C:\\dir\\file.txt", u"\\\\?\\C:\\dir\\file.txt"},
        {u"\\\\?\\UNC\\server\\share\\file.txt", u"\\\\?\\UNC\\server\\share\\file.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        CStringW result(u"stale");
        EXPECT_EQ(AddLongPathPrefixTo(CStringW(c.path), &result), S_OK);
        EXPECT_EQ(result.str(), c.longPath);
    }
}

TEST(LongPath, RefusedPathsNameTheStepAndKeepTheResult)
{
    const std::u16string kNoRoot = u"Validating path format for: ";
    const struct {
        std::u16string path, step;
    } cases[] = {
        {u"dir\\file.txt", kNoRoot},
        {u"\\dir\\file.txt", kNoRoot},
        {u"C:file.txt", kNoRoot},
        {u"\\\\server", kNoRoot},
        {u"\\\\server\\share", kNoRoot},
        {u"\\\\.\\COM1", kNoRoot},
        {u"", kNoRoot},
        // No device namespace here: device paths cannot be normalised.
        {u"\\\\.\\pipe\\name", u"Normalizing path: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        const LogCapture log;
        CStringW result(u"stale");
        EXPECT_EQ(AddLongPathPrefixTo(CStringW(c.path), &result), kBadPath);
        EXPECT_EQ(result, u"stale");
        EXPECT_TRUE(log.LoggedOneError(kBadPath, c.step + c.path));
    }
    EXPECT_EQ(AddLongPathPrefixTo(CStringW(u"C:\\dir"), nullptr), E_POINTER);
}

TEST(LongPath, UncLongPathReplacesTheLeadingBackslashes)
{
    EXPECT_EQ(MakeUncLongPath(u"server\\share\\x"), u"\\\\?\\UNC\\server\\share\\x");
}

}  // namespace
