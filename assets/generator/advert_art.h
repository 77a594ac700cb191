#pragma once
// The maker's own graphics beside the frame: the advertising-space banner and the small chat
// button that sits on it.

#include <QImage>

namespace generator {

QImage make_advert_picture();
QImage make_chat_button_picture();

}  // namespace generator
