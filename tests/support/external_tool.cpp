#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

ByteBlock bytes_of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    const QByteArray data = file.readAll();
    return ByteBlock(data.begin(), data.end());
}

void write_file(const QString& path, ByteView bytes) {
    QFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char*>(bytes.data()),
                                                      qint64(bytes.size())) == qint64(bytes.size());
    EXPECT_TRUE(written) << path.toStdString();
}

void save_png(const QImage& picture, const QString& path) {
    EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
}

namespace {

// Runs the tool to its end and fails the test, with what the tool said, unless it ended well;
// `process` keeps its standard output to be read.
void run_to_end(QProcess& process, const QString& tool, const QStringList& arguments) {
    process.start(tool, arguments);
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << tool.toStdString() << " " << arguments.join(' ').toStdString() << ": "
        << process.peek(process.bytesAvailable()).toStdString()
        << process.readAllStandardError().toStdString();
}

}  // namespace

void run(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    run_to_end(process, tool, arguments);
}

QByteArray output_of(const QString& tool, const QStringList& arguments) {
    QProcess process;
    run_to_end(process, tool, arguments);
    return process.readAllStandardOutput();
}
