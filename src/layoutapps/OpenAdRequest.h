#pragma once
/// The message that asks a layout plug-in to open an ad's document, with
/// everything the plug-in shows of the ad. The print list fills it; the
/// reader exists for the fake plug-in and for checks of what was sent.
#include "src/layoutapps/PluginRequests.h"

/// One run of the ad, from its run schedule.
struct CInsertionEntry
{
    std::string m_number;
    /// Sent as "Publication".
    std::string m_publication;
    std::string m_startDate;
    /// Sent as "InsertionDate".
    std::string m_endDate;
    std::string m_placement;
    std::string m_position;
    std::string m_edition;
    std::string m_zone;
    std::string m_sixth;
};

class COpenAdRequest : public ARequest
{
public:
    COpenAdRequest() : ARequest(OPENAD_REQUEST) {}
    /// "RoundingMM" is worked out from the preferences as the text is made.
    std::string ToXml() const override;
    /// Reads bytes as they stand, whatever the declaration says.
    bool FromXml(const std::string& xml) override;

    void SetProdWidth(const std::string& value) { m_prodWidth = value; }
    void SetProdDepth(const std::string& value) { m_prodDepth = value; }
    std::string GetOrder() const { return m_order; }

    /// "RoundingMM" as written: the round-millimetres preference as an
    /// integer when the depth unit is "Millimeters", else the decimal
    /// positions as they stand.
    static std::string RoundingForUnits(const std::string& depthUnits, const std::string& roundMM,
                                        const std::string& decimalPos);

    std::string m_prodWidth, m_prodDepth, m_prodGroup, m_changeStatusAcces, m_status, m_customerName, m_assignedTo,
        m_order, m_color, m_prodColor, m_prodComments, m_startDate, m_endDate, m_size;

    std::vector<std::string> m_dateList, m_userList, m_actionsList, m_commentsList, m_jointAdsChildList,
        m_statusList, m_eproofInfoList, m_printHeader1, m_printHeader2, m_printHeader3;
    /// Only filled by reading: the writer takes them from m_insertions.
    std::vector<std::string> m_insertionDateList, m_publicationList;

    std::string m_salesRep, m_salesRepPhone, m_salesRepExt, m_orderEntry, m_orderEntryPhone, m_orderEntryExt,
        m_firstRun, m_pickupNo, m_pickUpCustomer, m_doubleTruckFlag, m_salesRepEmail, m_jointAdNumber,
        m_addGutterToDblTruckAd, m_colorCount, m_pickupProdGrp, m_userId, m_proofDone, m_placement, m_custAccount,
        m_gutterWidth, m_totalInsertions;
    /// Only filled by reading.
    std::string m_roundingMM = "0";
    std::string m_adFilePath;

    bool m_isAdArchived = false, m_isFractionalAd = false, m_useColumnDef = false, m_scheduleExplosion = false,
         m_customerApproval = false, m_isPreprint = false, m_isAllowCreateOutput = false,
         m_isUsrOvrrideManualSettings = false;

    std::string m_columnGutterSize, m_columnWidth, m_depthUnits;
    std::string m_isBleedFlag = "0";
    std::string m_prePrintSides, m_firstPublication;

    std::vector<CInsertionEntry> m_insertions;
};
