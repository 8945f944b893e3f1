#pragma once
// Search terms: one shared object per term of a compiled expression (key, text, index, hit state and
// highlight colours), handed out by the search term manager.
//
// Ownership: terms and colours travel as std::shared_ptr. The manager keeps every term it made until
// it is destroyed; operands, hits and the host share them. A colour object belongs to whoever holds it
// and is attached to a term by SetColor.
//
// Threads: a manager serves one thread at a time (the expression compiler, then the host); it takes
// no lock. A term's key, text and index never change after creation and may be read from any thread;
// its state and colour are written while an expression is compiled or by the host.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IConfigDataMgr;

// A pair of highlight colours (Windows COLORREF values, 0x00BBGGRR) and whether they are shown.
class ISearchTermColor {
public:
    virtual ~ISearchTermColor() = default;
    virtual COLORREF GetHighlightColor() = 0;
    virtual COLORREF GetBackColor() = 0;
    // Both setters mark the colour modified when the value differs from the one held.
    virtual void SetBackColor(COLORREF color) = 0;
    virtual void SetHighlightColor(COLORREF color) = 0;
    virtual bool IsEnabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Set by a change of either colour; nothing clears it.
    virtual bool IsModified() = 0;
};

class ISearchTerm {
public:
    virtual ~ISearchTerm() = default;
    virtual CStringW GetText() = 0;
    // The operand id the term was created with.
    virtual CStringW GetKey() = 0;
    // Counted from 0 in order of creation; unique within one manager, never negative, never changed.
    virtual int GetIndex() = 0;
    // The hit status every hit made for the term starts with (HitStatus in wordmill/Hits.h).
    virtual int GetState() = 0;
    virtual void SetState(int state) = 0;
    virtual void SetColor(const std::shared_ptr<ISearchTermColor>& color) = 0;
    // Empty until a colour is attached.
    virtual std::shared_ptr<ISearchTermColor> GetColor() = 0;
};

// What an expression compiler needs of a term manager.
class ISearchTermProvider {
public:
    virtual ~ISearchTermProvider() = default;
    // The term stored under the key, or a new one (key, text, next index, confirmed state); never empty.
    virtual std::shared_ptr<ISearchTerm> GetSearchTerm(const CStringW& key, const CStringW& text) = 0;
};

class ISearchTermMgr {
public:
    virtual ~ISearchTermMgr() = default;
    // As ISearchTermProvider::GetSearchTerm; a key used before keeps its first text.
    virtual std::shared_ptr<ISearchTerm> AddTerm(const CStringW& key, const CStringW& text) = 0;
    // Exactly that key (case-sensitive), or empty.
    virtual std::shared_ptr<ISearchTerm> FindTerm(const CStringW& key) = 0;
    // The first term in key order whose text equals the text (case-sensitive), or empty.
    virtual std::shared_ptr<ISearchTerm> FindTermByText(const CStringW& text) = 0;
    // The default back colour of a term index; the ten colours repeat.
    virtual COLORREF GetDefaultTermColor(int index) = 0;
    // Appends every term in key order (ordinal); out is not cleared.
    virtual void GetTerms(std::vector<std::shared_ptr<ISearchTerm>>& out) = 0;
    // Gives every term a colour object when it has none and loads it from "Window Settings".
    virtual void LoadTermColors(const std::shared_ptr<IConfigDataMgr>& configuration) = 0;
    // Gives every term a colour object when it has none and sets both colours.
    virtual void SetAllTermColors(COLORREF back, COLORREF highlight) = 0;
    // A new colour object loaded for the index; not attached to any term.
    virtual std::shared_ptr<ISearchTermColor> CreateTermColor(const std::shared_ptr<IConfigDataMgr>& configuration,
                                                              int index) = 0;
    // Writes the back colour under the index as given (loading reads the index modulo 10).
    virtual void SaveTermColor(const std::shared_ptr<IConfigDataMgr>& configuration, int index,
                               const std::shared_ptr<ISearchTermColor>& color) = 0;
};

}  // namespace INTERNAL_IFC
