/*
 * Asks who holds a booking order's lock and turns the answer, with the user's reply where one is
 * wanted, into go on or stop. CheckOne does the asking and shows the boxes; both overloads of
 * OrderLockCheck reduce its three answers to a bool.
 */
#include "src/actions/OrderLockCheck.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Prefs/CReadPrefs.h"

#include <wx/intl.h>

namespace
{
enum class LockAnswer
{
    NotLocked,
    GoOn,
    Stop
};

LockAnswer CheckOne(const wxString& orderNumber)
{
    wxString owner;
    switch (GetLockOwner(orderNumber, owner))
    {
    case LockState::Unlocked:
        return LockAnswer::NotLocked;
    case LockState::Unknown:
        // Whether the booking side holds the order is not known: the
        // service's error box has said why, and the command does not go on.
        return LockAnswer::Stop;
    case LockState::Locked:
        break;
    }
    const wxString caption = wxGetTranslation("Operation Error");
    const CReadPrefs* prefs = CReadPrefs::Instance();
    // Without loaded preferences the setting counts as off, so a locked order is refused and not
    // asked about.
    if (!prefs || !prefs->IsSuppressAdLockOn())
    {
        ShowMessage(wxGetTranslation("Ad is Locked. You can't do selected operation."), caption,
                    wxOK | wxICON_INFORMATION);
        return LockAnswer::Stop;
    }
    wxString question = wxGetTranslation("The order is open in Quillery by (^1) and will be saved to the database, "
                                         "potentially overwriting changes you are doing in this session. Do you "
                                         "want to continue?");
    // Filled in after translation, so the lookup sees the constant text with its marker.
    question.Replace("^1", owner);
    return AskYesNo(question, caption, wxYES_NO | wxICON_INFORMATION | kPromptStayOnTop) ? LockAnswer::GoOn
                                                                                          : LockAnswer::Stop;
}
}  // namespace

bool OrderLockCheck(const wxString& orderNumber)
{
    return CheckOne(orderNumber) != LockAnswer::Stop;
}

bool OrderLockCheck(const std::vector<wxString>& orderNumbers)
{
    for (const wxString& number : orderNumbers)
    {
        const LockAnswer answer = CheckOne(number);
        // GoOn differs from NotLocked here: a Yes ends the loop with true, while a free order lets
        // it continue. An empty list goes on.
        if (answer != LockAnswer::NotLocked)
            return answer == LockAnswer::GoOn;
    }
    return true;
}
