#pragma once
// Finds a connected portable device by its friendly name (platform/Devices.h).
//
// Threads: any; the object keeps no state.

#include <cstddef>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CPortableDeviceManager final {
public:
    // Devices beyond this many are not looked at.
    static constexpr std::size_t kMaxDevices = 100;

    // A boundary. The id and the name as the device shows it of the first device, in the platform's
    // order, whose friendly name equals name ignoring case; both are left as they were when none does
    // (that is no failure). A failure to list the devices is logged and returned.
    HRESULT FindDeviceId(const CStringW& name, CStringW* id, CStringW* friendlyName) const;
};
