#pragma once
// The matching options that one expression engine shares with every operand and operand engine of its
// trees: case sensitivity, LIKE tolerance, the default NEAR distance, collation for regular
// expressions, quote normalisation, strict file-name matching and list extraction.
//
// Ownership: held through std::shared_ptr by the engine, its parser, its operands and their operand
// engines. Threads: only the two setters change it, while an expression is compiled; matching only
// reads it, so no lock.
//
// The order of the operations in the interface is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/HostServices.h"
#include "wordmill/OptionKeys.h"

namespace INTERNAL_IFC {

class IMatchCriteria {
public:
    virtual ~IMatchCriteria() = default;
    virtual void SetCaseSensitive(bool caseSensitive) = 0;
    virtual bool IsCaseSensitive() = 0;
    // What the LIKE engine divides by: 8 (strictest, fewest edits) to 2 (most tolerant) from the configuration.
    virtual int GetLikeDivisor() = 0;
    // The distance of a NEAR written without one.
    virtual int GetMaxNearDistance() = 0;
    virtual bool GetUseCharacterCollation() = 0;
    virtual bool GetNormalizeQuotes() = 0;
    // Owned by the criteria; valid as long as they live.
    virtual const WCHAR* GetNormalizeQuotesList() = 0;
    // value / 5, truncated toward zero; reads nothing of the object.
    virtual int ScaleNearDistance(int value) = 0;
    virtual int GetScaledMaxNearDistance() = 0;
    virtual bool GetListExtraction() = 0;
    virtual void SetListExtraction(bool listExtraction) = 0;
    // Always false.
    virtual bool GetReservedFlag() = 0;
    virtual bool GetStrictMatchFilename() = 0;
};

}  // namespace INTERNAL_IFC

class CMatchCriteria final : public INTERNAL_IFC::IMatchCriteria {
public:
    static constexpr const WCHAR* kSection = OPTIONS::kSection;
    // "LikeSimilarity" runs from the strictest to the most tolerant setting; values outside are
    // clamped, so the divisor is always one of 8, 6, 4, 2.
    static constexpr int kLikeSimilarityMin = 0;
    static constexpr int kLikeSimilarityMax = 3;

    // Every flag false, divisor and distance 0, an empty quote list.
    CMatchCriteria() = default;
    // The defaults, then the "Options" of the configuration (which may be empty: defaults only).
    explicit CMatchCriteria(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration);

    void SetCaseSensitive(bool caseSensitive) override { caseSensitive_ = caseSensitive; }
    bool IsCaseSensitive() override { return caseSensitive_; }
    int GetLikeDivisor() override { return likeDivisor_; }
    int GetMaxNearDistance() override { return maxNearDistance_; }
    bool GetUseCharacterCollation() override { return useCharacterCollation_; }
    bool GetNormalizeQuotes() override { return normalizeQuotes_; }
    const WCHAR* GetNormalizeQuotesList() override { return normalizeQuotesList_.GetString(); }
    int ScaleNearDistance(int value) override { return value / kNearDistanceScale; }
    int GetScaledMaxNearDistance() override { return ScaleNearDistance(GetMaxNearDistance()); }
    bool GetListExtraction() override { return listExtraction_; }
    void SetListExtraction(bool listExtraction) override { listExtraction_ = listExtraction; }
    bool GetReservedFlag() override { return false; }
    bool GetStrictMatchFilename() override { return strictMatchFilename_; }

    // The divisor of a "LikeSimilarity" value.
    static int LikeDivisorOf(int likeSimilarity);

private:
    static constexpr int kNearDistanceScale = 5;

    bool caseSensitive_ = false;
    bool useCharacterCollation_ = false;
    bool normalizeQuotes_ = false;
    bool listExtraction_ = false;
    bool strictMatchFilename_ = false;
    int likeDivisor_ = 0;
    int maxNearDistance_ = 0;
    CStringW normalizeQuotesList_;
};
