/*
 * Checks how a result item's texts are put together from two sources: its parent, which supplies
 * the folder, and its attributes, which supply name, display name, kind and location suffix.
 * Either source may be missing, and then its share of a text is simply empty. The wrapper fetches
 * the parent on demand and remembers it, which the fake items verify by counting the requests.
 */
#include <gtest/gtest.h>

#include "Wordmill/frame/ResultItemWrapper.h"

namespace {

class CFakeParent final : public INTERNAL_IFC::IContainerParent {
public:
    void GetPath(CStringW* path) override { *path = u"C:\\docs"; }
    void GetFolder(CStringW* folder) override { *folder = u"C:\\docs"; }
};

// An item without the attributes interface. It counts GetParent calls so that tests can see
// whether the wrapper remembers the answer.
class CBareItem : public INTERNAL_IFC::IContainerItem {
public:
    std::int64_t GetTotal64() override { return 0; }
    std::shared_ptr<INTERNAL_IFC::IContainerParent> GetParent() override
    {
        ++parentCalls;
        return parent;
    }

    std::shared_ptr<INTERNAL_IFC::IContainerParent> parent;
    int parentCalls = 0;
};

// Adds the attributes view as a second base of the same object; having this base or not is what
// separates the two kinds of test item.
class CFakeItem final : public CBareItem, public INTERNAL_IFC::IContainerItemAttributes {
public:
    void GetName(CStringW* name) override { *name = u"report.txt"; }
    std::int64_t GetSize() override { return 0; }
    FILETIME GetModifiedTime() override { return {}; }
    FILETIME GetCreatedTime() override { return {}; }
    FILETIME GetLastAccessTime() override { return {}; }
    bool IsFolder() override { return folder; }
    int GetKind() override { return kind; }
    void GetDisplayName(CStringW* name) override { *name = u"Report"; }
    void GetLocationSuffix(CStringW* suffix) override { *suffix = u" (archive)"; }

    bool folder = false;
    int kind = 0;
};

TEST(ResultItemWrapper, ComposesTheItemsTexts)
{
    const auto item = std::make_shared<CFakeItem>();
    item->parent = std::make_shared<CFakeParent>();
    CResultItemWrapper wrapper(item);
    EXPECT_EQ(wrapper.GetName(), u"report.txt");
    EXPECT_EQ(wrapper.GetDisplayName(), u"Report");
    EXPECT_EQ(wrapper.GetFolder(), u"C:\\docs");
    // Folder and name are joined directly: "C:\docs" and "report.txt" give "C:\docsreport.txt". A
    // separator has to come from the parent's text if one is wanted.
    EXPECT_EQ(wrapper.GetFullPath(), u"C:\\docsreport.txt") << "no separator is put in";
    EXPECT_EQ(wrapper.GetLocation(), u"C:\\docs (archive)");
    EXPECT_FALSE(wrapper.IsFolder());
    EXPECT_EQ(wrapper.GetParent(), item->parent);
    // Folder, full path, location and parent have all been asked for by now, yet the item saw a
    // single request.
    EXPECT_EQ(item->parentCalls, 1) << "the parent is fetched once";
}

// For this kind the suffix is left out, so the location is "C:\docs" and not "C:\docs (archive)".
// The folder flag is independent of the kind and still comes through.
TEST(ResultItemWrapper, KindTwoIsLocatedByItsParentAlone)
{
    const auto item = std::make_shared<CFakeItem>();
    item->parent = std::make_shared<CFakeParent>();
    item->kind = INTERNAL_IFC::kItemKindLocatedByParent;
    item->folder = true;
    CResultItemWrapper wrapper(item);
    EXPECT_EQ(wrapper.GetLocation(), u"C:\\docs");
    EXPECT_TRUE(wrapper.IsFolder());
}

TEST(ResultItemWrapper, MissingViewsGiveEmptyTexts)
{
    const auto withoutParent = std::make_shared<CFakeItem>();
    const auto withoutAttributes = std::make_shared<CBareItem>();
    withoutAttributes->parent = std::make_shared<CFakeParent>();

    CResultItemWrapper noParent(withoutParent);
    EXPECT_EQ(noParent.GetFolder(), u"");
    EXPECT_EQ(noParent.GetFullPath(), u"report.txt");
    EXPECT_EQ(noParent.GetLocation(), u" (archive)");
    // The parent was already found to be null by the calls above. The count stays at 1 only if the
    // wrapper remembers that it asked, and does not take a null pointer as "not asked yet".
    noParent.GetParent();
    EXPECT_EQ(withoutParent->parentCalls, 1) << "an empty parent is not asked for again";

    // With a parent but no attributes, path and location shrink to the folder, and IsFolder
    // answers false.
    CResultItemWrapper noAttributes(withoutAttributes);
    EXPECT_EQ(noAttributes.GetName(), u"");
    EXPECT_EQ(noAttributes.GetDisplayName(), u"");
    EXPECT_EQ(noAttributes.GetFullPath(), u"C:\\docs");
    EXPECT_EQ(noAttributes.GetLocation(), u"C:\\docs");
    EXPECT_FALSE(noAttributes.IsFolder());

    // A null item is accepted: texts are empty and the parent is null, without a failure.
    CResultItemWrapper noItem(nullptr);
    EXPECT_EQ(noItem.GetFullPath(), u"");
    EXPECT_EQ(noItem.GetLocation(), u"");
    EXPECT_FALSE(noItem.GetParent());
}

}  // namespace
