/*
 * Makes random GUIDs and converts GUIDs to and from the braced text form. Both directions go
 * through an array of 16 bytes in the order the text shows them, so the byte order of the machine
 * does not matter. Writer and parser share one table of dash positions, counted from the opening
 * brace at 0.
 */
#include "platform/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "TextHelpers.h"
#include "platform/LastError.h"

namespace {

inline constexpr WORD kVersionMask = 0x0FFF;
inline constexpr WORD kVersionRandom = 0x4000;
inline constexpr BYTE kVariantMask = 0x3F;
inline constexpr BYTE kVariantStandard = 0x80;
inline constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
// Positions of the dashes in the text form, and of the digits of Data1..Data3 (4, 2, 2 bytes).
inline constexpr size_t kDashes[] = {9, 14, 19, 24};
inline constexpr int kBitsPerDigit = 4;

// The 16 bytes of the text form in the order they are written: Data1, Data2, Data3 big-endian, then Data4.
void ToWrittenOrder(const GUID& guid, BYTE* bytes)
{
    // The highest byte goes first: 0x12345678 becomes 12 34 56 78.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<BYTE>(guid.Data1 >> (24 - 8 * i));
    bytes[4] = static_cast<BYTE>(guid.Data2 >> 8);
    bytes[5] = static_cast<BYTE>(guid.Data2);
    bytes[6] = static_cast<BYTE>(guid.Data3 >> 8);
    bytes[7] = static_cast<BYTE>(guid.Data3);
    std::memcpy(bytes + 8, guid.Data4, sizeof guid.Data4);
}

GUID FromWrittenOrder(const BYTE* bytes)
{
    GUID guid{};
    for (int i = 0; i < 4; ++i)
        guid.Data1 = (guid.Data1 << 8) | bytes[i];
    guid.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, sizeof guid.Data4);
    return guid;
}

bool IsDash(size_t position)
{
    for (const size_t dash : kDashes)
        if (dash == position)
            return true;
    return false;
}

}  // namespace

HRESULT CoCreateGuid(GUID* guid)
{
    if (!guid)
        return E_INVALIDARG;
    BYTE bytes[sizeof(GUID)];
    size_t filled = 0;
    // getrandom may be interrupted or deliver fewer bytes than asked, so filling goes on behind
    // what has arrived.
    while (filled < sizeof bytes) {
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return HRESULT_FROM_WIN32(SetLastErrorFromErrno(errno));
        }
        filled += static_cast<size_t>(got);
    }
    std::memcpy(guid, bytes, sizeof bytes);
    // The top four bits carry the version and the other twelve stay random: 0xABCD becomes 0x4BCD.
    // In the next line the top two bits carry the variant: 0xFF becomes 0xBF.
    guid->Data3 = static_cast<WORD>((guid->Data3 & kVersionMask) | kVersionRandom);
    guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & kVariantMask) | kVariantStandard);
    return S_OK;
}

int StringFromGUID2(REFGUID guid, LPWSTR text, int length)
{
    // A buffer that is too small is left untouched, and 0 tells the caller so.
    if (!text || length < kGuidTextBufferLength)
        return 0;
    BYTE bytes[sizeof(GUID)];
    ToWrittenOrder(guid, bytes);
    size_t out = 0;
    text[out++] = u'{';
    for (const BYTE byte : bytes) {
        // Dashes fall only between whole bytes, so one test before each pair of digits is enough.
        if (IsDash(out))
            text[out++] = u'-';
        text[out++] = kHexDigits[byte >> kBitsPerDigit];
        text[out++] = kHexDigits[byte & 0xF];
    }
    text[out++] = u'}';
    text[out++] = u'\0';
    // The count includes the NUL: 2 braces, 32 digits, 4 dashes and the NUL make 39.
    return static_cast<int>(out);
}

HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    *clsid = GUID_NULL;
    if (!text)
        return E_INVALIDARG;
    if (text[0] != u'{')
        return CO_E_CLASSSTRING;
    BYTE bytes[sizeof(GUID)];
    size_t position = 1;
    for (BYTE& byte : bytes) {
        // The position moves on only where a dash is due; elsewhere the second half of the test
        // does not run.
        if (IsDash(position) && text[position++] != u'-')
            return CO_E_CLASSSTRING;
        const int high = PLATFORM::HexDigitValue(text[position]);
        // The second digit is read only after a valid first one, so a text that ends early is not
        // read past its NUL.
        const int low = high < 0 ? -1 : PLATFORM::HexDigitValue(text[position + 1]);
        if (low < 0)
            return CO_E_CLASSSTRING;
        byte = static_cast<BYTE>((high << kBitsPerDigit) | low);
        position += 2;
    }
    // Anything after the closing brace makes the text invalid. *clsid is still GUID_NULL at this
    // point, so a failure does not leave half a value in it.
    if (text[position] != u'}' || text[position + 1] != u'\0')
        return CO_E_CLASSSTRING;
    *clsid = FromWrittenOrder(bytes);
    return S_OK;
}

bool IsEqualGUID(REFGUID a, REFGUID b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
