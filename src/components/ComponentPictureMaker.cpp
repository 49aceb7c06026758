#include "src/components/ComponentPictureMaker.h"

#include "Common/Files/ShareFiles.h"
#include "Common/Text/CodePage.h"


#include <mutex>

namespace
{
class CPlainPictureMaker : public IComponentPictureMaker
{
public:
    bool SaveImageFileScaled(const wxString& target, const wxString& source, int, int) override
    {
        return ShareCopyFile(source, target);
    }
    bool SaveTextPreview(const wxString&, const wxString&, int) override { return false; }
    wxString MakeTypeThumbnail(const wxString& thumbnailPath, const wxString&) override { return thumbnailPath; }
};

std::mutex pictureMakerLock;
std::shared_ptr<IComponentPictureMaker>& InstalledPictureMaker()
{
    static std::shared_ptr<IComponentPictureMaker> maker;
    return maker;
}
} // namespace

std::shared_ptr<IComponentPictureMaker> IComponentPictureMaker::Instance()
{
    std::lock_guard<std::mutex> hold(pictureMakerLock);
    if (!InstalledPictureMaker())
        InstalledPictureMaker() = std::make_shared<CPlainPictureMaker>();
    return InstalledPictureMaker();
}

std::shared_ptr<IComponentPictureMaker> IComponentPictureMaker::Replace(std::shared_ptr<IComponentPictureMaker> maker)
{
    std::lock_guard<std::mutex> hold(pictureMakerLock);
    std::shared_ptr<IComponentPictureMaker> previous = InstalledPictureMaker();
    InstalledPictureMaker() = std::move(maker);
    return previous;
}

wxString ReadComponentTextStart(const wxString& path, int& count)
{
    count = 0;
    std::string text;
    CShareFileReader(path).ReadHead(text, 1000);
    count = static_cast<int>(text.size());
    return FromSystemCodePage(text);
}
