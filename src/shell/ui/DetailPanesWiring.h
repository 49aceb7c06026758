#pragma once
/// Puts the Order Info, Schedule and Proofing pages and the ad preview into
/// the main window, and tells them the rows of the print and internet lists.
void WireDetailPanes();
