/*
 * Hands a boundary's failure text to the host's log and, in the string variant, to the caller's
 * string as well.
 */
#include "Wordmill/frame/ErrorDisplay.h"

#include "Wordmill/frame/Log.h"

void CDisplayToLog::Display(const CCP_Exception& e, const std::u16string& text, const std::u16string& /*title*/)
{
    if (log_)
        log_->LogError(e, text);
}

void CDisplayToString::Display(const CCP_Exception& e, const std::u16string& text, const std::u16string& /*title*/)
{
    if (const auto log = GetLog())
        log->LogError(e, text);
    if (target_)
        target_->append(text);
}
