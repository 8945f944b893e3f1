#pragma once
// The pattern matcher (wordmill/PatternMatcher.h): one engine of a kind and flags driven over the
// lines of one file after another, with its tracking views where the engine has them and the
// matcher's own two flags where it has not.
//
// Threads: one thread at a time.

#include <memory>

#include "Wordmill/engine/ContinuingEngine.h"
#include "Wordmill/frame/LineScreen.h"
#include "wordmill/BooleanExpEngine.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/HostServices.h"
#include "wordmill/PatternMatcher.h"

class CPatternMatcher final : public INTERNAL_IFC::IPatternMatcher, public ILineScreenSource {
public:
    CPatternMatcher(int kind, ULONG flags, const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration);

    HRESULT MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    HRESULT SetExpression(const CStringW& expression, bool caseSensitive, int reserved, bool resolveLists,
                          const std::shared_ptr<INTERNAL_IFC::ISearchTermMgr>& terms, CStringW* errorText,
                          CStringW* resolvedExpression) override;
    HRESULT Clone(std::shared_ptr<INTERNAL_IFC::IPatternMatcher>* out) override;
    bool IsFileMatched() override;
    void ResetFile() override;
    void FinishFile(int lastLineNumber) override;
    void ReportMatchedTerms(INTERNAL_IFC::ILineList* lines) override;
    bool ShouldContinue() override;
    bool IsFound() override;
    std::shared_ptr<INTERNAL_IFC::ISearchTermMgr> GetSearchTermProvider() override { return terms_; }
    bool HasPhrase() override;
    bool IsEmpty() override;
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> GetEngine() override { return engine_; }
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> PushEngine(
        const std::shared_ptr<INTERNAL_IFC::IExpressionEngine>& engine) override;
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> PopEngine() override;
    HRESULT MatchLineAndContinue(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, bool* more) override;

    // The screen of an engine the matcher made, not of one pushed from outside.
    ILineScreen* BorrowLineScreen() override { return screen_; }

    int GetKind() const { return kind_; }

private:
    void ReleaseEngines();
    void CacheEngineInterfaces();
    bool ShouldResolve(bool resolveLists) const;
    // The matcher's answer to the engine's successful one, and the tracking it implies.
    HRESULT Verdict(HRESULT engineAnswer);

    int kind_;
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> engine_;
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> savedEngine_;
    std::shared_ptr<INTERNAL_IFC::ITrackFileExprEngine> poppedTracker_;
    INTERNAL_IFC::ITrackFileExprEngine* tracker_ = nullptr;
    INTERNAL_IFC::ILimitExprEngine* limit_ = nullptr;
    INTERNAL_IFC::ITrackPositiveSearch* positive_ = nullptr;
    IContinuingEngine* continuing_ = nullptr;
    ILineScreen* screen_ = nullptr;
    // Whether engine_, and savedEngine_, were made by the matcher (its expression, a clone).
    bool ownEngine_ = false;
    bool savedOwn_ = false;
    bool matched_ = false;
    bool tracking_ = false;
    ULONG flags_;
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> configuration_;
    std::shared_ptr<INTERNAL_IFC::ISearchTermMgr> terms_;
};
