#pragma once
// Portable devices (phones, cameras, media players): the MTP devices that the desktop has mounted
// under $XDG_RUNTIME_DIR/gvfs, one folder "mtp:host=NAME" each. A device's friendly name is NAME with
// its %XX escapes decoded, as the folder shows it; its id is the Windows path of that folder, from
// which the device's own folders can be read.
//
// Any thread may call; nothing is cached: every call lists the mounts again.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

struct PortableDevice {
    std::u16string id;
    std::u16string friendlyName;
};

// Replaces *devices by the connected devices, at most maxDevices, in the order of their folder names,
// and S_OK; none when XDG_RUNTIME_DIR is unset or nothing is mounted there. E_POINTER for null.
HRESULT GetPortableDevices(std::size_t maxDevices, std::vector<PortableDevice>* devices);
