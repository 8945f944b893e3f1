// The parser instances of the file-mode engines, both widths.

#include "Wordmill/engine/ParserEntry.ipp"
#include "Wordmill/engine/ParserFileList.ipp"
#include "Wordmill/engine/ParserOperands.ipp"
#include "Wordmill/engine/ParserOrGroup.ipp"
#include "Wordmill/engine/ParserSubExpression.ipp"
#include "Wordmill/engine/ParserTokenLoop.ipp"

namespace BOOLEANEXPRESSION {

WORDMILL_FOR_EACH_FILE_PARSER(WORDMILL_INSTANTIATE_PARSER)

}  // namespace BOOLEANEXPRESSION
