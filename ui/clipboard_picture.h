#pragma once
// Pictures that come from other programs through a drag or the clipboard, read out of Qt's mime
// data into the plain values the program handles.

#include <QMimeData>
#include <QStringList>

#include "frame/window_events.h"

// The local files among the data's URLs, in their order; folders and remote addresses are left
// out, since only a file can become a picture.
QStringList local_files_in(const QMimeData* data);

// What a paste takes: the copied local files when there are any (they are the originals), else
// a picture's bytes as the source encoded them (PNG first), else any other picture Qt can read
// from the data, written as PNG.
ClipboardPicture clipboard_picture(const QMimeData* data);
