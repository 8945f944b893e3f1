#pragma once
// What the text object's line loops share: the use of an interpreter for one read, the report of a
// line number that means nothing, the gathering of a line into a text, and the notifications they
// leave in the statistics.

#include "common/TextBufferBuilder.h"
#include "platform/WinTypes.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/SearchContentStats.h"
#include "wordmill/SearchLine.h"

// Takes back the progress and status an interpreter was lent for one read, so that an interpreter
// that outlives the read (the hash interpreter, a plug-in kept for reuse) calls neither afterwards.
void TakeBackLoans(INTERNAL_IFC::IDataInterpreter& interpreter);

// Closes the interpreter on every path and takes back its loans.
class CInterpreterUse final {
public:
    explicit CInterpreterUse(INTERNAL_IFC::IDataInterpreter& interpreter) : interpreter_(interpreter) {}
    CInterpreterUse(const CInterpreterUse&) = delete;
    CInterpreterUse& operator=(const CInterpreterUse&) = delete;
    ~CInterpreterUse();

private:
    INTERNAL_IFC::IDataInterpreter& interpreter_;
};

// Takes back an interpreter's loans, without closing it, when the scope ends.
class CInterpreterLoans final {
public:
    explicit CInterpreterLoans(INTERNAL_IFC::IDataInterpreter& interpreter) : interpreter_(interpreter) {}
    CInterpreterLoans(const CInterpreterLoans&) = delete;
    CInterpreterLoans& operator=(const CInterpreterLoans&) = delete;
    ~CInterpreterLoans() { TakeBackLoans(interpreter_); }

private:
    INTERNAL_IFC::IDataInterpreter& interpreter_;
};

// Records in the host's log, when there is one, that an interpreter gave an invalid line number.
void LogInvalidLineNumber();

// Adds the line's text under its number. A line of an invalid number is added as the next line, so
// that its text is kept without padding the builder towards a number that means nothing. False when
// the builder is full.
bool AddLine(CTextFileBuilder<WCHAR>& builder, INTERNAL_IFC::ISearchLine& line);

bool IsTextExtractor(INTERNAL_IFC::IDataInterpreter& interpreter);

// A new notification of the type with the host's text of the id replaces the one the statistics hold.
void Notify(INTERNAL_IFC::ISearchContentStats& stats, int type, UINT messageId);
