/*
 * Finds classes in the registry's Software\Classes tree and makes objects of them. One read turns
 * a ProgID into a CLSID, another turns a CLSID into the path of its server library, and both go
 * through ReadClassesRootValue. The server is then loaded and asked for its class factory, which
 * makes the object.
 */
#include "ComClasses.h"

#include "platform/LastError.h"
#include "platform/Library.h"
#include "platform/Registry.h"

namespace {

inline constexpr std::u16string_view kClassesRoot = u"Software\\Classes\\";
inline constexpr std::u16string_view kProgIdClassKey = u"\\CLSID";
inline constexpr std::u16string_view kClassKey = u"CLSID\\";
inline constexpr std::u16string_view kServerKey = u"\\InprocServer32";
inline constexpr std::u16string_view kDefaultValue = u"";

std::u16string ServerKeyOf(REFCLSID clsid)
{
    WCHAR text[kGuidTextBufferLength];
    StringFromGUID2(clsid, text, kGuidTextBufferLength);
    return std::u16string(kClassKey) + text + std::u16string(kServerKey);
}

}  // namespace

bool ReadClassesRootValue(std::u16string_view keyPath, std::u16string* value)
{
    const std::u16string key = std::u16string(kClassesRoot) + std::u16string(keyPath);
    // The user's own entries come first, so a class registered under both roots is taken from the
    // user's.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        if (ReadRegistryString(root, key, kDefaultValue, value))
            return true;
    }
    return false;
}

HRESULT FindRegisteredClass(LPCWSTR progId, CLSID* clsid)
{
    *clsid = GUID_NULL;
    std::u16string text;
    if (!*progId || !ReadClassesRootValue(std::u16string(progId) + std::u16string(kProgIdClassKey), &text))
        return CO_E_CLASSSTRING;
    return CLSIDFromString(text.c_str(), clsid);
}

HRESULT CreateRegisteredInstance(REFCLSID clsid, REFIID iid, void** object)
{
    std::u16string server;
    if (!ReadClassesRootValue(ServerKeyOf(clsid), &server) || server.empty())
        return REGDB_E_CLASSNOTREG;
    const HMODULE module = LoadLibraryExW(server.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    if (!module)
        return HRESULT_FROM_WIN32(GetLastError());
    const auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, kGetClassObjectExport));
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    CComPtr<IClassFactory> factory;
    const HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.ReceiveVoid());
    if (FAILED(hr))
        return hr;
    if (!factory)
        return CO_E_ERRORINDLL;
    // The module stays loaded after this, because the code of the new object lives in it; only the
    // reference to the factory is released on return.
    const HRESULT created = factory->CreateInstance(nullptr, iid, object);
    // Whatever a failing server left in *object is dropped, so the caller finds null there.
    if (FAILED(created)) {
        *object = nullptr;
        return created;
    }
    // A server that reports success without an object has made nothing that could be used.
    return *object ? created : E_NOINTERFACE;
}
