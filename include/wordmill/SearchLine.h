#pragma once
// The search line: the one object through which a line of text travels from the source that reads
// it to the engines that match it, carrying its text record, numbers, position in the file, hits and
// match state.
//
// Ownership: a search line is held through std::shared_ptr by whoever made it (usually the text
// object's pool, which refills it line after line). Its text record is shared with the source that
// fills it; its hit list and display line are its own.
//
// Threads: a search line and its record belong to the thread that searches with them; no lock.
//
// The per-line path: refilling, resetting and recording hits cost no allocation once a line object
// is warm. Engines use the borrowing accessors after the last slot (TextRecord, HitList, FindHitList)
// rather than the slots that copy shared pointers.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <functional>
#include <memory>
#include <string_view>

#include "platform/CString.h"
#include "platform/CodePage.h"
#include "platform/WinTypes.h"
#include "wordmill/Error.h"
#include "wordmill/Hits.h"
#include "wordmill/TextLine.h"

// The text of one line: narrow text with its code page, or wide text alone, or both once the wide form
// was asked for.
class CStringX final {
public:
    // The narrow text is in the ANSI code page.
    static constexpr int kAnsiCodePage = 0;
    // The line exists only as wide text.
    static constexpr int kWideOnly = -1;

    // Empty narrow text in the ANSI code page.
    CStringX() = default;
    explicit CStringX(const CStringA& narrow) : narrow_(narrow) {}
    explicit CStringX(const CStringW& wide) : wide_(wide), codePage_(kWideOnly), wideMade_(true) {}
    // A copy takes the wide form only when it is this text's: what an earlier text left is not copied.
    CStringX(const CStringX& other)
        : narrow_(other.narrow_),
          wide_(other.wideMade_ ? other.wide_ : CStringW()),
          codePage_(other.codePage_),
          wideMade_(other.wideMade_)
    {
    }
    CStringX& operator=(const CStringX& other)
    {
        if (this != &other) {
            narrow_ = other.narrow_;
            if (other.wideMade_)
                wide_ = other.wide_;
            codePage_ = other.codePage_;
            wideMade_ = other.wideMade_;
        }
        return *this;
    }
    CStringX(CStringX&&) noexcept = default;
    CStringX& operator=(CStringX&&) noexcept = default;

    // The wide text; narrow text is converted with the record's code page the first time it is asked
    // for. Throws CCP_Exception (E_FAIL) when the narrow text cannot be converted.
    CStringW& GetWideText()
    {
        if (!wideMade_)
            ConvertNarrowText();
        return wide_;
    }
    // In characters of the line's own width: the narrow text unless the line is wide only.
    int GetLength() const { return IsWideOnly() ? wide_.GetLength() : narrow_.GetLength(); }
    // The line becomes wide only: the narrow text is emptied, the code page is kWideOnly.
    void SetWideText(const CStringW& text) { SetWideText(text.view()); }

    // The line becomes this wide text alone; reuses the buffers' memory.
    void SetWideText(std::u16string_view text)
    {
        Refill(wide_.str(), text);
        narrow_.Empty();
        codePage_ = kWideOnly;
        wideMade_ = true;
    }
    void SetWideText(const WCHAR* text, int length) { SetWideText(std::u16string_view(text, LengthOf(length))); }
    // The line becomes this narrow text in the ANSI code page; the wide form is made again when asked
    // for. Reuses the buffers' memory.
    void SetNarrowText(std::string_view text)
    {
        Refill(narrow_.str(), text);
        codePage_ = kAnsiCodePage;
        wideMade_ = false;
    }
    void SetNarrowText(const char* text, int length) { SetNarrowText(std::string_view(text, LengthOf(length))); }
    const CStringA& GetNarrowText() const { return narrow_; }
    int GetCodePage() const { return codePage_; }
    bool IsWideOnly() const { return codePage_ == kWideOnly; }
    // The bytes both texts' buffers hold, in use or not.
    size_t ReservedBytes() const
    {
        return static_cast<size_t>(narrow_.GetAllocLength()) +
               sizeof(WCHAR) * static_cast<size_t>(wide_.GetAllocLength());
    }
    // Releases the spare capacity of both texts.
    void FreeExtra()
    {
        if (!wideMade_)
            wide_.Empty();
        narrow_.FreeExtra();
        wide_.FreeExtra();
    }

private:
    // A refilled text takes at least this many units of room at once: a line refilled over and over
    // then keeps one buffer, made beside the line, rather than moving it about as longer lines come.
    static constexpr size_t kLeastRoom = 128;

    static size_t LengthOf(int length) { return length > 0 ? static_cast<size_t>(length) : 0; }

    // A text from elsewhere is appended to the emptied string: a plain copy into its capacity, without
    // the general replace. A text inside the string's own memory takes the replace, which keeps it
    // intact while it is moved.
    template <typename Char>
    static void Refill(std::basic_string<Char>& target, std::basic_string_view<Char> text)
    {
        const std::less<const Char*> below;
        const Char* own = target.data();
        if (below(text.data(), own) || !below(text.data(), own + target.capacity() + 1)) {
            target.clear();
            if (target.capacity() < kLeastRoom)
                target.reserve(kLeastRoom);
            target.append(text.data(), text.size());
        } else {
            target.assign(text);
        }
    }

    // A narrow text of n bytes never gives more than n UTF-16 units, so one call converts it. The wide
    // buffer still holds the last line's form: only what this one needs beyond it is filled first.
    void ConvertNarrowText()
    {
        const int length = narrow_.GetLength();
        std::u16string& wide = wide_.str();
        if (length == 0) {
            wide.clear();
            wideMade_ = true;
            return;
        }
        if (wide.size() < LengthOf(length))
            wide.resize(LengthOf(length));
        const int written =
            MultiByteToWideChar(static_cast<UINT>(codePage_), 0, narrow_.GetString(), length, wide.data(), length);
        wide.resize(LengthOf(written));
        ThrowIfFailed(written > 0 ? S_OK : E_FAIL, u"Converting multi-byte to wide", __LINE__);
        wideMade_ = true;
    }

    CStringA narrow_;
    CStringW wide_;
    int codePage_ = kAnsiCodePage;
    // Whether wide_ is this text's wide form; until then it holds whatever an earlier text left.
    bool wideMade_ = false;
};

namespace INTERNAL_IFC {

class ISearchLine {
public:
    virtual ~ISearchLine() = default;
    // kFileNameLineNumber marks the file-name pseudo line.
    virtual int GetLineNumber() = 0;
    virtual void SetLineNumber(int lineNumber) = 0;
    virtual int GetAltLineNumber() = 0;
    virtual void SetAltLineNumber(int lineNumber) = 0;
    // Readies the line for its next text: line number 0, no display line, match state Match, the hit
    // list emptied in place with every status NotEvaluated. Returns the record, its texts left for
    // the source to overwrite. The alternate number, collect flag and offset stay.
    virtual std::shared_ptr<CStringX> Reset() = 0;
    // Shared with the line.
    virtual std::shared_ptr<CStringX> GetTextRecord() = 0;
    // The display line without hits, made on first call with that maximum length and kept until the
    // line is reset or compacted.
    virtual std::shared_ptr<ITextLine> GetTextLine(int maxLength) = 0;
    // A hit list exists and holds a hit.
    virtual bool HasHits() = 0;
    // Made empty first when there is none and create is true; else may be empty.
    virtual std::shared_ptr<CTextLineHitList<CTextLineHitPtr>> GetHitList(bool create) = 0;
    // A LineStatus: Match (the default), Pending (file mode, waiting) or NoMatch.
    virtual void SetMatchState(int state) = 0;
    virtual int GetMatchState() = 0;
    // The caller collects matching lines with their hits: engines record hits only when it is set.
    virtual bool GetFlag() = 0;
    // The character offset of the line's first character in the file.
    virtual void SetOffset(LONGLONG offset) = 0;
    virtual LONGLONG GetOffset() = 0;
    // Offset + the text's length.
    virtual LONGLONG GetEndOffset() = 0;
    // A new line with a record of its own, the same numbers, state, flag and offset, and a hit list of
    // its own holding the same hits.
    virtual std::shared_ptr<ISearchLine> Clone() = 0;
    // Releases the texts' spare capacity and the display line.
    virtual void Compact() = 0;
    // As Clone, into this line; nothing when other is not the library's own line.
    virtual void CopyFrom(const std::shared_ptr<ISearchLine>& other) = 0;
    virtual bool IsFileNameLine() = 0;
    virtual int GetTextLength() = 0;

    // Borrowing accessors for the engines; no reference count changes hands.
    virtual CStringX& TextRecord() = 0;
    // The hit list, made on first use.
    virtual CTextLineHitList<CTextLineHitPtr>& HitList() = 0;
    // Null when the line has no hit list.
    virtual CTextLineHitList<CTextLineHitPtr>* FindHitList() = 0;
};

}  // namespace INTERNAL_IFC
