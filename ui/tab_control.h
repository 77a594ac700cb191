#pragma once
// A tab control whose pages span its whole rectangle, tab headers included, so that the
// controls on a page are placed relative to the tab control itself (a QTabWidget would shift
// them all below the headers).

#include <QTabBar>
#include <QWidget>
#include <array>

class TabControl final : public QWidget {
    Q_OBJECT
  public:
    TabControl(const QString& first_title, const QString& second_title, QWidget* parent);

    QWidget* page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    QTabBar* tab_bar() const { return tab_bar_; }
    void select_page(int index);

    // Called once every page control exists, so the headers lie above them.
    void raise_headers() { tab_bar_->raise(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QTabBar* tab_bar_;
    std::array<QWidget*, 2> pages_;
};
