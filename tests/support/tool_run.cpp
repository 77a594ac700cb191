/*
 * Starts the tool, waits for it and turns anything but a normal exit with code 0 into a test
 * failure.
 */
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <QProcess>

void run_tool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    // Merging the channels puts both stdout and stderr into the failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    // 60000 ms is one minute. A tool that cannot start also gives false here.
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << tool.toStdString() << " " << arguments.join(' ').toStdString() << ": "
        << process.readAll().toStdString();
}
