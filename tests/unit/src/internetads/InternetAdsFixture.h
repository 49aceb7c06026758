/*
 * Fills the shared lookup tables and preferences before each test, then gives the tests short
 * helpers to build rows, load them and read their order back. The tables, the preferences and the
 * controller are reached through Instance(), so tests work on the same objects as the code they
 * check. A typical test builds rows with Unit, passes them to Load, calls the controller through
 * Rows and compares Order with a string.
 */
#pragma once
// The internet-ad rows over canned data: a fake service, the C locale, two
// production groups (3 of the user's, 4 not), lookup tables with a few
// names and colours, and an empty controller.
#include "tests/support/DbTestFixture.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CFinCampaignTypeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/internetads/CInternetAdController.h"

#include <clocale>

class InternetAdsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        // In the C locale strcoll compares by byte value, so capitals come before small letters:
        // "Ready" sorts ahead of "approved". The names below mix both cases.
        std::setlocale(LC_ALL, "C");
        CAoAdProdStatusTbl::Instance()->Insert(5, {"Ready", 20, 20, 20, 0}, 0);
        CAoAdProdStatusTbl::Instance()->Insert(6, {"approved", 200, 200, 0, 0}, 1);
        CAoAdProdStatusTbl::Instance()->Insert(7, {"Opened", 128, 128, 128, 0}, 2);
        CUsrUsersTbl::Instance()->Insert(11, User("jdoe", "John", "", "Doe"));
        // This user has a middle name and the one above has none, so name formatting can be
        // checked with and without it.
        CUsrUsersTbl::Instance()->Insert(12, User("amiller", "Ann", "B", "Miller"));
        CFinCampaignTypeTbl::Instance()->Insert(1, "Banner");
        CFinCampaignTypeTbl::Instance()->Insert(2, "article");
        CProductionGroupTbl::Instance()->Insert(3, {"Web", 1});
        CProductionGroupTbl::Instance()->Insert(4, {"Other", 2});
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(3);
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
        CReadPrefs* prefs = CReadPrefs::Instance();
        prefs->SetText(CReadPrefs::PrefsAppShowOrderTaker, "1");
        prefs->SetText(CReadPrefs::PrefsAppShowComplexity, "1");
    }

    static CUsrUsersRow User(const char* login, const char* first, const char* middle, const char* last)
    {
        CUsrUsersRow user;
        user.loginName = login;
        user.firstName = first;
        user.middleName = middle;
        user.lastName = last;
        return user;
    }
    // The default group 3 is in the user's own list; pass 4 for a row outside it.
    static CInternetAdSearch Unit(const wxString& campaign, int32_t unitId = 1, int32_t group = 3)
    {
        CInternetAdSearch row(2);
        // This takes the campaign alone, since GetAdNumber appends the unit itself.
        row.m_strAdNumber = campaign;
        row.m_nCampaignUnitId = unitId;
        row.m_nProdGroupId = group;
        row.m_bPublishable = true;
        return row;
    }
    static wxDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        // wxDateTime::Month counts from January as 0, so a caller's month 3 becomes 2, which is
        // March. The constructor takes the day first, unlike At.
        return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year,
                          static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute),
                          static_cast<wxDateTime::wxDateTime_t>(second));
    }
    static CInternetAdController& Rows() { return *CInternetAdController::Instance(); }
    static void Load(const std::vector<CInternetAdSearch>& rows) { Rows().CopyRows(rows); }
    /// The campaign numbers in row order, joined by blanks.
    static wxString Order()
    {
        wxString out;
        // The blank goes before each row but the first, so no rows give an empty string.
        for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
            out << (i ? " " : "") << Rows().GetCampaignNumber(i);
        return out;
    }
};
