#pragma once
// The library reports its failures to the host's log. The command shows them as one plain line each,
// to the thread that met them: a capture collects the first error the library logs on its thread while
// it lives.

#include <string>

// Sends the host log's errors to the captures; called once, before any thread searches.
void CaptureLibraryErrors();

class CErrorCapture final {
public:
    CErrorCapture();
    ~CErrorCapture();
    CErrorCapture(const CErrorCapture&) = delete;
    CErrorCapture& operator=(const CErrorCapture&) = delete;

    bool Any() const { return !first_.empty(); }
    // The first line of the first error, in plain words.
    std::string Reason() const;

private:
    std::u16string first_;
    std::u16string* outer_;
};

// The first line of a text of the library's, without the marks of its log form.
std::string PlainLine(std::u16string_view text);
