#include "src/panes/ui/CPreviewThread.h"

#include "Common/Base/WorkerMailbox.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "platform/ChildProcess.h"
#include "src/panes/ui/CPreviewPane.h"
#include "webservice/CWsCallContext.h"

#include <atomic>
#include <chrono>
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

bool CPreviewThread::CImageDecoder::LoadFile(const wxString& localPath, wxString& tooLarge)
{
    m_image = wxImage();
    return LoadImageFromFile(localPath, m_image, &tooLarge) && m_image.IsOk();
}

bool CPreviewThread::CImageDecoder::LoadEmbeddedPreview(const wxString& localPath, wxString& tooLarge)
{
    // The file loader gives an EPS's TIFF preview.
    return LoadFile(localPath, tooLarge);
}

void CPreviewThread::CImageDecoder::LoadNoPreview()
{
    m_image = LoadProgramImage("nopreview.gif");
}

namespace
{
// A page the loader draws ends as soon as the loader is asked to stop (a new
// row is shown, the pane goes): nobody waits for what it draws.
class CStopWhenAsked : public IChildWait
{
public:
    explicit CStopWhenAsked(const std::atomic<bool>& stop)
        : m_stop(stop), m_previous(CChildProcess::ReplaceThreadWait(this))
    {
    }
    ~CStopWhenAsked() override { CChildProcess::ReplaceThreadWait(m_previous); }
    CStopWhenAsked(const CStopWhenAsked&) = delete;
    CStopWhenAsked& operator=(const CStopWhenAsked&) = delete;

    bool MayStart() override { return !m_stop; }
    bool ChildRunning(std::chrono::milliseconds) override { return !m_stop; }
    void ChildOver() override {}

private:
    const std::atomic<bool>& m_stop;
    IChildWait* m_previous;
};
}  // namespace

wxThread::ExitCode CPreviewThread::Entry()
{
    const CStopWhenAsked stop(m_stop);
    // So does a fetch the service holds: the pane joins this thread.
    const CWsCallsStopWhen stopCalls(m_stop);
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
