#!/bin/sh
# Identifier renames of the print list, internet list, components page and
# helpers they use. Re-runnable on a merged tree: each line is a whole-word
# substitution over src/ Common/ tests/ bench/; a name that is gone already
# changes nothing.
set -e
cd "$(dirname "$0")"

rename() {
    files=$(grep -rlw "$1" src Common tests bench 2>/dev/null || true)
    [ -z "$files" ] || echo "$files" | xargs sed -i "s/\\b$1\\b/$2/g"
}

# Internet proof check, the print rows' selected-row copy, the outsourcing
# ad-change tests.
rename CheckInternetProofDocument CheckProofDocument
rename CopySelectedRow GetSelectedRow
rename IsKilledAdChange IsAdKilled
rename IsOtherAdChange HasAdChange

# List handlers (OnLabelRightClick: the print and the internet list alike).
rename OnLabelRightClick OnColRightClick
rename OnCellRightClick OnRightDown
rename OnCellLeftClick OnListLeftDown

# The header arrows of every list; the components page's row pictures.
rename ClearColumnArrows ClearSortImages
rename RebuildImageList UpdateRowThumbnails

# Components page menu commands.
rename ShowProperties OnProperties
rename OpenComponent OnOpenComponent
rename MarkArtUsable OnMarkArtUsable
rename RegeneratePreview OnRegeneratePreview
# Not whole-word unique: UseOriginal and AutoProcessCameraReady are also free
# functions of src/components/ComponentActions (called with arguments and
# "::"), and "Reactivate" is a menu text and an action name. Only the page's
# argument-less methods change, in the page's own files and its tests.
pane="src/components/ui/CComponentsPane.h src/components/ui/CComponentsPane.cpp src/components/ui/CComponentsPaneActions.cpp
$(grep -rl CComponentsPane tests 2>/dev/null || true)"
for f in $pane; do
    [ -f "$f" ] && sed -i -E 's/(^|[^:A-Za-z0-9_])(CComponentsPane::)?(UseOriginal|Reactivate|AutoProcessCameraReady)\(\)/\1\2On\3()/g' "$f"
done
exit 0
