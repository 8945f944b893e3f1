#pragma once
// The pattern matcher's one call into an engine of this library for each line: the line's answer
// and, with it, what the engine's ShouldContinue answers after the line. An engine made elsewhere
// (PushEngine) lacks it and is asked the two questions one after the other.
//
// It extends IExpressionEngine and comes first among an engine's bases, so that the call needs no
// adjustment of the object's address.
//
// Threads: as the engine's.

#include <memory>

#include "platform/WinTypes.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/SearchLine.h"

class IContinuingEngine : public INTERNAL_IFC::IExpressionEngine {
public:
    // MatchLine's answer; more becomes what ShouldContinue answers after the line.
    virtual HRESULT MatchLineAndContinue(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, bool& more) = 0;
};
