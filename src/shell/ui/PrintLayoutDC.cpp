#include "src/shell/ui/PrintLayoutDC.h"

#include <wx/dcgraph.h>
#include <wx/font.h>

#include <map>
#include <unordered_map>
#include <vector>

namespace
{
class CLayoutDCImpl : public wxGCDCImpl
{
public:
    CLayoutDCImpl(wxDC* owner, const wxMemoryDC& canvas) : wxGCDCImpl(owner, canvas) {}

    void SetFont(const wxFont& font) override
    {
        wxGCDCImpl::SetFont(font);
        m_current = &ExtentsIn(font);
    }

    void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height, wxCoord* descent,
                         wxCoord* externalLeading, const wxFont* font) const override
    {
        auto* extents = font ? &ExtentsIn(*font) : m_current;
        if (!extents)
        {
            wxGCDCImpl::DoGetTextExtent(text, width, height, descent, externalLeading, font);
            return;
        }
        auto found = extents->find(text);
        if (found == extents->end())
        {
            Extent e;
            wxGCDCImpl::DoGetTextExtent(text, &e.width, &e.height, &e.descent, &e.leading, font);
            found = extents->emplace(text, e).first;
        }
        const Extent& e = found->second;
        if (width)
            *width = e.width;
        if (height)
            *height = e.height;
        if (descent)
            *descent = e.descent;
        if (externalLeading)
            *externalLeading = e.leading;
    }

private:
    struct Extent
    {
        wxCoord width = 0;
        wxCoord height = 0;
        wxCoord descent = 0;
        wxCoord leading = 0;
    };
    using ExtentMap = std::unordered_map<wxString, Extent>;

    /// The extents measured in `font`. A font is told by its shared data,
    /// kept here so that no other font takes its place.
    ExtentMap& ExtentsIn(const wxFont& font) const
    {
        const auto found = m_byFont.find(font.GetRefData());
        if (found != m_byFont.end())
            return found->second;
        m_fonts.push_back(font);
        return m_byFont[font.GetRefData()];
    }

    mutable std::map<const wxObjectRefData*, ExtentMap> m_byFont;
    mutable std::vector<wxFont> m_fonts;
    ExtentMap* m_current = nullptr;
};
}  // namespace

detail::LayoutCanvas::LayoutCanvas() : bitmap(8, 8), memory(bitmap) {}

CLayoutDC::CLayoutDC() : wxDC(new CLayoutDCImpl(this, memory)) {}
