/*
 * Builds the set of interpreter sources for one configuration, which is handed to each of them.
 * One source type fills both the default and the interpreter slot, and one helper chooses the kind
 * of IFilter source for both of its slots.
 */
#include "PlugInInterpreterFactories.h"

#include "ISFilterDataInterpreterFactory.h"
#include "ISFilterExtDataInterpreterFactory.h"

namespace {

std::unique_ptr<IRegisteredInterpreterFactory> MakeIFilterSource(
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config, TextConverterSourceMaker makeTextConverters)
{
    // A null configuration takes the extension-library branch below.
    if (config && config->UseInProcessIFilters())
        return std::make_unique<CISFilterDataInterpreterFactory>(config);
    return std::make_unique<CISFilterExtDataInterpreterFactory>(
        config, makeTextConverters ? makeTextConverters(config) : nullptr);
}

}  // namespace

RegisteredInterpreterFactories MakePlugInInterpreterFactories(
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config, TextConverterSourceMaker makeTextConverters)
{
    RegisteredInterpreterFactories sources;
    sources.defaultPlugIns = std::make_unique<CLineInterpreterExtensionFactory>(config);
    sources.interpreterPlugIns = std::make_unique<CLineInterpreterExtensionFactory>(config);
    if (makeTextConverters)
        sources.converterPlugIns = makeTextConverters(config);
    // Each slot owns its source, so the helper runs twice; with the converter slot,
    // makeTextConverters may be called three times.
    sources.iFiltersBefore = MakeIFilterSource(config, makeTextConverters);
    sources.iFiltersAfter = MakeIFilterSource(config, makeTextConverters);
    return sources;
}
