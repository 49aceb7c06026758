#pragma once
/// The preview loader: finds and decodes one print row's picture off the UI
/// thread (CPreviewLoader) and hands it to the UI thread by value through a
/// worker mailbox. It never touches a window.
#include "src/panes/PreviewLoader.h"

#include <wx/image.h>
#include <wx/thread.h>

#include <atomic>

class CPreviewThread : public wxThread
{
public:
    explicit CPreviewThread(const CPreviewRequest& request);

    /// Asks the loader to stop: a page it is drawing, or a fetch the service
    /// holds, ends at once and none starts any more. Any thread; the loader
    /// is then joined as before.
    void Stop() { m_stop = true; }

    /// The picture side of the loader over a wxImage.
    class CImageDecoder : public IPreviewDecoder
    {
    public:
        bool LoadFile(const wxString& localPath, wxString& tooLarge) override;
        bool LoadEmbeddedPreview(const wxString& localPath, wxString& tooLarge) override;
        void LoadNoPreview() override;
        void Clear() override { m_image = wxImage(); }
        wxImage& Image() { return m_image; }

    private:
        wxImage m_image;
    };

protected:
    ExitCode Entry() override;

private:
    CPreviewRequest m_request;
    std::atomic<bool> m_stop{false};
};
