#pragma once
// The interpreter over a line-interpreter plug-in (IExtDataInterpreter): the pieces of text that the
// plug-in delivers become the library's lines. Consecutive pieces with the same line number are one
// line, joined while the line stays within the configuration's maximum length, so a piece is handed
// out only once the next one is known not to continue it.
//
// The wrapper holds one reference to the plug-in for its life (and one to its IExtDataInterpreter2,
// when offered); it closes and uninitializes the plug-in before releasing it. While closed it may be
// reused for the next file. One thread at a time.

#include <deque>
#include <memory>

#include "platform/Com.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/DataInterpreterConfig.h"
#include "wordmill/PlugIn.h"

class CExternalDataInterpreter final : public INTERNAL_IFC::IDataInterpreter,
                                       public INTERNAL_IFC::IDataInterpreter4,
                                       public INTERNAL_IFC::ICacheableObject,
                                       public INTERNAL_IFC::IDataInterpreterMeta {
public:
    CExternalDataInterpreter(CComPtr<IExtDataInterpreter> plugIn,
                             std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> config,
                             std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info, bool keepText);
    ~CExternalDataInterpreter() override;
    CExternalDataInterpreter(const CExternalDataInterpreter&) = delete;
    CExternalDataInterpreter& operator=(const CExternalDataInterpreter&) = delete;

    // The plug-in's answer; open unless it is negative.
    HRESULT Open(const CStringW& path) override;
    // The plug-in's answer. The pieces read ahead are dropped with the end state, so that a reused
    // wrapper starts the next file afresh.
    HRESULT Close() override;
    // S_OK with the line's wide text and number; at the end the plug-in's own final answer (S_FALSE,
    // say) with an empty line.
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    bool ShouldKeepText() override { return keepText_; }
    bool ShouldReadAllLines() override { return true; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override { return info_; }

    bool IsTextExtractor() override { return true; }
    bool CanReuse() override { return !open_; }
    HRESULT GetTextFile(std::shared_ptr<INTERNAL_IFC::ITempFile>*) override { return S_FALSE; }
    HRESULT GetMetaFile(std::shared_ptr<INTERNAL_IFC::ITempFile>*) override { return S_FALSE; }

private:
    static constexpr int kNoAltLineNumber = -1;

    struct CLoadLine {
        CStringW text;
        int altLineNumber;
        int lineNumber;
    };

    // The oldest piece, once it is known whether the next continues it; false when none is left.
    bool LoadNextLine(CLoadLine* piece);

    std::deque<CLoadLine> pieces_;
    CComPtr<IExtDataInterpreter> plugIn_;
    CComPtr<IExtDataInterpreter2> plugIn2_;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info_;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> config_;
    bool open_ = false;
    bool keepText_;
    bool ended_ = false;
    HRESULT endResult_ = S_OK;
};
