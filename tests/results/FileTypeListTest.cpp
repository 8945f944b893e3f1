/*
 * Tests how a file name leads to a type description, that one type record serves all names with
 * the same extension, and how the type list is found or created through a global manager. The
 * GlobalMgr here is a plain map from id to service, which the tests can fill and inspect directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Wordmill/results/FileTypeList.h"

namespace {

// A global manager that keeps what it is given, as the host's does.
class GlobalMgr final : public INTERNAL_IFC::IGlobalMgr {
public:
    // An id without a service gives null, which is how GetFileTypeListFrom meets a host that has
    // no list yet.
    void GetMgr(std::shared_ptr<INTERNAL_IFC::IUnknownMgr>* mgr, int id) override
    {
        const auto found = services.find(id);
        *mgr = found == services.end() ? nullptr : found->second;
    }
    void SetMgr(int id, const std::shared_ptr<INTERNAL_IFC::IUnknownMgr>& mgr) override { services[id] = mgr; }

    std::map<int, std::shared_ptr<INTERNAL_IFC::IUnknownMgr>> services;
};

// A valid service that is not a type list, for the case where the id is already taken.
class OtherService final : public INTERNAL_IFC::IUnknownMgr {};

TEST(FileTypeList, DescribesTheExtensionAfterTheLastBackslash)
{
    struct Case {
        const char16_t* name;
        const char16_t* description;
    };
    // "trailing." has an empty extension and keeps the space, giving " File", while a name without
    // a dot gives "File". In "folder.d\readme" the dot lies before the last backslash and does not
    // count.
    const Case cases[] = {
        {u"report.txt", u"TXT File"},   {u"archive.tar.gz", u"GZ File"},
        {u"trailing.", u" File"},       {u"folder.d\\readme", u"File"},
        {u"C:\\a.b\\c.Md", u"MD File"}, {u"", u"File"},
        {u"*noext*", u"File"},          {u"x.\u00e9t\u00e9", u"\u00c9T\u00c9 File"},
    };
    CFileTypeList types;
    for (const auto& c : cases)
        EXPECT_EQ(types.GetTypeDescription(c.name), c.description) << std::u16string(c.name).size();
}

TEST(FileTypeList, OneRecordPerExtension)
{
    CFileTypeList types;
    const auto record = types.GetFileType(u"report.txt");
    EXPECT_EQ(types.GetFileType(u"REPORT.TXT"), record);
    EXPECT_EQ(types.GetFileType(u"other.Txt"), record);
    EXPECT_NE(types.GetFileType(u"report.doc"), record);
}

TEST(FileTypeList, SharedThroughTheGlobalManager)
{
    GlobalMgr host;
    const auto list = GetFileTypeListFrom(&host);
    ASSERT_TRUE(list);
    // The first request also registers the new list with the host, so the second one finds the
    // same object.
    EXPECT_EQ(host.services[INTERNAL_IFC::kFileTypeListId], list);
    EXPECT_EQ(GetFileTypeListFrom(&host), list);

    GlobalMgr foreign;
    foreign.services[INTERNAL_IFC::kFileTypeListId] = std::make_shared<OtherService>();
    EXPECT_FALSE(GetFileTypeListFrom(&foreign));
}

TEST(FileTypeList, WithoutAGlobalManagerTheLibraryKeepsItsOwn)
{
    const auto own = GetFileTypeListFrom(nullptr);
    ASSERT_TRUE(own);
    EXPECT_EQ(GetFileTypeListFrom(nullptr), own);
    EXPECT_EQ(own->GetTypeDescription(u"a.pdf"), u"PDF File");
}

}  // namespace
