// The service's result rows as the program's readers take them: the
// generic column readers, each named fetch's reader, and the search rows'
// dates and numbers.
#include "Common/Db/QueryRunners.h"
#include "Common/Db/ResultParsers.h"
#include "src/dblayer/SearchRowConversions.h"
#include "tests/fuzz/FuzzInput.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string xml = FuzzText(data, size);
    std::vector<wxString> a, b, c, d;
    ParseListRows(xml, a);
    ParseTwoColumnRows(xml, a, b);
    ParseThreeColumnRows(xml, a, b, c);
    ParseFourColumnRows(xml, a, b, c, d);
    wxString x, y, z, v, w;
    ParseFirstRowThreeColumns(xml, x, y, z);
    ParseFirstRowTextAndDate(xml, x, y);
    CSevenColumnRow order;
    ParseOrderInfoRows(xml, order, true);
    std::vector<unsigned char> preview;
    int32_t bytes = 0;
    ParsePreviousDataRows(xml, preview, bytes, x);
    ParseLockedAdRows(xml, x, y, z, v, w);
    std::vector<CSessionRow> sessions;
    ParseSessionHistoryRows(xml, sessions);
    std::vector<CHistoryRow> history;
    ParseHistoryPaneRows(xml, history);
    std::vector<CScheduleRow> schedules;
    ParseScheduleRows(xml, schedules);
    std::vector<CFlightRow> flights;
    ParseInternetScheduleRows(xml, flights);
    std::vector<CEProofRow> eproofs;
    ParseEproofInfoRows(xml, eproofs);
    std::vector<CGutterSizeRow> gutters;
    ParseGutterSizeRows(xml, gutters);
    std::vector<CCustomerInfoSearch> customers;
    ParseCustomerInfoRows(xml, customers);
    ParseCustomerRolesRows(xml, customers);
    std::vector<CContactNoteRow> contactNotes;
    ParseContactPersonNotes(xml, contactNotes);
    std::vector<CAccountNotesRow> accountNotes;
    ParseAccountNotes(xml, accountNotes);
    CComponentFileInfo component;
    ParseComponentRows(xml, component);
    ReadSearchDate(xml.c_str());
    ReadSearchDateTime(xml.c_str());
    ReadSearchNumber(xml.c_str());
    return 0;
}
