#pragma once
// The guards around libxml2 and libxslt. The first XmlGuard installs, once for the whole process, an
// external entity loader that loads nothing and security preferences under which style sheets read
// and write nothing (a transform may name only its own style sheet, which libxslt then takes from
// memory). While a guard stands on a thread, what the libraries report on it is dropped instead of
// printed, and every refusal of those guards is noted in the innermost guard of the thread.

#include <libxml/xmlerror.h>
#include <libxslt/xsltInternals.h>

#include <cstddef>

#include "platform/WinTypes.h"
#include "platform/XmlDom.h"

namespace PLATFORM {

class XmlGuard final {
public:
    XmlGuard();
    ~XmlGuard();
    XmlGuard(const XmlGuard&) = delete;
    XmlGuard& operator=(const XmlGuard&) = delete;

    // Applies the process's security preferences to a transform and silences its reports.
    static void Secure(xsltTransformContext* context);
    // Whether a guard refused something while this one stood.
    bool Refused() const { return refused_; }
    // The failure of an operation that this guard covered: E_ACCESSDENIED after a refusal, else E_FAIL.
    HRESULT Failure() const { return refused_ ? E_ACCESSDENIED : E_FAIL; }

    // Called by the process-wide guards when they refuse.
    static void NoteRefusal();

private:
    // Built before the members below: reading libxml2's error handlers sets up its per-thread state,
    // which must not happen before the library is initialised once for the process.
    struct ProcessGuards {
        ProcessGuards();
    };
    ProcessGuards processGuards_;
    XmlGuard* outer_;
    xmlGenericErrorFunc genericError_;
    void* genericContext_;
    xmlStructuredErrorFunc structuredError_;
    void* structuredContext_;
    bool refused_ = false;
};

// The budget of one transform (kMaxTransformOperations and the like of platform/XmlDom.h), standing
// on its thread while libxslt runs it; beyond it libxslt stops the transform, which then fails.
class TransformBudget final {
public:
    explicit TransformBudget(xsltTransformContext* context);
    ~TransformBudget();
    TransformBudget(const TransformBudget&) = delete;
    TransformBudget& operator=(const TransformBudget&) = delete;

    // Called by the process's allocation hooks for the blocks of libxml2 and libxslt on this thread.
    void Charge(size_t bytes);
    void Refund(size_t bytes);

private:
    xsltTransformContext* context_;
    TransformBudget* outer_;
    size_t held_ = 0;
};

}  // namespace PLATFORM
