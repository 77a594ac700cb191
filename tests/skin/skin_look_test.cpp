// Skin 20 attached to the application the way the program attaches it, and the widgets of the
// main window's kinds looked at before and after.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <fstream>
#include <map>
#include <memory>

#include "app/skin_attachment.h"
#include "assets/skins/built_in_skins.h"
#include "skin_engine/skin_format.h"
#include "support/temp_program_dir.h"
#include "support/window_fixture.h"

namespace {

QColor qcolor(skin::Rgba c) {
    return QColor(c.r, c.g, c.b);
}

testing::AssertionResult near(const QColor& seen, const QColor& expected, int tolerance = 10) {
    const int off =
        std::max({std::abs(seen.red() - expected.red()), std::abs(seen.green() - expected.green()),
                  std::abs(seen.blue() - expected.blue())});
    if (off <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "saw " << seen.name().toStdString() << ", expected " << expected.name().toStdString();
}

QImage picture_of(QWidget* widget) {
    return widget->grab().toImage();
}

QFont program_font(int pixel_height) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixel_height);
    font.setBold(true);
    return font;
}

// Widgets of every kind the skin restyles, one exempt area, and how they looked before the skin.
struct Scene {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("保存"), &window);
    QLineEdit* line = new QLineEdit(&window);
    QPlainTextEdit* help = new QPlainTextEdit(&window);
    QGroupBox* group = new QGroupBox(&window);
    QCheckBox* check = new QCheckBox(QStringLiteral("图中图模式"), &window);
    QLabel* label = new QLabel(QStringLiteral("主标题："), &window);
    QTabWidget* tabs = new QTabWidget(&window);
    QWidget* exempt_area = new QWidget(&window);
    QPushButton* exempt_button = new QPushButton(QStringLiteral("下一张"), exempt_area);
    QLabel* exempt_label = new QLabel(QStringLiteral("阿三进城"), exempt_area);

    std::map<QWidget*, QImage> before;
    std::map<QWidget*, QFont> fonts_before;
    QImage plain_button_before;
    // The program's own window over its frame model, made before the skin as at start-up.
    WindowFixture main;
    QColor button_face_before = main.model.background();

    Scene() {
        exempt_area->setProperty("skinExempt", true);
        button->setGeometry(10, 10, 96, 40);
        button->setFont(program_font(21));
        line->setGeometry(10, 60, 166, 25);
        line->setFont(program_font(21));
        help->setGeometry(10, 100, 300, 120);
        QPalette blue = help->palette();
        blue.setColor(QPalette::Base, QColor(0, 96, 192));
        blue.setColor(QPalette::Text, Qt::black);
        help->setPalette(blue);
        group->setGeometry(320, 10, 200, 100);
        check->setGeometry(320, 120, 128, 24);
        check->setFont(program_font(21));
        label->setGeometry(320, 150, 94, 24);
        label->setFont(program_font(16));
        label->setAutoFillBackground(true);
        tabs->setGeometry(10, 230, 400, 120);
        tabs->addTab(new QWidget, QStringLiteral("—软件使用页面—"));
        tabs->addTab(new QWidget, QStringLiteral("—软件说明页面—"));
        exempt_area->setGeometry(420, 230, 200, 120);
        exempt_button->setGeometry(0, 0, 96, 40);
        exempt_label->setGeometry(0, 50, 184, 48);
        exempt_label->setAutoFillBackground(true);
        window.resize(640, 360);

        for (QWidget* w : styled()) {
            before[w] = picture_of(w);
            fonts_before[w] = w->font();
        }
        for (QWidget* w : exempt()) {
            before[w] = picture_of(w);
        }
        QWidget holder;
        auto* plain = new QPushButton(QStringLiteral("下一张"), &holder);
        plain->resize(96, 40);
        plain_button_before = picture_of(plain);
    }

    std::vector<QWidget*> styled() const {
        return {button, line, help, group, check, label, tabs, tabs->tabBar()};
    }
    std::vector<QWidget*> exempt() const { return {exempt_area, exempt_button, exempt_label}; }
};

class SkinnedApplication : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scene_ = new Scene;
        folder_ = new TempProgramDir;
        attacher_ = new SkinAttacher;
        ASSERT_TRUE(attacher_->apply(folder_->text(), 20).ok());
    }
    static void TearDownTestSuite() {
        delete attacher_;
        delete scene_;
        delete folder_;
    }

    static skin::Theme theme() { return *skin::parse_skin(built_in_skin(20)).theme; }

    static inline Scene* scene_ = nullptr;
    static inline TempProgramDir* folder_ = nullptr;
    static inline SkinAttacher* attacher_ = nullptr;
};

TEST_F(SkinnedApplication, ApplicationPaletteIsTheSkins) {
    const skin::Theme t = theme();
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), qcolor(t.colour(skin::Colour::window)));
    EXPECT_EQ(palette.color(QPalette::WindowText), qcolor(t.colour(skin::Colour::window_text)));
    EXPECT_EQ(palette.color(QPalette::Highlight), qcolor(t.colour(skin::Colour::accent)));
    EXPECT_EQ(palette.color(QPalette::Base), qcolor(t.colour(skin::Colour::base)));
}

TEST_F(SkinnedApplication, EveryStandardControlIsRedrawn) {
    for (QWidget* w : scene_->styled()) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_NE(picture_of(w), scene_->before[w]);
    }
}

TEST_F(SkinnedApplication, ControlsAreDrawnInTheSkinsColours) {
    const skin::Theme t = theme();
    const QImage button = picture_of(scene_->button);
    EXPECT_TRUE(near(button.pixelColor(button.width() / 2, 0),
                     qcolor(t.colour(skin::Colour::button_border))));
    EXPECT_TRUE(near(button.pixelColor(4, 2), qcolor(t.colour(skin::Colour::button_top)), 16));
    EXPECT_TRUE(near(button.pixelColor(4, button.height() - 3),
                     qcolor(t.colour(skin::Colour::button_bottom)), 16));

    const QImage line = picture_of(scene_->line);
    EXPECT_TRUE(
        near(line.pixelColor(line.width() / 2, 0), qcolor(t.colour(skin::Colour::edit_border))));

    QTabBar* bar = scene_->tabs->tabBar();
    const QImage tabs = picture_of(bar);
    const QRect chosen = bar->tabRect(bar->currentIndex());
    EXPECT_TRUE(near(tabs.pixelColor(chosen.center().x(), chosen.top() + 2),
                     qcolor(t.colour(skin::Colour::accent))));

    const QImage label = picture_of(scene_->label);
    EXPECT_TRUE(
        near(label.pixelColor(label.width() - 2, 1), qcolor(t.colour(skin::Colour::window)), 0));
}

TEST_F(SkinnedApplication, ColoursTheProgramSetAreKept) {
    // The help box's own black on blue wins over the skin's edit colours.
    scene_->help->setPlainText(QString());
    const QImage help = picture_of(scene_->help);
    EXPECT_EQ(help.pixelColor(help.width() / 2, help.height() / 2), QColor(0, 96, 192));
    EXPECT_EQ(scene_->help->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(SkinnedApplication, FontsTheProgramSetAreKept) {
    for (QWidget* w : scene_->styled()) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(w->font(), scene_->fonts_before[w]);
    }
}

TEST_F(SkinnedApplication, ExemptWidgetsKeepTheirOwnLook) {
    for (QWidget* w : scene_->exempt()) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(picture_of(w), scene_->before[w]);
    }
    // One made after the skin inside the exempt area looks as any button did before it.
    auto* late = new QPushButton(QStringLiteral("下一张"), scene_->exempt_area);
    late->resize(96, 40);
    EXPECT_EQ(picture_of(late), scene_->plain_button_before);
    delete late;
}

TEST_F(SkinnedApplication, TheFrameTakesTheSkinsButtonFaceForItsEmptyParts) {
    const QColor face = scene_->main.window->palette().color(QPalette::Button);
    ASSERT_NE(face, scene_->button_face_before);
    EXPECT_EQ(scene_->main.model.background(), face);
    // The canvas's edge beside the band, as both the screen and "保存" show it.
    EXPECT_EQ(scene_->main.frame().pixelColor(0, 400), face);
}

TEST_F(SkinnedApplication, LaterCallsReuseTheLoadedEngine) {
    // The file on disk is not looked at again once the engine is bound.
    std::ofstream(folder_->path() / "replacement") << "not a library";
    std::filesystem::rename(folder_->path() / "replacement", folder_->path() / "SkinH_EL.dll");
    EXPECT_TRUE(attacher_->apply(folder_->text(), 20).ok());
    EXPECT_NE(picture_of(scene_->button), scene_->before[scene_->button]);
}

}  // namespace
