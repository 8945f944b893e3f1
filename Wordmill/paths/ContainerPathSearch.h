#pragma once
// A compiled path search (wordmill/ContainerPathSearch.h): a literal root found on disk or on a
// portable device, and one engine per folder level below it.
//
// Threads: one thread at a time; no lock.

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "wordmill/ContainerPathSearch.h"
#include "wordmill/ExpressionEngine.h"

class CContainerPathSearch final : public INTERNAL_IFC::IContainerPathSearch {
public:
    // One folder level: its text as the path gave it (not escaped) and the engine compiled from it.
    class CPathExpression final {
    public:
        CPathExpression(CStringW text, std::shared_ptr<INTERNAL_IFC::IExpressionEngine> engine)
            : text_(std::move(text)), engine_(std::move(engine))
        {
        }
        const CStringW& GetText() const { return text_; }
        INTERNAL_IFC::IExpressionEngine& GetEngine() const { return *engine_; }

    private:
        CStringW text_;
        std::shared_ptr<INTERNAL_IFC::IExpressionEngine> engine_;
    };

    CStringW GetRoot() override { return root_; }
    HRESULT MatchLevel(const CStringW& text, int level) override;
    HRESULT MatchLevelText(const CStringW& text, int level) override;
    HRESULT MatchPath(const CStringW& path, bool patternForLastPart, bool requireAllLevels) override;
    HRESULT SetPath(const CStringW& path, int expressionType, ULONG engineFlags,
                    const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration) override;
    bool IsBeyondLastLevel(int level) override { return !IsLevel(level); }
    CStringW GetLevelText(int level) override;
    int GetPathKind() override { return pathKind_; }
    CStringW GetDeviceId() override { return deviceId_; }

    // The engine kind that the levels are matched with once compiled (Plain until then, and for a
    // path taken literally).
    int GetExpressionType() const { return expressionType_; }

private:
    struct Split {
        CStringW root;
        CStringW remainder;
    };
    // The settings every level is compiled with.
    struct LevelEngine {
        int type;
        ULONG flags;
        const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration;
    };

    bool IsLevel(int level) const { return level >= 0 && static_cast<size_t>(level) < levels_.size(); }
    void Clear();
    void SetFileSystemPath(const CStringW& path, const LevelEngine& engine);
    void SetDevicePath(const CStringW& path, const LevelEngine& engine);
    HRESULT CompilePath(const CStringW& longPath, const LevelEngine& engine);
    HRESULT ExtractPathParts(const CStringW& path, Split* split) const;
    void CompilePathParts(const CStringW& remainder, LevelEngine engine);

    CStringW root_;
    std::vector<std::shared_ptr<CPathExpression>> levels_;
    int expressionType_ = PathExpressionType::Plain;
    int pathKind_ = PathKind::Unset;
    CStringW deviceId_;
};
