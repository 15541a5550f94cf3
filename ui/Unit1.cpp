// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "AboutBox.h"
#include "ColourSwatches.h"
#include "Decoder.h"
#include "DesignFont.h"
#include "PictureBox.h"
#include "pictures/Pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <string>

// Builds the main window, whose tabbed pages hold colour-band drop-downs, result labels and a
// picture, and connects them to the calculation core. The constructor walks the core's page
// layouts beside a local table of member pointers and records what it makes in m_pages, through
// which later code finds a page's controls. Choosing a band colour updates the picture, while the
// calculate button gives the core a view that reads the choices and writes the captions. A page
// change or a fresh show puts the pages and the shared calculation record back to idle. The
// decimal separator feeds both the calculation and the tooltips.
TForm1* Form1 = nullptr;
// One record serves all the pages: Button3Click hands it to the core, and page changes, fresh
// shows and Button2Click clear it.
telvino::CalcState CalcState;

// Supplies the window's own record to the core's function of the same name, so callers here need
// no argument.
void ResetCalcState()
{
    telvino::ResetCalcState(CalcState);
}

namespace {

using telvino::PageLayouts;
using telvino::PictureBox;

using Combo = QComboBox* TForm1::*;
using Label = QLabel* TForm1::*;
using Picture = PictureBox* TForm1::*;

// Everything below is in pixels at 96 dpi; Qt's high-DPI scaling does the rest.
constexpr QSize ClientSize(366, 266);
// Spans the full width and leaves 266 - 233 = 33 pixels below it for the buttons, which run from y
// 237 to 262.
constexpr QRect PageControlRect(0, 0, 366, 233);
// Relative to the page's sheet, as are the band, result and picture positions below.
constexpr QPoint HeadingPos(7, 8);
constexpr QSize ComboSize(145, 21);

// The label lies 6 to 8 pixels lower than its drop-down, so that the text sits near the middle of
// the 21-pixel box.
struct BandRow {
    QPoint label;
    QPoint combo;
};
// Shared by the pages and indexed by band, so a four-band page uses the first four rows. The last
// drop-down ends at 146 + 21 = 167, just above the results, which start at y 172.
constexpr BandRow BandRows[telvino::MaxBands] = {
    {{19, 30}, {83, 22}},
    {{19, 54}, {83, 47}},
    {{19, 79}, {83, 72}},
    {{18, 103}, {83, 97}},
    {{18, 128}, {83, 122}},
    {{18, 152}, {83, 146}},
};

// One row per page, parallel to the core's page layouts: the members that
// hold the page's controls, bands and results in the same order there.
struct PageWidgets {
    // Pointers to members let one building routine fill differently named fields: buildPage
    // applies them to the window with ->*.
    QWidget* TForm1::*sheet;
    const char* sheetName;
    Label heading;
    const char* headingName;
    // An initializer_list does not own its elements. It works here because PageRows is initialised
    // in place at namespace scope, which keeps the backing arrays alive as long as the table;
    // assigning a new list to a row later would leave it dangling.
    std::initializer_list<std::pair<Label, const char*>> bandLabels;
    // Needs an entry for each band of the core's layout, because buildPage counts by the layout
    // and does not check for the end of this list.
    std::initializer_list<Combo> bands;
    // In the layout's result order, not top to bottom: on TabSheet4, Label39 at (121, 190) comes
    // before Label33 at (9, 190). The point is the label's place on the sheet.
    std::initializer_list<std::pair<Label, QPoint>> results;
    Picture picture;
    QRect pictureBox;
    const char* pictureDescription;
};

// Row p is used together with PageLayouts[p] and becomes tab p, so reordering one table without
// the other would pair controls with the wrong page.
const PageWidgets PageRows[telvino::PageCount] = {
    {&TForm1::TabSheet1, "TabSheet1", &TForm1::Label3, "Label3",
        {{&TForm1::Label4, "Label4"}, {&TForm1::Label5, "Label5"}, {&TForm1::Label6, "Label6"},
            {&TForm1::Label7, "Label7"}},
        {&TForm1::cb1, &TForm1::CB2, &TForm1::CB3, &TForm1::CB4},
        {{&TForm1::Label1, {9, 172}}, {&TForm1::Label2, {9, 190}}}, &TForm1::Image1,
        {233, 21, 105, 105},
        "Dört renk bantlı dikey direnç çizimi; her banttan sola bir çizgi çıkar."},
    {&TForm1::TabSheet2, "TabSheet2", &TForm1::Label10, "Label10",
        {{&TForm1::Label11, "Label11"}, {&TForm1::Label12, "Label12"},
            {&TForm1::Label13, "Label13"}, {&TForm1::Label14, "Label14"},
            {&TForm1::Label15, "Label15"}},
        {&TForm1::cb5_1, &TForm1::cb5_2, &TForm1::cb5_3, &TForm1::cb5_4, &TForm1::cb5_5},
        {{&TForm1::Lbl3, {9, 172}}, {&TForm1::Lbl4, {9, 190}}}, &TForm1::Image2,
        {233, 21, 105, 121},
        "Beş renk bantlı dikey direnç çizimi; her banttan sola bir çizgi çıkar."},
    {&TForm1::TabSheet3, "TabSheet3", &TForm1::Label16, "Label16",
        {{&TForm1::Label17, "Label17"}, {&TForm1::Label18, "Label18"},
            {&TForm1::Label19, "Label19"}, {&TForm1::Label20, "Label20"}},
        {&TForm1::ComboBox6, &TForm1::ComboBox7, &TForm1::ComboBox8, &TForm1::ComboBox9},
        {{&TForm1::Label8, {9, 172}}, {&TForm1::Label9, {9, 190}}}, &TForm1::Image3,
        {231, 31, 121, 81},
        "Dört yatay renk bantlı, iki bacaklı kondansatör çizimi; her banttan sola bir çizgi "
        "çıkar."},
    {&TForm1::TabSheet4, "TabSheet4", &TForm1::Label21, "Label21",
        {{&TForm1::Label22, "Label22"}, {&TForm1::Label23, "Label23"},
            {&TForm1::Label24, "Label24"}, {&TForm1::Label25, "Label25"},
            {&TForm1::Label26, "Label26"}},
        {&TForm1::ComboBox1, &TForm1::ComboBox2, &TForm1::ComboBox3, &TForm1::ComboBox4,
            &TForm1::ComboBox5},
        {{&TForm1::Label34, {9, 172}}, {&TForm1::Label39, {121, 190}},
            {&TForm1::Label33, {9, 190}}},
        &TForm1::Image4, {231, 31, 121, 113},
        "Beş yatay renk bantlı, iki bacaklı kondansatör çizimi; her banttan sola bir çizgi "
        "çıkar."},
    {&TForm1::TabSheet5, "TabSheet5", &TForm1::Label27, "Label27",
        {{&TForm1::Label28, "Label28"}, {&TForm1::Label29, "Label29"},
            {&TForm1::Label30, "Label30"}, {&TForm1::Label31, "Label31"},
            {&TForm1::Label32, "Label32"}, {&TForm1::Label37, "Label37"}},
        {&TForm1::ComboBox10, &TForm1::ComboBox11, &TForm1::ComboBox12, &TForm1::ComboBox13,
            &TForm1::ComboBox14, &TForm1::ComboBox15},
        {{&TForm1::Label36, {9, 172}}, {&TForm1::Label40, {121, 190}}, {&TForm1::Label35, {9, 190}},
            {&TForm1::Label41, {121, 172}}},
        &TForm1::Image5, {231, 31, 121, 129},
        "Altı yatay renk bantlı, iki bacaklı kondansatör çizimi; her banttan sola bir çizgi "
        "çıkar."},
};

// The reset on show and page change goes through the controls in this order.
constexpr Combo ResistorCombos[] = {
    &TForm1::cb1,
    &TForm1::CB2,
    &TForm1::CB3,
    &TForm1::CB4,
    &TForm1::cb5_1,
    &TForm1::cb5_2,
    &TForm1::cb5_3,
    &TForm1::cb5_4,
    &TForm1::cb5_5,
};
// Goes by result rather than by page: the first result of both resistor pages, then the second of
// both.
constexpr Label ResistorLabels[] = {&TForm1::Label1, &TForm1::Lbl3, &TForm1::Label2, &TForm1::Lbl4};
// Not in page order: ComboBox1 to 5 belong to the five-band page, 6 to 9 to the four-band page and
// 10 to 15 to the six-band page.
constexpr Combo CapacitorCombos[] = {
    &TForm1::ComboBox1,
    &TForm1::ComboBox2,
    &TForm1::ComboBox3,
    &TForm1::ComboBox4,
    &TForm1::ComboBox5,
    &TForm1::ComboBox6,
    &TForm1::ComboBox7,
    &TForm1::ComboBox8,
    &TForm1::ComboBox9,
    &TForm1::ComboBox10,
    &TForm1::ComboBox11,
    &TForm1::ComboBox12,
    &TForm1::ComboBox13,
    &TForm1::ComboBox14,
    &TForm1::ComboBox15,
};
// Covers the 2 + 3 + 4 = 9 result labels of the capacitor pages. A result label added to PageRows
// must be added here too, or it would keep its old text after a reset.
constexpr Label CapacitorLabels[] = {
    &TForm1::Label9,
    &TForm1::Label8,
    &TForm1::Label33,
    &TForm1::Label34,
    &TForm1::Label35,
    &TForm1::Label36,
    &TForm1::Label39,
    &TForm1::Label41,
    &TForm1::Label40,
};

// Passes the length explicitly, because a string_view need not end in a null character.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The labels are placed by coordinates and no layout manages them, so the size must follow the
// text by hand; otherwise a longer result would be cut off at the old width.
void setCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->adjustSize();
}

// Plain text keeps a caption from being read as markup. The label takes its size from the font it
// inherits, so the parent should already have its final font.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, QPoint pos)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->move(pos);
    label->adjustSize();
    return label;
}

// The five tabs were designed to fit side by side in the window's width with
// the narrow padding of the original toolkit; the default style pads wider
// and would cut the last tab off.
class CompactTabStyle final : public QProxyStyle {
public:
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Narrows just the horizontal padding of a tab; the other metrics still come from the
        // underlying style.
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Shared by the closed box's painting and the popup, so that a swatch looks the same in both.
constexpr QSize SwatchSize(12, 12);

// A band's drop-down list. Setting the icon size up front would make Qt build
// every list's popup while the window is made; the size is given to the
// painting here and to the popup when it first opens instead.
class BandCombo final : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        // True until the first opening. The size is set before the base call so that the popup
        // opens with it.
        if (iconSize() != SwatchSize)
            setIconSize(SwatchSize);
        QComboBox::showPopup();
    }

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override
    {
        QComboBox::initStyleOption(option);
        // Must follow the base call, which fills in the widget's own icon size; until the first
        // popup that is not yet SwatchSize.
        option->iconSize = SwatchSize;
    }
};

// Double-clicks inside the page control go nowhere, as on any other
// control: only the window's own free area and the pictures open About.
class PageControl final : public QTabWidget {
public:
    using QTabWidget::QTabWidget;

protected:
    // Accepting the event stops it from travelling up to TForm1, whose own handler would open the
    // About box.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
};

// The idle caption of a result label, found through the core's layouts.
QString idleCaptionOf(const TForm1& form, const QLabel* label)
{
    // Finds the label by pointer, since the caption depends on both its result and its page's
    // component kind. The position in page.results is also the position in the layout's results.
    for (std::size_t p = 0; p < telvino::PageCount; ++p) {
        const auto& page = form.page(p);
        for (std::size_t r = 0; r < page.results.size(); ++r)
            if (page.results[r] == label)
                return fromUtf8(
                    telvino::idleCaption(page.layout->results[r].result, page.layout->kind));
    }
    // Reached for a label that belongs to no page; the reset would then blank it.
    return {};
}

// Lets the core read and write the window's controls.
class WindowView final : public telvino::FormView {
public:
    // Keeps a reference, so the form must outlive the view. Button3Click makes one on the stack
    // for a single calculation.
    explicit WindowView(TForm1& form)
        : m_form(form)
    { }

    // Tabs are added in page order, so the tab index doubles as the page index.
    std::int32_t activePageIndex() const override { return m_form.PageControl1->currentIndex(); }

    int itemIndex(const telvino::PageLayout& page, std::size_t band) const override
    {
        // Band numbers follow the order in which buildPage stored the drop-downs. Item 0 is the
        // entry the reset selects.
        return m_form.page(static_cast<std::size_t>(page.index)).bands[band]->currentIndex();
    }

    std::string displayedText(const telvino::PageLayout& page, std::size_t band) const override
    {
        return m_form.page(static_cast<std::size_t>(page.index))
            .bands[band]
            ->currentText()
            .toStdString();
    }

    // The leading :: is needed: inside the class the plain name would find this member instead of
    // the free helper that also resizes the label.
    void setCaption(
        const telvino::PageLayout& page, std::size_t result, std::string_view text) override
    {
        ::setCaption(
            m_form.page(static_cast<std::size_t>(page.index)).results[result], fromUtf8(text));
    }

private:
    TForm1& m_form;
};

} // namespace

// The order of steps matters. The tab order and the separator step both walk m_pages, so the pages
// come first. The page-change signal is connected last, because adding the first tab already emits
// it, and the reset would then go through control members that are still null.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_separatorSource([] { return QLocale::system().decimalPoint(); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Telvino"));
    // Set before the controls are made, because makeLabel measures its text in the inherited font.
    setFont(telvino::designFont());
    setWindowIcon(QIcon(QPixmap::fromImage(telvino::pictures::applicationIcon())));
    setFixedSize(ClientSize);
    QPalette face = palette();
    // Gives the window's free area the same button face as the sheets.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    PageControl1 = new PageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(PageControlRect);
    // With neither scroll buttons nor shortened captions, the tabs have to fit the width by
    // themselves, hence the compact style below.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setElideMode(Qt::ElideNone);
    auto* tabStyle = new CompactTabStyle;
    // setStyle() does not take ownership, so the parent is what deletes the style.
    tabStyle->setParent(PageControl1);
    PageControl1->tabBar()->setStyle(tabStyle);

    // Shared by the pages so that they can draw on the same swatches. It may end with the
    // constructor, since the drop-down items hold their own copies of the icons.
    telvino::SwatchCache swatches;
    for (std::size_t index = 0; index < telvino::PageCount; ++index)
        buildPage(index, swatches);
    buildButtons();
    buildTabOrder();
    // Comes after the pages because it also writes the tooltips of their items.
    readDecimalSeparator();

    // Belongs to the window, so the copy key is not tied to one particular control having the
    // focus.
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &TForm1::copyResults);
    connect(PageControl1, &QTabWidget::currentChanged, this,
        [this] { PageControl1Change(PageControl1); });
}

TForm1::~TForm1()
{
    // Clears the global only if it points here, so destroying another instance does not disturb
    // it. Button2Click relies on a stale pointer not being left behind.
    if (Form1 == this)
        Form1 = nullptr;
}

// Creates one page from the two tables: the core's layout gives captions, names and roles, and
// PageRows gives the members and positions. Each control is stored twice, in its named member and
// in the page's record.
void TForm1::buildPage(std::size_t index, telvino::SwatchCache& swatches)
{
    const telvino::PageLayout& layout = PageLayouts[index];
    const PageWidgets& row = PageRows[index];
    Page& page = m_pages[index];
    page.layout = &layout;

    auto* sheet = new QWidget;
    sheet->setObjectName(QLatin1String(row.sheetName));
    sheet->setAutoFillBackground(true); // button face, as the pictures' background
    this->*row.sheet = sheet;
    page.sheet = sheet;
    // The sheet joins the page control before its labels are made, so that it has inherited the
    // window's font by the time they are measured.
    PageControl1->addTab(sheet, fromUtf8(layout.tabCaption));

    this->*row.heading = makeLabel(
        sheet, QLatin1String(row.headingName), QStringLiteral("Renk Seçimi Yapınız :"), HeadingPos);

    // These iterators advance in step with the band counter, which stops at the layout's band
    // count.
    auto bandLabel = row.bandLabels.begin();
    auto member = row.bands.begin();
    for (std::size_t band = 0; band < layout.bands.size(); ++band, ++bandLabel, ++member) {
        const telvino::BandLayout& bandLayout = layout.bands[band];
        // Bands are counted from 0 here and from 1 on screen, so band 0 reads "1. Renk :".
        QLabel* label = makeLabel(sheet, QLatin1String(bandLabel->second),
            QStringLiteral("%1. Renk :").arg(band + 1), BandRows[band].label);
        // -> binds tighter than ->*, so the member pointer is taken from the pair first and then
        // applied to this window.
        this->*bandLabel->first = label;

        auto* combo = new BandCombo(sheet);
        combo->setObjectName(fromUtf8(bandLayout.comboName));
        combo->setGeometry(QRect(BandRows[band].combo, ComboSize));
        combo->setMaxVisibleItems(11);
        for (std::size_t item = 0; item < telvino::itemCount(bandLayout.role); ++item) {
            // Dereferenced without a check, which holds as long as item stays below itemCount()
            // for the same role.
            const auto text = *telvino::itemText(bandLayout.role, layout.kind, item);
            // An entry whose text has no display colour is added without a swatch.
            if (const telvino::DisplayColour* colour = telvino::displayColour(text))
                combo->addItem(swatches.of(*colour), fromUtf8(text));
            else
                combo->addItem(fromUtf8(text));
        }
        label->setBuddy(combo);
        combo->setAccessibleName(label->text());
        // Connected after the entries are in, because adding the first one moves the index from -1
        // to 0 and would emit the signal. The lambda keeps the page and band numbers and looks the
        // controls up when it runs.
        connect(combo, &QComboBox::currentIndexChanged, this,
            [this, index, band] { showBandColour(index, band); });
        this->*(*member) = combo;
        // The position in this vector is the band number used by WindowView, refreshToolTips and
        // showBandColour.
        page.bands.push_back(combo);
    }

    auto result = row.results.begin();
    // Walks the layout and the row together, so the row needs a label and position for each result
    // of the layout.
    for (std::size_t r = 0; r < layout.results.size(); ++r, ++result) {
        const telvino::ResultLayout& resultLayout = layout.results[r];
        // The value labels are designed with the result caption; the reset
        // puts their idle caption in before the window is first seen.
        const auto caption = resultLayout.result == telvino::Result::Value
            ? telvino::resultCaption(resultLayout.result, layout.kind)
            : telvino::idleCaption(resultLayout.result, layout.kind);
        QLabel* label
            = makeLabel(sheet, fromUtf8(resultLayout.labelName), fromUtf8(caption), result->second);
        this->*result->first = label;
        page.results.push_back(label);
    }

    auto* picture = new PictureBox(static_cast<int>(index), sheet);
    picture->setObjectName(QStringLiteral("Image%1").arg(index + 1));
    picture->setGeometry(row.pictureBox);
    picture->setAccessibleName(fromUtf8(layout.tabCaption));
    picture->setAccessibleDescription(QString::fromUtf8(row.pictureDescription));
    picture->setStoredImage(telvino::pictures::embeddedPicture(static_cast<int>(index)));
    connect(
        picture, &PictureBox::doubleClicked, this, [this, picture] { SpeedButton1Click(picture); });
    this->*row.picture = picture;
    // Set last; until then showBandColour returns early for this page.
    page.picture = picture;
}

void TForm1::buildButtons()
{
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Hakkında"));
    SpeedButton1->setGeometry(29, 237, 75, 25);
    // Clicking it leaves the keyboard focus where it was, and Tab skips it, which is why
    // buildTabOrder does not place it.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });

    Button3 = new QPushButton(QStringLiteral("Hesapla"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(158, 237, 75, 25);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(Button3); });

    Button2 = new QPushButton(QStringLiteral("Çıkış"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(239, 237, 75, 25);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
}

void TForm1::buildTabOrder()
{
    // The page control first, its pages' drop-downs in band order, then
    // "Çıkış" before "Hesapla". Hidden pages drop out of the chain by themselves.
    QWidget* previous = PageControl1;
    // Links neighbours pairwise, with previous carried from one page to the next, so the last
    // drop-down of a page leads to the first of the following page.
    for (const Page& page : m_pages)
        for (QComboBox* combo : page.bands) {
            QWidget::setTabOrder(previous, combo);
            previous = combo;
        }
    // Here previous is the last drop-down of the last page.
    QWidget::setTabOrder(previous, Button2);
    QWidget::setTabOrder(Button2, Button3);
}

// Resets all the pages, not just the one now shown. Going back to item 0 emits a change signal
// where a colour was chosen, and showBandColour then takes that colour off the picture.
void TForm1::PageControl1Change(QObject*)
{
    for (const Combo combo : ResistorCombos)
        (this->*combo)->setCurrentIndex(0);
    for (const Label label : ResistorLabels)
        setCaption(this->*label, idleCaptionOf(*this, this->*label));
    for (const Combo combo : CapacitorCombos)
        (this->*combo)->setCurrentIndex(0);
    for (const Label label : CapacitorLabels)
        setCaption(this->*label, idleCaptionOf(*this, this->*label));
    ::ResetCalcState();
}

void TForm1::Button3Click(QObject*)
{
    // The core reads the active page and its choices through this view and writes the result
    // captions back through it, so no result is returned here.
    WindowView view(*this);
    telvino::calculate(view, CalcState, m_decimalSeparator.toStdString());
}

void TForm1::Button2Click(QObject*)
{
    ::ResetCalcState();
    // Closes the window the global points to, which need not be this one, and does nothing when it
    // is null.
    if (Form1)
        Form1->close();
}

void TForm1::SpeedButton1Click(QObject*)
{
    telvino::showAboutBox(this);
}

// Takes effect at once for the tooltips and the next calculation; results already on screen keep
// their text. An empty function is allowed and gives ".".
void TForm1::setDecimalSeparatorSource(std::function<QString()> source)
{
    m_separatorSource = std::move(source);
    readDecimalSeparator();
}

void TForm1::readDecimalSeparator()
{
    // Calling an empty std::function would throw, so it is tested first. An empty answer from the
    // source falls back to "." as well.
    const QString separator = m_separatorSource ? m_separatorSource() : QString();
    m_decimalSeparator = separator.isEmpty() ? QStringLiteral(".") : separator;
    refreshToolTips();
}

void TForm1::refreshToolTips()
{
    const std::string separator = m_decimalSeparator.toStdString();
    for (const Page& page : m_pages)
        for (std::size_t band = 0; band < page.bands.size(); ++band) {
            QComboBox* combo = page.bands[band];
            // Skips item 0, the entry that stands for no chosen colour. Running this again
            // overwrites the earlier tooltips, which is how a new separator reaches them.
            for (int item = 1; item < combo->count(); ++item)
                combo->setItemData(item,
                    telvino::roleToolTip(page.layout->bands[band].role,
                        combo->itemText(item).toStdString(), separator),
                    Qt::ToolTipRole);
        }
}

void TForm1::showBandColour(std::size_t pageIndex, std::size_t band)
{
    const Page& page = m_pages[pageIndex];
    if (!page.picture)
        return;
    QComboBox* combo = page.bands[band];
    // Index 0 is the unchosen entry and -1 means no selection; both give a null colour, as does a
    // text without a display colour.
    const auto* colour = combo->currentIndex() > 0
        ? telvino::displayColour(combo->currentText().toStdString())
        : nullptr;
    page.picture->setBandColour(static_cast<int>(band), colour);
}

QString TForm1::resultText() const
{
    const int index = PageControl1->currentIndex();
    // The tab widget reports -1 when it has no current page, which must not be used as an index.
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return {};
    QStringList lines;
    // Lines follow the layout's order, so texts that share a row on screen still end up on
    // separate lines.
    for (const QLabel* label : m_pages[static_cast<std::size_t>(index)].results)
        lines << label->text();
    return lines.join(QLatin1Char('\n'));
}

void TForm1::copyResults() const
{
    // Copies whatever the labels say, so before a calculation the idle captions go to the
    // clipboard.
    QApplication::clipboard()->setText(resultText());
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        readDecimalSeparator();
    QWidget::changeEvent(event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // restored from the task bar, not shown anew
    // Centres the window on its first show only, so that a later show leaves it where the user
    // moved it.
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* screen = this->screen()) {
            // Uses the frame rather than the client area, so the title bar counts towards the
            // centring; move() likewise expects the frame's corner.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // Showing the window does not emit a page change, so the reset is called directly. It also
    // replaces the design captions that buildPage gave the value labels.
    PageControl1Change(this);
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    SpeedButton1Click(this);
}
