#include "Common/Session/ProofHeaderLabels.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Text/CodePage.h"

namespace
{
struct CHeaderItem
{
    const char* label;
    int field;
};

// By item code.
const CHeaderItem kItems[] = {
    {"Ad#: ", PrintAdField::AdNumber},
    {"Art: ", PrintAdField::AssignedTo},
    {"Color: ", PrintAdField::Colour},
    {"Cust: ", PrintAdField::Customer},
    {"Place: ", PrintAdField::Placement},
    {"Prod: ", PrintAdField::Product},
    {"S Rep: ", PrintAdField::SalesRep},
    {"Cust#: ", PrintAdField::CustomerNumber},
    {"Size: ", PrintAdField::BookedSize},
    {"Pick#: ", PrintAdField::PickupNumber},
    {"Date: ", PrintAdField::StartDate},
    {"Alias: ", PrintAdField::CustomerAlias},
    {"End Date: ", PrintAdField::EndDate}};
const int kSizeCode = 8;

std::vector<int> Codes(const wxString& setting)
{
    std::vector<int32_t> codes;
    SplitCommaList(setting, codes);
    return std::vector<int>(codes.begin(), codes.end());
}
}  // namespace

void BuildProofHeaderLabels(const ProofHeaderFields& row, const std::vector<int>& codes, std::vector<std::string>& out)
{
    const auto field = [&](int id) {
        const auto found = row.find(id);
        return found == row.end() ? wxString() : found->second;
    };
    for (int code : codes)
    {
        if (code < 0 || code >= static_cast<int>(sizeof(kItems) / sizeof(kItems[0])))
            continue;
        wxString value = field(kItems[code].field);
        if (code == kSizeCode && value.empty())
            value = field(PrintAdField::ProductionSize);
        out.push_back(kItems[code].label + ToSystemCodePage(value));
    }
}

void GetProofHeaderColumns(const ProofHeaderFields& row, std::vector<std::string>& line1,
                           std::vector<std::string>& line2, std::vector<std::string>& line3,
                           bool& customerApproval, bool& scheduleExplosion)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return;
    customerApproval = prefs->Flag(CReadPrefs::PrefsEnableCustApproval);
    scheduleExplosion = prefs->Flag(CReadPrefs::PrefsEnableScheduleExplosion);
    BuildProofHeaderLabels(row, Codes(prefs->GetPrefsProofHeader1()), line1);
    BuildProofHeaderLabels(row, Codes(prefs->GetPrefsProofHeader2()), line2);
    BuildProofHeaderLabels(row, Codes(prefs->GetPrefsProofHeader3()), line3);
}
