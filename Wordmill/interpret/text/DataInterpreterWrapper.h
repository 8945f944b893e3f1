#pragma once
// The one forwarding base of the interpreter wrappers (the file-name line, the converted-text cache,
// copies of locked files). A wrapper offers IDataInterpreter and exactly the optional sides it lists;
// each side is passed on to the inner interpreter's side of the same kind, found once at
// construction, and answers as a missing side should when the inner lacks it: nothing is done,
// false, or S_FALSE with the out value left alone.
//
//     class CMyWrapper final : public CDataInterpreterWrapper<INTERNAL_IFC::IDataInterpreter3> { ... };
//
// A wrapper over no inner interpreter answers kNoInterpreter to Open, Close and GetNextLine.

#include <memory>

#include "Wordmill/frame/ErrorCodes.h"
#include "wordmill/DataInterpreter.h"

template <typename Side>
class CForwardSide;

template <>
class CForwardSide<INTERNAL_IFC::IDataInterpreter2> : public INTERNAL_IFC::IDataInterpreter2 {
public:
    void SetRunningStatus(INTERNAL_IFC::IRunningStatus* status) override
    {
        if (side_)
            side_->SetRunningStatus(status);
    }
    void SetWorkProgress(INTERNAL_IFC::IWorkProgress* progress) override
    {
        if (side_)
            side_->SetWorkProgress(progress);
    }

protected:
    explicit CForwardSide(INTERNAL_IFC::IDataInterpreter* inner)
        : side_(dynamic_cast<INTERNAL_IFC::IDataInterpreter2*>(inner))
    {
    }

private:
    INTERNAL_IFC::IDataInterpreter2* side_;
};

template <>
class CForwardSide<INTERNAL_IFC::IDataInterpreter3> : public INTERNAL_IFC::IDataInterpreter3 {
public:
    bool EnableBinaryCheck(bool on) override { return side_ && side_->EnableBinaryCheck(on); }
    bool IsBinary() override { return side_ && side_->IsBinary(); }

protected:
    explicit CForwardSide(INTERNAL_IFC::IDataInterpreter* inner)
        : side_(dynamic_cast<INTERNAL_IFC::IDataInterpreter3*>(inner))
    {
    }

private:
    INTERNAL_IFC::IDataInterpreter3* side_;
};

template <>
class CForwardSide<INTERNAL_IFC::IDataInterpreter4> : public INTERNAL_IFC::IDataInterpreter4 {
public:
    bool IsTextExtractor() override { return side_ && side_->IsTextExtractor(); }

protected:
    explicit CForwardSide(INTERNAL_IFC::IDataInterpreter* inner)
        : side_(dynamic_cast<INTERNAL_IFC::IDataInterpreter4*>(inner))
    {
    }

private:
    INTERNAL_IFC::IDataInterpreter4* side_;
};

template <>
class CForwardSide<INTERNAL_IFC::IDataInterpreter5> : public INTERNAL_IFC::IDataInterpreter5 {
public:
    HRESULT SetParentService(INTERNAL_IFC::IDataInterpreterParentService* service) override
    {
        return side_ ? side_->SetParentService(service) : S_FALSE;
    }

protected:
    explicit CForwardSide(INTERNAL_IFC::IDataInterpreter* inner)
        : side_(dynamic_cast<INTERNAL_IFC::IDataInterpreter5*>(inner))
    {
    }

private:
    INTERNAL_IFC::IDataInterpreter5* side_;
};

template <>
class CForwardSide<INTERNAL_IFC::IDataInterpreterMeta> : public INTERNAL_IFC::IDataInterpreterMeta {
public:
    HRESULT GetTextFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* out) override
    {
        return side_ ? side_->GetTextFile(out) : S_FALSE;
    }
    HRESULT GetMetaFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* out) override
    {
        return side_ ? side_->GetMetaFile(out) : S_FALSE;
    }

protected:
    explicit CForwardSide(INTERNAL_IFC::IDataInterpreter* inner)
        : side_(dynamic_cast<INTERNAL_IFC::IDataInterpreterMeta*>(inner))
    {
    }

private:
    INTERNAL_IFC::IDataInterpreterMeta* side_;
};

// The side pointers point into the inner interpreter, which the wrapper keeps for its whole life.
template <typename... Sides>
class CDataInterpreterWrapper : public INTERNAL_IFC::IDataInterpreter, public CForwardSide<Sides>... {
public:
    HRESULT Open(const CStringW& path) override { return inner_ ? inner_->Open(path) : kNoInterpreter; }
    HRESULT Close() override { return inner_ ? inner_->Close() : kNoInterpreter; }
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        return inner_ ? inner_->GetNextLine(line) : kNoInterpreter;
    }
    bool ShouldKeepText() override { return inner_ && inner_->ShouldKeepText(); }
    bool ShouldReadAllLines() override { return inner_ && inner_->ShouldReadAllLines(); }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override
    {
        return inner_ ? inner_->GetInfo() : nullptr;
    }

protected:
    explicit CDataInterpreterWrapper(std::shared_ptr<INTERNAL_IFC::IDataInterpreter> inner)
        : CForwardSide<Sides>(inner.get())..., inner_(std::move(inner))
    {
    }

    const std::shared_ptr<INTERNAL_IFC::IDataInterpreter>& Inner() const { return inner_; }

private:
    std::shared_ptr<INTERNAL_IFC::IDataInterpreter> inner_;
};
