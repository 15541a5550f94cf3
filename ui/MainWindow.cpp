// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "AboutBox.h"
#include "BandComboBox.h"
#include "ColourSwatches.h"
#include "DesignFont.h"
#include "PageTabWidget.h"
#include "PageTable.h"
#include "PictureBox.h"
#include "Pictures.h"
#include "WindowView.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

#include <string>

namespace telvino {
namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QPoint position)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->move(position);
    label->adjustSize();
    return label;
}

QString idleCaptionOf(const PageLayout& layout, std::size_t result)
{
    return fromUtf8(idleCaption(layout.results[result].result, layout.kind));
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_separatorSource([] { return QLocale::system().decimalPoint(); })
{
    const WindowDesign& design = MainWindowDesign;
    setObjectName(QLatin1String(design.name));
    setWindowTitle(QString::fromUtf8(design.title));
    setFont(designFont());
    setWindowIcon(QIcon(QPixmap::fromImage(pictures::applicationIcon())));
    setFixedSize(design.clientSize);
    useButtonFace();
    setAutoFillBackground(true);

    m_pageControl = new PageTabWidget(this);
    m_pageControl->setObjectName(QLatin1String(design.pageControl));
    m_pageControl->setGeometry(design.pageControlGeometry);

    SwatchCache swatches(swatchOutline(palette()));
    m_swatchOutline = swatches.outline();
    for (std::size_t index = 0; index < PageCount; ++index)
        buildPage(index, swatches);
    buildButtons();
    buildTabOrder();
    readDecimalSeparator();

    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &MainWindow::copyResults);
    connect(m_pageControl, &QTabWidget::currentChanged, this, &MainWindow::resetPages);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildPage(std::size_t index, SwatchCache& swatches)
{
    const PageLayout& layout = PageLayouts[index];
    const PageDesign& design = PageDesigns[index];
    Q_ASSERT(design.bands.size() == layout.bands.size());
    Q_ASSERT(design.results.size() == layout.results.size());
    PageControls& page = m_pages[index];
    page.layout = &layout;

    auto* sheet = new QWidget;
    sheet->setObjectName(QLatin1String(design.sheet));
    sheet->setAutoFillBackground(true); // button face, as the pictures' background
    page.sheet = sheet;
    m_pageControl->addTab(sheet, fromUtf8(layout.tabCaption));

    makeLabel(sheet, design.heading, QString::fromUtf8(HeadingCaption), HeadingPosition);

    for (std::size_t band = 0; band < layout.bands.size(); ++band) {
        const BandRole role = layout.bands[band].role;
        QLabel* label = makeLabel(sheet, design.bands[band].label,
            QStringLiteral("%1. Renk :").arg(band + 1), BandRowPlaces[band].label);

        auto* combo = new BandComboBox(sheet);
        combo->setObjectName(QLatin1String(design.bands[band].comboBox));
        combo->setGeometry(QRect(BandRowPlaces[band].comboBox, BandComboBoxSize));
        combo->setMaxVisibleItems(11);
        for (std::size_t item = 0; item < itemCount(role); ++item) {
            const auto text = *itemText(role, layout.kind, item);
            if (const DisplayColour* colour = displayColour(text))
                combo->addItem(swatches.of(*colour), fromUtf8(text));
            else
                combo->addItem(fromUtf8(text));
        }
        label->setBuddy(combo);
        combo->setAccessibleName(label->text());
        connect(combo, &QComboBox::currentIndexChanged, this,
            [this, index, band] { showBandColour(index, band); });
        page.bands.push_back(combo);
    }

    for (std::size_t r = 0; r < layout.results.size(); ++r) {
        // The value labels are designed with the result caption; the reset
        // puts their idle caption in before the window is first seen.
        const Result result = layout.results[r].result;
        const auto caption = result == Result::Value ? resultCaption(result, layout.kind)
                                                     : idleCaption(result, layout.kind);
        page.results.push_back(makeLabel(
            sheet, design.results[r].name, fromUtf8(caption), design.results[r].position));
    }

    auto* picture = new PictureBox(static_cast<int>(index), sheet);
    picture->setObjectName(QLatin1String(design.picture));
    picture->setGeometry(design.pictureBox);
    picture->setAccessibleName(fromUtf8(layout.tabCaption));
    picture->setAccessibleDescription(QString::fromUtf8(design.pictureDescription));
    picture->setStoredImage(pictures::embeddedPicture(static_cast<int>(index)));
    connect(picture, &PictureBox::doubleClicked, this, &MainWindow::showAbout);
    page.picture = picture;
}

void MainWindow::buildButtons()
{
    const WindowDesign& design = MainWindowDesign;

    m_buttons.about = new QToolButton(this);
    m_buttons.about->setObjectName(QLatin1String(design.about.name));
    m_buttons.about->setText(QString::fromUtf8(design.about.caption));
    m_buttons.about->setGeometry(design.about.geometry);
    m_buttons.about->setFocusPolicy(Qt::NoFocus);
    connect(m_buttons.about, &QToolButton::clicked, this, &MainWindow::showAbout);

    const auto pushButton = [this](const ButtonDesign& button) {
        auto* widget = new QPushButton(QString::fromUtf8(button.caption), this);
        widget->setObjectName(QLatin1String(button.name));
        widget->setGeometry(button.geometry);
        return widget;
    };
    m_buttons.calculate = pushButton(design.calculate);
    connect(m_buttons.calculate, &QPushButton::clicked, this, &MainWindow::calculate);
    m_buttons.quit = pushButton(design.quit);
    connect(m_buttons.quit, &QPushButton::clicked, this, &MainWindow::quit);
}

void MainWindow::buildTabOrder()
{
    // The page control first, its pages' drop-downs in band order, then
    // "Çıkış" before "Hesapla". Hidden pages drop out of the chain by themselves.
    QWidget* previous = m_pageControl;
    for (const PageControls& page : m_pages)
        for (QComboBox* combo : page.bands) {
            QWidget::setTabOrder(previous, combo);
            previous = combo;
        }
    QWidget::setTabOrder(previous, m_buttons.quit);
    QWidget::setTabOrder(m_buttons.quit, m_buttons.calculate);
}

void MainWindow::resetPages()
{
    for (const ResetStep& step : resetOrder()) {
        const PageControls& page = m_pages[step.page];
        if (step.control == ResetStep::Control::Band)
            page.bands[step.index]->setCurrentIndex(0);
        else
            setLabelCaption(page.results[step.index], idleCaptionOf(*page.layout, step.index));
    }
    ResetCalcState(m_calcState);
}

void MainWindow::calculate()
{
    WindowView view(*m_pageControl, m_pages);
    telvino::calculate(view, m_calcState, m_decimalSeparator.toStdString());
}

void MainWindow::quit()
{
    ResetCalcState(m_calcState);
    close();
}

void MainWindow::showAbout()
{
    showAboutBox(this);
}

void MainWindow::setDecimalSeparatorSource(std::function<QString()> source)
{
    m_separatorSource = std::move(source);
    readDecimalSeparator();
}

void MainWindow::readDecimalSeparator()
{
    const QString separator = m_separatorSource ? m_separatorSource() : QString();
    m_decimalSeparator = separator.isEmpty() ? QStringLiteral(".") : separator;
    refreshToolTips();
}

void MainWindow::refreshToolTips()
{
    const std::string separator = m_decimalSeparator.toStdString();
    for (const PageControls& page : m_pages)
        for (std::size_t band = 0; band < page.bands.size(); ++band) {
            QComboBox* combo = page.bands[band];
            for (int item = 1; item < combo->count(); ++item)
                combo->setItemData(item,
                    roleToolTip(page.layout->bands[band].role, combo->itemText(item).toStdString(),
                        separator),
                    Qt::ToolTipRole);
        }
}

void MainWindow::showBandColour(std::size_t pageIndex, std::size_t band)
{
    const PageControls& page = m_pages[pageIndex];
    if (!page.picture)
        return;
    QComboBox* combo = page.bands[band];
    const auto* colour
        = combo->currentIndex() > 0 ? displayColour(combo->currentText().toStdString()) : nullptr;
    page.picture->setBandColour(static_cast<int>(band), colour);
}

QString MainWindow::resultText() const
{
    const int index = m_pageControl->currentIndex();
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return {};
    QStringList lines;
    for (const QLabel* label : m_pages[static_cast<std::size_t>(index)].results)
        lines << label->text();
    return lines.join(QLatin1Char('\n'));
}

void MainWindow::copyResults() const
{
    QApplication::clipboard()->setText(resultText());
}

// The window's background is the palette's button face, the colour its
// buttons and pages share; false when it already is.
bool MainWindow::useButtonFace()
{
    QPalette face = palette();
    if (face.color(QPalette::Window) == face.color(QPalette::Button))
        return false;
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    return true;
}

void MainWindow::followPalette()
{
    // A new palette (a desktop switching to its dark scheme, say) keeps the
    // window's old face until it is taken from the new one; that change of
    // palette comes back here.
    if (useButtonFace())
        return;
    const QColor outline = swatchOutline(palette());
    if (outline == m_swatchOutline)
        return;
    m_swatchOutline = outline;
    SwatchCache swatches(outline);
    for (const PageControls& page : m_pages)
        for (QComboBox* combo : page.bands)
            for (int item = 0; item < combo->count(); ++item)
                if (const DisplayColour* colour
                    = displayColour(combo->itemText(item).toStdString()))
                    combo->setItemIcon(item, swatches.of(*colour));
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        readDecimalSeparator();
    else if (event->type() == QEvent::PaletteChange)
        followPalette();
    QWidget::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // restored from the task bar, not shown anew
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    resetPages();
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    showAbout();
}

} // namespace telvino
