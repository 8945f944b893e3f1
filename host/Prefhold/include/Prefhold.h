#pragma once
// The host's configuration library: the settings store, the global service manager with the log,
// the language texts, the application's folders, the policy root, the IFilter registry and the
// plug-in records. Every function may be called from any thread.

#include <memory>
#include <string>

#include "platform/WinTypes.h"
#include "wordmill/HostServices.h"

namespace PREFHOLD {

// The process's global service manager and language manager; either may be empty.
std::shared_ptr<INTERNAL_IFC::IGlobalMgr> GetGlobalMgr(std::shared_ptr<RES::ILanguageMgr>* languageMgr);

// The folder of the host's language files.
HRESULT GetLangFileLocation(std::u16string* out);
// The application's install folder: the folder of the running program.
HRESULT GetAppPath(std::u16string* out);
// The registry key under which administrator policy lives.
HRESULT GetRegistryPolicyRoot(std::u16string* out);

HRESULT CreateBlankConfigDataMgr(std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>* out);

}  // namespace PREFHOLD
