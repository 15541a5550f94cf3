// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageTabWidget.h"

#include <QMouseEvent>
#include <QProxyStyle>
#include <QTabBar>

namespace telvino {
namespace {

// The tab captions were laid out to fit side by side in the window's 366
// pixels with six pixels of padding on either side of each caption; the
// styles pad wider and would push "Kondansatör(6)" out of the window.
class CompactTabStyle final : public QProxyStyle {
public:
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

PageTabWidget::PageTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    auto* style = new CompactTabStyle;
    style->setParent(this);
    tabBar()->setStyle(style);
}

void PageTabWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace telvino
