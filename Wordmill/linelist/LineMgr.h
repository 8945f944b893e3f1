#pragma once
// The line manager: found lines with their lines before and after, handed to the target list in the
// order they were found once their match state is decided.

#include <list>
#include <memory>

#include <boost/circular_buffer.hpp>

#include "common/GrowingRing.h"
#include "wordmill/LineMgr.h"

class CLineMgr final : public INTERNAL_IFC::ILineMgr {
public:
    // target is borrowed and must outlive the manager. Negative counts count as 0.
    CLineMgr(INTERNAL_IFC::ILineList* target, int linesBefore, int linesAfter, int maxLineLength);
    // Completes the decided found lines still waiting.
    ~CLineMgr() override;
    CLineMgr(const CLineMgr&) = delete;
    CLineMgr& operator=(const CLineMgr&) = delete;

    void AddLine(int lineNumber, int ignored, const CStringW& text) override;
    void AddFoundLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, int columnOffset) override;
    void Flush() override;

    // Shows the manager the next line of the file (every line once, in order, but the file-name line):
    // it becomes a line before of later found lines and a line after of earlier ones. The line is
    // borrowed, not shared, so that a line that matches nothing costs no reference count: the caller
    // keeps it alive and unchanged until lines-before further lines were pushed (a pool of
    // lines-before + lines-after + 1 lines used in turn does), or until Flush.
    void PushLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
    {
        // Most lines reach neither a ring nor a found line waiting for its lines after.
        if (linesBefore_ > 0 || !afterQueue_.empty())
            Push({line.get(), nullptr});
    }

private:
    // A found line's display line and its lines around, in one allocation.
    struct CFoundLineParts;
    struct CFoundLine {
        // Made when the line is found if it has lines around it, else only when it is completed: a
        // line that waits for its decision and is turned away costs no parts.
        std::shared_ptr<CFoundLineParts> parts;
        // The search line itself, read when the found line is completed.
        std::shared_ptr<INTERNAL_IFC::ISearchLine> line;
        int columnOffset;
    };

    // One of the last lines pushed; owned only when the manager made it (AddLine).
    struct CRingLine {
        INTERNAL_IFC::ISearchLine* line;
        std::shared_ptr<INTERNAL_IFC::ISearchLine> owned;
    };

    void Push(CRingLine pushed);
    void SubmitFoundLine(CFoundLine&& found);
    // Completes a decided match and drops a decided miss; false for a pending line, which stays.
    bool Decide(CFoundLine& found);
    void CompleteFoundLine(CFoundLine& found);

    INTERNAL_IFC::ILineList* target_;
    int linesAfter_;
    int linesBefore_;
    int maxLineLength_;
    // Taken from the front only; a file decided later holds many lines here at once.
    CGrowingRing<CFoundLine> decisionQueue_;
    // Completed wherever their lines after are in.
    std::list<CFoundLine> afterQueue_;
    boost::circular_buffer<CRingLine> ring_;
};
