#pragma once
// JPEG files made by libjpeg's own command-line tools at test time: cjpeg from a picture and
// jpegtran from another JPEG, each optionally with a scan script (the scans a progressive file
// is written in, in the tools' -scans syntax).

#include <QImage>
#include <QStringList>

#include "text/text.h"

ByteBlock cjpeg(const QImage& picture, const QStringList& options, const char* scans = nullptr);
ByteBlock jpegtran(ByteView jpeg, const QStringList& options, const char* scans = nullptr);
