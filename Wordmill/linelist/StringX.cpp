/*
 * Converts a narrow text to wide when the wide text is first asked for, and keeps the result.
 */
#include "common/CharConv.h"
#include "wordmill/Error.h"
#include "wordmill/SearchLine.h"

CStringW& CStringX::GetWideText()
{
    if (codePage_ != kWideOnly && !narrow_.IsEmpty() && wide_.IsEmpty())
        WM_THROW_IF_FAILED(MultiByteToCString(codePage_, narrow_.GetString(), narrow_.GetLength(), &wide_),
                           u"Converting the line's text");
    return wide_;
}
