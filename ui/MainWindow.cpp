// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "AboutBox.h"
#include "AccessibleInterfaces.h"
#include "BandComboBox.h"
#include "BandListModel.h"
#include "ColourSwatches.h"
#include "Descriptions.h"
#include "DesignFont.h"
#include "MarkingsDialog.h"
#include "PageTabWidget.h"
#include "PageTable.h"
#include "PhotoDialog.h"
#include "PictureBox.h"
#include "Pictures.h"
#include "QtText.h"
#include "ResultAnnouncer.h"
#include "ValueDialog.h"
#include "ValueTexts.h"
#include "WindowView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>

#include <string>

namespace telvino {
namespace {

// How long a short message near the drop-downs stays.
constexpr int NoticeMilliseconds = 4000;

// The files "Fotoğraftan oku" takes, by their name; the reader looks at
// what they hold.
bool isPhotoFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")
        || suffix == QLatin1String("png");
}

std::optional<QString> droppedPhoto(const QMimeData& data)
{
    for (const QUrl& url : data.urls())
        if (isPhotoFile(url))
            return url.toLocalFile();
    return std::nullopt;
}

QString idleCaptionOf(const PageLayout& layout, std::size_t result)
{
    return fromUtf8(idleCaption(layout.results[result].result, layout.kind));
}

// What a band's entry stands for, as its list entry says it.
QString entryMeaning(const QComboBox& band)
{
    const QString meaning = band.currentData(Qt::AccessibleDescriptionRole).toString();
    return meaning.isEmpty() ? notChosenText() : meaning;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_swatches(swatchOutline(palette()))
    , m_separatorSource([] { return QLocale::system().decimalPoint(); })
{
    installAccessibleInterfaces(&staticMetaObject);
    const WindowDesign& design = MainWindowDesign;
    setObjectName(QLatin1String(design.name));
    setWindowTitle(QString::fromUtf8(design.title));
    // The font comes before every control, which is then made with it: a
    // drop-down told of a new font builds its list there and then.
    setFont(designFont());
    setWindowIcon(QIcon(QPixmap::fromImage(pictures::applicationIcon())));
    setFixedSize(design.clientSize);
    useButtonFace();
    setAutoFillBackground(true);
    setAcceptDrops(true);

    m_pageControl = new PageTabWidget(this);
    m_pageControl->setObjectName(QLatin1String(design.pageControl));
    m_pageControl->setGeometry(design.pageControlGeometry);

    buildActions();
    for (std::size_t index = 0; index < PageCount; ++index)
        buildPage(index);
    m_captionSizes.clear(); // later captions are laid out as they come
    buildButtons();
    buildTabOrder();
    buildShortcuts();
    readDecimalSeparator();
    m_announcer = new ResultAnnouncer(this);

    connect(m_pageControl, &QTabWidget::currentChanged, this, &MainWindow::resetPages);
    // A click on a tab comes before the page changes.
    connect(m_pageControl->tabBar(), &QTabBar::tabBarClicked, this, &MainWindow::announcePage);
}

MainWindow::~MainWindow() = default;

QLabel* MainWindow::makeLabel(
    QWidget* parent, const char* name, const QString& caption, QPoint position)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->move(position);
    // Every label has the window's font, so a caption needs the same size
    // wherever it stands.
    if (const auto known = m_captionSizes.constFind(caption); known != m_captionSizes.cend()) {
        label->resize(*known);
    } else {
        label->adjustSize();
        m_captionSizes.insert(caption, label->size());
    }
    return label;
}

BandListModel* MainWindow::bandList(BandRole role, ComponentKind kind)
{
    BandListModel*& list = m_bandLists[indexOf(role)][indexOf(kind)];
    if (!list)
        list = new BandListModel(role, kind, m_swatches, this);
    return list;
}

void MainWindow::buildPage(std::size_t index)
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
    sheet->setContextMenuPolicy(Qt::ActionsContextMenu);
    sheet->addActions({m_actions.valueToColours, m_actions.otherMarkings, m_actions.readPhoto,
        m_actions.copy, m_actions.paste});
    page.sheet = sheet;
    m_pageControl->addTab(sheet, fromUtf8(layout.tabCaption));

    makeLabel(sheet, design.heading, QString::fromUtf8(HeadingCaption), HeadingPosition);

    for (std::size_t band = 0; band < layout.bands.size(); ++band) {
        const QString caption = QStringLiteral("%1. Renk :").arg(band + 1);
        const QString meaning = bandRoleText(layout, band);
        QLabel* label
            = makeLabel(sheet, design.bands[band].label, caption, BandRowPlaces[band].label);
        label->setToolTip(meaning);

        auto* combo = new BandComboBox(sheet);
        combo->setObjectName(QLatin1String(design.bands[band].comboBox));
        combo->setGeometry(QRect(BandRowPlaces[band].comboBox, BandComboBoxSize));
        combo->setMaxVisibleItems(static_cast<int>(MaxItemCount));
        combo->setModel(bandList(layout.bands[band].role, layout.kind));
        label->setBuddy(combo);
        combo->setAccessibleName(caption);
        combo->setAccessibleDescription(meaning);
        connect(combo, &QComboBox::currentIndexChanged, this,
            [this, index, band] { bandChanged(index, band); });
        // A band reached says its colour after its name, as a native list
        // would; a blank one has nothing to add.
        connect(combo, &BandComboBox::focusEntered, this, [this, combo] {
            if (combo->currentIndex() > 0)
                m_announcer->announce(entryMeaning(*combo));
        });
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
    picture->setStoredImage(pictures::embeddedPicture(static_cast<int>(index)));
    connect(picture, &PictureBox::doubleClicked, this, &MainWindow::showAbout);
    page.picture = picture;
    describePicture(index);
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

void MainWindow::buildActions()
{
    const auto action = [this](const QString& text, QKeySequence keys, auto slot) {
        auto* item = new QAction(text, this);
        item->setShortcut(keys);
        item->setShortcutVisibleInContextMenu(true);
        connect(item, &QAction::triggered, this, slot);
        addAction(item);
        return item;
    };
    m_actions.valueToColours = action(QStringLiteral("&Değerden renkler…"),
        QKeySequence(Qt::CTRL | Qt::Key_F), &MainWindow::showValueDialog);
    m_actions.otherMarkings = action(QStringLiteral("Diğer &işaretler…"),
        QKeySequence(Qt::CTRL | Qt::Key_K), &MainWindow::showMarkingsDialog);
    m_actions.readPhoto = action(QStringLiteral("&Fotoğraftan oku…"),
        QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::choosePhoto);
    m_actions.copy = action(
        QStringLiteral("Sonuçları &kopyala"), QKeySequence::Copy, &MainWindow::copyResults);
    m_actions.paste
        = action(QStringLiteral("Değeri &yapıştır"), QKeySequence::Paste, &MainWindow::pasteValue);
}

void MainWindow::buildShortcuts()
{
    const auto add = [this](QKeySequence keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    add(QKeySequence(Qt::Key_F1), &MainWindow::showAbout);
    add(QKeySequence(Qt::CTRL | Qt::Key_Q), &MainWindow::quit);
    add(QKeySequence(Qt::CTRL | Qt::Key_W), &MainWindow::quit);
    // Page switching from anywhere in the window: a focused drop-down would
    // otherwise take Ctrl+PgDn as "last entry".
    add(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { switchPage(1); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [this] { switchPage(-1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { switchPage(1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { switchPage(-1); });
    // Alt+1 ... Alt+6 go to that band of the active page; the band labels
    // keep their designed texts, so they carry no mnemonic for it.
    for (std::size_t band = 0; band < MaxBands; ++band)
        add(QKeySequence(Qt::ALT | (Qt::Key_1 + static_cast<int>(band))),
            [this, band] { focusBand(band); });
}

void MainWindow::resetPages()
{
    // Results about to go from their labels are not what the announcement
    // says any more either.
    for (std::size_t page = 0; page < PageCount; ++page) {
        if (m_results[page] != Results::Idle)
            m_announcer->withdraw(resultsText(page));
        m_shown[page].reset();
        // Idle first: the bands put back below do not make results out of
        // date that are about to go.
        setResults(page, Results::Idle);
    }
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
    const std::string separator = m_decimalSeparator.toStdString();
    Calculation calculation = calculatePage(view, m_calcState, separator);
    const auto active = activePage();
    if (!active)
        return;
    const PageControls& page = m_pages[*active];
    switch (calculation.outcome) {
    case CalcOutcome::Calculated:
        m_shown[*active] = ShownReading{std::move(*calculation.reading), separator};
        setResults(*active, Results::Current);
        m_announcer->announce(resultsText(*active));
        break;
    case CalcOutcome::BlankBand:
        // Nothing is written; the first band still to choose gets the focus
        // so that keyboard and screen-reader users learn where to go.
        for (QComboBox* combo : page.bands)
            if (combo->currentIndex() == 0) {
                combo->setFocus(Qt::OtherFocusReason);
                break;
            }
        break;
    case CalcOutcome::NoPage: break;
    }
}

void MainWindow::setResults(std::size_t pageIndex, Results results)
{
    const Results before = m_results[pageIndex];
    m_results[pageIndex] = results;
    if (before == results && results != Results::Current)
        return;
    const PageControls& page = m_pages[pageIndex];
    const QString note = results == Results::OutOfDate ? outOfDateText() : QString();
    for (QLabel* label : page.results) {
        // Out-of-date results are drawn in the palette's disabled text colour.
        if (results == Results::OutOfDate) {
            // Only the text colour is the label's own; every other role
            // still follows the window.
            const QColor disabled
                = label->palette().color(QPalette::Disabled, QPalette::WindowText);
            QPalette dimmed;
            dimmed.setColor(QPalette::Active, QPalette::WindowText, disabled);
            dimmed.setColor(QPalette::Inactive, QPalette::WindowText, disabled);
            label->setPalette(dimmed);
        } else if (before == Results::OutOfDate) {
            label->setPalette(QPalette());
        }
        label->setToolTip(note);
        label->setAccessibleDescription(note);
    }
    if (results == Results::Current)
        describeReading(pageIndex);
    // Said once, as the mark appears; the band that changed is said first.
    if (results == Results::OutOfDate)
        m_announcer->announce(note);
}

void MainWindow::describeReading(std::size_t pageIndex)
{
    // What the reading means, beside the value it is about: the range, the
    // standard series or the nearest standard values, and a warning when
    // the bands read backwards give another valid value.
    const PageControls& page = m_pages[pageIndex];
    const auto& shown = m_shown[pageIndex];
    QStringList lines;
    if (shown)
        for (const std::string& line : readingDetails(shown->reading, shown->separator))
            lines << fromUtf8(line);
    const QString meaning = lines.join(QLatin1Char('\n'));
    QLabel* value = page.results.front();
    value->setToolTip(meaning);
    value->setAccessibleDescription(meaning);
}

void MainWindow::bandChanged(std::size_t pageIndex, std::size_t band)
{
    const PageControls& page = m_pages[pageIndex];
    QComboBox* combo = page.bands[band];
    const int entry = combo->currentIndex();
    const auto colour = entry > 0
        ? itemColour(page.layout->bands[band].role, static_cast<std::size_t>(entry))
        : std::nullopt;
    page.picture->setBandColour(band, colour);
    describePicture(pageIndex);
    if (const auto* stepped = qobject_cast<const BandComboBox*>(combo);
        stepped && stepped->isStepping())
        m_announcer->announce(entryMeaning(*combo));
    if (m_results[pageIndex] == Results::Current)
        setResults(pageIndex, Results::OutOfDate);
}

void MainWindow::describePicture(std::size_t pageIndex)
{
    const PageControls& page = m_pages[pageIndex];
    QStringList colours;
    for (const QComboBox* combo : page.bands)
        colours << (combo->currentIndex() > 0 ? combo->currentText() : QString());
    page.picture->setAccessibleDescription(
        QString::fromUtf8(PageDesigns[pageIndex].pictureDescription) + QStringLiteral(" ")
        + chosenBandsText(colours) + QStringLiteral("."));
}

std::optional<std::size_t> MainWindow::activePage() const
{
    const int index = m_pageControl->currentIndex();
    if (index < 0 || index >= static_cast<int>(PageCount))
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

void MainWindow::switchPage(int step)
{
    const int count = m_pageControl->count();
    if (count <= 0)
        return;
    const int next = (m_pageControl->currentIndex() + step + count) % count;
    announcePage(next);
    m_pageControl->setCurrentIndex(next);
}

void MainWindow::announcePage(int index)
{
    // A focused tab bar has its new tab spoken as the focus. From anywhere
    // else the page is announced before it changes: the focus moves into
    // the new page as it does, and its caption is then heard first.
    if (index != m_pageControl->currentIndex() && !m_pageControl->tabBar()->hasFocus())
        m_announcer->announce(m_pageControl->tabText(index));
}

void MainWindow::focusBand(std::size_t band)
{
    const auto active = activePage();
    if (!active)
        return;
    const PageControls& page = m_pages[*active];
    if (band < page.bands.size())
        page.bands[band]->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::showNotice(const QString& text)
{
    // A short message beside the active page's drop-downs that goes away by
    // itself, as a tooltip does, and is announced.
    const auto active = activePage();
    QWidget* anchor = active ? m_pages[*active].bands.back() : static_cast<QWidget*>(m_pageControl);
    QToolTip::showText(
        anchor->mapToGlobal(QPoint(0, anchor->height() + 2)), text, anchor, {}, NoticeMilliseconds);
    // Orca speaks a tooltip only when asked to.
    m_announcer->announce(text);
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

void MainWindow::showValueDialog()
{
    const auto active = activePage();
    if (!active)
        return;
    ValueDialog dialog(PageLayouts[*active], m_decimalSeparator, m_swatches, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.choice())
        return;
    setColours(dialog.choice()->page, dialog.choice()->colours);
}

MarkingsDialog& MainWindow::markingsDialog()
{
    // Made on first use: start-up pays nothing for it. It then keeps what
    // was chosen and typed for the next time.
    if (!m_markings) {
        m_markings = new MarkingsDialog(m_swatches, this);
        connect(m_markings, &QDialog::accepted, this, [this] {
            if (const auto choice = m_markings->choice())
                setColours(choice->page, choice->colours);
        });
    }
    return *m_markings;
}

void MainWindow::showMarkingsDialog()
{
    markingsDialog();
    m_markings->setDecimalSeparator(m_decimalSeparator);
    if (m_markings->isVisible()) {
        m_markings->raise();
        m_markings->activateWindow();
        return;
    }
    m_markings->open();
}

void MainWindow::choosePhoto()
{
    QFileDialog files(this, QStringLiteral("Fotoğraftan oku"), m_photoFolder);
    files.setObjectName(QStringLiteral("PhotoFiles"));
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setNameFilters(
        {QStringLiteral("JPEG ve PNG resimleri (*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG)"),
            QStringLiteral("Bütün dosyalar (*)")});
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    const QString path = files.selectedFiles().front();
    m_photoFolder = QFileInfo(path).absolutePath();
    readPhotoFile(path);
}

void MainWindow::readPhotoFile(const QString& path)
{
    readPhoto(path, {});
}

void MainWindow::readPhotoImage(const QImage& image)
{
    readPhoto({}, image);
}

void MainWindow::readPhoto(const QString& path, const QImage& image)
{
    // Made when asked for, and the reader with it: a window that never
    // reads a photo never loads the image library behind it.
    PhotoDialog dialog(m_decimalSeparator, m_swatches, this);
    if (image.isNull())
        dialog.readFile(path);
    else
        dialog.readImage(image);
    if (dialog.exec() != QDialog::Accepted || !dialog.choice())
        return;
    const PhotoDialog::Choice choice = *dialog.choice();
    if (findPage(choice.page)) {
        setColours(choice.page, choice.colours);
        return;
    }
    // A three-band part: no page shows it, the other markings' dialog does,
    // with its value and tolerance as soon as it opens.
    if (choice.page >= 0 && std::size_t(choice.page) < BandKinds.size()) {
        markingsDialog().showBands(*BandKinds[std::size_t(choice.page)], choice.colours);
        showMarkingsDialog();
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data && (droppedPhoto(*data) || data->hasImage()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data)
        return;
    const auto path = droppedPhoto(*data);
    const QImage image
        = path || !data->hasImage() ? QImage() : qvariant_cast<QImage>(data->imageData());
    if (!path && image.isNull())
        return;
    event->acceptProposedAction();
    // The dialog is modal: it runs once the drop has ended, not inside it.
    QMetaObject::invokeMethod(
        this,
        [this, path, image] {
            if (path)
                readPhotoFile(*path);
            else
                readPhotoImage(image);
        },
        Qt::QueuedConnection);
}

void MainWindow::pasteValue()
{
    const auto active = activePage();
    if (!active)
        return;
    const PageLayout& layout = PageLayouts[*active];
    // An image with no text: a photo to read. Text wins, so that a value
    // copied from a program that adds a picture of it still pastes.
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    if (clipboard && clipboard->hasImage() && clipboard->text().trimmed().isEmpty()) {
        const QImage image = qvariant_cast<QImage>(clipboard->imageData());
        if (!image.isNull()) {
            readPhotoImage(image);
            return;
        }
    }
    // What Ctrl+C copies reads back too: the value line's caption is dropped.
    QString text = QApplication::clipboard()->text().trimmed();
    text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    const QString caption = fromUtf8(resultCaption(Result::Value, layout.kind)).trimmed();
    if (text.startsWith(caption))
        text = text.mid(caption.size()).trimmed();

    const std::string typed = text.toStdString();
    const std::string_view value[] = {typed};
    const auto colours = encodePageTexts(layout, value);
    if (!colours) {
        showNotice(
            fromUtf8(pageTextMessage(colours.error(), layout, m_decimalSeparator.toStdString())));
        return;
    }
    // Said before the bands change: a result they put out of date is said
    // after the colours.
    QStringList names;
    for (const Colour colour : colours->view())
        names << fromUtf8(colourName(colour));
    m_announcer->announce(coloursText(names));
    setColours(layout.index, colours->chosen());
}

void MainWindow::setColours(std::int32_t pageIndex, std::span<const std::optional<Colour>> colours)
{
    if (pageIndex < 0 || pageIndex >= static_cast<int>(PageCount))
        return;
    // Going to another page resets every page first, as any page change does.
    announcePage(pageIndex);
    m_pageControl->setCurrentIndex(pageIndex);
    const PageControls& page = m_pages[static_cast<std::size_t>(pageIndex)];
    for (std::size_t band = 0; band < colours.size() && band < page.bands.size(); ++band) {
        if (!colours[band])
            continue; // left as it is
        if (const auto entry = entryOf(page.layout->bands[band].role, *colours[band]))
            page.bands[band]->setCurrentIndex(static_cast<int>(*entry));
    }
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
    // The list entries' meanings are written with it.
    for (const auto& lists : m_bandLists)
        for (BandListModel* list : lists)
            if (list)
                list->setDecimalSeparator(m_decimalSeparator.toStdString());
}

QString MainWindow::resultsText() const
{
    const auto active = activePage();
    return active ? resultsText(*active) : QString();
}

QString MainWindow::resultsText(std::size_t page) const
{
    QStringList lines;
    if (const auto& shown = m_shown[page]) {
        for (const std::string& text : resultTexts(shown->reading, shown->separator))
            lines << fromUtf8(text);
    } else {
        const PageLayout& layout = *m_pages[page].layout;
        for (std::size_t result = 0; result < layout.results.size(); ++result)
            lines << idleCaptionOf(layout, result);
    }
    return lines.join(QLatin1Char('\n'));
}

void MainWindow::copyResults()
{
    if (const auto active = activePage(); active && m_results[*active] == Results::OutOfDate) {
        showNotice(QStringLiteral("Kopyalanmadı: sonuçlar güncel değil. Önce Hesapla'ya basın."));
        return;
    }
    QApplication::clipboard()->setText(resultsText());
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
    if (outline == m_swatches.outline())
        return;
    m_swatches = SwatchCache(outline);
    for (const auto& lists : m_bandLists)
        for (BandListModel* list : lists)
            if (list)
                list->swatchesChanged();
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

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter reach the window when the control with the focus has
    // no use for them (an open list takes them first): they press the
    // focused button, and calculate from anywhere else.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
        else
            calculate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    showAbout();
}

} // namespace telvino
