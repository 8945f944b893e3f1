// Conversion meta data, page offsets and the convert-file manager as a host meets them, through the
// shared libraries and the public headers alone.

#include <gtest/gtest.h>

#include <string>

#include "host/HostTestSupport.h"
#include "wordmill/Wordmill.h"

using hosttest::ScratchFolder;

namespace {

// Two distinct refusals are expected below: one for a file that cannot be opened, the other for a
// file that opens but holds the wrong data.
constexpr HRESULT kMetaFileNotOpened = MakeHResult(0x80040618);
constexpr HRESULT kInconsistentData = MakeHResult(0x80040612);

TEST(ConversionExports, MetaDataIsHandedOutOnlyWhenItLoadsAndAFileThatDoesNotIsKept)
{
    ScratchFolder folder;
    folder.Write("user.xml", "<notes><conversion type='composite'/></notes>");
    folder.Write("meta.xml", "<meta><conversion type='intermediate'/></meta>");
    struct Case {
        const char* name;
        HRESULT result;
    };
    // `user.xml` opens but differs from the accepted `meta.xml` in root element and type, so it
    // gets the second code. Neither refusal hands out an object.
    for (const Case& c : {Case{"missing.xml", kMetaFileNotOpened}, Case{"user.xml", kInconsistentData}}) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<INTERNAL_IFC::IConversionMetaData> out;
        EXPECT_EQ(WORDMILL::CreateConversionMetaData(CStringW(folder.Windows(c.name)), &out), c.result);
        EXPECT_FALSE(out);
    }
    // A refused file has to survive unchanged, because an accepted one is deleted along with its
    // object, as the end of this test shows.
    EXPECT_EQ(folder.Read("user.xml"), "<notes><conversion type='composite'/></notes>");

    std::shared_ptr<INTERNAL_IFC::IConversionMetaData> metaData;
    ASSERT_EQ(WORDMILL::CreateConversionMetaData(CStringW(folder.Windows("meta.xml")), &metaData), S_OK);
    ASSERT_TRUE(metaData);
    EXPECT_EQ(metaData->GetType(), CStringW(INTERNAL_IFC::kConversionIntermediate));
    // Dropping the only reference held here is what removes the file, so a caller must finish with
    // `meta.xml` before letting the object go.
    metaData.reset();
    EXPECT_FALSE(folder.Exists("meta.xml"));
}

TEST(ConversionExports, APageTableAndAManagerWithoutConvertersStartEmpty)
{
    std::shared_ptr<INTERNAL_IFC::IConversionPageOffset> table;
    ASSERT_EQ(WORDMILL::CreateConversionPageOffset(&table), S_OK);
    CStringA xml;
    // An empty table still writes its root element, not an empty string.
    ASSERT_EQ(table->ToXml(xml), S_OK);
    EXPECT_EQ(xml.str(), "<pageoffset></pageoffset>");

    std::shared_ptr<INTERNAL_IFC::IConvertFileMgr> manager;
    ASSERT_EQ(WORDMILL::CreateConvertFileMgr(nullptr, &manager), S_OK);
    EXPECT_EQ(manager->HasConverter(u"C:\\docs\\a.pdf"), INTERNAL_IFC::CONVERT_S_NO_CONVERTER);
    EXPECT_EQ(WORDMILL::CreateConvertFileMgr(nullptr, nullptr), E_POINTER);
}

}  // namespace
