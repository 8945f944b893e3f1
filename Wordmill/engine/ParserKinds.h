#pragma once
// The kinds of plain terms that the boolean engines match, and the parser instances that exist.
//
// A kind names, for each width C, the operand engine of a term written without a LIKE, REGEX, DOS or
// FILELIST modifier; the modifiers choose their own engines in every kind. A parser instance is one
// kind in one mode (the node class) and one width: CExpressionParser<Node<C>, Kind>.

#include "Wordmill/booleanexpression/BasicWildcardFind.h"
#include "Wordmill/booleanexpression/BasicWildcardOperandEngine.h"
#include "Wordmill/booleanexpression/CharFunc.h"
#include "Wordmill/booleanexpression/ExpressionOperand.h"
#include "Wordmill/booleanexpression/ExpressionOperandFile.h"
#include "Wordmill/booleanexpression/FileNameWildcardOperandEngine.h"
#include "Wordmill/booleanexpression/IndexWildcardOperandEngine.h"
#include "Wordmill/booleanexpression/LikeOperandEngine.h"
#include "Wordmill/booleanexpression/PlainTextEngine.h"
#include "Wordmill/booleanexpression/PlainTextFind.h"
#include "Wordmill/booleanexpression/RegExOperandEngine.h"
#include "Wordmill/booleanexpression/WholeWordFind.h"

namespace BOOLEANEXPRESSION {

struct PlainTextTerms {
    template <typename C>
    using Engine = CPlainTextEngine<C, CPlainTextFind<C>>;
};
struct WholeWordTerms {
    template <typename C>
    using Engine = CPlainTextEngine<C, CWholeWordFind<C>>;
};
struct LikeTerms {
    template <typename C>
    using Engine = CLikeOperandEngine<C>;
};
struct RegexTerms {
    template <typename C>
    using Engine = CRegExOperandEngine<C>;
};
struct BasicWildcardTerms {
    template <typename C>
    using Engine = CBasicWildcardOperandEngine<C, WildcardGap::Word>;
};
struct FileNameWildcardTerms {
    template <typename C>
    using Engine = CFileNameWildcardOperandEngine<C>;
};
struct IndexWildcardTerms {
    template <typename C>
    using Engine = CIndexWildcardOperandEngine<C>;
};

// The parser instances of each mode, as X(node template, kind); each exists for both widths. There is
// no file-mode file-name wildcard and no line-mode index wildcard.
#define WORDMILL_FOR_EACH_LINE_PARSER(X)             \
    X(CExpressionOperandLine, PlainTextTerms)        \
    X(CExpressionOperandLine, LikeTerms)             \
    X(CExpressionOperandLine, WholeWordTerms)        \
    X(CExpressionOperandLine, FileNameWildcardTerms) \
    X(CExpressionOperandLine, BasicWildcardTerms)    \
    X(CExpressionOperandLine, RegexTerms)
#define WORDMILL_FOR_EACH_FILE_PARSER(X)          \
    X(CExpressionOperandFile, IndexWildcardTerms) \
    X(CExpressionOperandFile, LikeTerms)          \
    X(CExpressionOperandFile, WholeWordTerms)     \
    X(CExpressionOperandFile, RegexTerms)         \
    X(CExpressionOperandFile, PlainTextTerms)     \
    X(CExpressionOperandFile, BasicWildcardTerms)

}  // namespace BOOLEANEXPRESSION
