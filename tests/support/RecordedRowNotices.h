#pragma once
// Receives the print-row notices in place of a print list: Take() hands
// over those posted so far, in order.
#include "Common/Session/PrintRowNotices.h"

#include <vector>

class RecordedRowNotices
{
public:
    RecordedRowNotices()
        : m_receiver([this](const CPrintRowNotice& notice) { m_notices.push_back(notice); })
    {
        PrintRowNoticeMailbox().Drain();  // none left over from before
        m_notices.clear();
    }
    ~RecordedRowNotices() { PrintRowNoticeMailbox().Drain(); }

    std::vector<CPrintRowNotice> Take()
    {
        PrintRowNoticeMailbox().Drain();
        std::vector<CPrintRowNotice> taken;
        taken.swap(m_notices);
        return taken;
    }
    /// Those of one ad, in order.
    std::vector<CPrintRowNotice> TakeFor(const wxString& adNumber)
    {
        std::vector<CPrintRowNotice> of;
        for (CPrintRowNotice& notice : Take())
            if (notice.adNumber == adNumber)
                of.push_back(std::move(notice));
        return of;
    }

private:
    std::vector<CPrintRowNotice> m_notices;
    CPrintRowNoticeReceiver m_receiver;
};
