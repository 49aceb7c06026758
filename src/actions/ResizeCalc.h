#pragma once
/// The arithmetic behind the Resize Ad dialog, apart from its window: which
/// of the three ways of sizing an ad applies, how a length is shown in the
/// user's unit, what each box's edit does to its own text and to the other
/// boxes, and which AOADCONTENT write the OK button makes. Lengths are twips
/// unless a name says otherwise.
#include <wx/string.h>

#include <optional>
#include <string>

/// Free width: the ad type measures its width, the user types it. Column
/// definition: the width follows from a whole number of columns. Derived
/// columns: either one is typed and the other follows.
enum class ResizeMode
{
    FreeWidth,
    ColumnDefinition,
    DerivedColumns
};

/// What sizing one ad depends on: the user's and the group's settings and
/// the ad type's column grid.
struct ResizeContext
{
    std::string unit = "Inches";         ///< the user's DepthUnits
    int decimals = 0;                    ///< PrefsRoundMM for millimetres, else DecimalPos
    bool useColumnDefinition = true;     ///< PrefsIsUseColDef is not "0"
    bool addDoubleTruckGutter = false;   ///< PrefsAddDblTruckGutterToSize is "1"
    bool widthUnitType = false;          ///< the ad type's template measures its width
    float columnWidth = 0, gutterWidth = 0;  ///< the grid in its own unit
    int unitCode = 0;

    ResizeMode Mode() const;
    /// Column and gutter width in twips.
    double ColumnTwips() const;
    double GutterTwips() const;
    /// Read afresh from the preferences and tables for this ad type id.
    static ResizeContext FromSettings(const wxString& adTypeId);
};

/// A value in the named unit ("Inches", "Millimeters", "Centimeters",
/// "Picas", "Points", "Twips"; anything else counts as inches) in twips,
/// without narrowing to single precision.
double ConvertUnitToTwips(double value, const char* unitName);

/// A length as a box shows it: in the user's unit, rounded and written with
/// the context's decimals (`cut` false: four decimals left as they are).
wxString FormatResizeLength(double twips, const ResizeContext& context, bool cut = true);
/// The text is one decimal number and nothing else (a full stop or a comma
/// as its decimal separator).
bool IsDecimalNumberText(const wxString& text);
/// A box's number as the user typed it, with a full stop or a comma as its
/// decimal separator: 0 when the whole text is no decimal number ("12x" is
/// none), as the box's checks take an empty or broken one.
double TypedDecimal(const wxString& text);
/// The number of columns that `widthTwips` spans, rounded to the context's
/// decimals; 0 for a grid without width.
double ColumnsForWidth(double widthTwips, const ResizeContext& context);

/// What the dialog shows for an ad when it opens.
struct ResizeStart
{
    ResizeMode mode = ResizeMode::FreeWidth;
    wxString columnsText;
    wxString widthText;          ///< the width as worked out here
    wxString widthBoxBefore;     ///< put into the width box before the columns box is filled
    wxString depthText;
    wxString unitSuffix;
    wxString gutterText;
    wxString gutterSuffix;
    double shownWidth = 0, shownDepth = 0;
    bool readOnly = false;       ///< a double truck whose size includes the page gutter
};
ResizeStart ComputeResizeStart(double width, double depth, int columns, bool doubleTruck, double gutter,
                               const ResizeContext& context);

/// OK is offered when all three texts are filled in, width and depth are
/// not 0 and the size differs from the one shown at the start.
bool IsResizeOkEnabled(const wxString& columns, const wxString& width, const wxString& depth, double shownWidth,
                       double shownDepth);

/// What one edit of a box leads to. The dialog writes a text only when it
/// differs from the box's current text, so a rewrite comes to rest.
struct ResizeBoxEdit
{
    std::optional<wxString> own;      ///< the box's own text, caret to the end
    std::optional<wxString> width;    ///< the width box's text
    std::optional<wxString> columns;  ///< the columns box's text
    wxString message;                 ///< shown under "Resize Ad Error"
};
/// Removes the first of "e", "E", "+", "-" that the text holds, everywhere;
/// false when it holds none.
bool RemoveFirstNumberSign(wxString& text);
ResizeBoxEdit EditDepthText(const wxString& text);
ResizeBoxEdit EditColumnsText(const wxString& text, bool doubleTruck, const ResizeContext& context);
ResizeBoxEdit EditWidthText(const wxString& text, const ResizeContext& context);

/// The OK button's work before anything is shown or stored.
struct ResizeOkInput
{
    wxString columnsText, widthText, depthText;
    double startWidth = 0, startDepth = 0;
    int startColumns = 0;
    wxString adId;
};
struct ResizeOutcome
{
    enum State
    {
        Ready,
        DepthTooLarge,  ///< "Ad Depth cannot exceed 9999999.00."
        NotNumeric      ///< "Enter correct numeric values"
    } state = Ready;
    double width = 0, depth = 0, columns = 0;  ///< twips; columns as typed
    wxString sql;                              ///< the AOADCONTENT write; empty: nothing to write
    wxString written;                          ///< the size the write leaves stored, as one line
    /// The size read as stored where another workstation stored one since
    /// the dialog opened, or where whether this write landed is not known:
    /// the row shows it, and no resize is recorded.
    bool storedElsewhere = false;
};
ResizeOutcome ComputeResizeOk(const ResizeOkInput& input, const ResizeContext& context);
/// Writes the outcome's new size, the whole size, so only while the size
/// stored is still the one the dialog started from (`shown`); true when
/// there was nothing to write or the write landed. Else the user has been
/// told ("Resize Ad operation failed !", the outage box, that whether it was
/// stored is not known, or that another workstation resized the ad: then,
/// and after a write not known, `storedNow` gets the size stored,
/// `storedElsewhere` set, for the row).
bool StoreResizeOutcome(const ResizeOutcome& outcome, const ResizeOkInput& shown, ResizeOutcome& storedNow);
