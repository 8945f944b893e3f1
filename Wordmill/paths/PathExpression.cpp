#include "Wordmill/paths/PathExpression.h"

#include "wordmill/Error.h"
#include "wordmill/Wordmill.h"

namespace {

// The value that the path code hands to IExpressionEngine::SetExpression as its reserved argument.
constexpr int kReservedPassThrough = 1;
constexpr bool kIgnoreCase = false;

}  // namespace

std::shared_ptr<INTERNAL_IFC::IExpressionEngine> CompilePathExpression(
    int kind, ULONG flags, const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration,
    const CStringW& expression, const WCHAR* compileContext)
{
    constexpr WCHAR kCreating[] = u"Creating expression engine";
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> engine;
    WM_THROW_IF_FAILED(WORDMILL::CreateExpressionEngine(&engine, kind, flags, configuration), kCreating);
    // A kind that makes no engine (EngineKind::None) cannot match anything.
    if (!engine)
        WM_THROW_IF_FAILED(E_FAIL, kCreating);
    const auto terms = WORDMILL::CreateSearchTermProvider();
    CStringW error;
    WM_THROW_IF_FAILED(engine->SetExpression(expression, kIgnoreCase, kReservedPassThrough, &error, terms.get()),
                       compileContext);
    return engine;
}
