/*
 * Keeps text lines in the order they were added, up to a limit, and holds the file-name line apart
 * from them. Lines enter through AddLine and leave through Clear, the number-based removals,
 * ApplyLimits or the hit filters. Lock asks the parent given to SetParentMutex for its mutex, so
 * several lists can share one; a list without a parent runs unlocked. The parent is borrowed and
 * must outlive the list's use of it. The memory figure is summed on request and kept in
 * memoryUsage_.
 */
#include "Wordmill/linelist/LineList.h"

#include <algorithm>

#include "wordmill/LineMgr.h"

namespace INTERNAL_LINELIST {

namespace {

// The most lines FindLinesByNumber gathers.
constexpr int kFoundByNumberLimit = 100;
// The memory figure's share of one slot of the lines' storage.
constexpr LONGLONG kBytesPerLineSlot = 8;

}  // namespace

CLineList::CLineList(int limit) : accepting_(limit >= 1), limit_(limit) {}

// Lines are cloned rather than shared, so that trimming or limiting one list leaves the other's
// lines alone. The parent pointer is copied, so the copy locks through the same parent until
// SetParentMutex gives it another.
CLineList::CLineList(const CLineList& source)
    : accepting_(source.accepting_.load()),
      limit_(source.limit_),
      fileNameLine_(source.fileNameLine_ ? source.fileNameLine_->Clone() : nullptr),
      parent_(source.parent_.load()),
      memoryUsage_(source.memoryUsage_)
{
    lines_.reserve(source.lines_.size());
    for (const auto& line : source.lines_)
        lines_.push_back(line->Clone());
}

HRESULT CLineList::AddLine(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line)
{
    if (!line)
        return E_POINTER;
    const auto lock = Lock();
    // Tested before the accepting flag, so a full or closed list still takes a file-name line; a
    // second one replaces the first.
    if (line->IsFileNameLine()) {
        fileNameLine_ = line;
        return S_OK;
    }
    if (!IsAccepting())
        return S_OK;
    // The list closes on the first line past the limit, not on the one that fills it: with a limit
    // of 2, the third call clears accepting_ and drops its line. The caller still gets S_OK and
    // learns of it only from IsAccepting.
    if (static_cast<int>(lines_.size()) >= limit_) {
        accepting_ = false;
        return S_OK;
    }
    if (!lines_.empty())
        TrimOverlapWithLast(*line);
    lines_.push_back(line);
    memoryUsage_ = kNotComputed;
    return S_OK;
}

// A line shown as a line after the last found line is not shown again as a line before the new one,
// and the last found line gives up its lines after from the new line on.
void CLineList::TrimOverlapWithLast(INTERNAL_IFC::ITextLine& line)
{
    auto* surrounding = line.GetSurrounding();
    if (!surrounding)
        return;
    auto& last = *lines_.back();
    surrounding->GetLinesBefore()->RemoveLinesAtOrBefore(last.GetLineNumber());
    if (auto* lastSurrounding = last.GetSurrounding())
        lastSurrounding->GetLinesAfter()->RemoveLinesAtOrAfter(line.GetLineNumber());
}

int CLineList::GetCount()
{
    const auto lock = Lock();
    return static_cast<int>(lines_.size());
}

std::shared_ptr<INTERNAL_IFC::ITextLine> CLineList::GetAt(int index)
{
    const auto lock = Lock();
    if (index < 0 || index >= static_cast<int>(lines_.size()))
        return nullptr;
    return lines_[static_cast<size_t>(index)];
}

std::shared_ptr<INTERNAL_IFC::ILineList> CLineList::FindLinesByNumber(int lineNumber)
{
    const auto lock = Lock();
    // The result shares its line objects with this list but has no parent, so it takes no lock of
    // its own. Matches past the limit are dropped without an error.
    auto found = std::make_shared<CLineList>(kFoundByNumberLimit);
    for (const auto& line : lines_)
        if (line->GetLineNumber() == lineNumber)
            found->AddLine(line);
    return found;
}

void CLineList::Clear(bool releaseMemory)
{
    const auto lock = Lock();
    lines_.clear();
    if (releaseMemory)
        lines_.shrink_to_fit();
    // A cleared list takes lines again, under whatever limit ApplyLimits has left. The file-name
    // line stays.
    accepting_ = limit_ >= 1;
    memoryUsage_ = kNotComputed;
}

int CLineList::GetHitCount()
{
    const auto lock = Lock();
    int total = fileNameLine_ ? fileNameLine_->GetHitListMgr()->GetHitCount(nullptr) : 0;
    // Passed by address from line to line in list order, so one line's count can depend on what
    // the line before left here. The file-name line gets null and stays out of the chain.
    int lastTermId = kNoTermId;
    for (const auto& line : lines_)
        total += line->GetHitListMgr()->GetHitCount(&lastTermId);
    return total;
}

int CLineList::Find(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line) const
{
    // Compares pointers, not numbers or text, so a clone of a held line is not found.
    const auto at = std::find(lines_.begin(), lines_.end(), line);
    return at == lines_.end() ? -1 : static_cast<int>(at - lines_.begin());
}

int CLineList::IndexOf(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line)
{
    const auto lock = Lock();
    return Find(line);
}

bool CLineList::Contains(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line)
{
    const auto lock = Lock();
    return Find(line) >= 0;
}

bool CLineList::ContainsLineNumber(int lineNumber)
{
    const auto lock = Lock();
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const auto& line) { return line->GetLineNumber() == lineNumber; });
}

bool CLineList::IsAccepting()
{
    // Needs no lock, since the flag is atomic.
    return accepting_;
}

std::shared_ptr<INTERNAL_IFC::ITextLine> CLineList::GetNext(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line)
{
    const auto lock = Lock();
    const int index = Find(line);
    // The test for -1 matters: without it, an absent line would yield index 0 and return the first
    // line.
    if (index < 0 || index + 1 >= static_cast<int>(lines_.size()))
        return nullptr;
    return lines_[static_cast<size_t>(index) + 1];
}

std::shared_ptr<INTERNAL_IFC::ITextLine> CLineList::GetPrev(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line)
{
    const auto lock = Lock();
    const int index = Find(line);
    // Covers both an absent line (-1) and the first one (0).
    if (index <= 0)
        return nullptr;
    return lines_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<INTERNAL_IFC::ITextLine> CLineList::GetFirst()
{
    const auto lock = Lock();
    return lines_.empty() ? nullptr : lines_.front();
}

std::shared_ptr<INTERNAL_IFC::ITextLine> CLineList::GetLast()
{
    const auto lock = Lock();
    return lines_.empty() ? nullptr : lines_.back();
}

LONGLONG CLineList::GetMemoryUsage()
{
    const auto lock = Lock();
    if (memoryUsage_ == kNotComputed) {
        // Counts capacity, not size: 3 lines in storage for 4 give 32 bytes of slots, plus what
        // the lines report.
        LONGLONG sum = kBytesPerLineSlot * static_cast<LONGLONG>(lines_.capacity());
        for (const auto& line : lines_)
            sum += line->GetMemoryUsage();
        memoryUsage_ = sum;
    }
    return memoryUsage_;
}

bool CLineList::InScope(ILineLimitScope* scope)
{
    const auto owner = GetOwner();
    return !owner || !scope || scope->Lookup(owner, ILineLimitScope::kLookupFlags) != nullptr;
}

HRESULT CLineList::ApplyLimits(ILineLimits* limits, ILineLimitScope* scope)
{
    if (!limits)
        return E_POINTER;
    if (!InScope(scope))
        return E_FAIL;
    if (lines_.empty())
        return S_OK;
    // The limit can only fall: 100 against a maximum of 40 becomes 40, and a later maximum of 60
    // leaves it there.
    limit_ = std::min(limit_, limits->GetMaxLines());
    if (static_cast<int>(lines_.size()) > limit_) {
        // A negative limit cast to size_t would ask for a huge list, hence the floor of 0.
        lines_.resize(static_cast<size_t>(std::max(limit_, 0)));
        lines_.shrink_to_fit();
        accepting_ = false;
    }
    // Other lists and the host may hold the lines: shortened clones take their places.
    for (auto& line : lines_)
        if (line->ExceedsLimits(limits, scope)) {
            auto shortened = line->Clone();
            shortened->ApplyLimits(limits, scope);
            line = std::move(shortened);
        }
    memoryUsage_ = kNotComputed;
    return S_OK;
}

bool CLineList::ExceedsLimits(ILineLimits* limits, ILineLimitScope* scope)
{
    if (!limits || !InScope(scope))
        return false;
    return static_cast<int>(lines_.size()) > limits->GetMaxLines() ||
           std::any_of(lines_.begin(), lines_.end(),
                       [&](const auto& line) { return line->ExceedsLimits(limits, scope); });
}

void CLineList::SetParentMutex(INTERNAL_IFC::IParentMutex* parent)
{
    parent_ = parent;
}

std::shared_ptr<INTERNAL_IFC::ILineList> CLineList::Clone()
{
    // The copy constructor is private, so make_shared could not reach it.
    return std::shared_ptr<CLineList>(new CLineList(*this));
}

std::shared_ptr<INTERNAL_IFC::ITextLine> CLineList::GetFileNameLine()
{
    const auto lock = Lock();
    return fileNameLine_;
}

bool CLineList::HasLines()
{
    const auto lock = Lock();
    // A file-name line alone is enough, even though GetCount then gives 0.
    return !lines_.empty() || fileNameLine_;
}

void CLineList::RemoveLinesAtOrBefore(int lineNumber)
{
    std::erase_if(lines_, [&](const auto& line) { return line->GetLineNumber() <= lineNumber; });
}

void CLineList::RemoveLinesAtOrAfter(int lineNumber)
{
    std::erase_if(lines_, [&](const auto& line) { return line->GetLineNumber() >= lineNumber; });
}

// The text object and the engines trim a list at the end of its search while the host may be reading
// it: the hits and the lines change under the lock.
template <typename Filter>
bool CLineList::RemoveLinesWhereHitsEmptied(Filter filter)
{
    const auto lock = Lock();
    const bool removed = std::erase_if(lines_, [&](const auto& line) {
                             const auto hits = line->GetHitListMgr();
                             // The filter runs first because it changes the hits that IsEmpty then
                             // looks at. A line for which it returns false stays, even with no
                             // hits.
                             return filter(*hits) && hits->IsEmpty();
                         }) > 0;
    if (removed)
        memoryUsage_ = kNotComputed;
    return removed;
}

bool CLineList::KeepStatus2Hits()
{
    return RemoveLinesWhereHitsEmptied([](INTERNAL_IFC::ITextLineHitListMgr& hits) { return hits.KeepStatus2Hits(); });
}

bool CLineList::RemoveHitsOfTerms(const std::vector<int>& termIndexes)
{
    return RemoveLinesWhereHitsEmptied(
        [&](INTERNAL_IFC::ITextLineHitListMgr& hits) { return hits.RemoveHitsOfTerms(termIndexes); });
}

std::shared_ptr<void> CLineList::Lock()
{
    // Loaded once, so that the null test and the call see the same pointer even if SetParentMutex
    // runs in between.
    auto* parent = parent_.load();
    return parent ? parent->Lock() : nullptr;
}

std::shared_ptr<void> CLineList::GetOwner()
{
    auto* parent = parent_.load();
    return parent ? parent->GetOwner() : nullptr;
}

}  // namespace INTERNAL_LINELIST
