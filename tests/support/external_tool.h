#pragma once
// Running the real command-line tools that make fixtures and references, and the files they
// read and write. A tool that fails, or a file that does not read or write, fails the test.

#include <QImage>
#include <QString>
#include <QStringList>

#include "text/text.h"

ByteBlock bytes_of(const QString& path);
void write_file(const QString& path, ByteView bytes);
void save_png(const QImage& picture, const QString& path);
// Runs `tool` with `arguments` and waits up to a minute for it to finish.
void run(const QString& tool, const QStringList& arguments);
// The same, and what the tool wrote to its standard output.
QByteArray output_of(const QString& tool, const QStringList& arguments);
