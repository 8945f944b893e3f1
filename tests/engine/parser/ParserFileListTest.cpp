// FILELIST terms: the reference the manager is asked for, the node the list's expression becomes,
// and the lists that cannot be used. The manager of these tests resolves references from a table.

#include <gtest/gtest.h>

#include "ParserTestSupport.h"

namespace parser_test {
namespace {

// Each test fills one process-wide table with list texts, parses an expression that names them,
// and checks the printed tree, the references asked for or the exception. The manager that
// CreateFileListMgr hands to the parser reads that table during Parse, so the texts must be in
// place first. The fixture empties the table around each test, along with the recorded references
// and the manager count, so no test sees what another left.
class ParserFileLists : public testing::Test {
protected:
    void SetUp() override { files.Clear(); }
    void TearDown() override { files.Clear(); }

    ListFiles& files = ListFiles::Get();
};

TEST_F(ParserFileLists, TheListsExpressionBecomesANodeOfItsOwn)
{
    files.texts[u"=C:\\lists\\a.txt"] = u"(x) OR (y z)";
    ForEveryTree([&](auto&& tree, const char* name) {
        SCOPED_TRACE(name);
        // The root numbers on past the list: after T0 and F1 comes b as T2, while the list's own
        // operands count afresh under R:F1.
        tree.Parse(u"FILELIST C:\\lists\\a.txt NOT b");
        // The term took R:T0 before its list was resolved.
        EXPECT_EQ(tree.Print(true), u"&(|x=R:F1:X0:T0 |(&y=R:F1:X1:X0:T0 &z=R:F1:X1:X0:T1)=R:F1:X1:X0)=R:F1 &!b=R:T2");
    });
}

TEST_F(ParserFileLists, TheReferenceGetsOneEqualsSign)
{
    files.texts[u"=mylist"] = u"a";
    files.texts[u"==mylist"] = u"b";
    Tree<LineW> tree;
    tree.Parse(u"FILELIST mylist FILELIST =mylist FILELIST ==mylist");
    // The sign is added only where none leads, and a list named twice is looked up twice.
    EXPECT_EQ(files.asked, (std::vector<std::u16string>{u"=mylist", u"=mylist", u"==mylist"}));
    EXPECT_EQ(tree.Print(), u"&(&a) &(&a) &(&b)");
    EXPECT_EQ(files.managersMade, 1) << "the node's one manager serves all its lists";
}

TEST_F(ParserFileLists, AnEmptyListIsANodeWithoutChildren)
{
    files.texts[u"=empty"] = u"";
    Tree<FileW> tree;
    tree.Parse(u"FILELIST empty a");
    EXPECT_EQ(tree.Print(), u"&() &a");
}

TEST_F(ParserFileLists, ListsNamedInsideListsAreResolvedBelowThem)
{
    files.texts[u"=outer"] = u"x FILELIST inner";
    files.texts[u"=inner"] = u"y";
    Tree<LineA> tree;
    // Within R:F1, x takes 0 and the reference to inner takes 1, so the nested list is F2.
    tree.Parse(u"FILELIST outer");
    EXPECT_EQ(tree.Print(true), u"&(&x=R:F1:T0 &(&y=R:F1:F2:T0)=R:F1:F2)=R:F1");
}

TEST_F(ParserFileLists, ListsThatCannotBeUsedAreRefused)
{
    // The table holds only the first spelling, so the loop must be noticed before the lookup,
    // ignoring case and slash direction; otherwise the result would be kNoSuchList.
    files.texts[u"=C:\\self.txt"] = u"a OR FILELIST c:/SELF.TXT";
    files.texts[u"=ping"] = u"FILELIST pong";
    files.texts[u"=pong"] = u"x FILELIST ping";
    files.texts[u"=bad"] = u"(a";
    // The last list made names one the table lacks, so the depth limit has to stop the chain
    // before that lookup.
    for (int i = 0; i <= INTERNAL_IFC::kMaxFileListDepth; ++i)
        files.texts[u"=chain" + Number(i)] = u"FILELIST chain" + Number(i + 1);
    struct Case {
        std::u16string expression;
        HRESULT hr;
        std::u16string message;
    };
    const Case cases[] = {
        {u"FILELIST missing", CTableListMgr::kNoSuchList, u"The file list could not be read: no list =missing"},
        {u"FILELIST C:\\self.txt", INTERNAL_IFC::FILELIST_E_TOO_DEEP, u"The file list c:/SELF.TXT names itself."},
        {u"FILELIST ping", INTERNAL_IFC::FILELIST_E_TOO_DEEP, u"The file list ping names itself."},
        {u"FILELIST chain0", INTERNAL_IFC::FILELIST_E_TOO_DEEP,
         u"File lists nest deeper than " + Number(INTERNAL_IFC::kMaxFileListDepth) + u" levels."},
        // Errors in a list's text refer to that text.
        {u"x FILELIST bad", E_FAIL, u"The parenthesis at position 0 is never closed: (a"},
    };
    for (const auto& c : cases)
        ForEveryTree([&](auto&& tree, const char* name) {
            SCOPED_TRACE(testing::Message() << name << ": " << testing::PrintToString(c.expression));
            try {
                tree.Parse(c.expression);
                ADD_FAILURE() << "parsed";
            } catch (const CCP_Exception& e) {
                EXPECT_EQ(e.GetHResult(), c.hr);
                EXPECT_EQ(e.GetContext(), c.message);
            }
        });
}

}  // namespace
}  // namespace parser_test
