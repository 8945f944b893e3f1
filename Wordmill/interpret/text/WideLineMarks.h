#pragma once
// Where a clean line of 16-bit text may stop, marked for a whole stretch of the read buffer at once:
// every unit outside both the kept range from U+0020 and the run of the script last met. One tight
// vector pass when the stretch is set, so that finding the end of a line is a mask and a bit search
// instead of a vector loop of its own, whose exit a line of any length would mispredict.
//
// The marks cover every unit whose class is not Copy, and some kept units besides: a kept sign outside
// every run, which the search passes over to the next mark, and a letter of another script. A line
// that meets such a letter is searched by the translator, which learns the letter's run; the rest of
// the stretch is then marked again against it, at most kMostRemarks times a stretch, so that text
// switching scripts costs no more than the translator's own search. The answers are the
// translator's in every case.
//
// The text is only read, and must not change until the next Reset. The marks' memory is kept from
// stretch to stretch.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Wordmill/interpret/text/DataTranslator.h"
#include "Wordmill/interpret/text/TextScan.h"

class CWideLineMarks final {
public:
    static constexpr int kMostRemarks = 2;

    // Over text [0, size), against the translator's table and the script carried so far (empty when
    // none was met).
    void Reset(const CDataTranslator<WCHAR>& translator, const WCHAR* text, size_t size, CopyRun script)
    {
        text_ = text;
        size_ = size;
        keptEnd_ = translator.Lookup().FirstSpecialAboveControls();
        usable_ = TEXTCHARS::kSpace < keptEnd_;
        remarks_ = 0;
        if (!usable_)
            return;
        script_ = script.first < script.end ? script : CopyRun{TEXTCHARS::kSpace, keptEnd_};
        // A spare block past the end, all marked, ends every search.
        const size_t blocks = (size + TEXTSCAN::kStopBlock16 - 1) / TEXTSCAN::kStopBlock16;
        bits_.resize(blocks + 1);
        bits_[blocks] = ~std::uint64_t{0};
        Mark(0);
    }

    // What translator.FindCleanLine gives for the text from index from on (script as it takes it).
    bool FindCleanLine(const CDataTranslator<WCHAR>& translator, size_t from, int maxOutput,
                       CDataTranslator<WCHAR>::CleanLine* line, CopyRun* script)
    {
        if (from >= size_)
            return false;
        const WCHAR* source = text_ + from;
        const int available = static_cast<int>(size_ - from);
        if (!usable_)
            return translator.FindCleanLine(source, available, maxOutput, line, script);
        const auto& lookup = translator.Lookup();
        for (size_t at = Next(from);; at = Next(at + 1)) {
            const int end = static_cast<int>(at - from);
            if (end >= available || end >= maxOutput)
                return false;
            if (translator.EndsCleanLine(source, end, available, line))
                return true;
            if (lookup.ClassOf(source[end]) != CharClass::Copy)
                return false;
            // A kept sign outside every run is passed over; a letter of another script is left to the
            // translator, which learns its run.
            const CopyRun around = lookup.RunAround(source[end]);
            if (around.first < around.end)
                break;
        }
        const bool found = translator.FindCleanLine(source, available, maxOutput, line, script);
        const bool newScript =
            script->first < script->end && (script->first != script_.first || script->end != script_.end);
        if (newScript && remarks_ < kMostRemarks) {
            ++remarks_;
            script_ = *script;
            Mark(from / TEXTSCAN::kStopBlock16);
        }
        return found;
    }

private:
    // Marks every block from the given one on.
    void Mark(size_t firstBlock)
    {
        const size_t whole = size_ / TEXTSCAN::kStopBlock16;
        for (size_t block = firstBlock; block < whole; ++block)
            bits_[block] = Bits(text_ + block * TEXTSCAN::kStopBlock16);
        if (whole + 1 < bits_.size() && firstBlock <= whole) {
            // The last block is short: it is read from a copy padded with blanks, so that nothing past
            // the text is read or marked.
            WCHAR padded[TEXTSCAN::kStopBlock16];
            std::fill(std::begin(padded), std::end(padded), static_cast<WCHAR>(TEXTCHARS::kSpace));
            std::copy(text_ + whole * TEXTSCAN::kStopBlock16, text_ + size_, padded);
            bits_[whole] = Bits(padded);
        }
    }

    std::uint64_t Bits(const WCHAR* block) const
    {
        return TEXTSCAN::OutsideBothBits(block, TEXTCHARS::kSpace, keptEnd_, script_.first, script_.end);
    }

    // The index of the first marked unit at or after from; size or more when none. The block after
    // the one holding from is looked at without a branch: a line ends in one or the other far more
    // often than in either one predictably.
    size_t Next(size_t from) const
    {
        if (from >= size_)
            return size_;
        size_t block = from / TEXTSCAN::kStopBlock16;
        const std::uint64_t first = bits_[block] & (~std::uint64_t{0} << (from % TEXTSCAN::kStopBlock16));
        const std::uint64_t second = bits_[block + 1];
        if ((first | second) != 0) {
            const size_t inFirst = block * TEXTSCAN::kStopBlock16 + static_cast<size_t>(std::countr_zero(first));
            const size_t inSecond =
                (block + 1) * TEXTSCAN::kStopBlock16 + static_cast<size_t>(std::countr_zero(second));
            return first != 0 ? inFirst : inSecond;
        }
        for (block += 2; bits_[block] == 0;)
            ++block;
        return block * TEXTSCAN::kStopBlock16 + static_cast<size_t>(std::countr_zero(bits_[block]));
    }

    const WCHAR* text_ = nullptr;
    size_t size_ = 0;
    std::uint32_t keptEnd_ = 0;
    bool usable_ = false;
    int remarks_ = 0;
    CopyRun script_;
    std::vector<std::uint64_t> bits_;
};
