/*
 * Holds the steps that line loops share: ending an interpreter's use from a destructor, turning a
 * delivered line into builder text, and reporting bad numbers and notifications. Optional
 * abilities are found by casting to the side interfaces, so an interpreter without them is simply
 * passed over.
 */
#include "Wordmill/interpret/text/LineReading.h"

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/Log.h"
#include "Wordmill/interpret/text/CoreDataInterpreter.h"
#include "Wordmill/interpret/text/ItemNotification.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "platform/LastError.h"
#include "wordmill/Error.h"

namespace {

using namespace INTERNAL_IFC;

// An interpreter delivered a line number outside the valid range.
constexpr HRESULT kInvalidLineNumber = kInvalidArgument;
constexpr WCHAR kInvalidLineNumberText[] = u"Invalid line numer";

}  // namespace

void TakeBackLoans(IDataInterpreter& interpreter)
{
    if (IsCoreInterpreter(&interpreter))
        return;
    if (auto* side = dynamic_cast<IDataInterpreter2*>(&interpreter)) {
        side->SetWorkProgress(nullptr);
        side->SetRunningStatus(nullptr);
    }
}

CInterpreterUse::~CInterpreterUse()
{
    // An exception leaving a destructor would end the process, so the calls run inside Boundary.
    Boundary(__FILE__, [this] {
        interpreter_.Close();
        TakeBackLoans(interpreter_);
    });
}

void LogInvalidLineNumber()
{
    if (const auto log = GetLog())
        log->LogError(CCP_Exception(kInvalidLineNumber, kInvalidLineNumberText, GetLastError(), true, kNoSourceLine),
                      kInvalidLineNumberText);
}

bool AddLine(CTextFileBuilder<WCHAR>& builder, ISearchLine& line)
{
    const int number = line.GetLineNumber();
    return builder.AddLine(line.TextRecord().GetWideText(),
                           IsValidLineNumber(number) ? number : builder.GetLineNumber() + 1, nullptr);
}

bool IsTextExtractor(IDataInterpreter& interpreter)
{
    // An interpreter without this interface counts as no extractor.
    auto* side = dynamic_cast<IDataInterpreter4*>(&interpreter);
    return side && side->IsTextExtractor();
}

void Notify(ISearchContentStats& stats, int type, UINT messageId)
{
    stats.SetNotification(std::make_shared<CItemNotification>(type, messageId));
}
