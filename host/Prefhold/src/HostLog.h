#pragma once
// The log manager and its log (PREFHOLD::IHostLog).

#include <memory>

#include "Prefhold.h"

namespace PREFHOLD::detail {

std::shared_ptr<INTERNAL_IFC::ILogMgr> MakeLogMgr();

}  // namespace PREFHOLD::detail
