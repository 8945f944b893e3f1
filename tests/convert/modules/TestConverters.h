#pragma once
// The converter plug-ins of the conversion tests as their tests know them.
//
// Test.TextConverter converts documents written one directive a line; any other line is text:
//     embed NAME FILE     the marker P-<n># in the text; FILE, extracted, is an embedded document
//     attach NAME FILE    FILE, extracted, is an attachment
//     type TYPE           the conversion type of the meta data ("composite" unless given; "-" none)
//     count N             the count the meta data claims (the number of entries unless given)
//     cancel              the conversion stops (E_ABORT) when its observer says so
//     fail                the conversion fails (E_FAIL)
//     wait                a long conversion: kWaitingText goes to standard error, then the
//                         conversion waits for its observer to say stop (E_ABORT, and kStoppedText
//                         follows) or gives up after kWaitLimitSeconds (E_FAIL)
// FILE is a Windows path, or a name beside the document. An extracted file keeps FILE's extension.
// Meta data is written only for a document with embed, attach or type lines.
//
// Test.FileConverter writes "FORMAT:" and the source's content to the destination. A source with the
// line "textfile" also gets a text file and a text-meta file, named by meta data; one with "badmeta"
// gets meta data that is no XML; "fail" and "cancel" as above.

namespace test_converters {

inline constexpr char16_t kModule[] = u"WmTestConverters.dll";
inline constexpr char16_t kTextConverterClass[] = u"Test.TextConverter";
inline constexpr char16_t kFileConverterClass[] = u"Test.FileConverter";
inline constexpr char16_t kMarkerPrefix[] = u"P";
inline constexpr char kWaitingText[] = "test converter: waiting to be stopped\n";
inline constexpr char kStoppedText[] = "test converter: stopped by its observer\n";
inline constexpr int kWaitLimitSeconds = 30;

}  // namespace test_converters
