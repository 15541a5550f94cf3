// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarkingsDialog.h"

#include "Artwork.h"
#include "BandComboBox.h"
#include "BandListModel.h"
#include "ColourSwatches.h"
#include "Descriptions.h"
#include "PrintedCodes.h"
#include "QtText.h"
#include "ResultAnnouncer.h"
#include "ValueTexts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace telvino {
namespace {

// What each kind's drawing shows, before the colours chosen, as the page
// pictures are described.
QString drawingDescription(const PageLayout& layout)
{
    // The count of bands alone picks the sentence. Any count other than three or six falls through
    // to the four-band inductor text, so a kind added with another count needs a case of its own
    // here.
    switch (layout.bands.size()) {
    case 3: return QStringLiteral("Üç renk bantlı dikey direnç çizimi.");
    case 6: return QStringLiteral("Altı renk bantlı dikey direnç çizimi.");
    default: return QStringLiteral("Dört renk bantlı dikey bobin çizimi.");
    }
}

// The choice "Direnç / Kondansatör / İkisi de", by button id.
constexpr std::array<std::optional<ComponentKind>, 3> FilterKinds{
    ComponentKind::Resistor, ComponentKind::Capacitor, std::nullopt};

QString joined(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts << fromUtf8(line);
    return texts.join(QLatin1Char('\n'));
}

// The plain text format stops Qt from looking for markup in the text, so a character such as <
// appears as it was written. Word wrap is only the starting state; buildKind() turns it off for
// its results.
QLabel* textLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

MarkingsDialog::MarkingsDialog(const SwatchCache& swatches, QWidget* parent)
    : QDialog(parent)
    , m_swatches(swatches)
{
    setObjectName(QStringLiteral("MarkingsDialog"));
    setWindowTitle(QStringLiteral("Diğer işaretler"));
    // Made before the two boxes, because the handlers they connect use it. Some of those handlers
    // already run during construction: adding the first entry to the kind drop-down changes its
    // index.
    m_announcer = new ResultAnnouncer(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildKinds());
    layout->addWidget(buildCode());
    layout->addStretch();

    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("close"));
    // Enter in the code field is no command: no button is the default.
    m_close->setAutoDefault(false);
    // Closing this way leaves m_choice as showEvent() reset it, so choice() holds a value only
    // after a page button was pressed.
    connect(m_close, &QPushButton::clicked, this, &MarkingsDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // Grows with the readings listed, and never cuts a button's text.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // Room for a reading with its maker's note on a line or two.
    resize(sizeHint().width() + 160, sizeHint().height());
}

MarkingsDialog::~MarkingsDialog() = default;

BandListModel* MarkingsDialog::bandList(BandRole role, ComponentKind kind)
{
    // A reference to the slot in the array, so that the assignment below stores the new model.
    // Bands with the same role and component kind share one model, while each drop-down keeps its
    // own current entry.
    BandListModel*& list = m_bandLists[indexOf(role)][indexOf(kind)];
    if (!list) {
        list = new BandListModel(role, kind, m_swatches, this);
        list->setDecimalSeparator(m_separator);
    }
    return list;
}

QWidget* MarkingsDialog::buildKinds()
{
    auto* box = new QGroupBox(QStringLiteral("Renk bantları"), this);
    box->setObjectName(QStringLiteral("kindsBox"));
    auto* form = new QFormLayout;
    // A drop-down of the window's own kind, so that a screen reader hears
    // the entry it shows as the focus arrives and as a key moves it.
    auto* kind = new BandComboBox(box);
    m_kind = kind;
    m_kind->setObjectName(QStringLiteral("kind"));
    m_kind->setAccessibleName(QStringLiteral("Tür"));
    connect(kind, &BandComboBox::focusEntered, this,
        [this] { m_announcer->announce(m_kind->currentText()); });
    // The index also changes when the first entry is added below and when showBands() sets it. The
    // check keeps the announcement to changes made while the drop-down is stepping.
    connect(kind, &QComboBox::currentIndexChanged, this, [this, kind] {
        if (kind->isStepping())
            m_announcer->announce(kind->currentText());
    });
    form->addRow(QStringLiteral("&Tür:"), m_kind);

    m_kinds = new QStackedWidget(box);
    m_kinds->setObjectName(QStringLiteral("kinds"));
    // Index k ties three things together: the part in m_parts, the drop-down's entry and the
    // stack's page. Both the connection below and showBands() rely on that. The layout has to be
    // set before buildKind(), which dereferences it at once.
    for (std::size_t k = 0; k < OtherKindCount; ++k) {
        m_parts[k].layout = &OtherBandKinds[k];
        m_kind->addItem(fromUtf8(OtherBandKinds[k].tabCaption));
        m_kinds->addWidget(buildKind(m_parts[k]));
    }
    // Connected once everything is added. By then the drop-down has moved to entry 0 by itself and
    // the stack shows its first widget, so the two start out in step.
    connect(m_kind, &QComboBox::currentIndexChanged, m_kinds, &QStackedWidget::setCurrentIndex);

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(form);
    layout->addWidget(m_kinds);
    return box;
}

QWidget* MarkingsDialog::buildKind(KindPart& part)
{
    const PageLayout& layout = *part.layout;
    const QString alias = fromUtf8(layout.alias);
    // Has no parent yet; the stack takes ownership when buildKinds() adds the returned sheet.
    auto* sheet = new QWidget;
    sheet->setObjectName(alias);
    auto* grid = new QGridLayout(sheet);
    grid->setContentsMargins(0, 0, 0, 0);
    for (std::size_t band = 0; band < layout.bands.size(); ++band) {
        // Captioned and described as the page's rows are.
        const QString caption = QStringLiteral("%1. Renk :").arg(band + 1);
        const QString meaning = bandRoleText(layout, band);
        auto* label = new QLabel(caption, sheet);
        label->setToolTip(meaning);
        auto* combo = new BandComboBox(sheet);
        combo->setObjectName(QStringLiteral("%1Band%2").arg(alias).arg(band + 1));
        combo->setModel(bandList(layout.bands[band].role, layout.kind));
        combo->setAccessibleName(caption);
        combo->setAccessibleDescription(meaning);
        label->setBuddy(combo);
        grid->addWidget(label, int(band), 0);
        grid->addWidget(combo, int(band), 1);
        // Connected after setModel(), which can move the index itself: bandChanged() reads
        // part.results, and that is still null in this loop. Capturing part by reference works
        // because the parts live in a member array and never move while the dialog exists.
        connect(combo, &QComboBox::currentIndexChanged, this,
            [this, &part, combo] { bandChanged(part, combo); });
        connect(combo, &BandComboBox::focusEntered, this, [this, combo] {
            if (combo->currentIndex() > 0)
                m_announcer->announce(combo->currentData(Qt::AccessibleDescriptionRole).toString());
        });
        part.bands.push_back(combo);
    }

    part.drawing = new QLabel(sheet);
    part.drawing->setObjectName(alias + QStringLiteral("Drawing"));
    part.drawing->setAccessibleName(fromUtf8(layout.tabCaption));
    part.drawing->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The drawing spans all the band rows, so its height does not push a single row apart from the
    // others.
    grid->addWidget(part.drawing, 0, 2, int(layout.bands.size()), 1, Qt::AlignLeft | Qt::AlignTop);
    // The width is taken from MaxBands rather than from this kind's own count, so the column's
    // minimum is the same on every sheet.
    grid->setColumnMinimumWidth(2, artwork::axialSize(MaxBands).width() + 12);
    grid->setColumnStretch(3, 1);

    // Empty until every band is chosen, and then said.
    part.results = textLabel(sheet, alias + QStringLiteral("Results"));
    part.results->setWordWrap(false); // short lines, each a fact of its own
    part.results->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longest: value, tolerance, coefficient, range, series,
    // the reversed reading and its warning; the dialog does not jump.
    part.results->setMinimumHeight(7 * part.results->fontMetrics().lineSpacing());
    part.results->setAccessibleName(QStringLiteral("Sonuçlar"));
    part.results->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Results start at row MaxBands whatever the kind. A three-band kind fills rows 0 to 2 and
    // leaves the rows up to there empty, and no count of bands can run into the results.
    const int below = int(MaxBands);
    grid->addWidget(part.results, below, 0, 1, 4);
    // A nested grid that keeps a fixed place for the page button, which updateKind() deletes and
    // makes anew.
    part.pageRow = new QGridLayout;
    grid->addLayout(part.pageRow, below + 1, 0, 1, 4);
    grid->setRowStretch(below + 2, 1);
    // Has to come last, since it uses the drop-downs, the drawing, the result label and the button
    // row. With no colour chosen yet it draws the blank part.
    updateKind(part);
    return sheet;
}

QWidget* MarkingsDialog::buildCode()
{
    auto* box = new QGroupBox(QStringLiteral("Basılı kod"), this);
    box->setObjectName(QStringLiteral("codeBox"));
    auto* form = new QFormLayout;
    m_code = new QLineEdit(box);
    m_code->setObjectName(QStringLiteral("codeEdit"));
    m_code->setAccessibleName(QStringLiteral("Kod"));
    m_code->setPlaceholderText(QStringLiteral("472, 4R7, 01C, 4n7J, 104K 2A, X7R"));
    m_code->setMaxLength(64);
    form->addRow(QStringLiteral("&Kod:"), m_code);

    auto* kinds = new QWidget(box);
    kinds->setObjectName(QStringLiteral("filter"));
    kinds->setAccessibleName(QStringLiteral("Okunacak tür"));
    auto* kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    m_filter = new QButtonGroup(this);
    const std::array<std::pair<const char*, QString>, 3> choices{{
        {"onlyResistors", QStringLiteral("Direnç")},
        {"onlyCapacitors", QStringLiteral("Kondansatör")},
        {"bothKinds", QStringLiteral("İkisi de")},
    }};
    // The button ids are the indices into FilterKinds, so both lists must keep the same order: id
    // 0 reads resistors, 1 capacitors and 2 both.
    for (std::size_t id = 0; id < choices.size(); ++id) {
        auto* choice = new QRadioButton(choices[id].second, kinds);
        choice->setObjectName(QLatin1String(choices[id].first));
        m_filter->addButton(choice, int(id));
        kindRow->addWidget(choice);
    }
    kindRow->addStretch();
    // The last id, 2, stands for both kinds. It is checked before idToggled is connected, so this
    // does not run updateCode() early.
    m_filter->button(int(FilterKinds.size() - 1))->setChecked(true);
    form->addRow(QStringLiteral("Okunacak tür:"), kinds);

    m_readings = new QWidget(box);
    m_readings->setObjectName(QStringLiteral("readings"));
    m_readings->setAccessibleName(QStringLiteral("Okumalar"));
    m_readingRows = new QGridLayout(m_readings);
    m_readingRows->setContentsMargins(0, 0, 0, 0);
    m_readingRows->setColumnStretch(0, 1);
    m_codeProblem = textLabel(box, QStringLiteral("codeProblem"));

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(form);
    layout->addWidget(m_readings);
    layout->addWidget(m_codeProblem);

    // The rows follow each change of the text at once, but speech is left to the announcer's
    // pause, so that a code being typed is not read out at every key.
    connect(m_code, &QLineEdit::textChanged, this, [this] {
        updateCode();
        m_announcer->announceAfterPause(m_codeSaid);
    });
    // Moving from one choice to another toggles two buttons, one off and one on. Only the one
    // switched on is handled, otherwise the list would be rebuilt twice.
    connect(m_filter, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked)
            return;
        const QString before = m_codeSaid;
        updateCode();
        if (m_codeSaid != before)
            m_announcer->announce(m_codeSaid);
    });
    // The first run, with the field still empty, hides both the list and the problem line. It
    // needs the widgets made above.
    updateCode();
    return box;
}

// Runs for every change of a band, including those showBands() makes. The entry itself is
// announced only while stepping, but a new result is announced whatever caused it.
void MarkingsDialog::bandChanged(KindPart& part, BandComboBox* combo)
{
    if (combo->isStepping()) {
        const QString meaning = combo->currentData(Qt::AccessibleDescriptionRole).toString();
        m_announcer->announce(meaning.isEmpty() ? notChosenText() : meaning);
    }
    const QString before = part.results->text();
    updateKind(part);
    // Said as they appear or change; the colour a key moved to comes first.
    if (const QString now = part.results->text(); !now.isEmpty() && now != before)
        m_announcer->announce(now);
}

// Works everything out from the drop-downs again, so it can be called at any time after
// buildKind() has made the widgets. It announces nothing; bandChanged() compares the texts before
// and after for that.
void MarkingsDialog::updateKind(KindPart& part)
{
    const PageLayout& layout = *part.layout;
    std::array<std::optional<Colour>, MaxBands> colours{};
    std::size_t given = 0;
    for (std::size_t band = 0; band < part.bands.size(); ++band) {
        const int entry = part.bands[band]->currentIndex();
        colours[band] = entry > 0
            ? itemColour(layout.bands[band].role, static_cast<std::size_t>(entry))
            : std::nullopt;
        // This keeps the position of the last chosen band, not how many are chosen. With only
        // bands 1 and 3 chosen, given ends as 3 and the blank second band stays inside the range
        // that is read.
        if (colours[band])
            given = band + 1;
    }
    // A band that may be left off counts as left off while it is blank.
    const std::size_t read = std::max(given, layout.fewestBands());
    // The span covers at least fewestBands() entries, so a blank among the required bands is
    // passed on as an empty colour and does not shorten the part.
    Reading reading = readChosenBands(layout, std::span(colours.data(), read));
    part.reading.reset();
    QString results;
    if (reading.complete()) {
        std::vector<std::string> lines = resultTexts(reading, m_separator);
        for (std::string& line : readingDetails(reading, m_separator))
            lines.push_back(std::move(line));
        results = joined(lines);
        // Moved from only after both text calls have used it. When the reading is incomplete,
        // part.reading stays empty and no page button is made below.
        part.reading = std::move(reading);
    }
    part.results->setText(results);

    // The button carries the choice of one reading, so it is replaced rather than updated.
    // Deleting the widget also takes it out of pageRow, and on the first run the pointer is null,
    // which delete accepts.
    delete part.toPage;
    part.toPage = part.reading ? pageButton(*part.reading, part.results->parentWidget()) : nullptr;
    if (part.toPage) {
        part.pageRow->addWidget(part.toPage, 0, 0, Qt::AlignLeft);
        // Shown now rather than when the layout gets to it, so that Tab
        // reaches it at once.
        part.toPage->setVisible(true);
        // After the last band, before the code field.
        QWidget::setTabOrder(part.bands.back(), part.toPage);
    }
    drawKind(part);
}

// Reads the drop-downs itself instead of taking colours from updateKind(), so that showEvent() and
// changeEvent() can redraw without replacing the results or the page button.
void MarkingsDialog::drawKind(KindPart& part)
{
    std::array<std::optional<Colour>, MaxBands> colours{};
    QStringList names;
    for (std::size_t band = 0; band < part.bands.size(); ++band) {
        const int entry = part.bands[band]->currentIndex();
        colours[band] = entry > 0
            ? itemColour(part.layout->bands[band].role, static_cast<std::size_t>(entry))
            : std::nullopt;
        // A blank band adds an empty name, which keeps each name at its band's position.
        names << (colours[band] ? part.bands[band]->currentText() : QString());
    }
    // On no colour of its own: the group box around it shades its inside.
    const artwork::Surface surface{
        QColor(Qt::transparent), palette().color(QPalette::WindowText), devicePixelRatioF()};
    // All of the kind's bands are passed, including blank ones at the end that updateKind() would
    // leave out of the reading.
    const QImage image = artwork::renderAxial(part.layout->kind == ComponentKind::Inductor
            ? artwork::Body::Inductor
            : artwork::Body::Resistor,
        std::span(colours.data(), part.bands.size()), surface);
    part.drawing->setPixmap(QPixmap::fromImage(image));
    part.drawing->setAccessibleDescription(drawingDescription(*part.layout) + QStringLiteral(" ")
        + chosenBandsText(names) + QStringLiteral("."));
}

void MarkingsDialog::updateCode()
{
    // takeAt() returns null once the grid is empty, which ends the loop. A layout item does not
    // own its widget, so both have to be deleted.
    while (QLayoutItem* item = m_readingRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QString problem;
    QStringList said;
    const QString typed = m_code->text();
    if (!typed.trimmed().isEmpty()) {
        // checkedId() is -1 when no button is checked. The max() turns that into 0, as a negative
        // id cast to size_t would index far outside FilterKinds.
        const auto kind = FilterKinds[static_cast<std::size_t>(std::max(m_filter->checkedId(), 0))];
        const auto readings = readCode(typed.toStdString(), kind);
        if (!readings) {
            problem = fromUtf8(codeMessage(readings.error()));
        } else {
            // After the last choice of kind, before "Kapat".
            QWidget* previous = m_filter->buttons().back();
            for (std::size_t row = 0; row < readings->size(); ++row) {
                const Reading& reading = (*readings)[row];
                const QString line = fromUtf8(codeReadingLine(reading, m_separator));
                auto* label = textLabel(m_readings, QStringLiteral("reading%1").arg(row + 1));
                label->setText(line);
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                m_readingRows->addWidget(label, int(row), 0);
                label->setVisible(true);
                // A reading that no page can show gets a label only, and its second column stays
                // empty.
                if (QPushButton* button = pageButton(reading, m_readings)) {
                    // Replaces any name pageButton() gave, so that each row's button has a name of
                    // its own.
                    button->setObjectName(QStringLiteral("reading%1ToPage").arg(row + 1));
                    m_readingRows->addWidget(button, int(row), 1);
                    button->setVisible(true);
                    // Each button is chained to the one before it. If only rows 1 and 3 have
                    // buttons, Tab goes from the last choice of kind to row 1, then row 3, then
                    // the close button.
                    QWidget::setTabOrder(previous, button);
                    previous = button;
                }
                said << line;
            }
            // The close button is made after buildCode() has already run this method once. That
            // run has an empty field and does not get here, so the check only guards the order of
            // construction.
            if (m_close)
                QWidget::setTabOrder(previous, m_close);
        }
    }
    m_readings->setVisible(!said.isEmpty());
    m_codeProblem->setText(problem);
    m_codeProblem->setVisible(!problem.isEmpty());
    // Holds either the readings or the problem, and is empty for a blank field. The filter's
    // handler compares it before and after an update.
    m_codeSaid = said.isEmpty() ? problem : said.join(QLatin1Char('\n'));
}

std::optional<MarkingsDialog::Choice> MarkingsDialog::choiceFor(const Reading& reading)
{
    if (!reading.namesValue())
        return std::nullopt;
    // Of the pages whose bands show the value, the first that shows most
    // of what else the reading says (its tolerance, its voltage): 104K 2A
    // goes to the five-band capacitor page, which has both.
    std::optional<Choice> best;
    // Starts below zero so that a page showing nothing beyond the value, with a count of 0, can
    // still be chosen.
    int bestShown = -1;
    for (const std::int32_t index : pagesShowing(reading.value, reading.kind())) {
        const PageLayout& page = PageLayouts[static_cast<std::size_t>(index)];
        const auto value = encodeValue(page, reading.value);
        if (!value)
            continue;
        // Begins with the colours of the value alone. Bands that get no colour in the loop below
        // stay empty, which leaves them unchanged on the page.
        Choice choice{.page = page.index, .colours = value->chosen()};
        int shown = 0;
        // The other bands where the reading says what they stand for and
        // the band's table has it; the others are left as they are.
        for (std::size_t band = valueBandCount(page); band < page.bands.size(); ++band) {
            std::optional<Decimal> wanted;
            switch (bandMeaning(page, band)) {
            case BandMeaning::Tolerance: wanted = reading.tolerance; break;
            case BandMeaning::Voltage: wanted = reading.voltage; break;
            default: break;
            }
            if (!wanted)
                continue;
            // A tolerance or voltage that the band's table lacks is neither set nor counted; the
            // page stays a candidate for its value.
            if (const auto colour = encodeBand(page.bands[band].role, *wanted)) {
                choice.colours[band] = *colour;
                ++shown;
            }
        }
        // Strictly greater, so the earlier page wins a tie: with counts of 1, 2 and 2 the second
        // page is taken.
        if (shown > bestShown) {
            best = choice;
            bestShown = shown;
        }
    }
    return best;
}

QPushButton* MarkingsDialog::pageButton(const Reading& reading, QWidget* parent)
{
    const auto choice = choiceFor(reading);
    if (!choice)
        return nullptr;
    auto* button = new QPushButton(goToPageText(PageLayouts[std::size_t(choice->page)]), parent);
    if (reading.page)
        button->setObjectName(fromUtf8(reading.page->alias) + QStringLiteral("ToPage"));
    button->setAutoDefault(false);
    // The choice is copied into the handler because the reading it came from may be gone by the
    // time of the click; in updateCode() the readings are local. It is stored before accept(),
    // whose signals may lead a listener straight to choice().
    connect(button, &QPushButton::clicked, this, [this, choice = *choice] {
        m_choice = choice;
        accept();
    });
    return button;
}

void MarkingsDialog::showBands(const PageLayout& kind, const ChosenColours& colours)
{
    for (std::size_t k = 0; k < m_parts.size(); ++k) {
        KindPart& part = m_parts[k];
        // Compared by address, so the argument has to be the element of OtherBandKinds itself. An
        // equal copy matches no part and nothing happens.
        if (part.layout != &kind)
            continue;
        m_kind->setCurrentIndex(int(k));
        for (std::size_t band = 0; band < part.bands.size(); ++band) {
            const auto entry
                = colours[band] ? entryOf(kind.bands[band].role, *colours[band]) : std::nullopt;
            // Each index that really changes goes through bandChanged(), which brings the results,
            // the button and the drawing up to date, so no further call is needed here. A colour
            // the band's list lacks leaves the band blank, as entry 0.
            part.bands[band]->setCurrentIndex(entry ? int(*entry) : 0);
        }
        return;
    }
}

void MarkingsDialog::setDecimalSeparator(const QString& separator)
{
    // An empty separator falls back to the point.
    const std::string wanted = separator.isEmpty() ? std::string(".") : separator.toStdString();
    if (wanted == m_separator)
        return;
    m_separator = wanted;
    // Slots not yet used are null. A list made later takes m_separator in bandList().
    for (const auto& lists : m_bandLists)
        for (BandListModel* list : lists)
            if (list)
                list->setDecimalSeparator(m_separator);
    // Calls updateKind() directly, not bandChanged(), so the rewritten results are not announced.
    for (KindPart& part : m_parts)
        updateKind(part);
    updateCode();
}

void MarkingsDialog::showEvent(QShowEvent* event)
{
    // Cleared before the dialog appears, so that a choice from an earlier opening is not taken for
    // a new one.
    m_choice.reset();
    QDialog::showEvent(event);
    // Drawn for the screen the dialog now opens on.
    for (KindPart& part : m_parts)
        drawKind(part);
}

void MarkingsDialog::changeEvent(QEvent* event)
{
    // The swatches are drawn anew for a new palette (the window does that),
    // and the drawings sit on the dialog's own colour.
    if (event->type() == QEvent::PaletteChange) {
        for (const auto& lists : m_bandLists)
            for (BandListModel* list : lists)
                if (list)
                    list->swatchesChanged();
        // A part has no drawing until buildKind() has run, and drawKind() would dereference the
        // null pointer.
        for (KindPart& part : m_parts)
            if (part.drawing)
                drawKind(part);
    }
    QDialog::changeEvent(event);
}

} // namespace telvino
