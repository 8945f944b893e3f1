/*
 * Throws the library's exceptions and gives their message text. Both GetErrorMessage methods look
 * up a system text and leave the copying to CopyMessage.
 */
#include "platform/ClassLib.h"

#include <algorithm>
#include <string>

#include "platform/LastError.h"

namespace {

BOOL CopyMessage(const std::u16string& message, WCHAR* buffer, UINT maxLength, UINT* helpContext)
{
    if (helpContext)
        *helpContext = 0;
    if (!buffer || maxLength == 0)
        return FALSE;
    // One unit is kept for the terminator: a ten-unit message with maxLength 4 gives three units
    // and a null, and still TRUE.
    const size_t length = std::min<size_t>(message.size(), maxLength - 1);
    std::copy_n(message.data(), length, buffer);
    buffer[length] = 0;
    return message.empty() ? FALSE : TRUE;
}

// The Windows error carried by an HRESULT of the Win32 facility, or 0.
DWORD Win32CodeOf(HRESULT hr)
{
    // 0x80070005 gives 5. E_FAIL has facility 0 and gives 0, so that COleException reports an
    // empty message and FALSE.
    const auto bits = static_cast<std::uint32_t>(hr);
    return ((bits >> kHResultFacilityShift) & kHResultFacilityMask) == kFacilityWin32 ? bits & kHResultCodeMask
                                                                                      : ERROR_SUCCESS;
}

}  // namespace

BOOL CMemoryException::GetErrorMessage(WCHAR* buffer, UINT maxLength, UINT* helpContext) const
{
    return CopyMessage(GetSystemErrorText(ERROR_OUTOFMEMORY), buffer, maxLength, helpContext);
}

BOOL COleException::GetErrorMessage(WCHAR* buffer, UINT maxLength, UINT* helpContext) const
{
    const DWORD code = Win32CodeOf(m_sc);
    return CopyMessage(code ? GetSystemErrorText(code) : std::u16string(), buffer, maxLength, helpContext);
}

void AfxThrowMemoryException()
{
    throw CMemoryException();
}

void AfxThrowOleException(HRESULT sc)
{
    throw COleException(sc);
}
