#pragma once
// Choosing and building an expression engine by kind and flags (wordmill/EngineKinds.h); the export
// WORDMILL::CreateExpressionEngine hands out what MakeExpressionEngine makes.

#include <memory>

#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "platform/WinTypes.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/HostServices.h"

// Criteria read from the configuration (which may be empty: the configured defaults).
std::shared_ptr<INTERNAL_IFC::IMatchCriteria> MakeMatchCriteria(
    const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration);

// Kind 0: plain, wildcard or file-name wildcard terms by flag, in line or file mode. S_OK.
HRESULT BuildBooleanEngine(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* engine, ULONG flags,
                           const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration);
// Kinds 2 and 9: the regular-expression engine over one line, or over a window of lines with
// EngineFlag::RegexMultiLine. S_OK.
HRESULT BuildRegexEngine(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* engine, ULONG flags,
                         const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration);

// The engine of the kind with an empty expression into *engine, and S_OK. EngineKind::None makes no
// engine and leaves *engine as it was (S_OK); EngineKind::Reserved, kinds above
// EngineKind::BooleanIndexWildcard and negative kinds give E_FAIL and leave it too. E_POINTER for a
// null engine. Failures to build pass as exceptions.
HRESULT MakeExpressionEngine(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* engine, int kind, ULONG flags,
                             const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration);
