#pragma once
// Registered plug-ins: one plug-in registered for one file extension, described by a record of the
// host's configuration, and the run-time state of a registered plug-in or IFilter component.
//
// Ownership: registrations travel as std::shared_ptr; the registry that receives one keeps it as
// long as its status record. Status records belong to the registry of their interpreter factory and
// are shared with callers.
//
// Threads: a registration is immutable once made and may be read from any thread. A status record
// may be read from any thread; IsAvailable may turn false at any time.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <functional>
#include <memory>
#include <string>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IConfigDataMgr;
class IConfigInterpreter;

class IExtensionRegistrationData {
public:
    virtual ~IExtensionRegistrationData() = default;
    // The file extension this registration serves.
    virtual CStringW GetExtension() = 0;
    // The record's class name: a ProgID, and the name handed to a plug-in library.
    virtual CStringW GetProgID() = 0;
    virtual std::u16string GetRecordValue() = 0;
    virtual bool HasProgID() = 0;
    virtual bool HasLibrary() = 0;
    virtual bool ShouldKeepText() = 0;
    // The plug-in library's file name.
    virtual CStringW GetLibrary() = 0;
    // May be empty.
    virtual std::shared_ptr<IConfigDataMgr> GetConfigDataMgr() = 0;
    virtual std::shared_ptr<IConfigInterpreter> GetConfigRecord() = 0;
    virtual CStringW GetSetupInfo() = 0;
    virtual bool GetRegistrationFlag() = 0;
    // True for the paths of the folders the plug-in is limited to; empty: no limit.
    virtual std::function<bool(const CStringW&)> GetFolderFilter() = 0;
    virtual int GetVersion() = 0;
};

class IExtensionStatus {
public:
    virtual ~IExtensionStatus() = default;
    // False for good once creating the plug-in failed.
    virtual bool IsAvailable() = 0;
    virtual bool IsEnabled() = 0;
};

}  // namespace INTERNAL_IFC
