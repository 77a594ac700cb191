#pragma once
// The control layer: handlers address the main window's controls by name and change them
// through a few property operations, without seeing the widgets behind them.

#include <string_view>

#include "platform/files.h"
#include "text/text.h"

enum class Control {
    main_window,
    选择夹1,
    编辑框1,
    分组框2,
    标签1,
    按钮下一张,
    按钮上一张,
    按钮2,
    图片框广告,
    图片框3,
    分组框1,
    选择框图中图,
    编辑框图中图标题,
    标签图中图,
    按钮现在,
    标签7,
    编辑框星期,
    编辑框滚动标题,
    编辑框主标题,
    标签6,
    标签5,
    标签4,
    编辑框日,
    标签3,
    编辑框月,
    标签2,
    图片框主图,
    透明标签图中图,
    图片框图中图,
    画板1,
    透明标签主标题,
    透明标签星期,
    透明标签月日,
    透明标签滚动标题,
};

class Controls {
  public:
    virtual ~Controls() = default;

    // Edit boxes. Line breaks read as CR LF. Writing replaces the whole content; the handlers'
    // controls (ControlsWithEvents) then raise the box's content-changed event.
    virtual Text content(Control control) const = 0;
    virtual void set_content(Control control, const Text& text) = 0;

    // The window's title, a button's, label's or check box's caption, a transparent label's text.
    virtual Text caption(Control control) const = 0;
    virtual void set_caption(Control control, const Text& text) = 0;

    // The control's own setting: a control on a page that is not selected still counts as shown.
    virtual bool shown(Control control) const = 0;
    virtual void set_shown(Control control, bool shown) = 0;

    virtual bool enabled(Control control) const = 0;
    virtual void set_enabled(Control control, bool enabled) = 0;

    virtual bool checked(Control control) const = 0;

    // Picture boxes: the box decodes the bytes and repaints; an empty block or bytes that are not
    // a picture it can show leave it without a picture.
    virtual void set_picture(Control control, ByteView bytes) = 0;
    virtual bool has_picture(Control control) const = 0;
    // The same from a file the caller has opened, and may go on reading (to file it, say): a
    // window may decode it straight from the file, so a large photo never has to be held in
    // memory whole. An unreadable file clears the picture.
    virtual void set_picture_from_opened_file(Control control, const ReadableFile& file);
    // By name; a file that cannot be opened clears the picture.
    void set_picture_from_file(Control control, const Text& path);
};

// A multi-line editor holds its lines apart and gives them back joined by CR LF, whatever line
// breaks were written into it: every lone LF of `text` with a CR before it. CR and LF never occur
// inside a GB18030 character, so bytes will do.
Text with_crlf_line_breaks(const Text& text);

// For messages and tests: the name as written in the control table.
std::string_view control_name(Control control);
