#pragma once
// The frame offered to other programs through the clipboard or a drag: the picture (which Qt
// offers in every image type it can write), its PNG bytes with the frame's description in them,
// and for a drag a PNG file for receivers that take files. The PNG and the file are made when a
// receiver first asks, so offering the frame costs only its composition.

#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

#include "text/text.h"

class FramePictureData final : public QMimeData {
  public:
    // Writes the PNG to a file and returns its path; nothing when it could not.
    using FileWriter = std::function<std::optional<Text>(ByteView png)>;

    // `description` is the frame's alt text (frame/alt_text.h), which the PNG carries. Without a
    // file writer, no file is offered.
    FramePictureData(QImage frame, std::string description, FileWriter file_writer = {});

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

  protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override;

  private:
    const QByteArray& png() const;
    const std::optional<QUrl>& file() const;

    QImage frame_;
    std::string description_;
    FileWriter file_writer_;
    mutable std::optional<QByteArray> png_;
    mutable std::optional<std::optional<QUrl>> file_;
};
