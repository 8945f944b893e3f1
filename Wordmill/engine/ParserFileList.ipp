// Level 4 of the expression parser: a FILELIST term. The file list manager turns the list file it
// names into one expression, which is parsed as a whole expression of the same kind into a node of
// its own. Included by the files that instantiate the parser.

#include "LanguageIds.h"
#include "Wordmill/engine/ExpressionParser.h"
#include "Wordmill/frame/LocalizedString.h"
#include "common/StringUtil.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/FileListMgr.h"
#include "wordmill/Wordmill.h"

namespace BOOLEANEXPRESSION {

template <typename Node, typename Kind>
auto CExpressionParser<Node, Kind>::ParseFileListOperand(Level& level, const CStringW& term) -> Operand
{
    constexpr const WCHAR* kListPrefix = u"=";
    const CStringW reference = term.Left(1) == kListPrefix ? term : kListPrefix + term;
    // A list met again inside itself would be read again at every level.
    const CStringW normalized = NormalizeListReference(reference);
    for (const Scope* scope = &scope_; scope; scope = scope->outer)
        if (scope->listReference == normalized)
            FailParse(INTERNAL_IFC::FILELIST_E_TOO_DEEP,
                      FormatString(GetLocalizedString(TextId::FileListNamesItself), term));
    if (scope_.listDepth >= INTERNAL_IFC::kMaxFileListDepth)
        FailParse(INTERNAL_IFC::FILELIST_E_TOO_DEEP,
                  FormatString(GetLocalizedString(TextId::FileListTooDeep), INTERNAL_IFC::kMaxFileListDepth));

    Node& node = level.node;
    if (!node.GetFileListMgr())
        node.SetFileListMgr(WORDMILL::CreateFileListMgr());
    CStringW resolved;
    CStringW error;
    int resolvedType = EngineKind::Boolean;
    // Forced: any name reaches the list loader, not only one with a drive or share root.
    constexpr bool kForce = true;
    const HRESULT hr =
        node.GetFileListMgr()->Resolve(reference, EngineKind::Boolean, &resolved, &resolvedType, &error, kForce);
    if (FAILED(hr))
        FailParse(hr, CStringW(GetLocalizedString(TextId::FileListNotResolved)) + u": " + error);

    auto list = std::make_shared<Node>(MakeOperandId(node, kFileListOperandLetter));
    list->SetMatchCriteria(criteria_);
    const Scope inner{&scope_, normalized, scope_.listDepth + 1, level.nesting + 1};
    const int height = Parse(*list, resolved, criteria_, terms_, inner) + 1;
    return {std::move(list), height};
}

}  // namespace BOOLEANEXPRESSION
