#pragma once
// Reading a picture file's description back as other programs read it: exiftool for the fields,
// and each format's own library (through its command-line tool) for a file that still reads.

#include <QString>
#include <string>

#include "pictures/pixel_encoding.h"
#include "text/text.h"

// Every field that holds the description in a file of that format, as exiftool names them with
// its family 1 groups ("XMP-dc:Description").
std::vector<QString> description_fields(PictureEncoding encoding);

// Expects exiftool to read the file without a warning or error and each of the format's
// description fields to be `expected_utf8`, and the format's own library to read it cleanly.
void expect_described_file(const QString& path, PictureEncoding encoding,
                           const std::string& expected_utf8);

// The same for bytes, written to a file in `folder` first.
void expect_described_bytes(ByteView bytes, const QString& folder, PictureEncoding encoding,
                            const std::string& expected_utf8);
