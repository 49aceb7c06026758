#pragma once
// The print-ad list's model over canned rows: a fake service, the C locale,
// two production groups (3 and 4) with their settings, lookup tables with a
// few names, and an empty controller.
#include "tests/support/DbTestFixture.h"
#include "Common/Prefs/PrefsState.h"
#include "tests/unit/Common/Prefs/PrefsFixture.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoAdTypeDefinitionTbl.h"
#include "Common/RefData/CAoAdTypeTbl.h"
#include "Common/RefData/CAoColumnDefTbl.h"
#include "Common/RefData/CAoPreprintTypeTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "platform/Clock.h"
#include "src/printlist/CPrintAdController.h"

#include <clocale>

class PrintListTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        std::setlocale(LC_ALL, "C");
        m_reference->groupIds = {3, 4};
        m_reference->groupNames = {"Display", "Classified"};
        CReadPrefs::SetReferenceData(m_reference);
        ProdGroupSettingsList = {Group("M:\\ads", "1"), Group("N:\\ads", "2")};
        CReadPrefs* prefs = CReadPrefs::Instance();
        prefs->SetText(CReadPrefs::DepthUnits, "Inches");
        prefs->SetText(CReadPrefs::DecimalPos, "2");
        prefs->LoadGroupSettings(0);

        CAoAdProdStatusTbl::Instance()->Insert(5, {"Ready", 128, 128, 127, 0}, 0);
        CAoAdProdStatusTbl::Instance()->Insert(6, {"approved", 128, 128, 128, 0}, 1);
        CAoAdProdStatusTbl::Instance()->Insert(7, {"Opened", 0, 0, 0, 0}, 2);
        CUsrUsersTbl::Instance()->Insert(11, User("jdoe", "John", "", "Doe", 2));
        CUsrUsersTbl::Instance()->Insert(12, User("amiller", "Ann", "B", "Miller", 1));
        // Ad type 1 counts columns of 4 cm with 0.5 cm gutters; type 2 measures its width.
        CAoAdTypeTbl::Instance()->Insert(1, {"Display", 100});
        CAoAdTypeTbl::Instance()->Insert(2, {"banner", 200});
        CAoAdTypeDefinitionTbl::Instance()->Insert(100, {0, 50});
        CAoAdTypeDefinitionTbl::Instance()->Insert(200, {1, 0});
        CAoColumnDefTbl::Instance()->Insert(50, {4.0f, 0.5f, 1});
        CAoPreprintTypeTbl::Instance()->Insert(1, CPreprintTypeRow{"Insert"});
    }
    void TearDown() override
    {
        CClock::Replace(nullptr);
        ProdGroupSettingsList.clear();
        CReadPrefs::SetReferenceData(nullptr);
        DbTestFixture::TearDown();
    }

    static CProdGroupPrefs Group(const wxString& root, const wxString& roundMm)
    {
        CProdGroupPrefs group;
        group.Set(CProdGroupPrefs::RootPath, root);
        group.Set(CProdGroupPrefs::AdFolderStruct, "{Root path}\\{Order}");
        group.Set(CProdGroupPrefs::PrefsAdFolderArchivePath, root + "\\archive");
        group.Set(CProdGroupPrefs::PrefsRoundMM, roundMm);
        group.Set(CProdGroupPrefs::PrefsIsUseColDef, "1");
        return group;
    }
    static CUsrUsersRow User(const char* login, const char* first, const char* middle, const char* last, int team)
    {
        CUsrUsersRow user;
        user.loginName = login;
        user.firstName = first;
        user.middleName = middle;
        user.lastName = last;
        user.salesTeamId = team;
        return user;
    }
    static CPrintAdSearch Ad(const wxString& number, int32_t group = 3)
    {
        CPrintAdSearch row(0);
        row.m_strAdNumber = number;
        row.m_nProdGroupId = group;
        row.m_bPublishable = true;
        return row;
    }
    static CPrintAdSearch Preprint(const wxString& number)
    {
        CPrintAdSearch row = Ad(number);
        row.m_nKind = 1;
        row.m_bPreprint = true;
        return row;
    }
    static wxDateTime At(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year,
                          static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute));
    }
    static CPrintAdController& Rows() { return *CPrintAdController::Instance(); }
    static void Load(const std::vector<CPrintAdSearch>& rows) { Rows().TakeRows(rows); }
    /// The ad numbers in row order, joined by blanks.
    static wxString Order()
    {
        wxString out;
        for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
            out << (i ? " " : "") << Rows().GetAdNumber(i);
        return out;
    }

    std::shared_ptr<FakeReferenceData> m_reference = std::make_shared<FakeReferenceData>();
};
