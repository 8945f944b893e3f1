#pragma once
// The operand engine of file-name wildcard terms: gaps may hold any character but NUL, so "*.txt"
// takes in the whole name before the extension.

#include "Wordmill/booleanexpression/BasicWildcardOperandEngine.h"

namespace BOOLEANEXPRESSION {

template <typename C>
class CFileNameWildcardOperandEngine final : public CBasicWildcardOperandEngine<C, WildcardGap::Any> {
public:
    using CBasicWildcardOperandEngine<C, WildcardGap::Any>::CBasicWildcardOperandEngine;

    // A file name is one word, whatever it holds.
    bool HasPhrase() const { return false; }
};

}  // namespace BOOLEANEXPRESSION
