#include "Wordmill/interpret/text/DataInterpreterReaderString.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Wordmill/interpret/text/DataInterpreterInfo.h"
#include "common/CharConv.h"
#include "platform/CodePage.h"

template <typename Char>
HRESULT CDataInterpreterReaderString<Char>::Read(void* buffer, int byteCount, int* bytesRead)
{
    const int length = text_.GetLength();
    const int available = std::max(length - position_, 0);
    const int count = std::min(std::max(byteCount, 0) / static_cast<int>(sizeof(Char)), available);
    if (count >= 1) {
        std::memcpy(buffer, text_.GetString() + position_, static_cast<size_t>(count) * sizeof(Char));
        position_ += count;
    }
    *bytesRead = std::max(count, 0) * static_cast<int>(sizeof(Char));
    return position_ >= length ? INTERNAL_IFC::SEARCH_S_END_OF_INPUT : S_OK;
}

template <typename Char>
HRESULT CDataInterpreterReaderString<Char>::Seek(std::int64_t offset, int origin)
{
    const std::int64_t low = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset));
    std::int64_t next = position_;
    if (origin == INTERNAL_IFC::kSeekFromStart)
        next = low;
    else if (origin == INTERNAL_IFC::kSeekFromCurrent)
        next += low;
    position_ = static_cast<int>(std::clamp<std::int64_t>(next, 0, INT_MAX));
    return S_OK;
}

template <typename Char>
int CDataInterpreterReaderString<Char>::GetCodePage()
{
    return sizeof(Char) == 1 ? INTERNAL_IFC::kReaderDeliversNarrow : INTERNAL_IFC::kReaderDeliversWide;
}

template <typename Char>
std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> CDataInterpreterReaderString<Char>::GetInfo()
{
    return info_ ? info_ : MakeReaderInfo(INTERNAL_IFC::kInterpreterTextInMemory);
}

template class CDataInterpreterReaderString<char>;
template class CDataInterpreterReaderString<WCHAR>;

void CDataInterpreterReaderStringA::SetString(const CStringW& text)
{
    text_ = WideToMultiByteNoThrow(static_cast<int>(CP_ACP), text);
}

CStringW CDataInterpreterReaderStringA::GetString()
{
    return MultiByteToCStringNoThrow(static_cast<int>(CP_ACP), text_);
}
