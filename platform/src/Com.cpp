/*
 * Gives the COM calls for strings, variants and object creation an in-process form. Strings share
 * one memory layout, a byte count in front of the units, on which allocation, release and length
 * all depend. A program name leads to a class identifier and that to an object; both steps try the
 * built-in table before the registered classes.
 */
#include "platform/Com.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "ComClasses.h"
#include "TextHelpers.h"
#include "XmlDocument.h"
#include "platform/XmlDom.h"

namespace {

// A BSTR is preceded by its length in bytes, as on Windows.
using LengthPrefix = UINT;
// Keeps prefix, text and terminator within a UINT: with a 4-byte UINT and 2-byte WCHAR the limit
// is 2147483644 units, 4294967294 bytes in all.
inline constexpr UINT kMaxBstrUnits = (std::numeric_limits<UINT>::max() - sizeof(LengthPrefix)) / sizeof(WCHAR) - 1;

struct InProcessClass {
    CLSID clsid;
    const char16_t* progId;
    HRESULT (*create)(REFIID iid, void** object);
};

const InProcessClass kClasses[] = {
    {CLSID_XmlDocument, kXmlDocumentProgId, PLATFORM::CreateXmlDocument},
};

}  // namespace

BSTR SysAllocString(const WCHAR* text)
{
    return SysAllocStringLen(text, text ? static_cast<UINT>(std::char_traits<WCHAR>::length(text)) : 0);
}

BSTR SysAllocStringLen(const WCHAR* text, UINT length)
{
    if (length > kMaxBstrUnits)
        return nullptr;
    const size_t bytes = size_t{length} * sizeof(WCHAR);
    // Three units take 4 + 6 + 2 = 12 bytes: the prefix holds 6, without the terminator, and the
    // caller gets the address 4 bytes in.
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(LengthPrefix) + bytes + sizeof(WCHAR)));
    if (!block)
        return nullptr;
    const auto prefix = static_cast<LengthPrefix>(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    auto* units = reinterpret_cast<WCHAR*>(block + sizeof(LengthPrefix));
    if (text)
        std::memcpy(units, text, bytes);
    else
        std::memset(units, 0, bytes);
    units[length] = 0;
    return units;
}

// Steps back to the start of the block, so text must be null or a pointer that SysAllocStringLen
// returned.
void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<unsigned char*>(text) - sizeof(LengthPrefix));
}

UINT SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    LengthPrefix bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(text) - sizeof(LengthPrefix), sizeof bytes);
    return bytes / sizeof(WCHAR);
}

// Frees nothing: a variant that owns a string needs VariantClear, which in turn reads vt and so
// needs it set.
void VariantInit(VARIANT* value)
{
    value->vt = VT_EMPTY;
    value->bstrVal = nullptr;
}

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    switch (value->vt) {
        case VT_EMPTY:
            break;
        case VT_BSTR:
            SysFreeString(value->bstrVal);
            break;
        default:
            return DISP_E_BADVARTYPE;
    }
    VariantInit(value);
    return S_OK;
}

HRESULT CLSIDFromProgID(LPCWSTR progId, CLSID* clsid)
{
    if (!progId || !clsid)
        return E_INVALIDARG;
    for (const InProcessClass& known : kClasses) {
        if (PLATFORM::EqualIgnoringAsciiCase(progId, known.progId)) {
            *clsid = known.clsid;
            return S_OK;
        }
    }
    return FindRegisteredClass(progId, clsid);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The result is already null here, so the refusals below leave no old pointer with the caller.
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if ((context & CLSCTX_INPROC_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;
    for (const InProcessClass& known : kClasses) {
        if (known.clsid == clsid)
            return known.create(iid, object);
    }
    return CreateRegisteredInstance(clsid, iid, object);
}

HRESULT OleRun(IUnknown* object)
{
    return object ? S_OK : E_INVALIDARG;
}
