#pragma once
// The florist's ad 0000000982-01 (id 1600) in a folder of its own: its
// document, and its saved version "_1" holding the document as "saved".
#include "src/dialogmodels/RevertToVersion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <string>

inline CRevertAd FloristAdWithAVersion(TempDir& dir, const std::string& document = "current")
{
    EXPECT_TRUE(wxFileName::Mkdir(dir.File("0000000982-01_1")));
    EXPECT_TRUE(WriteFileBytes(dir.File("0000000982-01.indd"), document));
    EXPECT_TRUE(WriteFileBytes(dir.File("0000000982-01_1/0000000982-01.indd"), "saved"));
    CRevertAd ad;
    ad.adNumber = "0000000982-01";
    ad.adId = "1600";
    ad.adFolder = dir.Path();
    return ad;
}
