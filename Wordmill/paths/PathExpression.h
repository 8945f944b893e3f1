#pragma once
// How the path code compiles each of its expressions (policy entries and folder levels): an engine
// of the kind made through WORDMILL::CreateExpressionEngine, as a host makes one, with a term
// provider of its own, matching without regard to case.

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/HostServices.h"

// The compiled engine. Throws CCP_Exception: "Creating expression engine" when no engine can be made
// of the kind, compileContext when the expression does not compile.
std::shared_ptr<INTERNAL_IFC::IExpressionEngine> CompilePathExpression(
    int kind, ULONG flags, const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration,
    const CStringW& expression, const WCHAR* compileContext);
