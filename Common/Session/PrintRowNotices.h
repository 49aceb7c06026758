#pragma once
/// What changed of one print ad's row, told by code that knows the ad only
/// by its number or runs on a plug-in thread (plug-in reports, locks, closed
/// documents). The notice waits in a mailbox; on the UI thread each print
/// list that has a receiver finds its own row by the ad's number and kind
/// and applies it. With no list, or no row of that ad, it is dropped.
#include "Common/Base/WorkerMailbox.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <optional>

struct CPrintRowNotice
{
    CPrintRowNotice() = default;
    /// A notice for the row of that ad or preprint; nothing changed yet.
    CPrintRowNotice(const wxString& number, bool isPreprint) : adNumber(number), preprint(isPreprint) {}

    wxString adNumber;
    bool preprint = false;

    /// The new production status and the text of its "Status" cell.
    std::optional<int32_t> statusId;
    wxString statusName;
    /// The user who holds the ad's lock now (0: nobody). The row keeps him,
    /// so its "Locked By" cell reads as a read row's, after a sort too.
    std::optional<int32_t> lockedById;
    /// The layout application's document type ("XPR3", "InDn"; empty: none)
    /// and with it the "Prod Icon".
    std::optional<wxString> documentType;

    /// For the History page, when it shows this ad (the list's selection is
    /// this ad alone): the ad's newest stored entry (`latestHistoryId` 0) or
    /// that entry, of the ad or preprint record `recordId` ...
    std::optional<unsigned long> latestHistoryId;
    wxString recordId;
    /// ... or an entry the sender made.
    struct HistoryEntry
    {
        wxDateTime time;
        wxString userName, workStation, action, comments;
    };
    std::optional<HistoryEntry> historyEntry;
};

/// Queues the notice for the print lists; any thread.
void PostPrintRowNotice(CPrintRowNotice notice);

/// The mailbox the notices wait in: the application drains it by itself; a
/// test without one drains it on its own thread.
CWorkerMailbox& PrintRowNoticeMailbox();

/// A print list's receiver of the notices, for as long as the object lives.
/// Made and destroyed on the UI thread, in any order: each removes only
/// itself. Every living receiver gets every notice, in the order posted.
class CPrintRowNoticeReceiver
{
public:
    using Apply = std::function<void(const CPrintRowNotice&)>;

    explicit CPrintRowNoticeReceiver(Apply apply);
    ~CPrintRowNoticeReceiver();
    CPrintRowNoticeReceiver(const CPrintRowNoticeReceiver&) = delete;
    CPrintRowNoticeReceiver& operator=(const CPrintRowNoticeReceiver&) = delete;

private:
    uint64_t m_id;
};
