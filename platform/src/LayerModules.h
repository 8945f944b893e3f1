#pragma once
// Modules of the platform layer's own: shared objects beside the one that holds the layer, which it
// loads when a service first needs them, so that a process that never asks for the service never
// loads the libraries behind it.

namespace PLATFORM {

// The module of that file name, loaded from the layer's own folder (as it was when the layer was
// loaded) whatever the search path or the current folder says; null when it cannot be loaded or the
// layer's folder is unknown. A module once loaded stays for the life of the process.
void* LoadLayerModule(const char* fileName);

}  // namespace PLATFORM
