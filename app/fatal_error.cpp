#include "app/fatal_error.h"

Text fatal_error_text(const Text& message) {
    return Text("运行时出错!") + "\r\n\r\n" + "错误信息：" + message + "\r\n";
}

void show_fatal_error(Desktop& desktop, const Text& message) {
    desktop.message_box(fatal_error_text(message), "错误", MessageButtons::ok, MessageIcon::error);
}
