/*
 * Produces reference pictures with the Little CMS command-line tools. Each function writes its
 * input into a temporary directory, runs jpgicc or tificc there, and reads the result back as
 * RGB32 for pixel-by-pixel comparison.
 */
#include "support/lcms_reference.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/external_tool.h"

namespace {

QImage loaded(const QString& path) {
    QImage image;
    EXPECT_TRUE(image.load(path)) << path.toStdString();
    // A failed load records a test failure and still returns, giving a null image.
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QImage jpgicc_reference(ByteView jpeg) {
    QTemporaryDir directory;
    write_file(directory.filePath("in.jpg"), jpeg);
    run("jpgicc", {"-q100", directory.filePath("in.jpg"), directory.filePath("out.jpg")});
    return loaded(directory.filePath("out.jpg"));
}

QImage tificc_reference(const QImage& picture, ByteView icc) {
    QTemporaryDir directory;
    const QString in = directory.filePath("in.tif");
    // RGB888 drops any alpha, so tificc gets plain three-channel RGB.
    EXPECT_TRUE(picture.convertToFormat(QImage::Format_RGB888).save(in, "TIFF"));
    write_file(directory.filePath("profile.icc"), icc);
    run("tificc", {"-i" + directory.filePath("profile.icc"), in, directory.filePath("out.tif")});
    return loaded(directory.filePath("out.tif"));
}
