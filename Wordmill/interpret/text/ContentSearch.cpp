// The content search of the central text object: which interpreters read an item, in which order,
// and what the user is told when one of them failed or the search was stopped.

#include "wordmill/ContentSearch.h"
#include "IncludeFilenameInterpreter.h"
#include "ItemNotification.h"
#include "LanguageIds.h"
#include "LineReading.h"
#include "SearchContentStats.h"
#include "TextLibData.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/LocalizedString.h"
#include "common/PathUtil.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/ContainerItemCache.h"
#include "wordmill/CreateType.h"
#include "wordmill/Error.h"
#include "wordmill/ExtensionRegistration.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/LineList.h"
#include "wordmill/Progress.h"

namespace {

using namespace INTERNAL_IFC;

using StatsPtr = std::shared_ptr<ISearchContentStats>;

// A registered interpreter reads its file as it stands: only the default pass may test for binary files.
constexpr bool kRegisteredSkipsBinaryCheck = true;
// A text in memory or in a stream is read whole, and never taken for a binary file.
constexpr bool kReadWholeText = true;
constexpr bool kStringSkipsBinaryCheck = true;

// How the tries of one item went.
struct CTries {
    bool candidate = false;   // a pass had a registered candidate
    bool allEnabled = true;   // every candidate tried was enabled
    bool anyFailed = false;   // some registered try failed
    bool lastFailed = false;  // the last registered try failed
};

// The notification a failed, partly read or stopped item ends with.
void NotifyOutcome(IContentSearcher& searcher, ISearchContentStats& stats, bool failed, const CTries& tries)
{
    const bool stopped = searcher.IsStopped();
    // Nothing failed at the end and nobody stopped the search. If the first registered try failed
    // and the second succeeded, anyFailed is set but lastFailed is not, and the user learns that a
    // later reader was used.
    if (!failed && !tries.lastFailed && !stopped) {
        if (tries.anyFailed)
            Notify(stats, kNotificationInformation, TextId::LaterReaderUsed);
        return;
    }
    auto notification = stats.GetNotification();
    // For a quiet searcher no new notification is made here; the one the stats already carry is
    // set again unchanged.
    if (!searcher.IsQuiet()) {
        if (!stopped) {
            // An overall failure is an error. lastFailed without it means that the default pass
            // read the item after the registered reader failed, which is only worth an
            // information.
            if (failed)
                notification = std::make_shared<CItemNotification>(kNotificationError, TextId::SearchFailed);
            else if (tries.lastFailed)
                notification =
                    std::make_shared<CItemNotification>(kNotificationInformation, TextId::RegisteredReaderFailed);
        } else if (!notification) {
            // A stop outranks a failure: the item is reported as searched in part even when failed
            // is set too.
            notification = std::make_shared<CItemNotification>(kNotificationInformation,
                                                               CStringW(GetLocalizedString(TextId::SearchStopped)),
                                                               CStringW(GetLocalizedString(TextId::SearchedInPart)));
        } else if (tries.lastFailed) {
            // A notification made during the reading is kept on a stop and only gains a detail.
            notification->AddDetail(CStringW(GetLocalizedString(TextId::RegisteredReaderFailed)));
        }
    }
    stats.SetNotification(notification);
}

// The interpreter, with the file-name line first when the searcher offers one.
CTextLibData::InterpreterPtr WithNameLine(const CStringW& name, const CTextLibData::InterpreterPtr& interpreter)
{
    if (name.IsEmpty())
        return interpreter;
    return std::make_shared<CIncludeFilenameInterpreter>(name, interpreter);
}

}  // namespace

// Chooses the readers of an item: the hash interpreter when there is one, else the create type of
// earlier stats, else the registered passes and, if needed, the default one. Past the null checks
// it returns S_OK even when the search failed; the caller learns of that from the notification in
// *stats, which is then never null.
HRESULT CTextLibData::SearchContents(ISearchContentOptions* options, IContentSearcher* searcher, const ItemPtr& item,
                                     const CStringW& path, bool readAll, ILineList* target, StatsPtr* stats)
{
    if (!options || !searcher || !stats)
        return E_POINTER;
    // Lives outside the boundary, so that NotifyOutcome can still read how far the tries got after
    // a throw.
    CTries tries;
    const HRESULT result = Boundary(__FILE__, [&] {
        if (hashInterpreter_)
            return SearchContentsWithInterpreter(*options, *searcher, kCreateHash, item, path, readAll, true, target,
                                                 stats);
        // Earlier stats without an error name the create type they were made with, so the item is
        // read that way again and the passes are skipped. After an error the choice starts anew.
        if (*stats && !(*stats)->HasErrorNotification())
            return SearchContentsWithInterpreter(*options, *searcher, (*stats)->GetCreateType(), item, path, readAll,
                                                 true, target, stats);

        const CStringW extension = GetLowerExtension(path, kNoExtension);
        const bool skipBinaryCheck = searcher->SkipBinaryCheck();
        const bool tryAll = searcher->TryAllCandidates();
        StatsPtr local;
        HRESULT hr = S_OK;
        // A reading that failed may have left found lines in the list: the next reading of the item
        // starts from an empty one.
        const auto startAfresh = [&] {
            if (target && tries.lastFailed)
                target->Clear(true);
        };
        for (int pass = kPassFirst; pass <= kPassSecond; ++pass) {
            // Stats of a failed try are dropped, so that its notification does not show up in the
            // result of the next one.
            local.reset();
            const auto status = factory_.GetExtensionStatus(extension, pass);
            // No candidate for this pass ends the loop; hr and tries keep the outcome of the pass
            // before.
            if (!status)
                break;
            startAfresh();
            tries.candidate = true;
            // A candidate that is not available counts as a failed try without any reading, and so
            // can lead on to the next pass or to the default one.
            hr = status->IsAvailable()
                     ? SearchContentsWithInterpreter(*options, *searcher, MakeCreateType(kCreateRegisteredOnly, pass),
                                                     item, path, readAll, kRegisteredSkipsBinaryCheck, target, &local)
                     : kRegisteredInterpreterUnavailable;
            tries.lastFailed = FAILED(hr);
            tries.anyFailed = tries.anyFailed || tries.lastFailed;
            tries.allEnabled = tries.allEnabled && status->IsEnabled();
            // The second pass is reached only after a failure, and only when the searcher wants
            // all candidates tried and has not been stopped.
            if (!tries.lastFailed || searcher->IsStopped() || !tryAll)
                break;
        }
        // Without a candidate the default pass always applies. With candidates, all those tried
        // must be enabled, and either the last one failed or the searcher wants the pass and has
        // no match yet. One enabled try that succeeded with a match gives false; one disabled try
        // that failed gives false too, and its error stands.
        const bool defaultPass =
            !tries.candidate ||
            (tries.allEnabled && (tries.lastFailed || (searcher->WantsDefaultPass() && !searcher->HasMatch())));
        if (defaultPass && !searcher->IsStopped()) {
            local.reset();
            startAfresh();
            hr = SearchContentsWithInterpreter(*options, *searcher, kCreateDefault, item, path, readAll,
                                               skipBinaryCheck, target, &local);
        }
        *stats = std::move(local);
        return hr;
    });
    // Still null when no reading got as far as making stats, for example with a sole candidate
    // that is unavailable and no default pass.
    if (!*stats)
        *stats = std::make_shared<CSearchContentStats>();
    NotifyOutcome(*searcher, **stats, FAILED(result), tries);
    return S_OK;
}

// Reads the item once with the interpreter of one create type. Stats passed in are filled further;
// otherwise they are made only after the interpreter is there, so a failure to get one leaves
// *stats null.
HRESULT CTextLibData::SearchContentsWithInterpreter(ISearchContentOptions& options, IContentSearcher& searcher,
                                                    int createType, const ItemPtr& item, const CStringW& path,
                                                    bool readAll, bool skipBinaryCheck, ILineList* target,
                                                    StatsPtr* stats)
{
    return Boundary(__FILE__, [&] {
        InterpreterPtr interpreter;
        WM_THROW_IF_FAILED(GetInterpreterForItem(path, createType, &interpreter, item,
                                                 dynamic_cast<IRunningStatus*>(&searcher), nullptr),
                           u"Getting interpreter");
        if (!interpreter)
            WM_THROW_IF_FAILED(kNoInterpreter, u"Checking interpreter for searching file");
        // The status is the searcher's for this search alone, also when the interpreter is kept.
        const CInterpreterLoans loans(*interpreter);
        // Set before the reading, so that what the reading records in the stats outlasts a failure
        // of MatchLines.
        if (!*stats)
            *stats = std::make_shared<CSearchContentStats>(readAll, createType);
        // A hash covers the content alone, so no file-name line is put in front of it.
        const InterpreterPtr reading = GetCreateKind(createType) == kCreateHash
                                           ? interpreter
                                           : WithNameLine(searcher.GetNameLine(item), interpreter);
        HRESULT hr = MatchLines(options, searcher, reading, path, readAll, skipBinaryCheck, target, **stats);
        WM_THROW_IF_FAILED(hr, u"Search contents with data interpreter");
        if (searcher.IsFileMatched()) {
            // Asked of the reader actually used, which is the wrapper when there is a name line.
            // An item that offers no cache is passed over.
            auto* meta = dynamic_cast<IDataInterpreterMeta*>(reading.get());
            auto* cache = dynamic_cast<IContainerItemCache*>(item.get());
            if (meta && cache) {
                GetCachedTextFile(*cache, *meta);
                // Replaces whatever success code MatchLines gave; failures have already thrown
                // above.
                hr = S_OK;
            }
        }
        return hr;
    });
}

HRESULT CTextLibData::SearchString(ISearchContentOptions* options, IContentSearcher* searcher, const CStringW& path,
                                   const CStringW& text, ILineList* target, StatsPtr* stats)
{
    if (!options || !searcher)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        InterpreterPtr interpreter;
        WM_THROW_IF_FAILED(factory_.CreateStringWInterpreter(text, &interpreter), u"Get string interpreter");
        const HRESULT hr = SearchStringWithInterpreter(*options, *searcher, path, interpreter, target, stats);
        WM_THROW_IF_FAILED(hr, u"Search string with interpreter");
        return hr;
    });
}

// Differs from SearchString only in the interpreter, which takes its text from a UTF-16 stream.
HRESULT CTextLibData::SearchTextStream(ISearchContentOptions* options, IContentSearcher* searcher, const CStringW& path,
                                       std::shared_ptr<IFileStream>& stream, ILineList* target, StatsPtr* stats)
{
    if (!options || !searcher || !stream)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        InterpreterPtr interpreter;
        WM_THROW_IF_FAILED(factory_.CreateUtf16StreamInterpreter(stream, &interpreter), u"Get text stream interpreter");
        const HRESULT hr = SearchStringWithInterpreter(*options, *searcher, path, interpreter, target, stats);
        WM_THROW_IF_FAILED(hr, u"Search string with interpreter");
        return hr;
    });
}

// Shared end of the string and stream searches. The stats are filled in a fresh object and handed
// over only after success, so a failed search leaves the caller's stats as they were.
HRESULT CTextLibData::SearchStringWithInterpreter(ISearchContentOptions& options, IContentSearcher& searcher,
                                                  const CStringW& path, const InterpreterPtr& interpreter,
                                                  ILineList* target, StatsPtr* stats)
{
    return Boundary(__FILE__, [&] {
        auto fresh = std::make_shared<CSearchContentStats>();
        const InterpreterPtr reading = WithNameLine(searcher.GetNameLineForPath(path), interpreter);
        const HRESULT hr =
            MatchLines(options, searcher, reading, path, kReadWholeText, kStringSkipsBinaryCheck, target, *fresh);
        WM_THROW_IF_FAILED(hr, u"Searching string");
        if (stats) {
            // The create type of the caller's earlier stats is carried over, so a later
            // SearchContents given these stats reads the item with the same kind of interpreter.
            if (*stats)
                fresh->SetCreateType((*stats)->GetCreateType());
            *stats = std::move(fresh);
        }
        return hr;
    });
}
