#pragma once
// What the line-mode and the file-mode boolean engines share: the expression held twice, as a tree for
// text in the ANSI code page and a tree for UTF-16 text, both parsed from the same text; the case
// rule; and the buffers into which a line is folded when matching ignores case.
//
//   CBooleanEngineTrees<Node, Kind>   Node = CExpressionOperandLine or CExpressionOperandFile,
//                                     Kind = the kind of the terms (ParserKinds.h)
//
// The per-line path: a line is folded into a buffer that keeps its memory, so folding lines up to
// kLineBufferReserve characters allocates nothing; choosing the tree costs nothing.
//
// A term character that the ANSI code page lacks has only a stand-in byte in the 8-bit tree, and a
// line of that page may hold that byte: such an expression matches ANSI lines too with the UTF-16
// tree, in their wide form, so that an ANSI line answers as its wide form does and never holds the
// character itself.
//
// Ownership: the trees belong to the engine; the criteria are shared with every operand, with the
// engine's clones and with the host. Threads: one at a time, as the engine.

#include <memory>
#include <string>

#include "Wordmill/booleanexpression/CharFunc.h"
#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/engine/ExpressionParser.h"
#include "Wordmill/frame/Boundary.h"
#include "common/CharConv.h"
#include "platform/CString.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/SearchLine.h"

// Characters reserved in each fold buffer.
inline constexpr int kLineBufferReserve = 4096;

template <template <typename> class Node, typename Kind>
class CBooleanEngineTrees final {
public:
    using RootA = Node<BOOLEANEXPRESSION::CCharFuncA>;
    using RootW = Node<BOOLEANEXPRESSION::CCharFuncW>;

    explicit CBooleanEngineTrees(std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria)
        : criteria_(std::move(criteria)),
          rootA_(BOOLEANEXPRESSION::kRootOperandId),
          rootW_(BOOLEANEXPRESSION::kRootOperandId)
    {
    }
    // Clones both trees, shares the criteria; the buffers are reserved.
    CBooleanEngineTrees(const CBooleanEngineTrees& other)
        : criteria_(other.criteria_),
          rootA_(other.rootA_),
          rootW_(other.rootW_),
          expression_(other.expression_),
          caseSensitive_(other.caseSensitive_),
          narrowLosesText_(other.narrowLosesText_)
    {
        ReserveBuffers();
    }
    CBooleanEngineTrees& operator=(const CBooleanEngineTrees&) = delete;

    // Parses the expression into both trees, after setting the case rule on the criteria. A
    // boundary: a failure is logged, its message goes to *errorText (may be null; emptied on success)
    // and its HRESULT is returned. Nothing is rolled back.
    HRESULT Compile(const CStringW& expression, bool caseSensitive, CStringW* errorText,
                    INTERNAL_IFC::ISearchTermProvider* terms, const char* sourceFile)
    {
        std::u16string error;
        CDisplayToString display(&error);
        const HRESULT hr = Boundary(sourceFile, display, [&] {
            caseSensitive_ = caseSensitive;
            expression_ = expression;
            narrowLosesText_ = LosesTextInAnsi(expression);
            criteria_->SetCaseSensitive(caseSensitive);
            BOOLEANEXPRESSION::CExpressionParser<RootA, Kind>::ParseExpression(rootA_, expression, criteria_, terms);
            BOOLEANEXPRESSION::CExpressionParser<RootW, Kind>::ParseExpression(rootW_, expression, criteria_, terms);
            ReserveBuffers();
        });
        if (errorText)
            *errorText = CStringW(error);
        return hr;
    }

    // Calls match(root, text) with the tree of the line's width and the line's text, folded unless
    // matching is case-sensitive, and returns its answer; E_FAIL for a line in another code page, or
    // for an ANSI line that cannot be converted when its wide form is needed. When matching ignores
    // case and the root decides the line before the fold (RejectsUnfolded), the line is not folded
    // and rejected(root, text) answers instead.
    template <typename Match, typename Rejected>
    HRESULT WithTreeOf(INTERNAL_IFC::ISearchLine& line, Match&& match, Rejected&& rejected)
    {
        CStringX& record = line.TextRecord();
        switch (record.GetCodePage()) {
            case CStringX::kWideOnly:
                return Decide(rootW_, record.GetWideText(), lowerW_, match, rejected);
            case CStringX::kAnsiCodePage:
                if (narrowLosesText_) {
                    // The wide form is kept in the record, so the line is converted once.
                    const CStringW* wide = nullptr;
                    const HRESULT converted = Boundary(__FILE__, [&] { wide = &record.GetWideText(); });
                    if (FAILED(converted))
                        return converted;
                    return Decide(rootW_, *wide, lowerW_, match, rejected);
                }
                return Decide(rootA_, record.GetNarrowText(), lowerA_, match, rejected);
            default:
                return E_FAIL;
        }
    }

    RootA& GetRootA() { return rootA_; }
    RootW& GetRootW() { return rootW_; }
    const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& GetCriteria() const { return criteria_; }
    const CStringW& GetExpression() const { return expression_; }
    bool IsCaseSensitive() const { return caseSensitive_; }
    // Whether ANSI lines are decided on the UTF-16 tree.
    bool NarrowLosesText() const { return narrowLosesText_; }

private:
    template <typename Root, typename String, typename Match, typename Rejected>
    HRESULT Decide(Root& root, const String& text, String& buffer, Match& match, Rejected& rejected)
    {
        if (caseSensitive_)
            return match(root, text);
        if constexpr (requires { root.RejectsUnfolded(text); })
            if (root.RejectsUnfolded(text))
                return rejected(root, text);
        CopyLowerCase(text, buffer);
        return match(root, buffer);
    }

    // Position i of the copy stands for position i of the text, so hits found in it are valid in the
    // line's own text.
    static void CopyLowerCase(const CStringA& source, CStringA& destination)
    {
        destination.str().assign(source.str());
        BOOLEANEXPRESSION::CCharFuncA::MakeLower(destination);
    }
    static void CopyLowerCase(const CStringW& source, CStringW& destination)
    {
        BOOLEANEXPRESSION::CCharFuncW::CopyLower(source, destination);
    }

    static bool LosesTextInAnsi(const CStringW& expression)
    {
        BOOL usedDefault = FALSE;
        WideToNarrowExpression(CopyUpToNul(expression.str()), &usedDefault);
        return usedDefault != FALSE;
    }

    void ReserveBuffers()
    {
        lowerA_.Preallocate(kLineBufferReserve);
        lowerW_.Preallocate(kLineBufferReserve);
    }

    std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria_;
    RootA rootA_;
    RootW rootW_;
    CStringW expression_;
    bool caseSensitive_ = false;
    // The 8-bit tree stands in for the expression only when the conversion to the ANSI page kept it whole.
    bool narrowLosesText_ = false;
    CStringA lowerA_;
    CStringW lowerW_;
};
