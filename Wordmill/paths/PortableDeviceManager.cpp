/*
 * Resolves a device name to its id by scanning a device list fetched anew on each call.
 */
#include "Wordmill/paths/PortableDeviceManager.h"

#include <vector>

#include "Wordmill/frame/Boundary.h"
#include "platform/Devices.h"
#include "wordmill/Error.h"

HRESULT CPortableDeviceManager::FindDeviceId(const CStringW& name, CStringW* id, CStringW* friendlyName) const
{
    if (!id || !friendlyName)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        std::vector<PortableDevice> devices;
        WM_THROW_IF_FAILED(GetPortableDevices(kMaxDevices, &devices), u"Getting device list");
        for (const auto& device : devices) {
            if (CStringW(device.friendlyName).CompareNoCase(name) == 0) {
                *id = CStringW(device.id);
                *friendlyName = CStringW(device.friendlyName);
                // Without this, a later device of the same name would overwrite both outputs.
                break;
            }
        }
        // Also reached without a match, which SetDevicePath detects by its id still being empty.
        return S_OK;
    });
}
