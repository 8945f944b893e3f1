// Portable devices from a fake mount folder under a runtime folder of the test's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Wordmill/paths/PortableDeviceManager.h"
#include "paths/PathsFixtures.h"
#include "platform/Devices.h"

namespace {

using pathtest::CFakeDevices;
using pathtest::ScopedEnv;

// Keeps the order of the devices, so comparing the result checks their order as well as their
// names.
std::vector<std::u16string> Names(const std::vector<PortableDevice>& devices)
{
    std::vector<std::u16string> names;
    names.reserve(devices.size());
    for (const auto& device : devices)
        names.push_back(device.friendlyName);
    return names;
}

TEST(PortableDeviceTest, OnlyMtpMountFoldersAreDevices)
{
    const CFakeDevices devices;
    devices.Add("mtp:host=Tablet");
    // The escapes decode to [usb:002,005], the friendly name expected below.
    devices.Add("mtp:host=%5Busb%3A002%2C005%5D");
    // zz is not a hexadecimal number, so the name stays as written instead of being dropped.
    devices.Add("mtp:host=Bad%zzEscape");
    devices.Add("mtp:host=");
    devices.Add("smb-share:server=nas,share=docs");
    devices.AddFile("mtp:host=NotAFolder");
    std::vector<PortableDevice> found;
    ASSERT_EQ(GetPortableDevices(CPortableDeviceManager::kMaxDevices, &found), S_OK);
    // The order follows the undecoded mount names: % sorts before B and T, though the decoded [
    // would come after both. found[2] below relies on this.
    EXPECT_EQ(Names(found), (std::vector<std::u16string>{u"[usb:002,005]", u"Bad%zzEscape", u"Tablet"}));
    // The id is the mount's own folder, in the Windows form that leads back to it.
    std::string mount;
    ASSERT_TRUE(WindowsPathToPosix(found[2].id, &mount));
    EXPECT_TRUE(mount.ends_with("/gvfs/mtp:host=Tablet")) << mount;

    // The list still holds three devices, so a size of 1 shows that it is replaced, not added to,
    // and that the limit is kept.
    ASSERT_EQ(GetPortableDevices(1, &found), S_OK);
    EXPECT_EQ(found.size(), 1u);
}

TEST(PortableDeviceTest, FindsTheFirstDeviceOfANameIgnoringCase)
{
    const CFakeDevices devices;
    // Both mounts fit PHONE. Phone wins because P sorts before p.
    const std::string first = devices.Add("mtp:host=Phone");
    devices.Add("mtp:host=phone");
    CStringW id;
    CStringW name;
    ASSERT_EQ(CPortableDeviceManager().FindDeviceId(u"PHONE", &id, &name), S_OK);
    EXPECT_EQ(id, PosixPathToWindows(first));
    EXPECT_EQ(name, u"Phone");

    CStringW untouched(u"kept");
    // Finding nothing is also S_OK and leaves the id alone, so a caller must start with an empty
    // id and test that.
    ASSERT_EQ(CPortableDeviceManager().FindDeviceId(u"Camera", &untouched, &name), S_OK);
    EXPECT_EQ(untouched, u"kept");
}

TEST(PortableDeviceTest, NoRuntimeFolderMeansNoDevices)
{
    const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    // Starts with a stale entry to show that the list is emptied even when there is nowhere to
    // look.
    std::vector<PortableDevice> found{{u"stale", u"stale"}};
    ASSERT_EQ(GetPortableDevices(CPortableDeviceManager::kMaxDevices, &found), S_OK);
    EXPECT_TRUE(found.empty());
    CStringW id;
    CStringW name;
    EXPECT_EQ(CPortableDeviceManager().FindDeviceId(u"Phone", &id, &name), S_OK);
    EXPECT_TRUE(id.IsEmpty());
}

}  // namespace
