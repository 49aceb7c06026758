#pragma once
/// What the Proofing page shows and every rule behind it, without windows:
/// the e-proof deliveries of the selected ad's order, their columns and
/// sorting, and what other commands ask of them: the delivery lines of the
/// open-ad request and the proof e-mail addresses of a customer.
#include "Common/Db/CEProofRow.h"
#include "src/lists/CKvListData.h"
#include "src/lists/DetailColumns.h"
#include "src/lists/AdReference.h"

#include <functional>
#include <string>
#include <vector>

class CEProofModel
{
public:
    /// False when the deliveries could not be read.
    using DeliveryFetch = std::function<bool(const wxString& sql, std::vector<CEProofRow>& rows)>;
    using ListQuery = std::function<bool(const wxString& sql, std::vector<wxString>& values)>;

    /// The list is the caller's; it gets its columns from `layoutText`.
    /// Empty functions use the service's.
    CEProofModel(CKvListData& list, const wxString& layoutText, DeliveryFetch fetch = {}, ListQuery query = {});

    /// Loads the deliveries of the ad; a reference without a row does nothing.
    void LoadForAd(const AdReference& ad);
    void LoadPrintDeliveries(const CPrintRowFacts& facts);
    void LoadInternetDeliveries(const CInternetRowFacts& facts);
    void ClearRows();
    void FillList();
    /// A header click: marks the new direction, then sorts by it.
    void OnColumnClick(int col);
    bool MoveColumn(int from, int to);
    void OnColumnEndDrag(int col, int width);
    void BuildColumnSettings(wxString& text) const;

    /// One line per delivery to a customer address, in the order shown:
    /// date, media, method, e-mail and address id joined by "[#]".
    std::vector<std::string> DeliveryLines() const;
    /// Whether the last load read its deliveries (no load counts as read).
    bool RowsRead() const { return m_rowsRead; }
    /// What the page says in place of its rows when the last load could not
    /// read them (an empty list would read as an ad without deliveries).
    wxString NotReadText() const;
    /// The customer's proof addresses as delivery lines with only the
    /// e-mail filled, appended; false (nothing appended) when they could not
    /// be read (the user has seen why).
    bool GetProofEmailList(long customerId, std::vector<std::string>& lines) const;
    /// The e-mails and address ids of the rows' customer deliveries; false
    /// (both empty) when the last load could not read them: no deliveries
    /// is not what a failed read says.
    bool GetProofAddressLists(std::vector<wxString>& emails, std::vector<wxString>& addressIds) const;
    /// Appends the proof and approving contacts' addresses (all contacts
    /// with `allContacts`) to a, and the contacts' to b; false when one of
    /// them could not be read (the user has seen why).
    bool GetProofEmailAddresses(long customerId, std::vector<wxString>& a, std::vector<wxString>& b,
                                bool allContacts) const;

    /// The deliveries select, for an order id (print) or an order number
    /// (internet), in the session's dialect.
    static wxString DeliveriesByOrderIdSql(const wxString& orderId);
    static wxString DeliveriesByOrderNumberSql(const wxString& orderNumber);
    static wxString ProofAddressSql(long customerId);
    static wxString ContactAddressSql(long customerId);
    static wxString ApprovingContactSql(long customerId);

    const std::vector<CEProofRow>& Rows() const { return m_rows; }
    const CDetailColumns& Columns() const { return m_columns; }

private:
    void Load(const wxString& sql, const wxString& adNumber);
    wxString Cell(const CEProofRow& row, int id) const;

    CKvListData& m_list;
    CDetailColumns m_columns;
    std::vector<CEProofRow> m_rows;
    bool m_rowsRead = true;  ///< the last load's read answered
    DeliveryFetch m_fetch;
    ListQuery m_query;
};
