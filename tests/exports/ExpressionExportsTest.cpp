// The expression exports as a host meets them, through the shared libraries and the public headers:
// every engine kind and flag matched through a pattern matcher, the factory's refusals, the file list
// manager and the special folders.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Prefhold.h"
#include "wordmill/BooleanExpEngine.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/Wordmill.h"

namespace {

using INTERNAL_IFC::ISearchLine;

// A line as a host source fills it: its own record and hit list.
class CHostLine final : public ISearchLine {
public:
    // `wide` chooses which form of the record is filled, so the same text can be matched both
    // ways. The narrow form takes one char for each UTF-16 unit, which suits only ASCII test
    // lines.
    CHostLine(const std::u16string& text, int number, LONGLONG offset, bool wide) : number_(number), offset_(offset)
    {
        if (wide)
            record_->SetWideText(std::u16string_view(text));
        else
            record_->SetNarrowText(std::string(text.begin(), text.end()));
    }

    int GetLineNumber() override { return number_; }
    void SetLineNumber(int number) override { number_ = number; }
    int GetAltLineNumber() override { return number_; }
    void SetAltLineNumber(int) override {}
    std::shared_ptr<CStringX> Reset() override { return record_; }
    std::shared_ptr<CStringX> GetTextRecord() override { return record_; }
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetTextLine(int) override { return nullptr; }
    // False both when no list was ever made and when the list exists but is empty.
    bool HasHits() override { return hits_ && !hits_->empty(); }
    // Without `create` the result may be null. With it, `HitList()` makes the list first, so the
    // returned pointer is set.
    std::shared_ptr<CTextLineHits> GetHitList(bool create) override
    {
        if (create)
            HitList();
        return hits_;
    }
    void SetMatchState(int state) override { state_ = state; }
    int GetMatchState() override { return state_; }
    bool GetFlag() override { return true; }
    void SetOffset(LONGLONG offset) override { offset_ = offset; }
    LONGLONG GetOffset() override { return offset_; }
    // This counts characters of the record from the line's start offset. For a five-letter line at
    // offset 7 it gives 12.
    LONGLONG GetEndOffset() override { return offset_ + record_->GetLength(); }
    std::shared_ptr<ISearchLine> Clone() override { return nullptr; }
    void Compact() override {}
    void CopyFrom(const std::shared_ptr<ISearchLine>&) override {}
    bool IsFileNameLine() override { return false; }
    int GetTextLength() override { return record_->GetLength(); }
    CStringX& TextRecord() override { return *record_; }
    // The list is made on first use and not replaced afterwards, so the reference stays valid for
    // as long as the line lives.
    CTextLineHits& HitList() override
    {
        if (!hits_)
            hits_ = std::make_shared<CTextLineHits>();
        return *hits_;
    }
    // Unlike `HitList()`, this creates nothing: it returns null until a list has been asked for.
    CTextLineHits* FindHitList() override { return hits_.get(); }

private:
    int number_;
    LONGLONG offset_;
    int state_ = LineStatus::Match;
    std::shared_ptr<CStringX> record_ = std::make_shared<CStringX>();
    std::shared_ptr<CTextLineHits> hits_;
};

// Each call makes a new blank configuration, so one matcher's settings cannot affect another's.
std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> Config()
{
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> config;
    PREFHOLD::CreateBlankConfigDataMgr(&config);
    return config;
}

std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// One engine setup with its input and outcome. `taken` holds line numbers counted from 1, and
// `fileMatches` is the verdict on the whole file, which need not follow from the lines taken.
struct KindCase {
    int kind;
    // Flags can reverse a result: `*.txt` refuses `a.txt.bak` by default but takes it with
    // `DosNoDottedAnchor`, and with `DosAnchorAlways` the expression `report` no longer fits
    // inside `xreport`.
    ULONG flags;
    const char16_t* expression;
    std::vector<std::u16string> lines;
    std::vector<int> taken;  // the lines MatchLine takes
    bool fileMatches;
};

constexpr ULONG kFile = EngineFlag::FileMode;

const KindCase kKinds[] = {
    {EngineKind::Boolean, 0, u"alpha beta", {u"x", u"beta alpha"}, {2}, true},
    {EngineKind::Boolean, kFile, u"alpha beta", {u"alpha", u"x", u"beta"}, {1, 3}, true},
    {EngineKind::Boolean, EngineFlag::Wildcard, u"al?ha", {u"alpha", u"alha"}, {1}, true},
    {EngineKind::Boolean, EngineFlag::Wildcard | kFile, u"b*ta NOT gamma", {u"beta", u"gamma"}, {1}, false},
    {EngineKind::Boolean, EngineFlag::FileNameWildcard, u"*.txt", {u"notes.txt", u"notes.doc"}, {1}, true},
    {EngineKind::Boolean, EngineFlag::FileNameWildcard | kFile, u"*.txt", {u"notes.doc", u"notes.txt"}, {2}, true},
    {EngineKind::PlainText, 0, u"a.b", {u"axb", u"xa.bx"}, {2}, true},
    {EngineKind::Regex, 0, u"al+pha", {u"allpha", u"apha"}, {1}, true},
    {EngineKind::Regex, EngineFlag::PosixSyntax, u"al+pha", {u"apha", u"allpha"}, {2}, true},
    {EngineKind::Regex, EngineFlag::RegexMultiLine, u"beta", {u"alpha", u"beta"}, {1, 2}, true},
    {EngineKind::None, 0, u"alpha", {}, {}, false},
    {EngineKind::DosExpression, 0, u"*.txt", {u"a.txt", u"a.txt.bak"}, {1}, true},
    {EngineKind::DosExpression, EngineFlag::DosNoDottedAnchor, u"*.txt", {u"a.txt.bak"}, {1}, true},
    {EngineKind::DosExpression, EngineFlag::DosAnchorAlways, u"report", {u"xreport", u"report"}, {2}, true},
    {EngineKind::DosExpression,
     EngineFlag::DosKeepBackslashes,
     uR"(C:\temp\*.txt)",
     {uR"(C:\temp\a.txt)", u"C:tempa.txt"},
     {1},
     true},
    {EngineKind::FileHash, 0, u"a1b2, C3D4", {u"SHA-1:c3d4", u"MD5:0000"}, {1}, true},
    {EngineKind::BooleanRegex, 0, u"al+pha OR b[0-9]", {u"b7", u"bx"}, {1}, true},
    {EngineKind::BooleanRegex, kFile, u"al+pha b[0-9]", {u"b7", u"allpha"}, {1, 2}, true},
    {EngineKind::BooleanWholeWord, 0, u"cat", {u"concat", u"a cat"}, {2}, true},
    {EngineKind::BooleanWholeWord, kFile, u"cat NOT dog", {u"concat", u"a cat"}, {2}, true},
    {EngineKind::MultiLineRegex, 0, u"beta", {u"alpha", u"x"}, {1, 2}, false},
    {EngineKind::BooleanLike, 0, u"hello", {u"hello world", u"zzzzz"}, {1}, true},
    {EngineKind::BooleanLike, kFile, u"hello", {u"zzzzz", u"hello world"}, {2}, true},
    {EngineKind::BooleanIndexWildcard, 0, u"hel*", {u"x", u"hello"}, {2}, true},
};

TEST(ExpressionExports, EveryKindAndFlagMatchesThroughAPatternMatcher)
{
    for (const auto& row : kKinds) {
        // Every row runs twice, with narrow and with wide records, and both runs must give the
        // same lines and verdict.
        for (const bool wide : {false, true}) {
            // A new matcher for each run keeps expressions, hits and file state from carrying
            // over.
            const auto matcher = WORDMILL::CreatePatternMatcher(row.kind, row.flags, Config());
            ASSERT_TRUE(matcher);
            CStringW error;
            const std::string where =
                "kind " + std::to_string(row.kind) + " flags " + std::to_string(row.flags) + (wide ? " wide" : "");
            // The `None` row passes here too, because a matcher without an engine accepts an
            // expression. That row has no lines, since `MatchLine()` would fail for it.
            ASSERT_TRUE(SUCCEEDED(matcher->SetExpression(row.expression, false, 0, false, nullptr, &error, nullptr)))
                << where << ": " << Narrow(error.str());
            // The calls follow a fixed order: `ResetFile()`, then the lines in sequence, then
            // `FinishFile()`, and only then `IsFileMatched()`.
            matcher->ResetFile();
            std::vector<int> taken;
            LONGLONG offset = 0;
            for (size_t i = 0; i < row.lines.size(); ++i) {
                const auto line = std::make_shared<CHostLine>(row.lines[i], static_cast<int>(i) + 1, offset, wide);
                // Offsets run on through the file, with two characters allowed between lines. For
                // `alpha`, `x`, `beta` the lines start at 0, 7 and 10.
                offset += static_cast<LONGLONG>(row.lines[i].size()) + 2;
                const HRESULT hr = matcher->MatchLine(line);
                ASSERT_TRUE(SUCCEEDED(hr)) << where;
                // Success alone does not mean that the line was taken. Only this particular result
                // does, so the code is compared and not just tested with `SUCCEEDED`.
                if (hr == INTERNAL_IFC::kPatternMatched)
                    taken.push_back(static_cast<int>(i) + 1);
            }
            // The verdict is read only after this call, since an expression over the whole file,
            // such as one with NOT, stays open until the last line is in.
            matcher->FinishFile(static_cast<int>(row.lines.size()));
            EXPECT_EQ(taken, row.taken) << where;
            EXPECT_EQ(matcher->IsFileMatched(), row.fileMatches) << where;
        }
    }
}

TEST(ExpressionExports, TheFactoryRefusesWhatIsNoEngineKind)
{
    // Two named kinds that have no engine here, and a number outside the kinds altogether, are
    // refused alike.
    for (const int kind : {EngineKind::Reserved, EngineKind::SemicolonList, -1}) {
        std::shared_ptr<INTERNAL_IFC::IExpressionEngine> engine;
        EXPECT_EQ(WORDMILL::CreateExpressionEngine(&engine, kind, 0, Config()), E_FAIL) << kind;
        EXPECT_EQ(engine, nullptr);
        // The matcher itself is created even for a refused kind. The refusal appears only when
        // `SetExpression()` is called, so a non-null matcher proves nothing about its kind.
        const auto matcher = WORDMILL::CreatePatternMatcher(kind, 0, Config());
        EXPECT_EQ(matcher->SetExpression(u"a", false, 0, false, nullptr, nullptr, nullptr), E_FAIL);
    }
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> none;
    // `None` is a valid kind that has no engine: the result is `S_OK` and the pointer stays null.
    // Callers must test the pointer as well as the result.
    EXPECT_EQ(WORDMILL::CreateExpressionEngine(&none, EngineKind::None, 0, Config()), S_OK);
    EXPECT_EQ(none, nullptr);
    const auto matcher = WORDMILL::CreatePatternMatcher(EngineKind::None, 0, Config());
    EXPECT_EQ(matcher->SetExpression(u"a", false, 0, false, nullptr, nullptr, nullptr), S_OK);
    // With no engine to ask, matching a line is a failure, not a quiet "no match".
    EXPECT_EQ(matcher->MatchLine(std::make_shared<CHostLine>(u"a", 1, 0, true)), E_FAIL);
}

TEST(ExpressionExports, FlagsChooseTheMode)
{
    // The mode is read from the interfaces an engine implements: both modes offer
    // `IBooleanExpEngine`, but only line mode offers `IMultiTermExprEngine`. If creation failed,
    // the cast of a null pointer would yield null and the check would report it. A null
    // configuration is accepted here.
    const auto isLineMode = [](int kind, ULONG flags) {
        std::shared_ptr<INTERNAL_IFC::IExpressionEngine> engine;
        EXPECT_EQ(WORDMILL::CreateExpressionEngine(&engine, kind, flags, nullptr), S_OK);
        EXPECT_NE(dynamic_cast<INTERNAL_IFC::IBooleanExpEngine*>(engine.get()), nullptr);
        return dynamic_cast<INTERNAL_IFC::IMultiTermExprEngine*>(engine.get()) != nullptr;
    };
    EXPECT_TRUE(isLineMode(EngineKind::Boolean, 0));
    EXPECT_FALSE(isLineMode(EngineKind::Boolean, EngineFlag::FileMode));
    // `FileNameWildcard` outranks `FileMode`, so the engine stays in line mode. The index wildcard
    // kind below is the reverse: it is in file mode with no flag set.
    EXPECT_TRUE(isLineMode(EngineKind::Boolean, EngineFlag::FileNameWildcard | EngineFlag::FileMode));
    EXPECT_FALSE(isLineMode(EngineKind::BooleanIndexWildcard, 0));
    EXPECT_TRUE(isLineMode(EngineKind::BooleanLike, 0));
    EXPECT_FALSE(isLineMode(EngineKind::BooleanLike, EngineFlag::FileMode));
}

TEST(ExpressionExports, EachCallMakesANewFileListManagerAndFolderManager)
{
    const auto lists = WORDMILL::CreateFileListMgr();
    ASSERT_TRUE(lists);
    // `lists` keeps the first manager alive during the comparison, so the second cannot end up at
    // the same address by chance.
    EXPECT_NE(lists, WORDMILL::CreateFileListMgr());
    EXPECT_TRUE(lists->IsFileList(uR"(=C:\lists\a.txt)"));
    std::vector<CStringW> alternatives;
    EXPECT_EQ(lists->ExtractAlternations(Config(), EngineKind::Boolean, u"a OR b", &alternatives), S_OK);
    // The expression is split at OR, and the parts come back in the order they were typed.
    EXPECT_EQ(alternatives, (std::vector<CStringW>{u"a", u"b"}));

    std::shared_ptr<INTERNAL_IFC::ISpecialFolder> folders;
    ASSERT_EQ(WORDMILL::CreateSpecialFolderMgr(&folders), S_OK);
    EXPECT_EQ(WORDMILL::CreateSpecialFolderMgr(nullptr), E_POINTER);
    std::vector<std::u16string> paths;
    EXPECT_EQ(folders->ExpandMacros(uR"(C:\data)", &paths), S_OK);
    // A path without macros comes back unchanged as the only entry, so callers can pass any path
    // through.
    EXPECT_EQ(paths, std::vector<std::u16string>{uR"(C:\data)"});
    EXPECT_EQ(folders->GetFolderId(u"MyDocuments"), 5);
}

}  // namespace
