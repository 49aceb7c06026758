#include "src/printlist/OutsourceRows.h"

#include "Common/Db/PrintAdFields.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"
#include "Common/Text/MachineForms.h"

namespace
{
wxString OutsourceRowFolder(const CPrintAdController& rows, int32_t row)
{
    const CPrintAdSearch& ad = rows.GetRow(row);
    return BuildAdFolderPath(ad.m_strAdNumber, rows.GetColumnText(row, PrintAdField::Customer), ad.m_nProdGroupId);
}
}  // namespace

COutsourceAd PrintOutsourceAd(int32_t row)
{
    COutsourceAd out;
    const CPrintAdController* rows = CPrintAdController::Instance();
    if (!rows || !rows->IsInside(row))
        return out;
    const CPrintAdSearch& ad = rows->GetRow(row);
    const auto text = [&](int32_t field) { return rows->GetColumnText(row, field); };
    out.groupId = text(PrintAdField::ProdGroupId);
    out.adId = text(PrintAdField::AdId);
    out.adNumber = text(PrintAdField::AdNumber);
    out.customerName = text(PrintAdField::Customer);
    out.preprintText = ad.m_bPreprint ? "1" : "0";
    out.row = row;
    out.adChange = ad.m_nAdChanges;
    out.adFolder = OutsourceRowFolder(*rows, row);
    COutsourceRequestAd& r = out.request;
    r.adNumber = out.adNumber;
    r.adId = out.adId;
    r.preprint = ad.m_bPreprint;
    r.order = text(PrintAdField::Order);
    r.pickupNumber = text(PrintAdField::PickupNumber);
    r.prodMethod = text(PrintAdField::ProdMethod);
    r.product = text(PrintAdField::Product);
    r.customerName = out.customerName;
    r.salesRep = text(PrintAdField::SalesRep);
    r.adType = text(PrintAdField::AdType);
    // The outsourcer's program reads these: the fixed forms.
    r.startDate = MachineDate(ad.m_dtStart);
    r.endDate = MachineDate(ad.m_dtEnd);
    r.deadline = MachineDateTime(ad.m_dtDeadline);
    r.prodWidthTwips = ad.m_dProducedWidth;
    r.prodDepthTwips = ad.m_dProducedDepth;
    r.colourId = ad.m_nColorId;
    r.bleed = ad.m_bBleed;
    r.doubleTruck = ad.m_bDoubleTruck;
    r.proofDeadline = ad.m_dtProofDeadline;
    return out;
}

CJobJacketAd PrintJobJacketAd(int32_t row)
{
    CJobJacketAd out;
    const CPrintAdController* rows = CPrintAdController::Instance();
    if (!rows || !rows->IsInside(row))
        return out;
    const CPrintAdSearch& ad = rows->GetRow(row);
    out.groupId = rows->GetColumnText(row, PrintAdField::ProdGroupId);
    out.adId = rows->GetColumnText(row, PrintAdField::AdId);
    out.adNumber = rows->GetColumnText(row, PrintAdField::AdNumber);
    out.customerName = rows->GetColumnText(row, PrintAdField::Customer);
    out.preprintText = ad.m_bPreprint ? "1" : "0";
    out.row = row;
    out.adFolder = OutsourceRowFolder(*rows, row);
    out.colourText = rows->GetColumnText(row, PrintAdField::Colour);
    return out;
}
