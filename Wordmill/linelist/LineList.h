#pragma once
// A list of display lines that locks through its parent.

#include <atomic>
#include <memory>
#include <vector>

#include "wordmill/LineList.h"

namespace INTERNAL_LINELIST {

class CLineList final : public INTERNAL_IFC::ILineList, public INTERNAL_IFC::IParentMutex {
public:
    // A limit below 1 takes no lines but the file-name line.
    explicit CLineList(int limit);

    HRESULT AddLine(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line) override;
    int GetCount() override;
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetAt(int index) override;
    std::shared_ptr<INTERNAL_IFC::ILineList> FindLinesByNumber(int lineNumber) override;
    void Clear(bool releaseMemory) override;
    int GetHitCount() override;
    int IndexOf(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line) override;
    bool Contains(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line) override;
    bool ContainsLineNumber(int lineNumber) override;
    bool IsAccepting() override;
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetNext(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line) override;
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetPrev(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line) override;
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetFirst() override;
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetLast() override;
    LONGLONG GetMemoryUsage() override;
    HRESULT ApplyLimits(ILineLimits* limits, ILineLimitScope* scope) override;
    bool ExceedsLimits(ILineLimits* limits, ILineLimitScope* scope) override;
    void SetParentMutex(INTERNAL_IFC::IParentMutex* parent) override;
    std::shared_ptr<INTERNAL_IFC::ILineList> Clone() override;
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetFileNameLine() override;
    bool HasLines() override;
    void RemoveLinesAtOrBefore(int lineNumber) override;
    void RemoveLinesAtOrAfter(int lineNumber) override;
    bool KeepStatus2Hits() override;
    bool RemoveHitsOfTerms(const std::vector<int>& termIndexes) override;

    // IParentMutex: forwarded to the parent; empty without one.
    std::shared_ptr<void> Lock() override;
    std::shared_ptr<void> GetOwner() override;

private:
    static constexpr LONGLONG kNotComputed = -1;

    CLineList(const CLineList& source);
    CLineList& operator=(const CLineList&) = delete;

    // Index of the same line, -1 when absent; the caller holds the lock.
    int Find(const std::shared_ptr<INTERNAL_IFC::ITextLine>& line) const;
    void TrimOverlapWithLast(INTERNAL_IFC::ITextLine& line);
    // The scope covers the owner, or there is no owner to ask about.
    bool InScope(ILineLimitScope* scope);
    template <typename Filter>
    bool RemoveLinesWhereHitsEmptied(Filter filter);

    std::atomic<bool> accepting_;
    int limit_;
    std::vector<std::shared_ptr<INTERNAL_IFC::ITextLine>> lines_;
    std::shared_ptr<INTERNAL_IFC::ITextLine> fileNameLine_;
    // Borrowed; set without the lock while other threads may lock through it.
    std::atomic<INTERNAL_IFC::IParentMutex*> parent_ = nullptr;
    LONGLONG memoryUsage_ = kNotComputed;
};

}  // namespace INTERNAL_LINELIST
