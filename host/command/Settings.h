#pragma once
// The settings store the command hands to the library: the host's defaults, then the --config files in
// the order given, then each --set.

#include <memory>
#include <string>

#include "CommandLine.h"
#include "Prefhold.h"

// Empty, with a one-line reason in *error, when a file cannot be read or a setting cannot be stored.
std::shared_ptr<PREFHOLD::IConfigStore> MakeSettings(const CommandLine& line, std::string* error);
