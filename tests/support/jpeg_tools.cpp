/*
 * Runs libjpeg's cjpeg or jpegtran in a temporary directory that is removed when each call
 * returns. The input is written there, the tool writes out.jpg beside it, and the output bytes are
 * read back before the directory goes.
 */
#include "support/jpeg_tools.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>

#include "support/external_tool.h"

namespace {

// Runs `tool` with `options`, the scan script if any, and the input and output files.
ByteBlock run_jpeg_tool(const QString& tool, const QTemporaryDir& directory, const QString& input,
                        QStringList options, const char* scans) {
    // The script text goes to the file without its terminating zero. -scans is placed before
    // -outfile and the input file, which the tools take last.
    if (scans != nullptr) {
        const QString script = directory.filePath("scans.txt");
        write_file(script, {reinterpret_cast<const std::uint8_t*>(scans), std::strlen(scans)});
        options << "-scans" << script;
    }
    const QString output = directory.filePath("out.jpg");
    run(tool, options << "-outfile" << output << input);
    return bytes_of(output);
}

}  // namespace

ByteBlock cjpeg(const QImage& picture, const QStringList& options, const char* scans) {
    QTemporaryDir directory;
    const QString input = directory.filePath("in.ppm");
    // Grayscale8 pictures are saved as PGM so cjpeg reads one channel; any other format is saved
    // as PPM. A failed save records a test failure and returns empty bytes.
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    if (!picture.save(input, grey ? "PGM" : "PPM")) {
        ADD_FAILURE() << "cannot write " << input.toStdString();
        return {};
    }
    return run_jpeg_tool("cjpeg", directory, input, options, scans);
}

ByteBlock jpegtran(ByteView jpeg, const QStringList& options, const char* scans) {
    QTemporaryDir directory;
    const QString input = directory.filePath("in.jpg");
    write_file(input, jpeg);
    return run_jpeg_tool("jpegtran", directory, input, options, scans);
}
