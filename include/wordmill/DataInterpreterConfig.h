#pragma once
// The settings that every data interpreter reads: character translation, the longest line, the
// seven-bit mode, the UTF-8 likelihood test, how IFilter components run, quote folding and the host's
// cache of converted text.
//
// Ownership: shared as std::shared_ptr by the text object, its interpreter factory and every
// interpreter built from it; the last holder destroys it. The item cache it hands out is the host's
// and is shared with the caller. The running status of GetOption17 is borrowed.
//
// Threads: no operation locks. Make the settings before the configuration is shared; afterwards the
// getters may be called from any thread while nobody calls a setter. The one-time making of the item
// cache is safe from any thread.
//
// The order of the operations is fixed (it is the virtual table's order).

#include <memory>

#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IItemCache;
class IRunningStatus;

class IDataInterpreterConfig {
public:
    virtual ~IDataInterpreterConfig() = default;
    // Option bits of the character translation.
    virtual int GetTranslationOptions() = 0;
    // Characters after which a line is cut.
    virtual int GetMaxLineLength() = 0;
    // Only the low seven bits of every character count.
    virtual bool GetSevenBit() = 0;
    // The open flag handed to the stream library when a plain file is opened.
    virtual bool GetOption4() = 0;
    // True: an interpreter factory shares one core interpreter per character width.
    virtual bool GetOption5() = 0;
    // Passed to the filter registry when the IFilter of an extension is looked up.
    virtual bool GetFilterLookupFlag() = 0;
    // The UTF-8 likelihood test runs: the header size is above 0.
    virtual bool IsUtf8DetectionOn() = 0;
    // Bytes from the start of a file that the UTF-8 test reads.
    virtual int GetUtf8HeaderSize() = 0;
    // Multi-byte sequences the UTF-8 test must see before it may decide early.
    virtual int GetUtf8MinSequences() = 0;
    // True: IFilter components run in this process; false: through the sibling extension library.
    virtual bool UseInProcessIFilters() = 0;
    // Apostrophe-like and quote-like characters become the plain apostrophe and quotation mark.
    virtual bool GetQuoteFolding() = 0;
    virtual void SetInProcessIFilters(bool inProcess) = 0;
    virtual void SetMaxLineLength(int length) = 0;
    // A header size of 0 or less turns the UTF-8 test off.
    virtual void SetUtf8Detection(int headerSize, int minSequences) = 0;
    virtual void SetQuoteFolding(bool fold) = 0;
    // The host's cache of converted text, made on the first call; empty when there is none.
    virtual std::shared_ptr<IItemCache> GetItemCache() = 0;
    // The cancellation source handed to the converted-text cache writer; may be null.
    virtual IRunningStatus* GetOption17() = 0;
};

}  // namespace INTERNAL_IFC
