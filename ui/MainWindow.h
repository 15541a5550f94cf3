// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: five pages of band drop-downs built from the core's page
// layouts and the window's page table, the picture of each component, and
// the three buttons. A calculation runs
//
//   drop-downs ──> WindowView (FormView) ──> telvino::calculate()
//                                              │ fills, then resets
//                                              ▼
//   result labels <── WindowView::setCaption ── CalcState (the window's own)
//
// and the command line runs the same calculate() over a SelectionView.

#include "CalcState.h"
#include "PageControls.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QPushButton;
class QTabWidget;
class QToolButton;

namespace telvino {

class SwatchCache;

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The widgets of page `index` (0 to 4), in the order of its layout.
    const PageControls& page(std::size_t index) const { return m_pages[index]; }

    // The record of the current calculation; between two actions it is
    // always in its reset state.
    const CalcState& calcState() const { return m_calcState; }

    // The decimal separator used for the next calculation.
    QString decimalSeparator() const { return m_decimalSeparator; }

    // Where the separator comes from: the system's regional settings unless
    // replaced (tests replace it). Read again on every locale change.
    void setDecimalSeparatorSource(std::function<QString()> source);

    // The active page's result texts, one per line, as Ctrl+C copies them.
    QString resultText() const;

public slots:
    // Every drop-down of every page back on its blank entry, every result
    // label on its idle caption, the record reset; on show and page change.
    void resetPages();
    // "Hesapla": the active page's bands into its result labels.
    void calculate();
    // "Çıkış": resets the record and closes the window.
    void quit();
    // "Hakkında", and a double-click on the free area or a picture.
    void showAbout();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildPage(std::size_t index, SwatchCache& swatches);
    void buildButtons();
    void buildTabOrder();
    bool useButtonFace();
    void followPalette();
    void readDecimalSeparator();
    void refreshToolTips();
    void showBandColour(std::size_t page, std::size_t band);
    void copyResults() const;

    struct Buttons {
        QToolButton* about = nullptr;
        QPushButton* calculate = nullptr;
        QPushButton* quit = nullptr;
    };

    QTabWidget* m_pageControl = nullptr;
    std::array<PageControls, PageCount> m_pages;
    Buttons m_buttons;
    CalcState m_calcState;
    std::function<QString()> m_separatorSource;
    QString m_decimalSeparator = QStringLiteral(".");
    QColor m_swatchOutline;
    bool m_centred = false;
};

} // namespace telvino
