#pragma once
/// A refresh of what the lists show, as one piece of work: its note stands
/// while it runs (the service's wait says it in its stead), a failure of its
/// reads is told once when it is over, and when the user ended its wait the
/// one box says what was left as it was rather than the outage. A refresh
/// run within another is a part of it: no note or box of its own. Every
/// refresh reads the server's clock again first (RereadServerTime).
#include "Common/DialogCommon/BusyNote.h"
#include "Common/Db/WebserviceErrors.h"

#include <wx/string.h>

#include <memory>
#include <optional>

class wxWindow;

class CRefreshWork
{
public:
    /// `left`: what stays as it was after a Cancel ("the list shows the ads
    /// as they were before it").
    CRefreshWork(const wxString& note, wxWindow* parent, const wxString& left);
    ~CRefreshWork();
    CRefreshWork(const CRefreshWork&) = delete;
    CRefreshWork& operator=(const CRefreshWork&) = delete;

    /// Ends the note and tells, once, why the refresh did not read all (`read`
    /// false, or a read failed meanwhile): the user's Cancel, or the
    /// service's failure. Within another refresh, only hands that on.
    void Tell(bool read);

private:
    CRefreshWork* m_outer = nullptr;
    bool m_partsRead = true;
    std::optional<CQuietReads> m_quiet;
    std::unique_ptr<CBusyNote> m_note;
    wxString m_left;
};
