#pragma once
// The library reports its failures to the host's log. The command shows them as one plain line each,
// to the thread that met them: a capture collects the errors the library logs on its thread while it
// lives.

#include <string>
#include <vector>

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
    // The errors that the library logged as a message of one line, not as the trace of a failed
    // step: what it tells the user (a plug-in it gives up on, say).
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    friend void OnLibraryError(const std::u16string& text);

    std::u16string first_;
    std::vector<std::string> messages_;
    CErrorCapture* outer_;
};

// The first line of a text of the library's, without the marks of its log form.
std::string PlainLine(std::u16string_view text);
