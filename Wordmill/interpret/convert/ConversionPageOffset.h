#pragma once
// The page-offset table of a converted document (wordmill/ConversionPageOffset.h).

#include <map>

#include "wordmill/ConversionPageOffset.h"

class CConversionPageOffset final : public INTERNAL_IFC::IConversionPageOffset {
public:
    HRESULT FromXml(const CStringA& xml) override;
    HRESULT ToXml(CStringA& out) override;
    bool Lookup(int page, LONGLONG* offset) override;
    bool Add(int page, LONGLONG offset) override;

private:
    std::map<int, LONGLONG> offsets_;
};
