#pragma once
// Plug-in records held in memory, read from the settings store.

#include <memory>
#include <string>

#include "Prefhold.h"

namespace PREFHOLD::detail {

struct ConfigInterpreterFields {
    std::u16string type;
    std::u16string progId;
    std::u16string library;
    std::u16string extensions;
    std::u16string folderFilter;
    std::u16string setupInfo;
    std::u16string converter;
    std::u16string value;
    int highFlags = 0;
    int lowFlags = 0;
    bool keepText = false;
    bool enabled = true;
};

std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> MakeConfigInterpreter(ConfigInterpreterFields fields);

// The record of one section, or empty when the section names no plug-in (no type, class or library).
std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> ReadConfigInterpreter(INTERNAL_IFC::IConfigDataMgr& settings,
                                                                        const std::u16string& section);

}  // namespace PREFHOLD::detail
