#include "frame/control_table.h"

#include <array>
#include <stdexcept>

#include "assets/builtin_pictures.h"

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kHelpBlue{0, 96, 192};
constexpr Rgb kHeadlineGold{243, 203, 12};

constexpr const char* kYaHei = "微软雅黑";

// Lines joined by CR LF, the last without; two empty lines stand before the closing thanks.
constexpr const char* kHelpText =
    "①、直接把图片拉到图片框上，放手，图片就直接拼接上了，然后修改右侧的主标题和滚动标题，"
    "点击保存，一则新闻制作完毕，和你的小伙伴分享吧！\r\n"
    "②、默认主图功能：点击上一张或下一张可以切换已经保存的图片，图片都放在软件根目录下【默认主图】"
    "这个文件夹里，按照1、2、3的自然序列命名，按照顺序命名千万不要断哦，断了就读不进来了！\r\n"
    "③、记忆功能：你每次拉进来做主图的图片，都会被按照序列命名放在【默认主图】文件夹下面，"
    "方便你下次回味或者快速编辑！\r\n"
    "④、图中图功能：勾选图中图选项，可以看到主图被锁定，出现了一副新闻报道的图中图画面，"
    "这时候你拖放图片放到图片框上就可以修改图中图了，再配合图中图标题风味更佳！\r\n"
    "⑤、分享和快捷键：按Ctrl+C复制画面，直接粘贴到聊天窗口里；按住画面拖到别的软件里也行；"
    "Ctrl+S就是保存，Ctrl+Shift+S另存为PNG、JPEG或WebP图片，Ctrl+V粘贴剪贴板里的图片，"
    "在画面上点右键也都能找到！\r\n"
    "\r\n"
    "\r\n"
    "最后再次感谢您使用Tavrin软件，您的支持和反馈是我们软件不断强大的动力\r\n"
    "欢迎加入Tavrin软件用户交流群（群号 204816357），一起分享你做的新闻截图；"
    "商务合作请联系群主，谢谢！";
constexpr const char* kHeiTi = "黑体";

using C = Control;
using K = ControlKind;
using H = HorizontalAlign;

// clang-format off
const std::array kTable = {
    ControlSpec{C::编辑框1, K::edit_box, C::选择夹1, 2, {8, 29, 1072, 432}, true, kHelpText,
                FontSpec{kYaHei, 19}, kBlack, kHelpBlue, H::left, true},
    ControlSpec{C::分组框2, K::group_box, C::选择夹1, 1, {627, 221, 448, 62}, true, "", {}, {}, {}},
    ControlSpec{C::标签1, K::label, C::分组框2, 1, {12, 18, 126, 32}, true, "更换默认底图",
                FontSpec{kYaHei, 21}, kBlack, {}},
    ControlSpec{C::按钮下一张, K::button, C::分组框2, 1, {246, 14, 96, 40}, true, "下一张",
                FontSpec{kYaHei, 21}, {}, {}, H::centre},
    ControlSpec{C::按钮上一张, K::button, C::分组框2, 1, {150, 14, 96, 40}, true, "上一张",
                FontSpec{kYaHei, 21}, {}, {}, H::centre},
    ControlSpec{C::按钮2, K::button, C::分组框2, 1, {356, 14, 81, 40}, true, "保存",
                FontSpec{kYaHei, 21}, {}, {}, H::centre},
    ControlSpec{C::图片框广告, K::picture_box, C::选择夹1, 1, {630, 27, 448, 192}, true, "", {}, {},
                {}, H::left, false, TextEffect::none, VerticalAlign::centre,
                &assets::advert_picture},
    ControlSpec{C::图片框3, K::picture_box, C::图片框广告, 1, {352, 157, 83, 24}, true, "", {}, {}, {},
                H::left, false, TextEffect::none, VerticalAlign::centre,
                &assets::chat_button_picture},
    ControlSpec{C::分组框1, K::group_box, C::选择夹1, 1, {627, 285, 448, 181}, true, "", {}, {}, {}},
    ControlSpec{C::选择框图中图, K::check_box, C::分组框1, 1, {298, 144, 128, 24}, true, "图中图模式",
                FontSpec{kYaHei, 21}, kBlack, {}},
    ControlSpec{C::编辑框图中图标题, K::edit_box, C::分组框1, 1, {116, 144, 166, 25}, false, "",
                FontSpec{kHeiTi, 21}, kBlack, kWhite},
    ControlSpec{C::标签图中图, K::label, C::分组框1, 1, {20, 144, 94, 24}, false, "图中图标题：",
                FontSpec{kYaHei, 16}, kBlack, {}},
    ControlSpec{C::按钮现在, K::button, C::分组框1, 1, {306, 15, 124, 28}, true, "设定为当前时间",
                FontSpec{kYaHei, 16}, {}, {}, H::centre},
    ControlSpec{C::标签7, K::label, C::分组框1, 1, {222, 16, 40, 24}, true, "星期",
                FontSpec{kYaHei, 19}, kBlack, {}},
    ControlSpec{C::编辑框星期, K::edit_box, C::分组框1, 1, {261, 16, 32, 24}, true, "五",
                FontSpec{kHeiTi, 21}, kBlack, kWhite, H::centre},
    ControlSpec{C::编辑框滚动标题, K::edit_box, C::分组框1, 1, {102, 84, 328, 52}, true, "",
                FontSpec{kHeiTi, 21}, kBlack, kWhite, H::left, true},
    ControlSpec{C::编辑框主标题, K::edit_box, C::分组框1, 1, {102, 50, 328, 25}, true, "",
                FontSpec{kHeiTi, 21}, kBlack, kWhite},
    ControlSpec{C::标签6, K::label, C::分组框1, 1, {22, 84, 80, 24}, true, "滚动标题：",
                FontSpec{kYaHei, 16}, kBlack, {}},
    ControlSpec{C::标签5, K::label, C::分组框1, 1, {22, 50, 72, 24}, true, "主标题：",
                FontSpec{kYaHei, 16}, kBlack, {}},
    ControlSpec{C::标签4, K::label, C::分组框1, 1, {192, 16, 22, 24}, true, "日",
                FontSpec{kYaHei, 19}, kBlack, {}},
    ControlSpec{C::编辑框日, K::edit_box, C::分组框1, 1, {158, 16, 32, 24}, true, "30",
                FontSpec{kHeiTi, 21}, kBlack, kWhite, H::centre},
    ControlSpec{C::标签3, K::label, C::分组框1, 1, {136, 16, 24, 24}, true, "月",
                FontSpec{kYaHei, 19}, kBlack, {}},
    ControlSpec{C::编辑框月, K::edit_box, C::分组框1, 1, {102, 16, 32, 24}, true, "2",
                FontSpec{kHeiTi, 21}, kBlack, kWhite, H::centre},
    ControlSpec{C::标签2, K::label, C::分组框1, 1, {22, 16, 80, 24}, true, "日期时间：",
                FontSpec{kYaHei, 16}, kBlack, {}},
    ControlSpec{C::图片框主图, K::picture_box, C::选择夹1, 1, {17, 27, 600, 360}, true, "", {}, {}, {},
                H::left, false, TextEffect::none, VerticalAlign::centre, &assets::studio_picture},
    ControlSpec{C::透明标签图中图, K::transparent_label, C::图片框主图, 1, {92, 209, 184, 48}, false,
                "阿三进城", FontSpec{kYaHei, 35}, kWhite, {}, H::centre, false, TextEffect::shadow},
    ControlSpec{C::图片框图中图, K::picture_box, C::图片框主图, 1, {49, 75, 224, 160}, false, "", {},
                {}, {}, H::left, false, TextEffect::none, VerticalAlign::centre,
                &assets::inset_picture},
    ControlSpec{C::画板1, K::canvas, C::选择夹1, 1, {17, 30, 600, 433}, true, "", {}, {}, {},
                H::left, false, TextEffect::none, VerticalAlign::centre, &assets::band_picture},
    ControlSpec{C::透明标签主标题, K::transparent_label, C::画板1, 1, {120, 360, 488, 40}, true,
                "贫困地区40%的小学生营养不良", FontSpec{kYaHei, 29}, kHeadlineGold, {}, H::left, false,
                TextEffect::shadow},
    ControlSpec{C::透明标签星期, K::transparent_label, C::画板1, 1, {39, 379, 71, 20}, true, "星期五",
                FontSpec{kHeiTi, 20}, kWhite, {}, H::centre},
    ControlSpec{C::透明标签月日, K::transparent_label, C::画板1, 1, {25, 357, 96, 24}, true, "3月25日",
                FontSpec{kHeiTi, 21}, kWhite, {}, H::centre},
    ControlSpec{C::透明标签滚动标题, K::transparent_label, C::画板1, 1, {121, 402, 479, 24}, true,
                "是否把核电站的附近迁移范围从原来的20公里增加到30公里", FontSpec{kHeiTi, 21}, kWhite,
                {}, H::left},
    ControlSpec{C::选择夹1, K::tab_control, C::main_window, 0, {-2, 0, 1096, 476}, true, "", {}, {},
                {}},
};
// clang-format on

}  // namespace

std::span<const ControlSpec> control_table() {
    return kTable;
}

const ControlSpec& control_spec(Control control) {
    for (const ControlSpec& row : kTable) {
        if (row.name == control) {
            return row;
        }
    }
    throw std::logic_error("control without a row in the control table");
}

Geometry window_rect_of(Control control) {
    Geometry rect = control_spec(control).geometry;
    for (Control parent = control_spec(control).parent; parent != Control::main_window;
         parent = control_spec(parent).parent) {
        rect.x += control_spec(parent).geometry.x;
        rect.y += control_spec(parent).geometry.y;
    }
    return rect;
}

bool is_tab_stop(ControlKind kind) {
    return kind == ControlKind::edit_box || kind == ControlKind::button ||
           kind == ControlKind::check_box;
}

std::span<const Control> tab_order() {
    static constexpr Control kOrder[] = {
        Control::编辑框月,         Control::编辑框日,     Control::编辑框星期,
        Control::按钮现在,         Control::编辑框主标题, Control::编辑框滚动标题,
        Control::编辑框图中图标题, Control::选择框图中图, Control::按钮上一张,
        Control::按钮下一张,       Control::按钮2};
    return kOrder;
}
