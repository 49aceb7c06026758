#pragma once
/// The program's pictures, loaded by file name from the image folder
/// (Common/Files/ImageFolder.h). Every window loads through here: the readers
/// are registered on first use (a window may load before the application has
/// set them up, tests among them), a missing or damaged file is quiet (the
/// window merely lacks that picture), and a GIF's transparent colour becomes
/// an alpha channel, which buttons, image lists and scaling all keep.
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>

/// Registers the GIF, PNG, JPEG, ICO, TIFF and BMP readers that are not registered yet.
void EnsureImageHandlers();

/// A fully transparent size x size picture, for a button, tool or list cell
/// whose picture is missing: the toolkit still wants a bitmap there.
wxBitmap BlankBitmap(int size);

/// The picture `name` from the image folder; an invalid image when it can't be read.
wxImage LoadProgramImage(const wxString& name);

/// The same as a bitmap. When it can't be read: BlankBitmap(blankSize), or an
/// invalid bitmap when blankSize is 0.
wxBitmap LoadProgramBitmap(const wxString& name, int blankSize = 0);

/// The icon file `name` from the image folder; an invalid icon when it can't be read.
wxIcon LoadProgramIcon(const wxString& name);

/// Decodes the picture in the bytes (PNG, JPEG, GIF, BMP, TIFF or icon) into
/// `picture` when its header declares no more pixels than a picture may have
/// (PictureBounds.h) and whose data runs to its end (PictureDataComplete);
/// one with more is refused before it is decoded, and
/// logged in one line naming `name`, its line (PictureTooLargeText) also in
/// `*tooLarge` when given. False, `picture` untouched, otherwise.
bool DecodePicture(const unsigned char* bytes, size_t length, wxImage& picture, const wxString& name,
                   wxString* tooLarge = nullptr);

/// Reads the whole file at `path` (a local name taken as it stands: a file of
/// the program's own, a private copy, a held file's name) and decodes it
/// in any format a reader knows into `picture`; an EPS gives its TIFF preview
/// (ExtractEpsTiffPreview). False, `picture` untouched, on failure, for a
/// file larger than kSharePictureBound, and for a picture with more pixels
/// than DecodePicture takes (told in `*tooLarge` when given).
bool LoadImageFromFile(const wxString& path, wxImage& picture, wxString* tooLarge = nullptr);

/// The same for a file on the share (a component's preview, an ad's
/// picture): read from the file held open (CShareFileReader), so a link
/// anywhere on its path shows nothing; one past the bound is logged. A
/// picture of more pixels than DecodePicture takes is told in `*tooLarge`.
bool LoadShareImage(const wxString& path, wxImage& picture, wxString* tooLarge = nullptr);

/// The same, for a window of `room`: a JPEG with more pixels than a picture
/// may have is decoded at a scale that still fills the room
/// (DecodeJpegToFit) instead of being refused; any other picture as above.
bool LoadShareImageToFit(const wxString& path, const wxSize& room, wxImage& picture, wxString* tooLarge = nullptr);
