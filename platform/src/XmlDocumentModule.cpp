/*
 * Loads the XML module on the first request for a document and forwards each creation to the entry
 * found in it.
 */
#include <dlfcn.h>

#include "LayerModules.h"
#include "XmlDocument.h"
#include "platform/WinTypes.h"

namespace PLATFORM {
namespace {

using CreateDocument = HRESULT (*)(REFIID iid, void** object);

struct Entry {
    CreateDocument create = nullptr;
    HRESULT failure = S_OK;
};

Entry LoadEntry()
{
    void* module = LoadLayerModule(kXmlDocumentModule);
    if (!module)
        return {nullptr, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)};
    auto* create = reinterpret_cast<CreateDocument>(dlsym(module, kXmlDocumentEntry));
    return create ? Entry{create, S_OK} : Entry{nullptr, CO_E_ERRORINDLL};
}

}  // namespace

HRESULT CreateXmlDocument(REFIID iid, void** object)
{
    // Initialised once, even when first calls race. A failed load is kept as well, so later calls
    // return the same failure without trying again.
    static const Entry entry = LoadEntry();
    if (!entry.create) {
        if (object)
            *object = nullptr;
        return entry.failure;
    }
    return entry.create(iid, object);
}

}  // namespace PLATFORM
