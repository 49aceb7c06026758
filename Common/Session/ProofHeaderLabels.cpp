#include "Common/Session/ProofHeaderLabels.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Session/IAdListAccess.h"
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
    {"Ad#: ", 1},   {"Art: ", 5},    {"Color: ", 9},  {"Cust: ", 12},  {"Place: ", 24},
    {"Prod: ", 7},  {"S Rep: ", 25}, {"Cust#: ", 10}, {"Size: ", 21},  {"Pick#: ", 22},
    {"Date: ", 2},  {"Alias: ", 50}, {"End Date: ", 3}};
const int kSizeCode = 8;
const int kBookedSizeField = 20;

std::vector<int> Codes(const wxString& setting)
{
    std::vector<int32_t> codes;
    SplitCommaList(setting, codes);
    return std::vector<int>(codes.begin(), codes.end());
}
}  // namespace

void BuildProofHeaderLabels(const wxString& adNumber, const std::vector<int>& codes, std::vector<std::string>& out)
{
    auto lists = IAdListAccess::Instance();
    const int row = lists->FindRowByAdNumber(adNumber);
    const auto field = [&](int id) { return row < 0 ? wxString() : lists->GetColumnText(row, id); };
    for (int code : codes)
    {
        if (code < 0 || code >= static_cast<int>(sizeof(kItems) / sizeof(kItems[0])))
            continue;
        wxString value = field(kItems[code].field);
        if (code == kSizeCode && value.empty())
            value = field(kBookedSizeField);
        out.push_back(kItems[code].label + ToSystemCodePage(value));
    }
}

void GetProofHeaderColumns(const wxString& adNumber, std::vector<std::string>& line1,
                           std::vector<std::string>& line2, std::vector<std::string>& line3,
                           bool& customerApproval, bool& scheduleExplosion)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return;
    customerApproval = prefs->Flag(CReadPrefs::PrefsEnableCustApproval);
    scheduleExplosion = prefs->Flag(CReadPrefs::PrefsEnableScheduleExplosion);
    BuildProofHeaderLabels(adNumber, Codes(prefs->GetPrefsProofHeader1()), line1);
    BuildProofHeaderLabels(adNumber, Codes(prefs->GetPrefsProofHeader2()), line2);
    BuildProofHeaderLabels(adNumber, Codes(prefs->GetPrefsProofHeader3()), line3);
}
