// The running program's own path, as a Windows path.

#include <gtest/gtest.h>

#include "platform/LastError.h"
#include "platform/Module.h"
#include "platform/Paths.h"

namespace {

TEST(Module, RunningProgramPath)
{
    WCHAR path[4096];
    const DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    ASSERT_GT(length, 0u);
    const std::u16string text(path, length);
    EXPECT_EQ(text.substr(0, 3), u"C:\\");
    EXPECT_EQ(text.substr(text.rfind(u'\\') + 1), u"platform_tests");
    EXPECT_EQ(GetFileAttributesW(path), FILE_ATTRIBUTE_ARCHIVE);

    WCHAR small[4];
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);  // cut and terminated
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small), u"C:\\");
}

}  // namespace
