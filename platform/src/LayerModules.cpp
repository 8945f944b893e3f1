#include "LayerModules.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <string>

namespace PLATFORM {

namespace {

// The folder of the shared object that holds the layer, with its slash; empty when it has no absolute
// name. Taken when the layer is loaded: the name the loader recorded may be relative to the folder
// that was current then, and a host may change folders before a module is first needed.
std::string FindLayerFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&FindLayerFolder), &info) == 0 || !info.dli_fname)
        return {};
    // Only a relative name needs the file system: an absolute one names the same folder whatever is
    // current later, and start-up pays for no lookups.
    std::string self = info.dli_fname;
    if (self.empty() || self.front() != '/') {
        char resolved[PATH_MAX];
        if (!realpath(info.dli_fname, resolved))
            return {};
        self = resolved;
    }
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

const std::string kLayerFolder = FindLayerFolder();

}  // namespace

void* LoadLayerModule(const char* fileName)
{
    if (kLayerFolder.empty())
        return nullptr;
    return dlopen((kLayerFolder + fileName).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

}  // namespace PLATFORM
