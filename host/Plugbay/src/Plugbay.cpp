// The exports of the extension library.

#include <string_view>
#include <type_traits>

#include "ExternalIFilterMgr.h"
#include "ProgressBridge.h"

WORDMILL_PLUGIN_EXPORT HRESULT CreateProgressBridge(INTERNAL_IFC::IWorkProgress* progress, IUnknown** bridge)
{
    return PLUGBAY::MakeProgressBridge(progress, bridge);
}

WORDMILL_PLUGIN_EXPORT HRESULT NRCreateInstance(const WCHAR* className, IUnknown** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!className || std::u16string_view(className) != PLUGBAY::kExternalIFilterMgrClass)
        return CLASS_E_CLASSNOTAVAILABLE;
    return PLUGBAY::MakeExternalIFilterMgr(object);
}

static_assert(std::is_same_v<decltype(&CreateProgressBridge), PLUGBAY::CreateProgressBridgeFunction>);
static_assert(std::is_same_v<decltype(&NRCreateInstance), NRCreateInstanceFunction>);
