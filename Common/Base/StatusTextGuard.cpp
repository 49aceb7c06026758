#include "Common/Base/StatusTextGuard.h"

#include <mutex>

namespace
{
std::mutex g_lock;
CStatusTextGuard::Sink g_sink;

CStatusTextGuard::Sink CurrentSink()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_sink;
}
}  // namespace

CStatusTextGuard::CStatusTextGuard(const wxString& text, int field) : m_field(field)
{
    const Sink sink = CurrentSink();
    if (!sink.set)
        return;
    if (sink.get)
        m_saved = sink.get(field);
    sink.set(text, field);
    m_shown = true;
}

CStatusTextGuard::~CStatusTextGuard()
{
    if (!m_shown)
        return;
    const Sink sink = CurrentSink();
    if (sink.set)
        sink.set(m_saved, m_field);
}

void CStatusTextGuard::SetSink(Sink sink)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_sink = std::move(sink);
}
