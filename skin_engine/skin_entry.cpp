// The engine's exported entry point. Everything else in the library is hidden.

#include <dlfcn.h>

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <optional>
#include <span>

#include "skin_engine/skin_format.h"
#include "skin_engine/skin_style.h"

#define SKIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The palette the application had before the first skin; exempt widgets keep it whichever skin
// follows.
std::optional<QPalette> palette_before_skin;

// Once the application holds a style whose code lives here, unloading this library would leave
// it calling into unmapped memory; so the first attached skin keeps the library loaded for good.
void stay_loaded() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&stay_loaded), &info) == 0 || info.dli_fname == nullptr) {
        return;
    }
    // The extra reference is never dropped on purpose.
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

int attach(const unsigned char* skin_bytes, int size) {
    if (skin_bytes == nullptr || size <= 0) {
        return 0;
    }
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        return 0;
    }
    // The theme is a copy: the caller may free its buffer as soon as this returns.
    skin::ParseResult parsed =
        skin::parse_skin(std::span<const std::uint8_t>(skin_bytes, static_cast<std::size_t>(size)));
    if (!parsed.theme) {
        return 0;
    }
    if (!palette_before_skin) {
        palette_before_skin = QApplication::palette();
    }
    const QPalette palette = skin::palette_of(*parsed.theme);
    stay_loaded();
    QApplication::setStyle(new skin::SkinStyle(std::move(*parsed.theme), *palette_before_skin));
    QApplication::setPalette(palette);
    // Qt hands the new palette to existing widgets through posted events; telling each one now
    // puts the whole skin in force before this call returns, not at some later turn of the
    // event loop.
    QEvent palette_changed(QEvent::ApplicationPaletteChange);
    for (QWidget* widget : QApplication::allWidgets()) {
        QCoreApplication::sendEvent(widget, &palette_changed);
    }
    return 1;
}

}  // namespace

// Attaches the skin file held in `skin_bytes` to the whole application: 1 when it is in force,
// 0 when nothing changed (no bytes, a skin this engine cannot read, no QApplication, or a call
// from another thread). The text and the three numbers are reserved and ignored.
SKIN_EXPORT int SkinH_AttachRes(const unsigned char* skin_bytes, int size, const char* /*text*/,
                                int, int, int) {
    return attach(skin_bytes, size);
}
