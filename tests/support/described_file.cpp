#include "support/described_file.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/external_tool.h"
#include "text/gb18030.h"

namespace {

QJsonObject exiftool_fields(const QString& path) {
    // -a keeps fields of the same name from different places apart, -G1 names their place.
    const QByteArray json = output_of("exiftool", {"-j", "-a", "-G1", "-charset", "UTF8", path});
    EXPECT_TRUE(
        gb18030::is_valid_utf8(std::string_view(json.constData(), std::size_t(json.size()))))
        << "exiftool read what is not UTF-8 from " << path.toStdString();
    const QJsonArray files = QJsonDocument::fromJson(json).array();
    EXPECT_EQ(files.size(), 1) << json.toStdString();
    return files.isEmpty() ? QJsonObject() : files.first().toObject();
}

// Reads the file with the format's own library, whose tool fails on a file it cannot read.
void expect_read_by_format_library(const QString& path, PictureEncoding encoding) {
    switch (encoding) {
        case PictureEncoding::png:
            run("pngcheck", {"-q", path});
            return;
        case PictureEncoding::webp:
            run("webpinfo", {"-quiet", path});
            run("dwebp", {path, "-o", "/dev/null"});
            return;
        case PictureEncoding::jpeg:
            run("djpeg", {"-outfile", "/dev/null", path});
            return;
    }
}

QString extension_of(PictureEncoding encoding) {
    switch (encoding) {
        case PictureEncoding::jpeg:
            return "jpg";
        case PictureEncoding::webp:
            return "webp";
        case PictureEncoding::png:
            break;
    }
    return "png";
}

}  // namespace

std::vector<QString> description_fields(PictureEncoding encoding) {
    switch (encoding) {
        case PictureEncoding::png:
            return {"PNG:Description", "XMP-dc:Description"};
        case PictureEncoding::webp:
            return {"XMP-dc:Description"};
        case PictureEncoding::jpeg:
            return {"IFD0:ImageDescription", "XMP-dc:Description"};
    }
    return {};
}

void expect_described_file(const QString& path, PictureEncoding encoding,
                           const std::string& expected_utf8) {
    expect_read_by_format_library(path, encoding);
    const QJsonObject fields = exiftool_fields(path);
    EXPECT_FALSE(fields.contains("ExifTool:Warning"))
        << fields["ExifTool:Warning"].toString().toStdString();
    EXPECT_FALSE(fields.contains("ExifTool:Error"))
        << fields["ExifTool:Error"].toString().toStdString();
    for (const QString& field : description_fields(encoding)) {
        ASSERT_TRUE(fields[field].isString())
            << field.toStdString() << " in " << path.toStdString() << ": "
            << QJsonDocument(fields).toJson().toStdString();
        EXPECT_EQ(fields[field].toString().toStdString(), expected_utf8) << field.toStdString();
    }
}

void expect_described_bytes(ByteView bytes, const QString& folder, PictureEncoding encoding,
                            const std::string& expected_utf8) {
    const QString path = folder + "/described." + extension_of(encoding);
    write_file(path, bytes);
    expect_described_file(path, encoding, expected_utf8);
}
