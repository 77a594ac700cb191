#include "ui/windows/frame_keys.h"

#include "frame/frame_menu.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr FrameEntry kEntries[] = {
    {FrameAction::copy_picture, kCopyPictureEntry, L"Ctrl+C"},
    {FrameAction::paste_picture, kPastePictureEntry, L"Ctrl+V"},
    {FrameAction::save, kSaveEntry, L"Ctrl+S"},
    {FrameAction::save_as, kSaveAsEntry, L"Ctrl+Shift+S"},
    {FrameAction::export_clip, kExportClipEntry, L"Ctrl+E"},
};

struct KeyRow {
    UINT virtual_key;
    bool control;
    bool shift;
    FrameAction action;
};

// The keys of Qt's standard copy and paste sequences the Linux window answers to, which are also
// Windows' own: Ctrl+Insert and Shift+Insert beside Ctrl+C and Ctrl+V.
constexpr KeyRow kKeys[] = {
    {'C', true, false, FrameAction::copy_picture},
    {VK_INSERT, true, false, FrameAction::copy_picture},
    {'V', true, false, FrameAction::paste_picture},
    {VK_INSERT, false, true, FrameAction::paste_picture},
    {'S', true, false, FrameAction::save},
    {'S', true, true, FrameAction::save_as},
    {'E', true, false, FrameAction::export_clip},
};

}  // namespace

std::span<const FrameEntry> frame_entries() {
    return kEntries;
}

std::optional<FrameAction> frame_action_of_key(UINT virtual_key, bool control, bool shift,
                                               bool alt) {
    if (alt) {
        return std::nullopt;
    }
    for (const KeyRow& row : kKeys) {
        if (row.virtual_key == virtual_key && row.control == control && row.shift == shift) {
            return row.action;
        }
    }
    return std::nullopt;
}

bool editor_leaves_key_to_window(FrameAction action, bool has_selected_text,
                                 ClipboardHolds clipboard) {
    switch (action) {
        case FrameAction::copy_picture:
            return !has_selected_text;
        case FrameAction::paste_picture:
            return clipboard.picture && !clipboard.text;
        default:
            return true;
    }
}

OwnedMenu make_frame_menu() {
    OwnedMenu menu(CreatePopupMenu());
    if (menu == nullptr) {
        return nullptr;
    }
    for (const FrameEntry& entry : kEntries) {
        const std::wstring label = wide_from_text(entry.text) + L"\t" + entry.keys;
        if (!AppendMenuW(menu.get(), MF_STRING, UINT_PTR(entry.action) + 1, label.c_str())) {
            return nullptr;
        }
    }
    return menu;
}

std::optional<FrameAction> frame_action_of_menu_choice(UINT_PTR identifier) {
    for (const FrameEntry& entry : kEntries) {
        if (UINT_PTR(entry.action) + 1 == identifier) {
            return entry.action;
        }
    }
    return std::nullopt;
}
