#include "frame/built_in_picture_decoding.h"

#include <vector>

#include "frame/frame_layout.h"
#include "pictures/picture_format.h"
#include "pictures/prescaled_pictures.h"

namespace {

// The size a control's built-in picture is shown at.
QSize shown_size(const ControlSpec& row, ByteView bytes) {
    if (row.kind == ControlKind::canvas) {
        const Geometry placed = band_placement(bytes);
        return {placed.width, placed.height};
    }
    return {row.geometry.width, row.geometry.height};
}

}  // namespace

Geometry band_placement(ByteView bytes) {
    const QSize natural = picture_size(bytes);
    return natural.isValid() ? band_placement(natural.width(), natural.height()) : Geometry{};
}

BuiltInPictureDecoding::BuiltInPictureDecoding(ByteView prescaled) {
    using Decode = std::packaged_task<std::unique_ptr<ShownPicture>()>;
    std::vector<Decode> on_worker;
    for (const ControlSpec& row : control_table()) {
        if (row.picture == nullptr) {
            continue;
        }
        const ByteView bytes = row.picture();
        const QSize size = shown_size(row, bytes);
        if (QImage ready = find_prescaled_picture(prescaled, prescaled_key(row.name), bytes, size);
            !ready.isNull()) {
            std::promise<std::unique_ptr<ShownPicture>> picture;
            pending_.emplace(row.name, picture.get_future());
            picture.set_value(show_frame(std::move(ready)));
            continue;
        }
        auto decode = [bytes, size] { return show_picture(bytes, size); };
        if (sniff_picture_format(bytes) == PictureFormat::jpeg) {
            Decode task(decode);
            pending_.emplace(row.name, task.get_future());
            on_worker.push_back(std::move(task));
        } else {
            pending_.emplace(row.name, std::async(std::launch::deferred, decode));
        }
    }
    if (on_worker.empty()) {
        return;
    }
    worker_ = std::jthread([tasks = std::move(on_worker)]() mutable {
        for (Decode& task : tasks) {
            task();
        }
    });
}

std::unique_ptr<ShownPicture> BuiltInPictureDecoding::take(Control control) {
    const auto found = pending_.find(control);
    if (found == pending_.end()) {
        return nullptr;
    }
    std::future<std::unique_ptr<ShownPicture>> picture = std::move(found->second);
    pending_.erase(found);
    return picture.get();
}
