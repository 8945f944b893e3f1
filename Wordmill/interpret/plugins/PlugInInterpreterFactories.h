#pragma once
// The sources of registered interpreters that the interpreter factory asks (plug-ins by kind, IFilter
// components before and after them), assembled for one configuration.

#include <memory>

#include "DataInterpreterExtensionFactory.h"
#include "ExternalDataInterpreter.h"
#include "Wordmill/interpret/text/DataInterpreterFactory.h"

// Line-interpreter plug-ins ("textinterpreter" and "defaultinterpreter").
using CLineInterpreterExtensionFactory =
    CDataInterpreterExtensionFactory<IExtDataInterpreter, CExternalDataInterpreter>;

// Makes a source of text-converter plug-ins for a configuration.
using TextConverterSourceMaker =
    std::unique_ptr<IRegisteredInterpreterFactory> (*)(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>&);

// Line interpreters for the default and interpreter plug-ins; text converters from makeTextConverters;
// IFilters in this process or, as the configuration says, through the extension library, whose text
// is read as a text converter's. Without makeTextConverters (null) there are no text-converter
// plug-ins, and IFilters run through the extension library register nothing.
RegisteredInterpreterFactories MakePlugInInterpreterFactories(
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config, TextConverterSourceMaker makeTextConverters);
