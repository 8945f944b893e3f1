#include "XmlGuard.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace PLATFORM {

namespace {

thread_local XmlGuard* tInnermost = nullptr;
thread_local TransformBudget* tBudget = nullptr;
xsltSecurityPrefsPtr gSecurity = nullptr;

void DropMessage(void*, const char*, ...) {}

void DropError(void*, xmlErrorPtr) {}

xmlParserInputPtr RefuseEntity(const char*, const char*, xmlParserCtxtPtr)
{
    XmlGuard::NoteRefusal();
    return nullptr;
}

int RefuseAccess(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char*)
{
    XmlGuard::NoteRefusal();
    return 0;
}

// Whether the path is the one of the running style sheet's URL, as the security check is given it: the
// URL's path, unescaped.
bool IsRunningStyleSheet(const xsltTransformContext* context, const char* path)
{
    const xmlDoc* styleSheet = context && context->style ? context->style->doc : nullptr;
    if (!path || !styleSheet || !styleSheet->URL)
        return false;
    const std::unique_ptr<xmlURI, decltype(&xmlFreeURI)> url(
        xmlParseURI(reinterpret_cast<const char*>(styleSheet->URL)), xmlFreeURI);
    return url && url->path && std::strcmp(url->path, path) == 0;
}

// document('') names the running style sheet. Its read is let through to the entity loader, which
// refuses it, and libxslt falls back on the style sheet it holds; every other read is refused here.
int RefuseReadingOtherFiles(xsltSecurityPrefsPtr security, xsltTransformContextPtr context, const char* path)
{
    return IsRunningStyleSheet(context, path) ? 1 : RefuseAccess(security, context, path);
}

// The allocation hooks of libxml2 and libxslt: plain malloc and free, with the blocks counted against
// the budget of the transform running on the thread, if any.
void Charge(void* block)
{
    if (tBudget && block)
        tBudget->Charge(malloc_usable_size(block));
}

void Refund(void* block)
{
    if (tBudget && block)
        tBudget->Refund(malloc_usable_size(block));
}

void* CountedMalloc(size_t size)
{
    void* block = std::malloc(size);
    Charge(block);
    return block;
}

void CountedFree(void* block)
{
    Refund(block);
    std::free(block);
}

void* CountedRealloc(void* block, size_t size)
{
    const size_t before = block && tBudget ? malloc_usable_size(block) : 0;
    void* moved = std::realloc(block, size);
    if (moved && tBudget) {
        tBudget->Refund(before);
        Charge(moved);
    }
    return moved;
}

char* CountedStrdup(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(CountedMalloc(size));
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

void InstallProcessGuards()
{
    // Before anything of the libraries runs, so that every block they hold went through the hooks.
    xmlMemSetup(CountedFree, CountedMalloc, CountedRealloc, CountedStrdup);
    xmlInitParser();
    xsltInit();
    xmlSetExternalEntityLoader(RefuseEntity);
    gSecurity = xsltNewSecurityPrefs();
    if (!gSecurity)
        throw std::bad_alloc();
    xsltSetSecurityPrefs(gSecurity, XSLT_SECPREF_READ_FILE, RefuseReadingOtherFiles);
    for (const xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                            XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(gSecurity, option, RefuseAccess);
    xsltSetDefaultSecurityPrefs(gSecurity);
    xsltSetGenericErrorFunc(nullptr, DropMessage);
}

}  // namespace

XmlGuard::ProcessGuards::ProcessGuards()
{
    static std::once_flag installed;
    std::call_once(installed, InstallProcessGuards);
}

XmlGuard::XmlGuard()
    : outer_(tInnermost),
      genericError_(xmlGenericError),
      genericContext_(xmlGenericErrorContext),
      structuredError_(xmlStructuredError),
      structuredContext_(xmlStructuredErrorContext)
{
    xmlSetGenericErrorFunc(nullptr, DropMessage);
    xmlSetStructuredErrorFunc(nullptr, DropError);
    tInnermost = this;
}

XmlGuard::~XmlGuard()
{
    tInnermost = outer_;
    xmlSetStructuredErrorFunc(structuredContext_, structuredError_);
    xmlSetGenericErrorFunc(genericContext_, genericError_);
}

void XmlGuard::Secure(xsltTransformContext* context)
{
    xsltSetCtxtSecurityPrefs(gSecurity, context);
    xsltSetTransformErrorFunc(context, nullptr, DropMessage);
}

TransformBudget::TransformBudget(xsltTransformContext* context) : context_(context), outer_(tBudget)
{
    context_->opLimit = kMaxTransformOperations;
    if (context_->xpathCtxt)
        context_->xpathCtxt->opLimit = kMaxXPathOperations;
    tBudget = this;
}

TransformBudget::~TransformBudget()
{
    tBudget = outer_;
}

void TransformBudget::Charge(size_t bytes)
{
    held_ += bytes;
    // libxslt checks its state between instructions and unwinds as for xsl:message terminate.
    if (held_ > kMaxTransformBytes)
        context_->state = XSLT_STATE_STOPPED;
}

void TransformBudget::Refund(size_t bytes)
{
    held_ -= std::min(held_, bytes);
}

void XmlGuard::NoteRefusal()
{
    if (tInnermost)
        tInnermost->refused_ = true;
}

}  // namespace PLATFORM
