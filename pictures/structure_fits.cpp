/*
 * Chooses the icon-directory or BMP-row check by format, giving no reason on failure; other
 * formats pass.
 */
#include "pictures/structure_fits.h"

#include "pictures/bmp_rows.h"
#include "pictures/icon_directory.h"

bool structure_fits(ByteView bytes, PictureFormat format) {
    switch (format) {
        case PictureFormat::icon:
        case PictureFormat::cursor:
            return icon_directory_fits(bytes);
        case PictureFormat::bmp:
            return bmp_rows_fit(bytes);
        default:
            return true;
    }
}
