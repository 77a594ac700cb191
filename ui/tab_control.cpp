#include "ui/tab_control.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace {
// Low enough that the headers end above the frame and the advert (page row 27).
constexpr int kHeaderHeight = 25;
}  // namespace

TabControl::TabControl(const QString& first_title, const QString& second_title, QWidget* parent)
    : QWidget(parent), tab_bar_(new QTabBar(this)), pages_{new QWidget(this), new QWidget(this)} {
    tab_bar_->addTab(first_title);
    tab_bar_->addTab(second_title);
    tab_bar_->setExpanding(false);
    tab_bar_->setDrawBase(false);
    tab_bar_->setFocusPolicy(Qt::NoFocus);
    tab_bar_->move(2, 0);
    tab_bar_->setFixedHeight(kHeaderHeight);
    tab_bar_->adjustSize();
    connect(tab_bar_, &QTabBar::currentChanged, this, &TabControl::select_page);
    select_page(0);
}

void TabControl::select_page(int index) {
    if (tab_bar_->currentIndex() != index) {
        tab_bar_->setCurrentIndex(index);  // comes back here through currentChanged
        return;
    }
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        QWidget* page = pages_.at(static_cast<std::size_t>(i));
        // Hiding a page leaves its controls' own shown/hidden settings as they are.
        page->setVisible(i == index);
    }
}

void TabControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, kHeaderHeight - 2, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = tab_bar_->size();
    frame.tabBarRect = tab_bar_->geometry();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

void TabControl::resizeEvent(QResizeEvent*) {
    for (QWidget* page : pages_) {
        page->setGeometry(rect());
    }
}
