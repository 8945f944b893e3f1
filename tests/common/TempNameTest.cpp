/*
 * Checks the names built for temporary files, first from a fixed GUID and then from fresh ones.
 * With a fixed GUID the whole path can be compared, while a fresh name is not known beforehand, so
 * IsTempName tests only its shape. The fresh names are also compared with each other, and the
 * first is looked up on disk.
 */
#include "common/TempName.h"

#include <gtest/gtest.h>

#include "common/PathUtil.h"

namespace {

TEST(TempName, GuidBytesInMemoryOrder)
{
    const GUID guid = {0x6B29FC40, 0xCA47, 0x1067, {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA}};
    // The GUID's integer fields appear little-endian, as they lie in memory: 0x6B29FC40 gives
    // 40fc296b and 0xCA47 gives 47ca, while the last eight bytes keep their order.
    EXPECT_EQ(TempFileNameFor(u"C:\\temp\\", guid), u"C:\\temp\\Flt_40fc296b47ca6710b31d00dd010662da.tmp");
}

bool IsTempName(const std::u16string& name, const std::u16string& folder)
{
    static constexpr std::u16string_view kPrefix = u"Flt_";
    static constexpr std::u16string_view kSuffix = u".tmp";
    static constexpr size_t kHexDigits = 2 * sizeof(GUID);
    // A name of another length stops here, so compare and substr start within the string.
    if (name.size() != folder.size() + kPrefix.size() + kHexDigits + kSuffix.size() || !name.starts_with(folder) ||
        !name.ends_with(kSuffix) || name.compare(folder.size(), kPrefix.size(), kPrefix) != 0)
        return false;
    const std::u16string_view hex = std::u16string_view(name).substr(folder.size() + kPrefix.size(), kHexDigits);
    return hex.find_first_not_of(u"0123456789abcdef") == std::u16string_view::npos;
}

TEST(TempName, FreshNamesInTheTemporaryFolderNotCreated)
{
    std::u16string first, second, folder;
    ASSERT_EQ(MakeTempFileName(&first, &folder), S_OK);
    ASSERT_EQ(MakeTempFileName(&second, nullptr), S_OK);
    EXPECT_TRUE(folder.ends_with(u'\\'));
    EXPECT_TRUE(PathExists(folder));
    EXPECT_TRUE(IsTempName(first, folder)) << testing::PrintToString(first);
    EXPECT_TRUE(IsTempName(second, folder)) << testing::PrintToString(second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(PathExists(first));

    std::u16string folderOnly;
    EXPECT_EQ(MakeTempFileName(nullptr, &folderOnly), S_OK);
    EXPECT_EQ(folderOnly, folder);

    CStringW path;
    EXPECT_EQ(GetTempFilePath(&path), S_OK);
    EXPECT_TRUE(IsTempName(path.str(), folder)) << testing::PrintToString(path.str());
}

}  // namespace
