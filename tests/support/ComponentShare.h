#pragma once
// A production group "Ads" (id 1) whose component files live on a share in
// a temporary folder (S:\Comp), its graphic types, and a recording picture
// maker that copies instead of drawing.
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "platform/AsciiCase.h"
#include "platform/PathMap.h"
#include "src/components/ComponentPictureMaker.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class RecordingPictureMaker : public IComponentPictureMaker
{
public:
    bool SaveImageFileScaled(const wxString& target, const wxString& source, int, int) override
    {
        calls.push_back("scaled " + Name(source) + " -> " + Name(target));
        return wxCopyFile(LocalPathOf(source), LocalPathOf(target), true);
    }
    bool SaveTextPreview(const wxString& target, const wxString& text, int count) override
    {
        calls.push_back(wxString::Format("text %d -> ", count) + Name(target));
        lastText = text;
        wxFFile(LocalPathOf(target), "wb").Write(wxString("jpeg"));
        return true;
    }
    wxString MakeTypeThumbnail(const wxString& thumbnailPath, const wxString& sourcePath) override
    {
        calls.push_back("type " + Name(sourcePath));
        return thumbnailPath;
    }
    static wxString Name(const wxString& path)
    {
        wxString local = path;
        local.Replace("\\", "/");
        return local.AfterLast('/');
    }
    std::vector<wxString> calls;
    wxString lastText;
};

/// What the program asks of a stored component before it copies it.
inline std::string ComponentDetailsSql(const std::string& id)
{
    return "SELECT KVG.graphicAdLogoID as C1 , KVG.description as C2 , KVG.ExternalName as C3, KVG.notes as C4, "
           "KVG.dateCreated as C5, KVG.dateLastModified as C6 , KVG.dateLastAccessed as C7, KVG.colorContentType as "
           "C8, KVG.graphicType as C9, KVG.xPixelCount as C10, KVG.yPixelCount as C11, KVG.creatinguserid C12, "
           "KVG.lastmodifyuserid as C13, KVG.lastaccessuserid as C14, KVG.AssignedProductionGroup as C15, "
           "KVG.StatusId as C17, KVG.CompSize as C18,KVG.WatchfolderId as C20, KVG.AttributeId as C21 , "
           "KVG.USEDCOUNT as C22, KVG.ASSOCIATIONCOUNT as C23, KVG.NEVERDELETEFLAG as C24, KVG.FILESTATUS as C25, "
           "KVG.LASTEDITDATE as C26 From KV_GraphicAdlogo KVG  WHERE KVG.GRAPHICADLOGOID = " + id;
}

/// The bytes of a component file named `name` that tell it apart by `text`:
/// for a TIFF or JPEG name a picture whole in its structure (which no reader
/// here draws) with the text after its end, so the roads that refuse a
/// picture cut short or damaged take it; for any other name the text alone.
inline std::string ComponentFileBytes(const wxString& name, const std::string& text)
{
    const auto le16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    const auto le32 = [&](uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); };
    if (AsciiLower(name).EndsWith(".tif"))
    {
        // One strip of four bytes after a directory of width, height and the strip.
        std::string tiff = std::string("II*\0", 4) + le32(8) + le16(4);
        for (const auto& tag : {std::pair<uint32_t, uint32_t>{256, 2}, {257, 2}, {273, 62}, {279, 4}})
            tiff += le16(tag.first) + le16(4) + le32(1) + le32(tag.second);
        return tiff + le32(0) + std::string(4, '\x40') + text;
    }
    if (AsciiLower(name).EndsWith(".jpg"))
        return std::string("\xff\xd8\xff\xc0\x00\x0b\x08\x00\x02\x00\x02\x01\x01\x11\x00\xff\xda\x00\x03\x01\x12\xff\xd9",
                           23) +
               text;
    return text;
}

class ComponentShare
{
public:
    ComponentShare()
    {
        CPathMap::SetTable({{"S:\\", share.Path()}});
        wxMkdir(share.Path() + "/Comp");
        CProductionGroupTbl::Instance()->Insert(1, {"Ads", 1});
        CProductionGroupTbl::Instance()->Insert(2, {"Classified", 2});
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(1);
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(2);
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
        CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
        CompGroupPrefsList = {Group("Ads", "1"), Group("Classified", "2")};
        CProdGroupPrefs roots;
        roots.Set(CProdGroupPrefs::PrefsCompOrigFolderArchPath, "S:\\Arch");
        roots.Set(CProdGroupPrefs::PrefsCompLowResArchPath, "S:\\ArchLow");
        roots.Set(CProdGroupPrefs::PrefsCompHighResFolderArchPath, "S:\\ArchHigh");
        ProdGroupSettingsList = {roots, roots};
        CGraphicTypeTbl::Instance()->Insert(1, {"pdf", false});
        CGraphicTypeTbl::Instance()->Insert(2, {"tif", false});
        CGraphicTypeTbl::Instance()->Insert(3, {"txt", true});
        m_previousPictures = IComponentPictureMaker::Replace(pictures);
    }
    ~ComponentShare()
    {
        IComponentPictureMaker::Replace(m_previousPictures);
        CompGroupPrefsList.clear();
        ProdGroupSettingsList.clear();
        CReadPrefs::SetReferenceData(nullptr);
        CGraphicTypeTbl::Reset();
        CKvProdGroupUsersTbl::Reset();
        CProductionGroupTbl::Reset();
        CReadPrefs::Reset();
    }
    /// A file of the share by its path below the share ("Comp/Ads/77/Original/77.tif").
    wxString Local(const wxString& relative) const { return share.Path() + "/" + relative; }
    bool Has(const wxString& relative) const { return wxFileExists(Local(relative)); }
    void Put(const wxString& relative, const std::string& bytes = "x") const
    {
        wxFileName::Mkdir(wxFileName(Local(relative)).GetPath(), 0777, wxPATH_MKDIR_FULL);
        wxFFile file(Local(relative), "wb");
        file.Write(bytes.data(), bytes.size());
    }

    TempDir share;
    std::shared_ptr<RecordingPictureMaker> pictures = std::make_shared<RecordingPictureMaker>();

private:
    static CCompGroupPrefs Group(const wxString& name, const wxString& id)
    {
        CCompGroupPrefs record;
        record.m_groupName = name;
        record.m_groupId = id;
        record.m_compFileServPath = "S:\\Comp";
        record.m_compFolderStruct = "{Root path}\\{Production Group}\\{Id}";
        return record;
    }
    std::shared_ptr<IComponentPictureMaker> m_previousPictures;
};
