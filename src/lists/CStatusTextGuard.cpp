#include "src/lists/CStatusTextGuard.h"

namespace
{
IStatusTextSink* g_sink = nullptr;
}

void SetStatusTextSink(IStatusTextSink* sink)
{
    g_sink = sink;
}

IStatusTextSink* GetStatusTextSink()
{
    return g_sink;
}

CStatusTextGuard::CStatusTextGuard(int field, wxString text) : m_field(field)
{
    if (g_sink && g_sink->HasStatusBar())
    {
        m_saved = g_sink->GetStatusText(field);
        g_sink->SetStatusText(text, field);
    }
}

CStatusTextGuard::~CStatusTextGuard()
{
    if (g_sink)
        g_sink->SetStatusText(m_saved, m_field);
}
