#include "src/panes/ui/CPreviewThread.h"

#include "Common/Base/WorkerMailbox.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "platform/ChildProcess.h"
#include "src/panes/ui/CPreviewPane.h"

#include <memory>

namespace
{
/// One mailbox for every loader: it outlives the pane and the threads.
CWorkerMailbox& PreviewMailbox()
{
    static CWorkerMailbox mailbox;
    return mailbox;
}
} // namespace

CPreviewThread::CPreviewThread(const CPreviewRequest& request) : wxThread(wxTHREAD_JOINABLE), m_request(request) {}

bool CPreviewThread::CImageDecoder::LoadFile(const wxString& localPath)
{
    m_image = wxImage();
    return LoadImageFromFile(localPath, m_image) && m_image.IsOk();
}

bool CPreviewThread::CImageDecoder::LoadEmbeddedPreview(const wxString& localPath)
{
    // The file loader gives an EPS's TIFF preview.
    return LoadFile(localPath);
}

void CPreviewThread::CImageDecoder::LoadNoPreview()
{
    m_image = LoadProgramImage("nopreview.gif");
}

namespace
{
// A page the loader has drawn ends as soon as the loader is asked to stop
// (a new row is shown, the pane goes): nobody waits for what it draws.
class CStopOnDelete : public IChildWait
{
public:
    explicit CStopOnDelete(wxThread& thread) : m_thread(thread), m_previous(CChildProcess::ReplaceThreadWait(this)) {}
    ~CStopOnDelete() override { CChildProcess::ReplaceThreadWait(m_previous); }
    CStopOnDelete(const CStopOnDelete&) = delete;
    CStopOnDelete& operator=(const CStopOnDelete&) = delete;

    bool MayStart() override { return !m_thread.TestDestroy(); }
    bool ChildRunning(std::chrono::milliseconds) override { return !m_thread.TestDestroy(); }
    void ChildOver() override {}

private:
    wxThread& m_thread;
    IChildWait* m_previous;
};
}  // namespace

wxThread::ExitCode CPreviewThread::Entry()
{
    const CStopOnDelete stop(*this);
    CImageDecoder decoder;
    CPreviewLoader loader(decoder);
    const CPreviewResult result = loader.LoadPreview(m_request);
    // The picture leaves this thread as the only holder of its data.
    auto image = std::make_shared<wxImage>(decoder.Image().IsOk() ? decoder.Image().Copy() : wxImage());
    decoder.Clear();
    const CPreviewRequest request = m_request;
    PreviewMailbox().Post([request, result, image] { CPreviewPane::OnLoaderDone(request, result, *image); });
    return nullptr;
}
