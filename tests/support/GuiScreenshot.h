#pragma once
// Saves a PNG of a top-level window, frame and menus included, into
// build/screenshots/ (KV_SCREENSHOT_DIR) for people to look at. GUI tests only.
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include <dlfcn.h>
#include <chrono>
#include <thread>

/// Saves what the screen shows in `r` as it is now, without yielding (for a
/// handler that must not re-enter, such as one that waits on the service).
inline void SaveScreenArea(const wxRect& r, const wxString& name)
{
    wxBitmap shot(r.width, r.height);
    wxMemoryDC mem(shot);
    wxScreenDC screen;
    // The screen's drawing surface is kept between captures and read once;
    // marking it changed makes each capture read the screen again.
    if (wxGraphicsContext* gc = screen.GetGraphicsContext())
    {
        using GetTarget = void* (*)(void*);
        using MarkDirty = void (*)(void*);
        auto getTarget = reinterpret_cast<GetTarget>(dlsym(RTLD_DEFAULT, "cairo_get_target"));
        auto markDirty = reinterpret_cast<MarkDirty>(dlsym(RTLD_DEFAULT, "cairo_surface_mark_dirty"));
        if (getTarget && markDirty && gc->GetNativeContext())
            markDirty(getTarget(gc->GetNativeContext()));
    }
    mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    mem.SelectObject(wxNullBitmap);
    wxFileName::Mkdir(KV_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    shot.SaveFile(wxString(KV_SCREENSHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

inline void SaveScreenshot(wxWindow* window, const wxString& name)
{
    window->Raise();
    window->Refresh();
    window->Update();
    for (int i = 0; i < 15; ++i)
    {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    SaveScreenArea(window->GetScreenRect(), name);
}
