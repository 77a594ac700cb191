/*
 * Chooses the structure check for a picture's format. On failure it passes a reason to
 * refuse_picture before returning false; formats without a check pass.
 */
#include "pictures/structure/structure_fits.h"

#include "pictures/picture_refusal.h"
#include "pictures/structure/bmp_rows.h"
#include "pictures/structure/icon_directory.h"

bool structure_fits(ByteView bytes, PictureFormat format) {
    switch (format) {
        case PictureFormat::icon:
        case PictureFormat::cursor:
            if (!icon_directory_fits(bytes)) {
                refuse_picture("structure check: the icon directory does not fit the file");
                return false;
            }
            return true;
        case PictureFormat::bmp:
            if (!bmp_rows_fit(bytes)) {
                refuse_picture("structure check: the BMP's rows are not all in the file");
                return false;
            }
            return true;
        default:
            return true;
    }
}
