#pragma once
// The parser of boolean search expressions. It reads an expression of terms, quoted phrases,
// parentheses and keywords into the children of one expression node, and is written once for every
// tree a boolean engine builds: Node is the expression node of the tree's mode and width
// (CExpressionOperandLine<C> or CExpressionOperandFile<C>), Kind the kind of its plain terms
// (ParserKinds.h). Every engine parses each expression twice, into its 8-bit and its 16-bit tree;
// both see the same tokens in the same order, so a term gets the same operand id, and through the
// term provider the same search term, in both.
//
// The grammar, loosest binding first:
//   expression   alternatives joined by OR; each alternative of two or more operands becomes a node
//   alternative  operands joined by AND, written or not
//   NEAR         joins the operand before it and the one after it, chaining to the left
//   operand      modifiers (NOT LIKE REGEX DOS LINES FILELIST), then a term, a "phrase", a (group)
//                or, with FILELIST, the expression that a list file's lines make
// The keywords' words are the host's language texts, recognised by their patterns.
//
// The parser's levels are defined one to a file: the entry (ParserEntry.ipp), the token loop with its
// keywords (ParserTokenLoop.ipp), operands from tokens with NEAR, attachment and ids
// (ParserOperands.ipp), OR groups (ParserOrGroup.ipp), sub-expressions (ParserSubExpression.ipp) and
// file-list operands (ParserFileList.ipp). ParserInstancesLine.cpp and ParserInstancesFile.cpp
// instantiate them; the tokens and the operand-id markers have their own files.
//
// Ownership: the node owns what the parse builds; the criteria are shared with every operand; the
// term provider is borrowed for the call and must outlive it. Threads: a parse runs on the caller's
// thread; the node and its tree must not be used by another thread meanwhile. No lock is taken.

#include <memory>
#include <string>

#include "Wordmill/booleanexpression/ExpressionOperand.h"
#include "Wordmill/booleanexpression/ExpressionOperandFile.h"
#include "Wordmill/booleanexpression/Keyword.h"
#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/engine/ExpressionTokens.h"
#include "Wordmill/engine/ParserKinds.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/SearchTerms.h"

namespace BOOLEANEXPRESSION {

// Parentheses, OR alternatives and file lists each open a level of the parse, and NEAR operands
// chained to the left deepen the tree without one. No operand lies deeper than this, counting the
// levels open around it and the height of its own tree (1 for a term); deeper, the expression is
// refused with a message (E_FAIL). Evaluating, copying and freeing a tree recurse through it, so
// this bounds their stack as well as the parser's.
inline constexpr int kMaxExpressionNesting = 100;

// The letters of the operand ids that the parser makes: the parent's id, ":", the letter and the
// parent's running number ("R:X1:T0"). The root's id is kRootOperandId.
inline constexpr const WCHAR* kRootOperandId = u"R";
inline constexpr const WCHAR* kTextOperandLetter = u"T";
inline constexpr const WCHAR* kNearOperandLetter = u"N";
inline constexpr const WCHAR* kGroupOperandLetter = u"X";
inline constexpr const WCHAR* kFileListOperandLetter = u"F";

template <typename Node, typename Kind>
class CExpressionParser final {
public:
    using C = typename Node::CharFunc;
    using Char = typename C::CharType;
    using Text = std::basic_string<Char>;
    using Position = CTokenPosition<Char>;
    using Mode = typename Node::ChildPtr::element_type;
    using OperandPtr = std::shared_ptr<Mode>;
    using OperatorPtr = std::shared_ptr<COperator>;
    using CriteriaPtr = std::shared_ptr<INTERNAL_IFC::IMatchCriteria>;

    // Replaces the node's children by the operands of the expression (up to its first NUL), then
    // optimises the node; its id counter goes on from earlier parses. Throws CCP_Exception for an
    // expression that cannot be parsed: E_FAIL with the host's message for a ")" left over, a "("
    // never closed, NEAR without one of its sides or nesting beyond kMaxExpressionNesting; the
    // compiler's HRESULT for a keyword parameter (a line range: kInvalidLineRange) or a term that does not
    // compile; the list manager's for a file list that cannot be resolved, FILELIST_E_TOO_DEEP for one
    // that names itself or nests too deeply; E_POINTER without a term provider. The node then keeps
    // what was built before the failure.
    static void ParseExpression(Node& node, const CStringW& expression, const CriteriaPtr& criteria,
                                INTERNAL_IFC::ISearchTermProvider* terms);

private:
    static constexpr const WCHAR* kNoTermProviderContext = u"Checking the search term provider";

    // The parse of a file list's expression is nested in the parse whose FILELIST term named it.
    struct Scope {
        const Scope* outer = nullptr;
        CStringW listReference;  // the list parsed, as NormalizeListReference gives it; empty at the top
        int listDepth = 0;       // file lists open around this parse
        int nesting = 0;         // levels open around this parse's root
    };
    // An operand with the height of its tree (1 for a term); empty for a phrase or group with nothing
    // in it.
    struct Operand {
        OperandPtr operand;
        int height = 0;
    };
    // One node being filled by the token loop, and what the parse keeps of its children.
    struct Level {
        Node& node;
        int depth;      // parentheses open around it: inside them a ")" glued to a term ends the term
        int nesting;    // levels open around it
        bool stopAtOr;  // it holds the alternative after an OR and ends at the next OR
        int maxHeight = 0;
        int lastHeight = 0;                  // of the last child
        OperatorPtr lastOperator = nullptr;  // of the last child
    };

    CExpressionParser(const Text& text, const CriteriaPtr& criteria, INTERNAL_IFC::ISearchTermProvider* terms,
                      const Scope& scope);

    // Level 1: the whole parse of one text into a node; returns the height of its tallest child.
    static int Parse(Node& node, const CStringW& expression, const CriteriaPtr& criteria,
                     INTERNAL_IFC::ISearchTermProvider* terms, const Scope& scope);
    static Text PrepareText(const std::u16string& masked);

    // Level 2: the token loop of one level; stops at a ")" (not consumed), at the end, or with
    // stopAtOr at an OR once the level holds an operand.
    Position BuildExpression(Level& level, Position position);
    // Compiles the keyword's parameter from its token and gathers it into the pending operator.
    static void AddKeyword(COperator& pending, const std::shared_ptr<CKeyword>& keyword, const CStringW& token);

    // Level 3: one operand from the token at position and the tokens belonging to it, joined to the
    // level with the pending operator; returns the first position not consumed.
    Position CreateOperandFromToken(Level& level, Position position, const Text& token, const Text& markerId,
                                    OperatorPtr pending);
    // The text of the term or phrase that begins at the token; returns the first position not consumed.
    static Position ReadTerm(Position position, const Text& token, int depth, Text* term, bool* quoted);
    Operand MakeTermOperand(Level& level, Text term, bool quoted, const Text& markerId, const COperator& pending);
    template <typename Engine>
    OperandPtr MakeTextOperand(const Text& term, bool quoted, const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& st);
    void MakeNearOperand(Level& level, Operand& right, OperatorPtr& pending);
    void AddOperand(Level& level, const Operand& operand, const OperatorPtr& joining);
    static CStringW MakeOperandId(Node& node, const WCHAR* letter);
    [[noreturn]] void FailParenthesis(const Position& open) const;

    // Level 4: OR groups, sub-expressions and file lists.
    Position BuildOrGroup(Level& level, Position position, const OperatorPtr& pending);
    Position ParseSubExpression(Level& level, Position position, bool stopAtOr, int depth, Operand* result);
    Operand ParseFileListOperand(Level& level, const CStringW& reference);

    static CStringW ToWide(const Text& text);

    const Text& text_;
    const CriteriaPtr& criteria_;
    INTERNAL_IFC::ISearchTermProvider* terms_;
    const Scope& scope_;
};

// A list reference as the parser compares it to find a list that names itself: lower case, with
// backslashes for slashes.
CStringW NormalizeListReference(CStringW reference);

// Raises the parser's error: CCP_Exception with the HRESULT and the finished message, the thread's
// last error and no source line.
[[noreturn]] void FailParse(HRESULT hr, const CStringW& message);
// Refuses a count of levels beyond kMaxExpressionNesting.
void CheckExpressionNesting(int levels);

// NOLINTBEGIN(bugprone-macro-parentheses): NodeTemplate names a template, which parentheses would break.
#define WORDMILL_DECLARE_PARSER(NodeTemplate, Kind)                          \
    extern template class CExpressionParser<NodeTemplate<CCharFuncA>, Kind>; \
    extern template class CExpressionParser<NodeTemplate<CCharFuncW>, Kind>;
WORDMILL_FOR_EACH_LINE_PARSER(WORDMILL_DECLARE_PARSER)
WORDMILL_FOR_EACH_FILE_PARSER(WORDMILL_DECLARE_PARSER)
#undef WORDMILL_DECLARE_PARSER

// For the files that instantiate the parser, after the definitions of its levels.
#define WORDMILL_INSTANTIATE_PARSER(NodeTemplate, Kind)               \
    template class CExpressionParser<NodeTemplate<CCharFuncA>, Kind>; \
    template class CExpressionParser<NodeTemplate<CCharFuncW>, Kind>;
// NOLINTEND(bugprone-macro-parentheses)

}  // namespace BOOLEANEXPRESSION
