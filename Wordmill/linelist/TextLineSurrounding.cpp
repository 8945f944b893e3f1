/*
 * Spreads the memory, limit and clone work of a found line over its hit line and the two lists
 * around it. All three parts are used without a null check, so the constructor must be given all
 * of them.
 */
#include "Wordmill/linelist/TextLineSurrounding.h"

namespace INTERNAL_LINELIST {

namespace {

// The memory figure's share of the surrounding object itself.
constexpr LONGLONG kSurroundingObjectBytes = 48;

}  // namespace

CTextLineSurrounding::CTextLineSurrounding(std::shared_ptr<INTERNAL_IFC::ITextLine> hitLine,
                                           std::shared_ptr<INTERNAL_IFC::ILineList> linesBefore,
                                           std::shared_ptr<INTERNAL_IFC::ILineList> linesAfter)
    : hitLine_(std::move(hitLine)), linesBefore_(std::move(linesBefore)), linesAfter_(std::move(linesAfter))
{
}

LONGLONG CTextLineSurrounding::GetMemoryUsage()
{
    return linesBefore_->GetMemoryUsage() + linesAfter_->GetMemoryUsage() + hitLine_->GetMemoryUsage() +
           kSurroundingObjectBytes;
}

HRESULT CTextLineSurrounding::ApplyLimits(ILineLimits* limits, ILineLimitScope* scope)
{
    if (limits && limits->IsSurroundingHidden()) {
        linesBefore_->Clear(true);
        linesAfter_->Clear(true);
    } else {
        linesBefore_->ApplyLimits(limits, scope);
        linesAfter_->ApplyLimits(limits, scope);
    }
    return hitLine_->ApplyLimits(limits, scope);
}

bool CTextLineSurrounding::ExceedsLimits(ILineLimits* limits, ILineLimitScope* scope)
{
    if (!limits)
        return false;
    // Hidden surroundings that still hold a line count as exceeding, because ApplyLimits would
    // have something to clear; once both lists are empty, the hit line alone decides.
    if (limits->IsSurroundingHidden())
        return linesBefore_->GetCount() >= 1 || linesAfter_->GetCount() >= 1 || hitLine_->ExceedsLimits(limits, scope);
    return hitLine_->ExceedsLimits(limits, scope) || linesBefore_->ExceedsLimits(limits, scope) ||
           linesAfter_->ExceedsLimits(limits, scope);
}

std::shared_ptr<INTERNAL_IFC::ITextLine> CTextLineSurrounding::Clone()
{
    return std::make_shared<CTextLineSurrounding>(hitLine_->Clone(), linesBefore_->Clone(), linesAfter_->Clone());
}

void CTextLineSurrounding::SetFirstFlag(bool value)
{
    Assign(kFirstFlag, value);
    // Set for false as well, so that HasFirstFlag tells a flag set to false from one never set.
    Assign(kFirstFlagWasSet, true);
}

void CTextLineSurrounding::Assign(int bit, bool value)
{
    // Bit 2 gives mask 4: flags 3 become 7 when it is set and 3 again when it is cleared.
    const std::uint32_t mask = 1u << bit;
    flags_ = value ? (flags_ | mask) : (flags_ & ~mask);
}

}  // namespace INTERNAL_LINELIST
