/*
 * Resets a print row by replacing it with a newly built one, and stops work that needs a
 * production size the row does not know.
 */
#include "Common/Db/CPrintAdSearch.h"

#include "Common/Base/Prompt.h"

#include <wx/translation.h>

void CPrintAdSearch::Reset()
{
    // Start from a fresh print part and carry over what a reset keeps.
    CPrintAdSearch fresh(m_nKind);
    // The qualified call copies the base part alone, so the print fields of fresh keep their
    // defaults.
    fresh.AKVSearchResult::operator=(*this);
    fresh.m_dtCreated = m_dtCreated;
    fresh.m_dtDeadline = wxDateTime();
    *this = fresh;
}

bool ProducedSizeKnownOrSay(const CPrintAdSearch& row, const wxString& work)
{
    if (!row.ProducedSizeUnread())
        return true;
    ShowMessage(wxString::Format(_("The production size of ad %s could not be read from the search's answer, so "
                                   "%s is not done. Search again, or ask your administrator to check the ad's size."),
                                 row.m_strAdNumber, work),
                work, wxOK | wxICON_WARNING);
    return false;
}
