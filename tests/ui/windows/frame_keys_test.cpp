// The Windows window's frame actions as the Linux window has them: the menu's entries, texts and
// keys in order, the keys that run them, and the rule by which an edit box keeps copying and
// pasting for itself.

#include "ui/windows/frame_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/windows/wide_text.h"
#include "support/row_name.h"

namespace {

// The labels must match the Linux menu text byte for byte, tab and shortcut included, and each
// entry's ID must map back to its action.
TEST(FrameMenu, ListsTheLinuxEntriesInOrderEachWithItsKeys) {
    const OwnedMenu menu = make_frame_menu();
    ASSERT_NE(menu, nullptr);
    // The order of this table is the order of the menu, position by position.
    const struct {
        const char* label;  // as the menu shows it: the entry, a tab, its keys
        FrameAction action;
    } expected[] = {
        {"复制图片\tCtrl+C", FrameAction::copy_picture},
        {"粘贴图片\tCtrl+V", FrameAction::paste_picture},
        {"保存\tCtrl+S", FrameAction::save},
        {"另存为…\tCtrl+Shift+S", FrameAction::save_as},
        {"导出动态新闻…\tCtrl+E", FrameAction::export_clip},
    };
    // The count is checked first, so a missing or extra entry stops the test before the
    // per-position checks misread it.
    ASSERT_EQ(GetMenuItemCount(menu.get()), int(std::size(expected)));
    for (int index = 0; index < int(std::size(expected)); ++index) {
        SCOPED_TRACE(index);
        wchar_t label[64] = {};
        // The label is read by position into a 64-character buffer; a result of 0 means no string
        // was found at that position.
        ASSERT_GT(GetMenuStringW(menu.get(), UINT(index), label, 64, MF_BYPOSITION), 0);
        EXPECT_EQ(text_from_wide(label), Text(expected[index].label));
        // The ID comes from the menu itself, not from a constant, so this checks that
        // make_frame_menu and frame_action_of_menu_choice agree.
        const UINT identifier = GetMenuItemID(menu.get(), index);
        EXPECT_EQ(frame_action_of_menu_choice(identifier), expected[index].action);
    }
    // Closed without a choice.
    EXPECT_EQ(frame_action_of_menu_choice(0), std::nullopt);
}

// `action` is nullopt for keys that must run nothing and fall through to whatever has focus.
struct KeyCase {
    const char* name;
    UINT key;
    bool control;
    bool shift;
    bool alt;
    std::optional<FrameAction> action;
    friend void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }
};

class FrameKey : public testing::TestWithParam<KeyCase> {};

// Each modifier is passed separately, so an extra Shift or Alt can stop an action from firing.
TEST_P(FrameKey, RunsItsEntrysAction) {
    EXPECT_EQ(
        frame_action_of_key(GetParam().key, GetParam().control, GetParam().shift, GetParam().alt),
        GetParam().action);
}

// Modifiers must match exactly: Ctrl+Shift+C runs nothing although Ctrl+C copies, and Ctrl+A is
// left to the edit box that has focus.
INSTANTIATE_TEST_SUITE_P(
    FrameKeys, FrameKey,
    testing::Values(KeyCase{"CtrlC", 'C', true, false, false, FrameAction::copy_picture},
                    KeyCase{"CtrlInsert", VK_INSERT, true, false, false, FrameAction::copy_picture},
                    KeyCase{"CtrlV", 'V', true, false, false, FrameAction::paste_picture},
                    KeyCase{"ShiftInsert", VK_INSERT, false, true, false,
                            FrameAction::paste_picture},
                    KeyCase{"CtrlS", 'S', true, false, false, FrameAction::save},
                    KeyCase{"CtrlShiftS", 'S', true, true, false, FrameAction::save_as},
                    KeyCase{"CtrlE", 'E', true, false, false, FrameAction::export_clip},
                    KeyCase{"CLetterAlone", 'C', false, false, false, std::nullopt},
                    KeyCase{"ShiftS", 'S', false, true, false, std::nullopt},
                    KeyCase{"CtrlShiftC", 'C', true, true, false, std::nullopt},
                    KeyCase{"InsertAlone", VK_INSERT, false, false, false, std::nullopt},
                    // AltGr arrives as Ctrl and Alt together: a character, not a shortcut.
                    KeyCase{"AltGrV", 'V', true, false, true, std::nullopt},
                    KeyCase{"CtrlA", 'A', true, false, false, std::nullopt}),
    RowName());

// Whom a key in an edit box is for, by what the edit box and the clipboard hold.
enum class Taker { edit_box, window };

// `selected_text` says whether the edit box has a selection; `clipboard` is what clipboard_holds
// would report.
struct EditorCase {
    const char* name;
    FrameAction action;
    bool selected_text;
    ClipboardHolds clipboard;
    Taker taker;
    friend void PrintTo(const EditorCase& row, std::ostream* out) { *out << row.name; }
};

class KeyInAnEditBox : public testing::TestWithParam<EditorCase> {};

// The function answers true when the window takes the action, so the expected Taker is turned into
// that boolean.
TEST_P(KeyInAnEditBox, GoesWhereTheLinuxEditorSendsIt) {
    EXPECT_EQ(editor_leaves_key_to_window(GetParam().action, GetParam().selected_text,
                                          GetParam().clipboard),
              GetParam().taker == Taker::window);
}

// The four clipboard states in the order {text, picture}.
constexpr ClipboardHolds kText{true, false};
constexpr ClipboardHolds kPictureOnly{false, true};
constexpr ClipboardHolds kBoth{true, true};
constexpr ClipboardHolds kNothing{false, false};

// Copy stays in the box only with a selection; paste goes to the window only when the clipboard
// holds a picture and no text, so an empty clipboard leaves it to the box; save, save-as and
// export always go to the window, whatever is selected.
INSTANTIATE_TEST_SUITE_P(
    FrameKeys, KeyInAnEditBox,
    testing::Values(
        EditorCase{"CopyWithSelectedText", FrameAction::copy_picture, true, kNothing,
                   Taker::edit_box},
        EditorCase{"CopyWithNothingSelected", FrameAction::copy_picture, false, kText,
                   Taker::window},
        EditorCase{"PasteText", FrameAction::paste_picture, false, kText, Taker::edit_box},
        EditorCase{"PastePictureOnly", FrameAction::paste_picture, false, kPictureOnly,
                   Taker::window},
        EditorCase{"PasteBothTakesTheText", FrameAction::paste_picture, false, kBoth,
                   Taker::edit_box},
        EditorCase{"PasteNothing", FrameAction::paste_picture, false, kNothing, Taker::edit_box},
        EditorCase{"SaveWithSelectedText", FrameAction::save, true, kText, Taker::window},
        EditorCase{"SaveAs", FrameAction::save_as, false, kNothing, Taker::window},
        EditorCase{"ExportClip", FrameAction::export_clip, false, kBoth, Taker::window}),
    RowName());

}  // namespace
