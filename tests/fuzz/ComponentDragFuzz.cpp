// Components dragged onto an ad as text: any application can put text on
// the drop, so the entries and each entry's fields are read from outside.
#include "src/components/ComponentDrop.h"
#include "Common/Text/NumberText.h"
#include "tests/fuzz/FuzzInput.h"

namespace
{
bool AllDigits(const wxString& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == wxString::npos;
}

// A whole number as a driver writes one: blanks around it and a sign.
bool WholeNumberText(wxString text)
{
    text.Trim(true).Trim(false);
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.erase(0, 1);
    return AllDigits(text);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    for (const wxString& drag : {wxString::FromUTF8(text.data(), text.size()),
                                 wxString(text.data(), wxConvISO8859_1, text.size())})
    {
        for (const wxString& entry : SplitComponentDragText(drag))
        {
            if (entry.empty() || entry.Contains("#"))
                __builtin_trap();
            const CDroppedComponent component = ParseComponentDragEntry(entry);
            if (!component.unreadable.empty())
                continue;
            // An entry taken as read names a component by a whole id in
            // range, or names nothing at all; its group is the one it wrote.
            int32_t id = 0;
            if (component.componentId.empty())
            {
                if (!component.productionGroupId.empty() || !component.name.empty() ||
                    !component.extension.empty())
                    __builtin_trap();
            }
            else if (!AllDigits(component.componentId) || !ParseDbInteger(component.componentId, id))
                __builtin_trap();
            int32_t group = 0;
            if (!component.productionGroupId.empty() &&
                (!WholeNumberText(component.productionGroupId) ||
                 !ParseDbInteger(component.productionGroupId, group) || group != component.groupId))
                __builtin_trap();
            if (component.productionGroupId.empty() && component.groupId != 0)
                __builtin_trap();
        }
    }
    return 0;
}
