#pragma once
// The frame's actions in the Windows window: its context menu and the keys that do the same
// anywhere in the window, with the entries, texts and keys of the Linux window
// (frame/frame_menu.h), and the rule by which an edit box keeps Ctrl+C and Ctrl+V for itself.

#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <type_traits>

enum class FrameAction { copy_picture, paste_picture, save, save_as, export_clip };

struct FrameEntry {
    FrameAction action;
    const char* text;     // the program's text, as Linux shows it
    const wchar_t* keys;  // as the menu shows them beside the text
};

// The menu's entries in order.
std::span<const FrameEntry> frame_entries();

// The keys the window takes, whatever has the focus: Ctrl+C (and Ctrl+Insert), Ctrl+V (and
// Shift+Insert), Ctrl+S, Ctrl+Shift+S and Ctrl+E; nothing for any other key, or with Alt down
// (Ctrl+Alt is AltGr on many keyboards).
std::optional<FrameAction> frame_action_of_key(UINT virtual_key, bool control, bool shift,
                                               bool alt);

// What the clipboard holds, as far as an editor's paste is concerned.
struct ClipboardHolds {
    bool text = false;
    bool picture = false;
};

// Whether an edit box leaves an action's key to the window. An edit box claims copying and
// pasting: Ctrl+C copies its selected text, and copies the frame when nothing is selected;
// Ctrl+V pastes the clipboard's text when it has any, and pastes the picture into the frame when
// the clipboard holds a picture and no text; otherwise the edit box does what it does with the
// key. The other keys are always the window's.
bool editor_leaves_key_to_window(FrameAction action, bool has_selected_text,
                                 ClipboardHolds clipboard);

struct MenuDeleter {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using OwnedMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

// The frame's context menu: each entry's identifier is its action's number plus one; null when
// Windows could not make it.
OwnedMenu make_frame_menu();

// The action of a menu identifier, as TrackPopupMenu returns it; nothing for 0 (no choice).
std::optional<FrameAction> frame_action_of_menu_choice(UINT_PTR identifier);
