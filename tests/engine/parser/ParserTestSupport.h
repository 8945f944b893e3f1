#pragma once
// What the parser tests share: parsing into the trees of any instance, a compact print of a tree, and
// a file list manager that resolves list references from a table.
//
// The print: the root's children in order, each after the symbol of the keyword that joins it ("&"
// AND, "|" OR); "!" before a negated operand; a term as its text, "quoted" when it was a phrase, after
// its kind ("like:", "re:", "dos:", "word:", "wild:"; nothing for plain text) and before its line
// range ("@3-5"); a node as its children in parentheses; a NEAR as NEAR<distance>(left right). With
// ids, "=id" follows each operand.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Prefhold.h"
#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/engine/ExpressionParser.h"
#include "Wordmill/results/SearchTermMgr.h"
#include "wordmill/Error.h"
#include "wordmill/FileListMgr.h"

namespace parser_test {

using namespace BOOLEANEXPRESSION;

// The configured default NEAR distance of every parse here.
inline constexpr int kDefaultNear = 10;

template <typename Node>
using PlainParser = CExpressionParser<Node, PlainTextTerms>;
using LineA = CExpressionOperandLine<CCharFuncA>;
using LineW = CExpressionOperandLine<CCharFuncW>;
using FileA = CExpressionOperandFile<CCharFuncA>;
using FileW = CExpressionOperandFile<CCharFuncW>;

inline std::u16string Number(long long value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

inline std::u16string KindPrefix(int searchType)
{
    switch (searchType) {
        case SearchType::PlainText:
            return u"";
        case SearchType::Like:
            return u"like:";
        case SearchType::RegularExpression:
            return u"re:";
        case SearchType::DosExpression:
            return u"dos:";
        case SearchType::WholeWord:
            return u"word:";
        case SearchType::Wildcard:
            return u"wild:";
        default:
            return u"kind" + Number(searchType) + u":";
    }
}

inline std::u16string JoinSymbol(int keywordType)
{
    switch (keywordType) {
        case KeywordType::And:
            return u"&";
        case KeywordType::Or:
            return u"|";
        default:
            return u"?" + Number(keywordType);
    }
}

template <typename C>
std::u16string PrintOperand(INTERNAL_IFC::IOperandBase& operand, bool withIds);

template <typename C>
std::u16string PrintChildren(INTERNAL_IFC::IOperandBase& node, bool withIds)
{
    std::vector<INTERNAL_IFC::IOperandBase*> children;
    node.GetChildren(children);
    std::u16string out;
    for (auto* child : children) {
        if (!out.empty())
            out += u' ';
        out += JoinSymbol(child->GetOperatorType()) + PrintOperand<C>(*child, withIds);
    }
    return out;
}

template <typename C>
std::u16string PrintOperand(INTERNAL_IFC::IOperandBase& operand, bool withIds)
{
    std::u16string out = operand.IsNegated() ? u"!" : u"";
    if (auto* text = dynamic_cast<INTERNAL_IFC::IOperandText*>(&operand)) {
        const std::u16string term = text->GetTerm().str();
        out += KindPrefix(text->GetSearchType()) + (text->IsQuoted() ? u"\"" + term + u"\"" : term);
    } else if (auto* near = dynamic_cast<INTERNAL_IFC::IOperandNear*>(&operand)) {
        INTERNAL_IFC::IOperandBase* left = nullptr;
        INTERNAL_IFC::IOperandBase* right = nullptr;
        near->GetOperands(&left, &right);
        out += u"NEAR" + Number(near->GetDistance()) + u"(" + PrintOperand<C>(*left, withIds) + u" " +
               PrintOperand<C>(*right, withIds) + u")";
    } else {
        out += u"(" + PrintChildren<C>(operand, withIds) + u")";
    }
    if (const COperator* joining = operand.GetOperator(); joining && joining->GetModifiers())
        for (const auto& modifier : *joining->GetModifiers())
            if (modifier->GetCondition())
                out += u"@" + modifier->GetCondition()->ToString().str();
    if (withIds)
        out += u"=" + dynamic_cast<COperand<C>&>(operand).GetId().str();
    return out;
}

template <typename Node>
std::u16string Print(Node& root, bool withIds = false)
{
    return PrintChildren<typename Node::CharFunc>(root, withIds);
}

// Criteria with the default NEAR distance configured, keeping the written order of the operands.
inline std::shared_ptr<CMatchCriteria> MakeCriteria()
{
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> config;
    EXPECT_EQ(PREFHOLD::CreateBlankConfigDataMgr(&config), S_OK);
    config->SetInt(CMatchCriteria::kSection, u"MaxNearDistance", kDefaultNear);
    auto criteria = std::make_shared<CMatchCriteria>(config);
    criteria->SetListExtraction(true);
    return criteria;
}

// One tree as an engine holds it: its root, criteria and term provider.
template <typename Node, typename Kind = PlainTextTerms>
struct Tree {
    using Parser = CExpressionParser<Node, Kind>;

    explicit Tree(std::shared_ptr<CSearchTermMgr> sharedTerms = std::make_shared<CSearchTermMgr>())
        : terms(std::move(sharedTerms))
    {
    }
    void Parse(const std::u16string& expression) { Parser::ParseExpression(root, expression, criteria, terms.get()); }
    std::u16string Print(bool withIds = false) { return parser_test::Print(root, withIds); }

    Node root{kRootOperandId};
    std::shared_ptr<CMatchCriteria> criteria = MakeCriteria();
    std::shared_ptr<CSearchTermMgr> terms;
};

struct Failure {
    HRESULT hr = S_OK;
    std::u16string message;
    bool complete = false;
};

// The failure of a parse, or nothing when it succeeds.
template <typename Node, typename Kind = PlainTextTerms>
std::optional<Failure> ParseFailure(const std::u16string& expression)
{
    Tree<Node, Kind> tree;
    try {
        tree.Parse(expression);
    } catch (const CCP_Exception& e) {
        return Failure{e.GetHResult(), e.GetContext(), e.IsComplete()};
    }
    return std::nullopt;
}

// The four trees of the plain-text kind, named for messages.
template <typename Visit>
void ForEveryTree(Visit&& visit)
{
    visit(Tree<LineA>(), "line mode, 8-bit");
    visit(Tree<LineW>(), "line mode, 16-bit");
    visit(Tree<FileA>(), "file mode, 8-bit");
    visit(Tree<FileW>(), "file mode, 16-bit");
}

// The lists that the file list manager of these tests knows, by reference, and what it was asked.
struct ListFiles {
    static ListFiles& Get()
    {
        static ListFiles files;
        return files;
    }
    void Clear() { *this = ListFiles(); }

    std::map<std::u16string, std::u16string> texts;
    std::vector<std::u16string> asked;
    int managersMade = 0;
};

class CTableListMgr final : public INTERNAL_IFC::IFileListMgr {
public:
    static constexpr HRESULT kNoSuchList = MakeHResult(0x80070002);

    bool IsFileList(const CStringW& text) override { return text.Left(1) == u"="; }
    HRESULT Resolve(const CStringW& text, int type, CStringW* resolvedText, int* resolvedType, CStringW* errorText,
                    bool force) override
    {
        EXPECT_EQ(type, 0);
        EXPECT_TRUE(force);
        auto& files = ListFiles::Get();
        files.asked.push_back(text.str());
        const auto found = files.texts.find(text.str());
        if (found == files.texts.end()) {
            *errorText = u"no list " + text;
            return kNoSuchList;
        }
        *resolvedText = found->second;
        *resolvedType = type;
        return S_OK;
    }
    HRESULT ExtractAlternations(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>&, int, const CStringW&,
                                std::vector<CStringW>*) override
    {
        return E_NOTIMPL;
    }
    CStringW BuildListExpression(const CStringW&, int, int*) override { return {}; }
};

}  // namespace parser_test
