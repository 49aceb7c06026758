#include "src/components/ui/ComponentImportUi.h"

#include "src/components/ComponentImport.h"
#include "src/components/ComponentPictureMaker.h"
#include "src/components/ui/ComponentPictures.h"

#include <wx/progdlg.h>

namespace
{
class CWindowPictureMaker : public IComponentPictureMaker
{
public:
    bool SaveImageFileScaled(const wxString& target, const wxString& source, int w, int h) override
    {
        return ::SaveImageFileScaled(target, source, w, h);
    }
    bool SaveTextPreview(const wxString& target, const wxString& text, int count) override
    {
        wxImage image;
        CreateComponentThumbnail(image, text, count);
        return SaveImageAsJpeg(target, image);
    }
    wxString MakeTypeThumbnail(const wxString& thumbnailPath, const wxString& sourcePath) override
    {
        return ::MakeTypeThumbnail(thumbnailPath, sourcePath);
    }
};

class CImportProgressBox : public IImportProgress
{
public:
    CImportProgressBox(const wxString& title, const wxString& message)
        : m_dialog(title, message, 100, nullptr, wxPD_APP_MODAL | wxPD_AUTO_HIDE)
    {
    }
    void Update(int value, const wxString& message) override { m_dialog.Update(value, message); }

private:
    wxProgressDialog m_dialog;
};
} // namespace

void InstallComponentImportUi()
{
    IComponentPictureMaker::Replace(std::make_shared<CWindowPictureMaker>());
    IImportProgress::Replace([](const wxString& title, const wxString& message) -> std::unique_ptr<IImportProgress> {
        // Within a step that shows its own progress (a job jacket's
        // components), a box of each component's would sit over the step's
        // box and its Cancel.
        for (const wxWindow* window : wxTopLevelWindows)
            // (The toolkit's progress box has no class information of its
            // own for wxDynamicCast to go by.)
            if (window->IsShown() && dynamic_cast<const wxGenericProgressDialog*>(window))
                return nullptr;
        return std::make_unique<CImportProgressBox>(title, message);
    });
}
