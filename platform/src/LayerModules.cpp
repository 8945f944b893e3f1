#include "LayerModules.h"

#include <dlfcn.h>

#include <string>

namespace PLATFORM {

void* LoadLayerModule(const char* fileName)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&LoadLayerModule), &info) == 0 || !info.dli_fname)
        return nullptr;
    const std::string self = info.dli_fname;
    const size_t slash = self.rfind('/');
    const std::string path = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + fileName;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

}  // namespace PLATFORM
