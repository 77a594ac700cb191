#pragma once
// Runs one of the real command-line tools that make or decode the tests' fixtures. A tool that
// is missing, fails or takes over a minute fails the test with what it printed.

#include <QString>
#include <QStringList>

void run_tool(const QString& tool, const QStringList& arguments);
