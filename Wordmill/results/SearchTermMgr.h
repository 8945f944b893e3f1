/*
 * Defines the search term, its colour object and the manager that registers terms and loads their
 * colours. The manager shares ownership of its terms with callers, so a term can outlive the
 * manager. Colours hang off the terms as separate shared objects, and changing one is visible to
 * every holder. The colour class is only declared inside the manager and defined after it.
 */
#pragma once
// The search term manager: one shared term per key, numbered in order of first request, with
// highlight colours kept in the host's configuration under "Window Settings".

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "wordmill/SearchTerms.h"

// Key, index and text are const and fixed at construction; only the state and the colour change
// later. The manager's map relies on this, as the key and index are also stored there.
class CSearchTerm final : public INTERNAL_IFC::ISearchTerm {
public:
    CSearchTerm(const CStringW& key, int index, const CStringW& text);

    CStringW GetText() override { return text_; }
    CStringW GetKey() override { return key_; }
    int GetIndex() override { return index_; }
    int GetState() override { return state_; }
    void SetState(int state) override { state_ = state; }
    void SetColor(const std::shared_ptr<INTERNAL_IFC::ISearchTermColor>& color) override { color_ = color; }
    std::shared_ptr<INTERNAL_IFC::ISearchTermColor> GetColor() override { return color_; }

    // Returns a reference, valid while the term lives, so FindTermByText can compare without
    // building a string per term.
    const CStringW& Text() const { return text_; }

private:
    const CStringW key_;
    const int index_;
    const CStringW text_;
    int state_;
    std::shared_ptr<INTERNAL_IFC::ISearchTermColor> color_;
};

class CSearchTermMgr final : public INTERNAL_IFC::ISearchTermMgr, public INTERNAL_IFC::ISearchTermProvider {
public:
    class CSearchTermColor;

    CSearchTermMgr() = default;

    std::shared_ptr<INTERNAL_IFC::ISearchTerm> AddTerm(const CStringW& key, const CStringW& text) override;
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> FindTerm(const CStringW& key) override;
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> FindTermByText(const CStringW& text) override;
    COLORREF GetDefaultTermColor(int index) override;
    void GetTerms(std::vector<std::shared_ptr<INTERNAL_IFC::ISearchTerm>>& out) override;
    void LoadTermColors(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration) override;
    void SetAllTermColors(COLORREF back, COLORREF highlight) override;
    std::shared_ptr<INTERNAL_IFC::ISearchTermColor> CreateTermColor(
        const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration, int index) override;
    void SaveTermColor(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration, int index,
                       const std::shared_ptr<INTERNAL_IFC::ISearchTermColor>& color) override;

    // Forwards to AddTerm, so terms requested through either interface share one map and one
    // numbering, and an unknown key is registered here too.
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> GetSearchTerm(const CStringW& key, const CStringW& text) override
    {
        return AddTerm(key, text);
    }

private:
    struct CTermRecord {
        // Held as the concrete class, which gives the manager access to Text().
        std::shared_ptr<CSearchTerm> term;
        // The same number the term was built with; it never changes.
        int index;
    };

    // Reads the back colour of the index's colour number and the common highlight colour; without a
    // configuration the defaults.
    void LoadTermColor(INTERNAL_IFC::IConfigDataMgr* configuration, int index, INTERNAL_IFC::ISearchTermColor& color);
    // The term's colour object, made and attached when it has none.
    static INTERNAL_IFC::ISearchTermColor& ColorOf(CSearchTerm& term);

    // No method takes a term out, so an index is never given to a second term.
    std::map<CStringW, CTermRecord> terms_;
    // The index of the next new term; between calls it equals the number of terms held.
    std::atomic<int> nextIndex_ = 0;
};

// Starts enabled and unmodified with both colours 0. Enabling or disabling does not count as a
// modification.
class CSearchTermMgr::CSearchTermColor final : public INTERNAL_IFC::ISearchTermColor {
public:
    COLORREF GetHighlightColor() override { return highlight_; }
    COLORREF GetBackColor() override { return back_; }
    void SetBackColor(COLORREF color) override { Assign(back_, color); }
    void SetHighlightColor(COLORREF color) override { Assign(highlight_, color); }
    bool IsEnabled() override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool IsModified() override { return modified_; }

private:
    void Assign(COLORREF& field, COLORREF color)
    {
        // The comparison must come before the assignment, or no change would ever be seen. Once
        // set, the flag stays set: from 0, setting 0 leaves it false, setting 0xBEBEBE makes it
        // true, and going back to 0 keeps it true.
        modified_ = modified_ || field != color;
        field = color;
    }

    bool enabled_ = true;
    COLORREF highlight_ = 0;
    COLORREF back_ = 0;
    bool modified_ = false;
};
