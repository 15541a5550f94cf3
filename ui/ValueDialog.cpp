// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueDialog.h"

#include "BandComboBox.h"
#include "ColourSwatches.h"
#include "Descriptions.h"
#include "PrintedCodes.h"
#include "QtText.h"
#include "ResultAnnouncer.h"
#include "ValueParser.h"
#include "ValueTexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace telvino {
namespace {

// Turns a typed component value into band colours for one page. Each edit runs updatePreview,
// which parses the text, encodes it for the page and refreshes the swatches, printed codes,
// problem text and buttons from that outcome. The parsed value, its colours and a possible wider
// page are kept as members, and the two accepting actions rely on the latest preview having set
// them. Both store the page and colours in m_choice before the dialog closes. The drop-downs for
// the bands after the value contribute a colour only when one is picked.
QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The band of `page` that has `role` after the value bands, if any.
std::optional<std::size_t> otherBandOf(const PageLayout& page, BandRole role)
{
    // Starting after the value bands keeps them out of the search; the first match wins.
    for (std::size_t band = valueBandCount(page); band < page.bands.size(); ++band)
        if (page.bands[band].role == role)
            return band;
    return std::nullopt;
}

} // namespace

// Builds the controls, connects them and runs the first preview by hand. The signals of the
// drop-downs and the value field are connected only after their initial contents are set.
ValueDialog::ValueDialog(
    const PageLayout& page, const QString& decimalSeparator, SwatchCache& swatches, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_separator(decimalSeparator.toStdString())
    , m_swatches(swatches)
{
    setObjectName(QStringLiteral("ValueDialog"));
    setWindowTitle(QStringLiteral("Değerden renkler"));
    m_announcer = new ResultAnnouncer(this);

    auto* form = new QFormLayout;
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("valueEdit"));
    m_value->setPlaceholderText(page.kind == ComponentKind::Resistor
            ? QStringLiteral("4k7, 4,7 kΩ, 470, 1M2")
            : QStringLiteral("100n, 4,7 nF, 470 (pF), 2u2"));
    m_value->setAccessibleName(page.kind == ComponentKind::Resistor ? QStringLiteral("Değer (Ohm)")
                                                                    : QStringLiteral("Değer (F)"));
    // The & makes D the field's Alt shortcut, since addRow() ties the label to the field.
    form->addRow(page.kind == ComponentKind::Resistor ? QStringLiteral("&Değer (Ohm):")
                                                      : QStringLiteral("&Değer (F):"),
        m_value);

    // One drop-down for each band after the value bands. Names count over the whole page: with
    // three value bands, the first one here is "band4".
    for (std::size_t band = valueBandCount(page); band < page.bands.size(); ++band) {
        const BandRole role = page.bands[band].role;
        auto* combo = new BandComboBox(this);
        combo->setObjectName(QStringLiteral("band%1").arg(band + 1));
        // Has to stay the first entry, because otherColour treats index 0 as no choice.
        combo->addItem(QStringLiteral("Olduğu gibi kalsın"));
        for (const Colour colour : roleColours(role))
            combo->addItem(m_swatches.of(colour),
                fromUtf8(colourMeaning(role, colour, m_separator)), fromUtf8(colourName(colour)));
        const QString label = capitalised(bandRoleText(page, band));
        combo->setAccessibleName(label);
        form->addRow(label + QStringLiteral(":"), combo);
        // Connected after the entries are added; otherwise the first of them would run
        // updatePreview before the swatch row and buttons exist.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
            if (combo->isStepping())
                m_announcer->announce(combo->currentText());
            updatePreview();
        });
        connect(combo, &BandComboBox::focusEntered, this,
            [this, combo] { m_announcer->announce(combo->currentText()); });
        // Entry n here belongs to band valueBandCount + n of the page; otherColour and choiceFor
        // depend on that.
        m_others.push_back(combo);
    }

    m_swatchRow = new QWidget(this);
    m_swatchRow->setObjectName(QStringLiteral("colours"));
    m_swatchLayout = new QHBoxLayout(m_swatchRow);
    m_swatchLayout->setContentsMargins(0, 0, 0, 0);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);

    m_widerPage = new QPushButton(this);
    m_widerPage->setObjectName(QStringLiteral("widerPage"));
    // Keeps this button from becoming the default when it gets the focus, so Enter stays with
    // m_apply.
    m_widerPage->setAutoDefault(false);
    m_widerPage->hide();
    connect(m_widerPage, &QPushButton::clicked, this, &ValueDialog::goToWiderPage);

    m_apply = new QPushButton(QStringLiteral("&Uygula"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    m_apply->setDefault(true);
    connect(m_apply, &QPushButton::clicked, this, &ValueDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &ValueDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_widerPage);
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(cancel);

    // The printed codes, under the colours. Made after the buttons, so that
    // Tab reaches the list (a screen reader then reads it) after them.
    m_codesRow = new QWidget(this);
    m_codesRow->setObjectName(QStringLiteral("codesRow"));
    auto* codesForm = new QFormLayout(m_codesRow);
    codesForm->setContentsMargins(0, 0, 0, 0);
    m_codes = new QLabel(m_codesRow);
    m_codes->setObjectName(QStringLiteral("codes"));
    m_codes->setTextFormat(Qt::PlainText);
    m_codes->setWordWrap(true);
    m_codes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_codes->setAccessibleName(QStringLiteral("Basılı kodlar"));
    codesForm->addRow(QStringLiteral("Basılı kodlar:"), m_codes);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_swatchRow);
    layout->addWidget(m_codesRow);
    layout->addWidget(m_problem);
    layout->addLayout(buttons);

    // textChanged also fires for changes made by code, so setValueText needs no preview call of
    // its own.
    connect(m_value, &QLineEdit::textChanged, this, &ValueDialog::updatePreview);
    // No text has changed yet, so this first run is what disables m_apply and hides the empty
    // rows.
    updatePreview();
    setMinimumWidth(sizeHint().width() + 80);
}

void ValueDialog::setValueText(const QString& text)
{
    m_value->setText(text);
}

void ValueDialog::updatePreview()
{
    // Cleared first, so that a failure at a later step cannot leave results of the previous text
    // behind.
    m_typed.reset();
    m_valueColours.reset();
    m_wider.reset();
    QString problem;
    const QString typed = m_value->text().trimmed();
    // Blank input counts as neither a value nor a mistake: no message appears and m_apply stays
    // disabled.
    if (!typed.isEmpty()) {
        const auto value = parseValue(typed.toStdString(), m_page.kind);
        if (!value) {
            problem = QString::fromStdString(parseMessage(value.error(), m_page.kind));
        } else {
            // Kept even if the page cannot show the value, because the printed codes and
            // goToWiderPage still need it.
            m_typed = *value;
            if (const auto colours = encodeValue(m_page, *value)) {
                m_valueColours = *colours;
            } else {
                problem
                    = QString::fromStdString(encodeMessage(colours.error(), m_page, m_separator));
                // May be empty too; then the problem is shown without an offer to change page.
                m_wider = colours.error().widerPage;
            }
        }
    }

    // Value colours come first, then the chosen others. A band left as it is adds no swatch, so a
    // later band's colour moves up one place. Without value colours the row stays empty, whatever
    // the drop-downs say.
    BandColours shown;
    if (m_valueColours) {
        shown = *m_valueColours;
        for (std::size_t other = 0; other < m_others.size(); ++other)
            if (const auto colour = otherColour(other))
                shown.push(*colour);
    }
    // Must run before the announcement below, which reads the accessible name that this call sets.
    showColours(shown.view());
    showCodes();

    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    // What the value gives, said when typing pauses: its colours or what is
    // wrong with it.
    m_announcer->announceAfterPause(m_valueColours ? m_swatchRow->accessibleName() : problem);
    m_apply->setEnabled(m_valueColours.has_value());
    if (m_wider) {
        m_widerPage->setText(goToPageText(PageLayouts[static_cast<std::size_t>(*m_wider)]));
        m_widerPage->show();
    } else {
        m_widerPage->hide();
    }
}

std::optional<Colour> ValueDialog::otherColour(std::size_t other) const
{
    // Covers both the first entry (0) and no selection (-1).
    const int entry = m_others[other]->currentIndex();
    if (entry <= 0)
        return std::nullopt; // left as it is
    // Turns a position among the drop-downs into a band of the page: with three value bands, other
    // 1 is band index 4.
    const BandRole role = m_page.bands[valueBandCount(m_page) + other].role;
    // The first entry leaves the band as it is; the colours follow in the
    // order of the band's drop-down.
    return itemColour(role, static_cast<std::size_t>(entry));
}

void ValueDialog::showColours(std::span<const Colour> colours)
{
    // takeAt() hands over the item but not its widget, so both are deleted. The stretch at the end
    // has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_swatchLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QStringList names;
    for (const Colour colour : colours) {
        const QString name = fromUtf8(colourName(colour));
        auto* entry = new QLabel(m_swatchRow);
        entry->setTextFormat(Qt::PlainText);
        auto* swatch = new QLabel(m_swatchRow);
        swatch->setPixmap(m_swatches.of(colour).pixmap(BandComboBox::SwatchSize));
        m_swatchLayout->addWidget(swatch);
        entry->setText(name);
        m_swatchLayout->addWidget(entry);
        names << name;
    }
    m_swatchLayout->addStretch();
    // Kept in step with the swatches, since updatePreview announces this name as the result.
    m_swatchRow->setAccessibleName(coloursText(names));
    m_swatchRow->setVisible(!colours.empty());
}

void ValueDialog::showCodes()
{
    // What is printed on a part of this value, whether or not the page's
    // bands can show it.
    QStringList lines;
    if (m_typed) {
        for (const PrintedCode& code : codesForValue(*m_typed, m_page.kind))
            lines << fromUtf8(printedCodeLine(code));
        // With no printed code for the value, a message takes the list's place, so the row is
        // hidden only when no value was parsed.
        if (lines.isEmpty())
            lines << fromUtf8(codesMessage(*m_typed, m_page.kind, m_separator));
    }
    m_codes->setText(lines.join(QLatin1Char('\n')));
    m_codesRow->setVisible(!lines.isEmpty());
}

// Combines the value's colours with the drop-down choices for the target page, which may differ
// from the page the dialog was opened for.
ValueDialog::Choice ValueDialog::choiceFor(const PageLayout& page, const BandColours& value) const
{
    Choice choice{.page = page.index};
    for (std::size_t band = 0; band < value.count; ++band)
        choice.colours[band] = value.colours[band];
    // The other bands keep their meaning on another page: the tolerance
    // chosen here is the tolerance there.
    for (std::size_t other = 0; other < m_others.size(); ++other) {
        // The role is looked up on the dialog's own page, because the same role can sit at another
        // band position on the target.
        const BandRole role = m_page.bands[valueBandCount(m_page) + other].role;
        const auto colour = otherColour(other);
        // A choice is dropped when the target page has no band of that role, and a band left as it
        // is is not written.
        if (const auto band = otherBandOf(page, role); band && colour)
            choice.colours[*band] = colour;
    }
    return choice;
}

void ValueDialog::accept()
{
    // Without colours for the typed value the dialog stays open.
    if (!m_valueColours)
        return;
    // Stored before the base call, which closes the dialog and lets the caller read the choice.
    m_choice = choiceFor(m_page, *m_valueColours);
    QDialog::accept();
}

void ValueDialog::goToWiderPage()
{
    const PageLayout* wider = m_wider ? findPage(*m_wider) : nullptr;
    if (!wider || !m_typed)
        return;
    // Encoded afresh for the wider page: a wider page is offered only when encoding for this page
    // failed, so m_valueColours is empty here.
    const auto colours = encodeValue(*wider, *m_typed);
    if (!colours)
        return;
    m_choice = choiceFor(*wider, *colours);
    QDialog::accept();
}

} // namespace telvino
