#include "src/internetads/InternetProofMail.h"

#include "Common/Base/Prompt.h"
#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/dialogmodels/EProofMail.h"

#include <wx/translation.h>

namespace
{
// The customer forms a proof file may be named with: the name without its
// dots and trailing blanks, then (only when it has a dot) the name as it is.
std::vector<wxString> ProofCustomerForms(const wxString& customerName)
{
    wxString plain = customerName;
    plain.Replace(".", "");
    plain.Trim(true);
    std::vector<wxString> forms = {plain};
    if (customerName.Contains("."))
        forms.push_back(customerName);
    return forms;
}

wxString InternetProofFileName(const wxString& adNumber, const wxString& customerForm)
{
    if (CReadPrefs::Instance()->GetPrefsProofNamingConvn() == "AdNumber")
        return adNumber;
    return adNumber + "_" + customerForm;
}
}  // namespace

std::vector<wxString> SalesRepRecipients(const wxString& flag, const wxString& salesRep, const wxString& orderTaker)
{
    if (flag == "1")
        return {orderTaker};
    if (flag == "2" && !orderTaker.empty() && orderTaker != salesRep)
        return {salesRep, orderTaker};
    return {salesRep};
}

std::vector<wxString> ValidRecipients(const std::vector<wxString>& recipients)
{
    std::vector<wxString> valid;
    for (const wxString& address : recipients)
        if (IsValidMailAddress(address))
            valid.push_back(address);
    return valid;
}

bool CheckProofDocument(const wxString& campaignNumber, const wxString& unitId, const wxString& customerName,
                        bool eproof)
{
    const CReadPrefs& prefs = *CReadPrefs::Instance();
    const wxString adNumber = campaignNumber + "-" + unitId;
    // A proof that stands there as a link, or under a name that is not
    // plain, is not mailed: the user is told that, not that it is missing.
    CShareLookups lookups;
    if (eproof)
    {
        for (const wxString& form : ProofCustomerForms(customerName))
        {
            const wxString name = InternetProofFileName(adNumber, form) + ".jpg";
            if (lookups.FileExistsAnyCase(prefs.GetPrefsEProofPath() + "\\" + name))
                return true;
            if (lookups.FileExistsAnyCase(prefs.GetPrefsEproofArchivePath() + "\\" + name))
            {
                ShowMessage(_("Proof Document has been archived"), _("Message"));
                return false;
            }
        }
        ShowMessage(lookups.Message(_("Proof Document missing")), _("Message"));
        return false;
    }
    for (const wxString& form : ProofCustomerForms(customerName))
        if (lookups.FileExistsAnyCase(prefs.GetPrefsProofColorPath() + "\\" +
                                            InternetProofFileName(adNumber, form) + "." + prefs.GetPrefsProofFormat()))
            return true;
    ShowMessage(lookups.Message(_("Proof Document missing")), _("Message"));
    return false;
}
