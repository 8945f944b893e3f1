/*
 * Builds an exception's technical message from its context, HRESULT, Windows error and line.
 */
#include "Wordmill/frame/ErrorText.h"
#include "Wordmill/frame/TextNumbers.h"
#include "wordmill/Error.h"

std::u16string CCP_Exception::Format() const
{
    if (SUCCEEDED(hr_))
        return context_;
    std::u16string message = context_;
    // An incomplete context "Setting expression" becomes "Setting expression failed"; a complete
    // one stands as written.
    message += complete_ ? u" " : u" failed";
    message += u"\r\n\r\n0x";
    message += HexText(static_cast<std::uint32_t>(hr_));
    message += u" (0x";
    message += HexText(lastError_);
    if (lastError_ != ERROR_SUCCESS) {
        const std::u16string system = FormatSystemMessage(lastError_);
        if (!system.empty())
            message += u" " + system;
    }
    message += u")";
    // A negative line means none is known and is left out.
    if (line_ >= 0)
        message += u" - :" + DecimalText(line_);
    return message;
}
