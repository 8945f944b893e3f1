#pragma once
// Page offsets of a converted document: where the text of each page begins, with an XML text form to
// store the table and read it back:
//
//     <pageoffset><pg n='1' s='0'/><pg n='2' s='1400'/></pageoffset>
//
// Ownership: made by WORDMILL::CreateConversionPageOffset and owned by the host.
// Threads: no lock; one thread at a time.
//
// The order of the operations is fixed (it is the virtual table's order).

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IConversionPageOffset {
public:
    virtual ~IConversionPageOffset() = default;
    // Replaces the table by the "pg" children of the document element, whatever its name; the first
    // offset of a page wins, a missing or non-numeric value counts as 0. 0x80040612 (logged, the table
    // left empty) for text that is not XML.
    virtual HRESULT FromXml(const CStringA& xml) = 0;
    // The XML form, pages in ascending order. S_OK.
    virtual HRESULT ToXml(CStringA& out) = 0;
    // True and the offset for a page of the table; false and 0 otherwise.
    virtual bool Lookup(int page, LONGLONG* offset) = 0;
    // False, and the table unchanged, when the page is present already.
    virtual bool Add(int page, LONGLONG offset) = 0;
};

}  // namespace INTERNAL_IFC
