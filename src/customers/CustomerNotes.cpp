#include "src/customers/CustomerNotes.h"
#include "Common/Base/Prompt.h"
#include "Common/Db/SqlText.h"
#include "src/customers/ContactNotes.h"
#include "src/dblayer/NamedSelects.h"

#include <wx/intl.h>

wxString AccountNoteCaption(int category)
{
    switch (category)
    {
    case 0: return _("Customer Notes");
    case 1: return _("Contact regarding Ad Material");
    case 2: return _("Graphical Profiles/template");
    case 3: return _("Contact regarding Proofing");
    case 4: return _("Image Bank");
    default: return wxString();
    }
}

bool CheckCanEditCustomer(bool canEditCustomer)
{
    if (!canEditCustomer)
        ShowMessage(_("User doesn't have sufficient Privileges."), _("User Privileges Error"),
                    wxOK | wxCENTRE | wxICON_ERROR);
    return canEditCustomer;
}

wxString CCustomerNotesModel::NotesSql(const wxString& accountId)
{
    return FillSqlTemplate("SELECT CUSTOMER_NOTES as COL1,ADMATERIAL_CONTACT AS COL2,GRAPHICAL_PROFILES AS "
                           "COL3,PROOFING_CONTACT AS COL4,IMAGE_BANK AS COL5 FROM KV_ACCOUNTNOTES WHERE ACCOUNTID = ^1",
                           {accountId});
}

bool CCustomerNotesModel::Load(const wxString& accountId, Texts& texts)
{
    m_saved = false;
    m_readFailed = false;
    // Without a row the fields stay empty: that is what a save compares with.
    m_loaded = Texts();
    wxString account;
    std::vector<CAccountNotesRow> rows;
    if (!SqlCheckedInt(accountId, account))
        return false;
    if (!FetchKVAccountNotes(NotesSql(account), rows))
    {
        // Empty fields would be compared with as if the account had no
        // notes: a save would write over the stored ones.
        m_readFailed = true;
        return false;
    }
    if (rows.empty())
        return false;
    const CAccountNotesRow& row = rows.front();
    texts = {row.customerNotes, row.adMaterialContact, row.graphicalProfiles, row.proofingContact, row.imageBank};
    m_loaded = texts;
    m_suspended = false;
    return true;
}

COrderTextCheck CCustomerNotesModel::TextChanged(int category, const wxString& text) const
{
    if (m_suspended)
        return COrderTextCheck();
    return CheckNoteLength(text, kAccountNoteLimit, true, _("Notes can't have more than 4000 characters."),
                           AccountNoteCaption(category));
}

bool CCustomerNotesModel::Save(const wxString& accountId, const Texts& texts, bool canEditCustomer,
                               const AccountNotesWriter& writer)
{
    if (m_readFailed || !CheckCanEditCustomer(canEditCustomer))
        return false;
    // Only the notes the user changed are written, each by its own number:
    // a note another workstation saved since this dialog loaded stays as it
    // saved it.
    for (int category = 0; category < kAccountNoteCount; ++category)
    {
        if (texts[category] == m_loaded[category])
            continue;
        Texts one;
        one[category] = texts[category];
        if (!writer(accountId, one[0], one[1], one[2], one[3], one[4], wxString::Format("%d", category + 1)))
            return false;
        m_loaded[category] = texts[category];
    }
    m_saved = true;
    return true;
}

bool CCustomerNotesModel::CloseNeedsQuestion(const Texts& texts, bool canEditCustomer, bool saveEnabled) const
{
    return canEditCustomer && !m_saved && saveEnabled && texts != m_loaded;
}

int CCustomerNotesModel::CategoryOfCaption(const wxString& caption)
{
    for (int category = 0; category < kAccountNoteCount; ++category)
        if (caption == AccountNoteCaption(category))
            return category;
    return -1;
}
