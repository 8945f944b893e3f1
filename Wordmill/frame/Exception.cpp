#include "Wordmill/frame/ErrorText.h"
#include "Wordmill/frame/TextNumbers.h"
#include "platform/LastError.h"
#include "wordmill/Error.h"

CCP_Exception::CCP_Exception(HRESULT hr, const WCHAR* context, DWORD lastError, bool complete, int line)
    : hr_(hr), context_(context ? context : u""), lastError_(lastError), complete_(complete), line_(line)
{
}

CCP_Exception::CCP_Exception(HRESULT hr, const std::u16string& text)
    : hr_(hr), context_(text), lastError_(GetLastError()), complete_(false), line_(kNoSourceLine)
{
}

std::u16string CCP_Exception::Format() const
{
    if (SUCCEEDED(hr_))
        return context_;
    std::u16string message = context_;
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
    if (line_ >= 0)
        message += u" - :" + DecimalText(line_);
    return message;
}

void ThrowIfFailed(HRESULT hr, const WCHAR* context, int line)
{
    if (FAILED(hr))
        throw CCP_Exception(hr, context, GetLastError(), false, line);
}

void ThrowIfFailedLastError(HRESULT hr, const WCHAR* message)
{
    if (FAILED(hr))
        throw CCP_Exception(hr, message, GetLastError(), true, kNoSourceLine);
}
