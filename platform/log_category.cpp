#include "platform/log.h"

std::string_view log_category_name(LogCategory category) {
    switch (category) {
        case LogCategory::platform:
            return "orvanel.platform";
        case LogCategory::pictures:
            return "orvanel.pictures";
        case LogCategory::frame:
            return "orvanel.frame";
        case LogCategory::library:
            return "orvanel.library";
        case LogCategory::update:
            return "orvanel.update";
        case LogCategory::render:
            return "orvanel.render";
        case LogCategory::ui:
            return "orvanel.ui";
        case LogCategory::app:
            return "orvanel.app";
        case LogCategory::skin:
            return "orvanel.skin";
    }
    return "orvanel";
}
