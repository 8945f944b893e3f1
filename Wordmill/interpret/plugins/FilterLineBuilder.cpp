#include "FilterLineBuilder.h"

#include "wordmill/SearchLine.h"

namespace {

inline constexpr char16_t kLineBreak = u'\r';
inline constexpr char16_t kWordBreak = u' ';

}  // namespace

CFilterLineBuilder::CFilterLineBuilder()
{
    text_.reserve(kReservedUnits);
}

void CFilterLineBuilder::Reset()
{
    text_.clear();
    pending_.clear();
    lineCount_ = 0;
    readPosition_ = 0;
}

void CFilterLineBuilder::Flush()
{
    if (pending_.empty())
        return;
    text_.append(pending_);
    pending_.clear();
    SkipBreaks();
}

void CFilterLineBuilder::SkipBreaks()
{
    Flush();
    while (readPosition_ < text_.size() && text_[readPosition_] == kLineBreak) {
        ++lineCount_;
        ++readPosition_;
    }
}

void CFilterLineBuilder::EndWord()
{
    Flush();
    if (readPosition_ < text_.size())
        text_ += kWordBreak;
}

void CFilterLineBuilder::EndLine()
{
    Flush();
    if (text_.size() > readPosition_ || lineCount_ >= 1)
        text_ += kLineBreak;
}

bool CFilterLineBuilder::HasLine()
{
    SkipBreaks();
    if (readPosition_ >= text_.size())
        return false;
    return text_.find(kLineBreak, readPosition_) != std::u16string::npos ||
           text_.size() - readPosition_ >= kMaxLinePiece;
}

int CFilterLineBuilder::TakeLine(CStringX* record)
{
    const size_t end = text_.find(kLineBreak, readPosition_);
    const size_t length = end == std::u16string::npos ? std::u16string::npos : end - readPosition_;
    int number = 0;
    if (length > kMaxLinePiece) {
        // A piece of a long line: the line's number is counted when its end comes.
        record->SetWideText(std::u16string_view(text_).substr(readPosition_, kMaxLinePiece));
        readPosition_ += kMaxLinePiece;
        number = lineCount_ + 1;
    } else {
        record->SetWideText(std::u16string_view(text_).substr(readPosition_, length));
        readPosition_ = end + 1;
        number = ++lineCount_;
    }
    if (readPosition_ > kCompactAfter) {
        text_.erase(0, readPosition_);
        readPosition_ = 0;
    }
    return number;
}
