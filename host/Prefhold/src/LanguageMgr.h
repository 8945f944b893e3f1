#pragma once
// The language manager: the English texts and the keywords' recognition patterns.

#include <memory>

#include "wordmill/HostServices.h"

namespace PREFHOLD::detail {

std::shared_ptr<RES::ILanguageMgr> MakeLanguageMgr();

}  // namespace PREFHOLD::detail
