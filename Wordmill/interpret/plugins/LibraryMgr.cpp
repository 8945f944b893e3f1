#include "LibraryMgr.h"

#include <map>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/CritSection.h"
#include "Wordmill/frame/Log.h"
#include "common/PathUtil.h"
#include "platform/Library.h"
#include "wordmill/Error.h"
#include "wordmill/PlugIn.h"

namespace {

inline constexpr WCHAR kLoadFailedText[] = u"Loading library from install location";

struct LibraryTable {
    CCritSection lock;
    // A failed load is kept as a null handle.
    std::map<std::u16string, HMODULE> modules;
};

LibraryTable& Libraries()
{
    static LibraryTable table;
    return table;
}

// Lower case as the default locale has it for library names: A to Z only.
std::u16string LowerAscii(std::u16string text)
{
    for (char16_t& ch : text)
        if (ch >= u'A' && ch <= u'Z')
            ch = static_cast<char16_t>(ch - u'A' + u'a');
    return text;
}

}  // namespace

HMODULE GetLibrary(const std::u16string& fileName)
{
    // No folder of any kind, not even one that would lead back into the application folder.
    if (!IsPlainFileName(fileName))
        WM_THROW_IF_FAILED(E_INVALIDARG, u"Checking library name is a plain file name");
    const std::u16string name = LowerAscii(fileName);
    LibraryTable& table = Libraries();
    CQKCritSecLock lock(&table.lock);
    if (const auto found = table.modules.find(name); found != table.modules.end())
        return found->second;
    std::u16string path;
    WM_THROW_IF_FAILED(GetAppFilePath(name, &path), u"Get install location for library");
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    if (!module)
        LogFailureMessage(E_FAIL, kLoadFailedText);
    table.modules.emplace(name, module);
    return module;
}

HRESULT CreateFromLibrary(const std::u16string& library, const std::u16string& className, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return Boundary(__FILE__, [&] {
        const HMODULE module = GetLibrary(library);
        if (!module)
            WM_THROW_IF_FAILED(E_FAIL, u"Getting library");
        const auto create = reinterpret_cast<NRCreateInstanceFunction>(GetProcAddress(module, kCreateInstanceExport));
        if (!create)
            WM_THROW_IF_FAILED(E_FAIL, u"Getting proc address for create instance");
        const HRESULT hr = create(className.c_str(), out);
        // What a failing plug-in leaves in the slot is not to be trusted, not even to be released.
        if (FAILED(hr))
            *out = nullptr;
        WM_THROW_IF_FAILED(hr, u"Creating extension directly from library");
        return hr;
    });
}

HRESULT CreateLibraryExtension(INTERNAL_IFC::IExtensionRegistrationData& registration, IUnknown** out)
{
    return CreateFromLibrary(registration.GetLibrary().str(), registration.GetProgID().str(), out);
}

HRESULT CreateComExtension(const std::u16string& progId, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CLSID clsid;
    const HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
    if (FAILED(hr))
        return hr;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(out));
}
