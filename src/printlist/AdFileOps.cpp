#include "src/printlist/AdFileOps.h"
#include "src/printlist/CommandProgress.h"

#include "Common/Files/ShareFiles.h"

#include <mutex>

namespace
{
std::mutex g_lock;
std::shared_ptr<CAdFileOps> g_ops;
ICommandProgress::Factory g_progress;
}  // namespace

bool CAdFileOps::Copy(const wxString& from, const wxString& to)
{
    return ShareCopyFile(from, to);
}

bool CAdFileOps::Move(const wxString& from, const wxString& to)
{
    return ShareMoveFile(from, to);
}

bool CAdFileOps::Remove(const wxString& path)
{
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    return folder.Kind(name) != ShareEntry::Folder && folder.Remove(name);
}

// The command reports failures itself; the toolkit's own error boxes would
// only repeat them.
bool CAdFileOps::Export(const wxString& from, const wxString& to)
{
    // The folder the user chose may lie on the share too: the copy is made
    // in it as on the share, never through a link at its name. A file
    // larger than any copy off the share may be is not written there.
    return ShareCopyFile(from, to, false, kShareCopyBound);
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
