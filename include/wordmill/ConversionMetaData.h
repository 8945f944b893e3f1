#pragma once
// Conversion meta data: the small XML file that a converter plug-in may leave beside its output. It
// tells the kind of conversion, lists the embedded documents and attachments extracted into files of
// their own, and names a text-meta file and a text file that belong to the converted text:
//
//     <meta>
//       <conversion type="composite">
//         <attachments count="2" prefix="R">
//           <file><name>Budget.xlsx</name><ref>R-1#</ref><path>C:\Temp\x1.xlsx</path></file>
//           <file><name>notes.txt</name><path>C:\Temp\x2.txt</path></file>
//         </attachments>
//       </conversion>
//       <textmeta><path>C:\Temp\t.meta</path></textmeta>
//       <textfile><path>C:\Temp\t.txt</path></textfile>
//     </meta>
//
// A file with a "ref" is embedded: its text replaces the marker "R-1#" in the main text. One without
// is an attachment, appended after it. "count" must equal the number of "file" elements.
//
// Ownership: an object that loaded its file owns it and the files it names. When it goes, it deletes
// the meta data file, and the text-meta and text files go with the stream library unless Detach was
// called: then all three stay. The extracted documents are deleted when the object goes, whether or
// not it was detached. A file that did not load as meta data is never deleted. Of the files that the
// document names, only those in the library's temporary folder (where converters are given their
// outputs) are ever deleted: a name that leads elsewhere is left alone, and the host's log says so.
//
// Threads: no lock; one thread at a time.
//
// The order of the operations is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class ITempFile;

// The values of the "type" attribute that have a meaning, compared exactly.
inline constexpr WCHAR kConversionComposite[] = u"composite";        // embedded documents are merged
inline constexpr WCHAR kConversionIntermediate[] = u"intermediate";  // extracted files are only removed

class IConversionMetaData {
public:
    virtual ~IConversionMetaData() = default;
    // Writes the document back to the path it was loaded from, indented, through a new file beside it
    // that replaces it once written whole. 0x80040602 before a load; 0x80040618 when the new file
    // cannot be opened; a failed write is returned, and the old file is then as it was.
    virtual HRESULT Save() = 0;
    // Reads the file: 0x80040618 when it cannot be opened, 0x80040612 when it is no meta data document
    // or its attachment list is inconsistent. Failures are logged.
    virtual HRESULT Load(const CStringW& path) = 0;
    // The path of the last Load, also when it failed.
    virtual CStringW GetPath() = 0;
    // The "type" attribute; empty when absent.
    virtual CStringW GetType() = 0;
    // May be empty.
    virtual std::shared_ptr<ITempFile> GetTextMetaFile() = 0;
    virtual std::shared_ptr<ITempFile> GetTextFile() = 0;
    // Records the file (may be empty) as the text-meta file, in the document too; Save writes it. S_OK.
    virtual HRESULT SetTextMeta(std::shared_ptr<ITempFile> file) = 0;
    // The meta data, text-meta and text files stay when the object goes. One-way.
    virtual void Detach() = 0;
};

}  // namespace INTERNAL_IFC
