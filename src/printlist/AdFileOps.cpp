#include "src/printlist/AdFileOps.h"
#include "src/printlist/CommandProgress.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <mutex>

namespace
{
std::mutex g_lock;
std::shared_ptr<CAdFileOps> g_ops;
ICommandProgress::Factory g_progress;
}  // namespace

// The commands report failures themselves; the toolkit's own error boxes
// would only repeat them.
bool CAdFileOps::Copy(const wxString& from, const wxString& to)
{
    wxLogNull quiet;
    if (!wxFileExists(from) || !wxCopyFile(from, to, true) || !wxFileExists(to))
        return false;
    return wxFileName::GetSize(from) == wxFileName::GetSize(to);
}

bool CAdFileOps::Move(const wxString& from, const wxString& to)
{
    wxLogNull quiet;
    return wxFileExists(from) && wxRenameFile(from, to, true);
}

bool CAdFileOps::Remove(const wxString& path)
{
    wxLogNull quiet;
    return wxRemoveFile(path);
}

std::shared_ptr<CAdFileOps> CAdFileOps::Instance()
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_ops)
        g_ops = std::make_shared<CAdFileOps>();
    return g_ops;
}

std::shared_ptr<CAdFileOps> CAdFileOps::Replace(std::shared_ptr<CAdFileOps> ops)
{
    std::lock_guard<std::mutex> hold(g_lock);
    std::swap(g_ops, ops);
    return ops;
}

namespace
{
class CNoProgress : public ICommandProgress
{
public:
    void Update(int, const wxString&) override {}
};
}  // namespace

std::unique_ptr<ICommandProgress> ICommandProgress::Open(const wxString& title)
{
    Factory factory;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        factory = g_progress;
    }
    std::unique_ptr<ICommandProgress> progress = factory ? factory(title) : nullptr;
    if (!progress)
        progress = std::make_unique<CNoProgress>();
    return progress;
}

ICommandProgress::Factory ICommandProgress::Replace(Factory factory)
{
    std::lock_guard<std::mutex> hold(g_lock);
    std::swap(g_progress, factory);
    return factory;
}
