#pragma once
// The RTF stripper: the plain text of a Rich Text Format document. A table-driven scanner follows the
// groups of the document with a stack of saved states: destinations that hold no body text (font and
// colour tables, style sheets, headers, footers, pictures, document information and the like) are
// skipped, paragraph and line marks become CR LF, tabs tabs, and escaped characters characters. A
// hexadecimal escape gives the character of the byte's value; Unicode escapes and code pages are not
// decoded.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wordmill/TextStripper.h"

class CRTFStripper final : public INTERNAL_IFC::ITextStripper {
public:
    // Appends the text to output; S_OK, or E_FAIL for a document that is not well formed, the text
    // read up to the fault appended all the same. Each call starts from the initial state.
    HRESULT Strip(const std::u16string& input, std::u16string& output) override;

private:
    enum class Destination : std::uint8_t { Normal, Skip };
    enum class InternalState : std::uint8_t { Normal, RawData, Hex };
    // Why a scan stopped; only ScanResult::Ok is success.
    enum class ScanResult {
        Ok,
        UnmatchedClose,
        OpenGroupsAtEnd,
        InvalidHex,
        EndOfInput,
        KeywordTooLong,
        ParameterTooLong
    };
    // The states of an open group's parent, restored when the group closes.
    struct SavedState {
        Destination destination;
        InternalState internal;
    };
    class Reader;

    void Reset();
    ScanResult Parse(Reader& reader);
    void PushState();
    void PopState();
    ScanResult ParseKeyword(Reader& reader);
    void TranslateKeyword(std::string_view name);
    void Output(char32_t ch);

    Destination destination_ = Destination::Normal;
    InternalState internal_ = InternalState::Normal;
    int rawDataCount_ = 0;
    int parameter_ = 0;
    bool skipIfUnknown_ = false;
    std::u16string* output_ = nullptr;
    std::vector<SavedState> groups_;
};
