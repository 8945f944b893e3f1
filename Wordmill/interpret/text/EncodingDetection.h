#pragma once
// How the bytes of a plain file are encoded, and the reader that turns them into characters. The
// decision looks, in this order, at a byte-order mark, an XML declaration, the code page the caller
// asked for and, when nothing else decides, a test for UTF-8 over the first block of the file.

#include <memory>
#include <string>

#include "Spoolkit.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/DataInterpreterConfig.h"

// Code pages as the readers know them: the CP_* values, and this one for UTF-16.
inline constexpr int kCodePageUtf16 = -1;

// Answers of GetUtf8Likelihood.
inline constexpr int kNoMultiByteText = 0;
inline constexpr int kUtf8Likely = 1;
inline constexpr int kUtf8Unlikely = 2;

// Judges the shape of the bytes only (overlong forms and surrogates pass): kUtf8Likely as soon as
// minSequences valid multi-byte sequences were seen with at most one error in four; at the end
// kUtf8Likely when errors stay within 30 % of the valid sequences, kUtf8Unlikely when they do not or
// when there are errors and no valid sequence, kNoMultiByteText when neither occurs.
int GetUtf8Likelihood(const unsigned char* bytes, int length, int minSequences);

// Lower-cases A to Z in place, whatever the locale.
void LowerCaseAscii(std::string& text);

// The reader for a decided code page: UTF-16 from byte skip (-1), UTF-8 from byte skip (65001), the
// multi-byte reader for a multi-byte page (0 included, when the ANSI code page is one), else the raw
// reader. Each reader positions the stream itself.
std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader> CreateReaderForCodePage(
    int codePage, bool validate, int skip, bool bigEndian, const std::shared_ptr<INTERNAL_IFC::IFileStream>& stream);

// Decides the encoding of the stream from its current position and builds its reader. A boundary:
// failures are logged and returned, the out values left alone. On success the result is that of the
// last stream read.
HRESULT CreateReaderForStream(INTERNAL_IFC::IDataInterpreterConfig& config,
                              const std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, int requestedCodePage,
                              bool validate, std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>* reader,
                              int* codePage);
