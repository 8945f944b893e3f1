/*
 * Lays the int positions and the -1 for "not found" of the Windows string classes over one
 * standard string, text_, for either character width. Positions that select, search or edit a
 * range go through Clamp_ before they reach text_, and search results come back through ToIndex_.
 * Case changes go through Lower_ and Upper_, whose overloads pick the platform call for the width.
 * Pointers from GetString and the implicit conversion, and views from view, look straight into
 * text_, so a later edit or the end of the string can leave them dangling.
 */
#pragma once
// CStringW and CStringA: thin value types over std::u16string and std::string with the operations of
// the Windows string classes that Wordmill uses. Positions and lengths are in units of the width
// (UTF-16 units or bytes); a position out of range is clamped, never undefined.

#include <algorithm>
#include <compare>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

// One character in, one character out: positions never move (the tables are built from ICU).
DWORD CharLowerBuffW(WCHAR* text, DWORD length);
DWORD CharUpperBuffW(WCHAR* text, DWORD length);
// Narrow text is lowered in the ANSI code page.
DWORD CharLowerBuffA(char* text, DWORD length);
DWORD CharUpperBuffA(char* text, DWORD length);

template <typename Char>
class CStringT {
public:
    using XCHAR = Char;
    using PCXSTR = const Char*;
    using string_type = std::basic_string<Char>;
    using view_type = std::basic_string_view<Char>;

    CStringT() = default;
    // A null pointer makes an empty string; the standard constructor does not accept null.
    CStringT(const Char* text) : text_(text ? text : Empty_()) {}
    // Takes exactly length units, NULs included, so text must hold that many. With null text the
    // length is ignored.
    CStringT(const Char* text, int length) : text_(text ? string_type(text, std::max(length, 0)) : string_type()) {}
    CStringT(Char ch, int repeat = 1) : text_(std::max(repeat, 0), ch) {}
    CStringT(string_type text) : text_(std::move(text)) {}
    CStringT(view_type text) : text_(text) {}

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    PCXSTR GetString() const { return text_.c_str(); }
    operator PCXSTR() const { return text_.c_str(); }

    // Borrowing access to the standard string, for code that must not copy.
    const string_type& str() const& { return text_; }
    string_type& str() & { return text_; }
    // On a temporary the string is moved out and returned by value, so the caller never holds a
    // reference into an object that is about to go.
    string_type str() && { return std::move(text_); }
    view_type view() const { return text_; }

    // Not clamped: at() throws std::out_of_range for an index equal to the length or beyond, and
    // for a negative one, which the cast turns into a huge value.
    Char GetAt(int index) const { return text_.at(static_cast<size_t>(index)); }
    void SetAt(int index, Char ch) { text_.at(static_cast<size_t>(index)) = ch; }
    Char operator[](int index) const { return GetAt(index); }

    CStringT Left(int count) const { return CStringT(text_.substr(0, Clamp_(count))); }
    CStringT Mid(int first) const { return CStringT(text_.substr(Clamp_(first))); }
    CStringT Mid(int first, int count) const
    {
        // With "hello", Mid(3, 10) gives "lo", because substr cuts the count at the end, and
        // Mid(9, 1) starts at 5 and gives an empty string.
        const size_t start = Clamp_(first);
        return CStringT(text_.substr(start, count < 0 ? 0 : static_cast<size_t>(count)));
    }

    int Find(Char ch, int start = 0) const { return ToIndex_(text_.find(ch, Clamp_(start))); }
    int Find(PCXSTR sub, int start = 0) const
    {
        // Tested before clamping, because an empty sub is found wherever the search starts: in
        // "abc", Find("", 3) gives 3 but Find("", 5) gives -1.
        if (!sub || static_cast<size_t>(std::max(start, 0)) > text_.size())
            return -1;
        return ToIndex_(text_.find(sub, Clamp_(start)));
    }
    int FindOneOf(PCXSTR set) const { return set ? ToIndex_(text_.find_first_of(set)) : -1; }

    // Replaces every occurrence, left to right without overlap; returns how many were replaced.
    int Replace(view_type from, view_type to)
    {
        // An empty from would match at pos without moving it on, and the loop below would never
        // end.
        if (from.empty())
            return 0;
        int count = 0;
        // The result is built aside and text_ stays untouched until the swap, so from and to may
        // be views into this very string. Replacing "aa" by "b" in "aaa" matches at 0, goes on at
        // 2 and appends the rest: "ba", count 1.
        string_type out;
        size_t pos = 0;
        for (size_t hit; (hit = text_.find(from, pos)) != string_type::npos; pos = hit + from.size(), ++count) {
            out.append(text_, pos, hit - pos);
            out.append(to);
        }
        if (count) {
            out.append(text_, pos);
            text_.swap(out);
        }
        return count;
    }
    int Replace(PCXSTR from, PCXSTR to)
    {
        // A null from replaces nothing; a null to deletes each occurrence.
        return Replace(view_type(from ? from : Empty_()), view_type(to ? to : Empty_()));
    }
    int Replace(Char from, Char to)
    {
        int count = 0;
        for (auto& c : text_)
            if (c == from) {
                c = to;
                ++count;
            }
        return count;
    }
    int Remove(Char ch)
    {
        const auto before = text_.size();
        std::erase(text_, ch);
        return static_cast<int>(before - text_.size());
    }
    int Insert(int index, PCXSTR text)
    {
        // An index past the end appends, a negative one inserts at the front, and null text
        // changes nothing.
        text_.insert(Clamp_(index), text ? text : Empty_());
        return GetLength();
    }
    int Delete(int index, int count = 1)
    {
        if (count > 0 && static_cast<size_t>(std::max(index, 0)) < text_.size())
            text_.erase(Clamp_(index), static_cast<size_t>(count));
        return GetLength();
    }
    void Truncate(int length) { text_.resize(std::min(text_.size(), Clamp_(length))); }

    CStringT& MakeLower()
    {
        Lower_(text_.data(), static_cast<DWORD>(text_.size()));
        return *this;
    }
    CStringT& MakeUpper()
    {
        Upper_(text_.data(), static_cast<DWORD>(text_.size()));
        return *this;
    }
    CStringT& Trim() { return TrimRight().TrimLeft(); }
    CStringT& TrimLeft()
    {
        // Text of blanks alone gives npos, the largest size_t, which min turns into the full
        // length, so everything is erased.
        text_.erase(0, std::min(text_.size(), text_.find_first_not_of(Blanks_())));
        return *this;
    }
    CStringT& TrimRight()
    {
        const auto last = text_.find_last_not_of(Blanks_());
        text_.erase(last == string_type::npos ? 0 : last + 1);
        return *this;
    }
    CStringT& TrimLeft(Char ch)
    {
        text_.erase(0, std::min(text_.size(), text_.find_first_not_of(ch)));
        return *this;
    }
    CStringT& TrimRight(Char ch)
    {
        const auto last = text_.find_last_not_of(ch);
        text_.erase(last == string_type::npos ? 0 : last + 1);
        return *this;
    }

    int CompareNoCase(PCXSTR other) const
    {
        // Both sides are lowered in copies and compared unit by unit, not by a language's sorting
        // rules. A null other counts as empty.
        CStringT a(*this), b(other);
        return a.MakeLower().view().compare(b.MakeLower().view());
    }

    // Copies length units without looking for a terminator, so text must hold that many; a
    // negative length appends nothing.
    void Append(PCXSTR text, int length) { text_.append(text, static_cast<size_t>(std::max(length, 0))); }
    void Append(const CStringT& text) { text_.append(text.text_); }
    CStringT& operator+=(const CStringT& text) { return text_.append(text.text_), *this; }
    CStringT& operator+=(PCXSTR text) { return text_.append(text ? text : Empty_()), *this; }
    CStringT& operator+=(Char ch) { return text_.push_back(ch), *this; }

    int GetAllocLength() const { return static_cast<int>(text_.capacity()); }
    void Preallocate(int length) { text_.reserve(static_cast<size_t>(std::max(length, 0))); }
    void FreeExtra() { text_.shrink_to_fit(); }

    friend CStringT operator+(const CStringT& a, const CStringT& b) { return CStringT(a.text_ + b.text_); }
    // The mixed forms wrap the pointer and go through the operator for two strings, so a null
    // pointer adds nothing.
    friend CStringT operator+(const CStringT& a, PCXSTR b) { return a + CStringT(b); }
    friend CStringT operator+(PCXSTR a, const CStringT& b) { return CStringT(a) + b; }
    friend CStringT operator+(const CStringT& a, Char b) { return CStringT(a.text_ + b); }
    friend bool operator==(const CStringT& a, const CStringT& b) { return a.text_ == b.text_; }
    // Compares without building a second string. Null equals the empty string, and b ends at its
    // first NUL, so a string with a NUL inside never equals it.
    friend bool operator==(const CStringT& a, PCXSTR b) { return a.view() == view_type(b ? b : Empty_()); }
    // Case counts, and order is by unit value: in wide text a surrogate pair sorts before U+E000
    // to U+FFFF.
    friend std::strong_ordering operator<=>(const CStringT& a, const CStringT& b) { return a.text_ <=> b.text_; }

private:
    static const Char* Empty_()
    {
        static constexpr Char empty[1] = {};
        return empty;
    }
    static const Char* Blanks_()
    {
        // Spelled as single characters so that one list serves both widths; the final 0 ends the
        // set for the find calls.
        static constexpr Char blanks[] = {' ', '\t', '\r', '\n', '\v', '\f', 0};
        return blanks;
    }
    // The max must come before the cast: -2 cast directly would be huge and clamp to the end, not
    // to 0. For length 5, -2 gives 0, 3 stays 3 and 9 gives 5.
    size_t Clamp_(int n) const { return std::min(text_.size(), static_cast<size_t>(std::max(n, 0))); }
    static int ToIndex_(size_t pos) { return pos == string_type::npos ? -1 : static_cast<int>(pos); }
    static void Lower_(char16_t* p, DWORD n) { CharLowerBuffW(p, n); }
    static void Lower_(char* p, DWORD n) { CharLowerBuffA(p, n); }
    static void Upper_(char16_t* p, DWORD n) { CharUpperBuffW(p, n); }
    static void Upper_(char* p, DWORD n) { CharUpperBuffA(p, n); }

    string_type text_;
};

using CStringW = CStringT<WCHAR>;
using CStringA = CStringT<char>;
using CString = CStringW;
