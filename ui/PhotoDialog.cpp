// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoDialog.h"

#include "BandComboBox.h"
#include "BandListModel.h"
#include "ColourSwatches.h"
#include "Descriptions.h"
#include "PhotoView.h"
#include "QtText.h"
#include "ResultAnnouncer.h"

#include "CandidateReading.h"
#include "PhotoLoader.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace telvino {
namespace {

// The kinds a photo is read as, in the order of the kind drop-down.
constexpr std::array<photo::MarkingKind, 3> Kinds{
    photo::MarkingKind::R4, photo::MarkingKind::R5, photo::MarkingKind::R3};

// The inverse of Kinds: gives a kind's position in the drop-down, which also indexes m_bands,
// m_doubtMarks and m_bandSheets. The two must change together: R4 breaks out to the final 0, R5 is
// 1 and R3 is 2, matching the array.
std::size_t kindIndex(photo::MarkingKind kind)
{
    switch (kind) {
    case photo::MarkingKind::R4: break;
    case photo::MarkingKind::R5: return 1;
    case photo::MarkingKind::R3: return 2;
    }
    return 0;
}

// Each stage of a reading as an equal share of the bar.
constexpr int StageCount = static_cast<int>(photo::Stage::Scoring) + 1;

// The fraction is clamped so that a stage can't run past its own share. Stage number 1 at fraction
// 0.5 gives 1.5 / StageCount of the bar; the cast cuts off decimals, so 100 is reached just when
// the last stage reports 1.0.
int percentOf(photo::Stage stage, double fraction)
{
    const double done = (static_cast<int>(stage) + std::clamp(fraction, 0.0, 1.0)) / StageCount;
    return static_cast<int>(done * 100);
}

QString candidateColours(const photo::Candidate& candidate)
{
    QStringList names;
    // A candidate without usable colours adds no names, and the result is an empty string.
    if (const auto colours = photo::coloursOf(candidate))
        for (const Colour colour : colours->view())
            names << fromUtf8(colourName(colour));
    return names.join(QStringLiteral(", "));
}

QString candidateText(const photo::Candidate& candidate)
{
    return fromUtf8(photo::pageOf(candidate.kind).tabCaption) + QStringLiteral(": ")
        + candidateColours(candidate);
}

// Copies the points, so the polygon stays valid after the reading it came from is gone. No points
// give an empty polygon.
QPolygonF polygonOf(std::span<const photo::Point> points)
{
    QPolygonF polygon;
    for (const photo::Point& point : points)
        polygon << QPointF(point.x, point.y);
    return polygon;
}

// The decoded pixels as an image to show; rows of a QImage are padded.
QImage imageOf(const photo::RgbImage& rgb)
{
    QImage image(rgb.width, rgb.height, QImage::Format_RGB888);
    // QImage is null when the size is invalid or its memory can't be had; there are then no rows
    // to write into, and the caller gets the null image.
    if (image.isNull())
        return image;
    // QImage aligns each row to four bytes while the decoded pixels have no gaps: at width 5 a row
    // holds 15 bytes of colour but takes 16 in the image. One copy of the whole block would
    // therefore shear the picture, so rows are copied one by one.
    const auto rowBytes = static_cast<std::size_t>(rgb.width) * 3;
    for (int y = 0; y < rgb.height; ++y)
        std::memcpy(image.scanLine(y), rgb.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
            rowBytes);
    return image;
}

// A pasted image as the reader takes pixels: 8-bit RGB, rows packed.
photo::RgbImage rgbOf(const QImage& pasted)
{
    // After this conversion a pixel is three bytes whatever format was pasted, which the row size
    // below relies on.
    const QImage image = pasted.convertToFormat(QImage::Format_RGB888);
    photo::RgbImage rgb;
    rgb.width = image.width();
    rgb.height = image.height();
    const auto rowBytes = static_cast<std::size_t>(rgb.width) * 3;
    rgb.pixels.resize(rowBytes * static_cast<std::size_t>(rgb.height));
    for (int y = 0; y < rgb.height; ++y)
        std::memcpy(rgb.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
            image.constScanLine(y), rowBytes);
    return rgb;
}

// A Turkish sentence's first letter in capitals by the language's own rule:
// "iki okuma" begins "İki", not "Iki".
QString sentenceStart(QString text)
{
    // Just the first letter is replaced, so capitals further on stay as they are. The check leaves
    // empty text empty.
    if (!text.isEmpty())
        text.replace(0, 1, QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(text.left(1)));
    return text;
}

// The colour a band's doubt names: the other colour, or empty for no band.
QString colourText(photo::ColourIndex index)
{
    // The range check comes before the cast, because an index at or above ColourCount stands for
    // no colour and has no enumerator to name.
    return index < ColourCount ? fromUtf8(colourName(static_cast<Colour>(index))) : QString();
}

// Falls back to the part's box when the reading has no finer outline, so that there is a shape to
// draw for the part. The spans look into the part itself; polygonOf copies from them before this
// returns.
QPolygonF outlineOf(const photo::PartReading& part)
{
    return polygonOf(part.outline.empty() ? std::span<const photo::Point>(part.box)
                                          : std::span<const photo::Point>(part.outline));
}

// A refusal made here, before the reader sees any pixels: just the reason is set, and the other
// members keep their defaults.
photo::Decline declined(photo::Failure reason)
{
    photo::Decline decline;
    decline.reason = reason;
    return decline;
}

} // namespace

// Creates every control once; the later methods fill, show and hide them. The order matters in
// places: widgets are made in the order Tab should visit them, and setKind and updateApply come
// last because they walk the sheets and drop-downs built before.
PhotoDialog::PhotoDialog(const QString& decimalSeparator, SwatchCache& swatches, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PhotoDialog"));
    setWindowTitle(QStringLiteral("Fotoğraftan oku"));
    m_announcer = new ResultAnnouncer(this);

    m_view = new PhotoView(this);
    m_view->setObjectName(QStringLiteral("photo"));
    m_view->setAccessibleName(QStringLiteral("Fotoğraf"));

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 100);
    m_progress->setAccessibleName(QStringLiteral("Okunuyor"));
    m_stop = new QPushButton(QStringLiteral("&Durdur"), this);
    m_stop->setObjectName(QStringLiteral("stop"));
    // Push buttons in a dialog take over Enter while they have the focus unless this is off. With
    // it off here and on the other buttons, Enter stays with the default button, "Uygula".
    m_stop->setAutoDefault(false);
    connect(m_stop, &QPushButton::clicked, this, &PhotoDialog::stop);
    m_progress->hide();
    m_stop->hide();
    // One shot for each reading: start() sets it going and finish() stops it, so a reading that
    // ends within the delay shows no bar at all.
    m_progressDelay.setSingleShot(true);
    m_progressDelay.setInterval(ProgressDelayMilliseconds);
    connect(&m_progressDelay, &QTimer::timeout, this, &PhotoDialog::revealProgress);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_stop);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    // QLabel would otherwise guess whether the text is markup; plain text is shown just as it
    // stands.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->hide();

    m_confidence = new QLabel(this);
    m_confidence->setObjectName(QStringLiteral("confidence"));
    m_confidence->setTextFormat(Qt::PlainText);
    m_confidence->hide();

    // Several parts in one photo: which one the drop-downs show. Made
    // before the kind, so that Tab reaches it first.
    m_partRow = new QWidget(this);
    m_partRow->setObjectName(QStringLiteral("partRow"));
    auto* partRow = new QHBoxLayout(m_partRow);
    partRow->setContentsMargins(0, 0, 0, 0);
    m_part = new BandComboBox(m_partRow);
    m_part->setObjectName(QStringLiteral("part"));
    m_part->setAccessibleName(QStringLiteral("Fotoğraftaki direnç"));
    auto* partLabel = new QLabel(QStringLiteral("&Fotoğraftaki direnç:"), m_partRow);
    partLabel->setBuddy(m_part);
    partRow->addWidget(partLabel);
    partRow->addWidget(m_part);
    partRow->addStretch();
    m_partRow->hide();
    // Also runs when code changes the index, so showProposal and pickPart block the signal while
    // they set the drop-down themselves.
    connect(m_part, &QComboBox::currentIndexChanged, this, &PhotoDialog::pickPart);
    connect(m_part, &BandComboBox::focusEntered, this,
        [this] { m_announcer->announce(m_part->currentText()); });

    auto* form = new QFormLayout;
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kind"));
    // Entries go in the order of Kinds, so that the current index can be used directly with Kinds
    // and with the arrays kept by kind.
    for (const photo::MarkingKind kind : Kinds)
        m_kind->addItem(fromUtf8(photo::pageOf(kind).tabCaption));
    m_kind->setAccessibleName(QStringLiteral("Tür"));
    auto* kindLabel = new QLabel(QStringLiteral("&Tür:"), this);
    kindLabel->setBuddy(m_kind);
    form->addRow(kindLabel, m_kind);
    // Collects the captions of both the kind's form and the bands' forms, to give them one width
    // further down.
    QList<QLabel*> captions{kindLabel};

    // One set of drop-downs per kind, as the page it goes to has them; the
    // other kind's is hidden and takes no room.
    const std::string separator = decimalSeparator.toStdString();
    for (const photo::MarkingKind kind : Kinds) {
        const PageLayout& page = photo::pageOf(kind);
        auto* sheet = new QWidget(this);
        sheet->setObjectName(QLatin1String(page.alias.data(), qsizetype(page.alias.size())));
        auto* rows = new QFormLayout(sheet);
        rows->setContentsMargins(0, 0, 0, 0);
        auto& combos = m_bands[kindIndex(kind)];
        for (std::size_t band = 0; band < page.bands.size(); ++band) {
            auto* combo = new BandComboBox(sheet);
            combo->setObjectName(QStringLiteral("band%1").arg(band + 1));
            // The model is a child of its drop-down and goes with it; setModel alone would not
            // pass on the ownership.
            auto* list = new BandListModel(page.bands[band].role, page.kind, swatches, combo);
            list->setDecimalSeparator(separator);
            combo->setModel(list);
            const QString caption = QStringLiteral("%1. Renk :").arg(band + 1);
            combo->setAccessibleName(caption);
            combo->setAccessibleDescription(bandRoleText(page, band));
            auto* label = new QLabel(caption, sheet);
            label->setBuddy(combo);
            // Beside the drop-down, what else a band in doubt may be.
            auto* doubt = new QLabel(sheet);
            doubt->setObjectName(QStringLiteral("band%1Doubt").arg(band + 1));
            doubt->setTextFormat(Qt::PlainText);
            doubt->hide();
            auto* field = new QHBoxLayout;
            field->addWidget(combo, 1);
            field->addWidget(doubt);
            rows->addRow(label, field);
            captions << label;
            // Pushed in step with the drop-down below, so that the same kind and band index finds
            // both. updateDoubts relies on the two lists having equal length.
            m_doubtMarks[kindIndex(kind)].push_back(doubt);
            connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
                // Changes made by setCandidate reach this handler too; there m_settingCandidate
                // cuts it short, and setCandidate does both updates once at the end.
                if (combo->isStepping())
                    m_announcer->announce(combo->currentText());
                // A reading's colours set at once are looked at once, after.
                if (m_settingCandidate)
                    return;
                updateDoubts();
                updateApply();
            });
            connect(combo, &BandComboBox::focusEntered, this, [this, combo] {
                // Works once: showProposal names this drop-down when the focus has yet to arrive,
                // and the first entry then speaks the whole proposal instead of one colour.
                // Clearing the pointer makes later visits speak the colour alone.
                if (combo == m_proposalFocus) {
                    m_proposalFocus = nullptr;
                    m_announcer->announce(m_proposalText);
                } else if (combo->currentIndex() > 0) {
                    m_announcer->announce(combo->currentText());
                }
            });
            combos.push_back(combo);
        }
        m_bandSheets[kindIndex(kind)] = sheet;
    }
    // The kind's row and the bands' rows are separate forms; one width for
    // their captions lines the drop-downs up.
    int captionWidth = 0;
    // Two passes: the widest caption must be known before any of them can be set to it.
    for (const QLabel* label : captions)
        captionWidth = std::max(captionWidth, label->sizeHint().width());
    for (QLabel* label : captions)
        label->setMinimumWidth(captionWidth);
    // setKind sets the index again, but to the value it already has, which emits nothing, so this
    // does not call itself in a loop.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int index) {
        setKind(index);
        updateApply();
    });
    // A click in the photo goes through the drop-down, whose change calls pickPart; both ways of
    // choosing a part thus share one path. Clicking the part already chosen changes no index and
    // does nothing.
    connect(m_view, &PhotoView::partClicked, m_part, &QComboBox::setCurrentIndex);

    // The readings one under the other: a three-band one beside a
    // five-band one would not fit side by side.
    auto* alternatives = new QHBoxLayout;
    auto* alternativeButtons = new QVBoxLayout;
    m_alternativesLabel = new QLabel(QStringLiteral("Başka okumalar:"), this);
    m_alternativesLabel->setObjectName(QStringLiteral("alternatives"));
    m_alternativesLabel->hide();
    alternatives->addWidget(m_alternativesLabel, 0, Qt::AlignTop);
    alternatives->addLayout(alternativeButtons);
    for (std::size_t i = 0; i < m_alternatives.size(); ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("alternative%1").arg(i + 1));
        button->setAutoDefault(false);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] {
            // The buttons are fixed in number while the readings behind them are replaced with
            // each part or decline, so the index is checked at the time of the click.
            if (i >= m_alternativeReadings.size())
                return;
            setCandidate(m_alternativeReadings[i]);
            m_announcer->announce(candidateText(m_alternativeReadings[i]));
        });
        alternativeButtons->addWidget(button, 0, Qt::AlignLeft);
        m_alternatives[i] = button;
        // The caption in line with the first reading's text.
        if (i == 0)
            m_alternativesLabel->setMinimumHeight(button->sizeHint().height());
    }
    alternatives->addStretch();

    m_apply = new QPushButton(QStringLiteral("&Uygula"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    // Makes Enter apply the colours; accept() checks again that no reading is under way.
    m_apply->setDefault(true);
    connect(m_apply, &QPushButton::clicked, this, &PhotoDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    // Leaves whatever is under way: unlike Esc, which first stops a reading.
    connect(cancel, &QPushButton::clicked, this, &PhotoDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(progressRow);
    layout->addWidget(m_message);
    layout->addWidget(m_partRow);
    layout->addWidget(m_confidence);
    layout->addLayout(form);
    for (QWidget* sheet : m_bandSheets)
        layout->addWidget(sheet);
    layout->addLayout(alternatives);
    layout->addLayout(buttons);

    // The kind drop-down already stands at 0 since its first entry was added, so no signal fires
    // here. The call is needed for its other half, which hides the sheets of the other kinds.
    setKind(0);
    updateApply();
}

PhotoDialog::~PhotoDialog()
{
    // The thread posts back to this dialog; it ends before the dialog does.
    if (m_job)
        m_job->cancel = true;
    // The flag set above is seen when the reader next reports progress, so this may wait until
    // then. Calls still queued have the dialog as their context, and Qt drops them with it.
    if (m_thread.joinable())
        m_thread.join();
}

void PhotoDialog::readFile(const QString& path)
{
    start({.path = path, .image = {}});
}

// A null image counts as no image: run() then turns to the path, which is empty here, and the
// reading ends as unreadable.
void PhotoDialog::readImage(const QImage& image)
{
    start({.path = {}, .image = image});
}

// Begins a reading from a clean state, whatever was shown or under way before. The old thread must
// be finished before the new one is assigned, since assigning to a std::thread that is still
// joinable ends the program.
void PhotoDialog::start(Source source)
{
    // Cancel comes before the join; the other way round the dialog would stand still until the old
    // reading had run its full course.
    if (m_job)
        m_job->cancel = true;
    if (m_thread.joinable())
        m_thread.join();
    // A new object for each reading: its address is what tells this reading's posts from those of
    // an earlier one still in the queue.
    m_job = std::make_shared<Job>();
    m_choice.reset();
    m_parts.clear();
    m_partRow->hide();
    // Emptied before updateDoubts, which then finds no band in doubt and takes down the old marks.
    m_doubts.clear();
    updateDoubts();
    m_alternativeReadings.clear();
    for (QPushButton* button : m_alternatives)
        button->hide();
    m_alternativesLabel->setText(QStringLiteral("Başka okumalar:"));
    m_alternativesLabel->hide();
    m_view->clearMarks();
    m_message->hide();
    m_confidence->hide();
    m_unsaidFailure.clear();
    m_progress->setValue(0);
    m_progress->hide();
    m_stop->hide();
    m_progressDelay.start();
    // A pasted image can be shown at once. A file has to be decoded first, and run() posts its
    // picture when that is done.
    if (!source.image.isNull())
        m_view->setImage(source.image);
    updateApply();
    // Where a proposal puts it, so that the dialog opens on the control it
    // will leave the focus on, whenever the reading ends; "Durdur" is a Tab
    // away, and Esc stops the reading from anywhere.
    bands().front()->setFocus(Qt::OtherFocusReason);
    // Last, once the state above is in place. The thread gets its own shared reference to the job,
    // so the cancel flag outlives a change of m_job.
    m_thread = std::thread(&PhotoDialog::run, this, m_job, std::move(source));
}

// The body of the reading thread: loads the reader, obtains pixels from the file or the pasted
// image, and has them read. Each way out posts one closing call, showFailure, showDecline or
// showProposal, and all of these reach finish(); a new way out must do the same, or the dialog
// would stay in its reading state.
void PhotoDialog::run(std::shared_ptr<Job> job, Source source)
{
    // Everything that touches the dialog goes back to its thread; a job
    // that was stopped or replaced says nothing more.
    const auto post = [this, job](auto show) {
        QMetaObject::invokeMethod(
            this,
            [this, job, show = std::move(show)] {
                // Compared when the call is delivered, in the dialog's thread, and not when it is
                // posted: a result queued just before start() made a new job is dropped.
                if (job == m_job)
                    show();
            },
            Qt::QueuedConnection);
    };
    const auto reader = photo::loadReader();
    if (!reader) {
        const QString text = fromUtf8(photo::loadFailureText(reader.error().error));
        post([this, text] { showFailure(text); });
        return;
    }
    const photo::ReaderApi& api = **reader;

    photo::RgbImage pixels;
    if (source.image.isNull()) {
        // The checks run from cheap to costly. A folder is refused as unreadable, and the size is
        // checked before the file is opened, so one above MaxFileBytes is not loaded into memory.
        const QFileInfo info(source.path);
        QFile file(source.path);
        std::optional<photo::Decline> refused;
        if (!info.exists() || !info.isFile())
            refused = declined(photo::Failure::Unreadable);
        else if (std::uint64_t(info.size()) > photo::MaxFileBytes)
            refused = declined(photo::Failure::TooLarge);
        else if (!file.open(QIODevice::ReadOnly))
            refused = declined(photo::Failure::Unreadable);
        QByteArray bytes;
        if (!refused)
            bytes = file.readAll();
        // A refusal from the checks above and one from the decoder become the same type here, so
        // that a single branch below reports both.
        auto decoded = refused
            ? Expected<photo::RgbImage, photo::Decline>(std::move(*refused))
            : api.decode({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                static_cast<std::size_t>(bytes.size())});
        if (!decoded) {
            post([this, decline = decoded.error()] { showDecline(decline); });
            return;
        }
        pixels = std::move(*decoded);
        // imageOf copies the pixels before the call is posted, so the dialog's picture and the
        // reader's input share no memory between the threads.
        post([this, image = imageOf(pixels)] { showImage(image); });
    } else {
        pixels = rgbOf(source.image);
    }

    // Called by the reader as it works: reports the stage and answers whether to go on, false
    // meaning stop. It looks at this thread's own job and not at m_job, which belongs to the
    // dialog's thread.
    const photo::ProgressHook progress = [&](photo::Stage stage, double fraction) {
        const int percent = percentOf(stage, fraction);
        post([this, percent] { showProgress(percent); });
        return !job->cancel.load();
    };
    const photo::Outcome outcome = api.readPixels(pixels, progress);
    // The result is copied into the posted call, because outcome is gone by the time the dialog's
    // thread runs it.
    if (outcome)
        post([this, proposal = *outcome] { showProposal(proposal); });
    else
        post([this, decline = outcome.error()] { showDecline(decline); });
}

// Asks and returns at once. m_job stays set, so the dialog counts as reading until the thread's
// closing call arrives and finish() runs.
void PhotoDialog::stop()
{
    if (m_job)
        m_job->cancel = true;
}

void PhotoDialog::showImage(const QImage& image)
{
    m_view->setImage(image);
    // The photo's proportions decide the dialog's height.
    adjustSize();
}

// The bar does not run back and stops one short of its maximum: at 40, a report of 30 leaves 40,
// and a report of 100 becomes 99. start() sets it back to 0 for the next reading.
void PhotoDialog::showProgress(int percent)
{
    // The bar ends as the result replaces it: a screen reader speaks 100 %
    // at once, just before the result.
    m_progress->setValue(std::clamp(percent, m_progress->value(), m_progress->maximum() - 1));
}

void PhotoDialog::revealProgress()
{
    // Reached from the delay timer and from changeEvent, so the reading may be over or the window
    // in the background by now.
    if (!isReading() || !isActiveWindow())
        return; // the activation brings it back here
    m_progress->show();
    m_stop->show();
}

void PhotoDialog::showProposal(const photo::Proposal& proposal)
{
    m_message->hide();
    // The proposal itself is part 0 and its other parts follow. The drop-down entries and the
    // outlines in the view are built in this same order, so one index serves all three.
    m_parts.assign(1, proposal);
    m_parts.insert(m_parts.end(), proposal.otherParts.begin(), proposal.otherParts.end());
    std::vector<QPolygonF> outlines;
    for (const photo::PartReading& part : m_parts)
        outlines.push_back(outlineOf(part));
    m_view->setParts(std::move(outlines), 0);
    {
        // Clearing and filling move the current index, which would otherwise run pickPart and
        // announce a part before the proposal is ready.
        const QSignalBlocker quiet(m_part);
        m_part->clear();
        for (std::size_t part = 0; part < m_parts.size(); ++part)
            m_part->addItem(photoPartText(part));
        m_part->setCurrentIndex(0);
    }
    m_partRow->setVisible(m_parts.size() > 1);
    showPart(0);

    m_proposalText = partText(0);
    if (m_parts.size() > 1)
        m_proposalText += QStringLiteral(". ") + photoPartsText(m_parts.size(), 0);
    // Before the dialog is active the focus has yet to land on the first
    // band, which says it then.
    if (isActiveWindow())
        m_announcer->announce(m_proposalText);
    finish();
    // Looked up after showPart, which may have changed the kind: the first band may now be on
    // another sheet than the one start() gave the focus to.
    BandComboBox* first = bands().front();
    // With the focus already there no entry event follows, and a pointer left set would speak this
    // proposal at some later visit instead of the band's colour.
    m_proposalFocus = first->hasFocus() ? nullptr : first;
    first->setFocus(Qt::OtherFocusReason);
}

// Takes down what an earlier result left, then offers the candidates the decline carries.
// showFailure comes last because it ends the reading.
void PhotoDialog::showDecline(const photo::Decline& decline)
{
    m_parts.clear();
    m_partRow->hide();
    m_doubts.clear();
    updateDoubts();
    m_confidence->hide();
    m_view->clearMarks();
    if (!decline.outline.empty())
        m_view->setOutline(polygonOf(decline.outline));
    // Even without a proposal, what the reader weighed is offered.
    m_alternativeReadings.clear();
    // Takes the first candidates that have colours, at most one for each button. Skipping the
    // others here leaves no gaps, so button i belongs to reading i.
    for (const photo::Candidate& candidate : decline.candidates)
        if (m_alternativeReadings.size() < m_alternatives.size() && photo::coloursOf(candidate))
            m_alternativeReadings.push_back(candidate);
    m_alternativesLabel->setText(QStringLiteral("Olası okumalar:"));
    m_alternativesLabel->setVisible(!m_alternativeReadings.empty());
    for (std::size_t i = 0; i < m_alternatives.size(); ++i) {
        QPushButton* button = m_alternatives[i];
        if (i < m_alternativeReadings.size()) {
            const QString text = candidateText(m_alternativeReadings[i]);
            // The ampersand makes the number a shortcut: "&1" answers to Alt+1. The accessible
            // name spells the same text without it.
            button->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(text));
            button->setAccessibleName(QStringLiteral("Olası okuma %1: %2").arg(i + 1).arg(text));
            button->show();
        } else {
            button->hide();
        }
    }
    showFailure(sentenceStart(fromUtf8(photo::failureText(decline.reason))));
}

void PhotoDialog::showFailure(const QString& text)
{
    const QString message = text + QStringLiteral(". Renkleri kendiniz seçebilirsiniz.");
    QString sentence = message;
    // Text from showDecline already starts with a capital by the Turkish rule and passes through
    // unchanged.
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    m_message->setText(sentence);
    m_message->show();
    // An announcement from a window in the background is held back; changeEvent speaks it when the
    // dialog becomes active.
    if (isActiveWindow())
        m_announcer->announce(sentence);
    else
        m_unsaidFailure = sentence;
    finish();
    m_kind->setFocus(Qt::OtherFocusReason);
}

// The common end of a reading, called in the dialog's thread from showProposal and showFailure.
void PhotoDialog::finish()
{
    // Comes first, so that nothing still queued from this job matches m_job any more and
    // updateApply below judges the state after the reading.
    m_job.reset();
    if (m_thread.joinable())
        m_thread.join(); // it has posted its last word and is ending
    m_progressDelay.stop();
    m_progress->hide();
    m_stop->hide();
    updateApply();
    // A slot connected directly runs here, before showProposal or showFailure has moved the focus.
    emit readingFinished();
}

// The drop-downs of the kind now chosen. An index of -1, for no choice, is clamped to the first
// kind.
const std::vector<BandComboBox*>& PhotoDialog::bands() const
{
    return m_bands[static_cast<std::size_t>(
        std::clamp(m_kind->currentIndex(), 0, static_cast<int>(KindCount) - 1))];
}

void PhotoDialog::setKind(std::int32_t kind)
{
    // If this changes the index, the handler calls setKind again with the same value; that inner
    // call emits nothing, and showing the sheets twice has no further effect.
    m_kind->setCurrentIndex(kind);
    for (std::size_t sheet = 0; sheet < m_bandSheets.size(); ++sheet)
        m_bandSheets[sheet]->setVisible(static_cast<std::int32_t>(sheet) == kind);
}

// Puts a candidate's colours in the drop-downs of its kind and brings that kind to the front. The
// other kinds' drop-downs keep what they had.
void PhotoDialog::setCandidate(const photo::Candidate& candidate)
{
    const std::size_t kind = kindIndex(candidate.kind);
    setKind(static_cast<std::int32_t>(kind));
    const PageLayout& page = photo::pageOf(candidate.kind);
    const auto colours = photo::coloursOf(candidate);
    auto& combos = m_bands[kind];
    // Without the flag each drop-down's change would update the doubts and the button while the
    // bands are still a mix of old and new colours.
    m_settingCandidate = true;
    for (std::size_t band = 0; band < combos.size(); ++band) {
        // Stays empty for a band beyond the candidate's colours, or for a colour the band's role
        // has no entry for; the drop-down then goes to entry 0, the blank one.
        std::optional<std::size_t> entry;
        if (colours && band < colours->count)
            entry = entryOf(page.bands[band].role, colours->colours[band]);
        combos[band]->setCurrentIndex(entry ? static_cast<int>(*entry) : 0);
    }
    m_settingCandidate = false;
    updateDoubts();
    updateApply();
}

void PhotoDialog::updateApply()
{
    // Looks at the chosen kind alone: colours left in a hidden sheet do not enable the button.
    bool any = false;
    for (const BandComboBox* combo : bands())
        any = any || combo->currentIndex() > 0;
    // Nothing to set while reading, nor before a band holds a colour.
    m_apply->setEnabled(!isReading() && any);
}

void PhotoDialog::accept()
{
    if (isReading())
        return;
    const PageLayout& page
        = photo::pageOf(Kinds[static_cast<std::size_t>(std::max(m_kind->currentIndex(), 0))]);
    Choice choice{.page = page.index};
    const auto& combos = bands();
    // Entry 0 is the blank one, so a band left blank gets no colour in the choice. itemColour
    // turns an entry back into a colour by the band's role, the reverse of entryOf in
    // setCandidate.
    for (std::size_t band = 0; band < combos.size(); ++band)
        if (const int entry = combos[band]->currentIndex(); entry > 0)
            choice.colours[band]
                = itemColour(page.bands[band].role, static_cast<std::size_t>(entry));
    // Stored before the dialog closes, so that whoever is told of the acceptance finds the choice
    // in place.
    m_choice = choice;
    QDialog::accept();
}

// Closes without waiting for the thread. It is joined later, by finish(), by the next start() or
// by the destructor.
void PhotoDialog::reject()
{
    stop();
    QDialog::reject();
}

void PhotoDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // While the delay still runs, the timer will show the bar itself; once it has run out in the
    // background, this is what brings the bar up.
    if (!m_progressDelay.isActive())
        revealProgress();
    if (!m_unsaidFailure.isEmpty()) {
        // After the activation has been handled: the dialog's name first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again on delivery: a new reading may have cleared the text, or the
                // window may have lost its activation. In the second case the text is kept for the
                // next time.
                if (m_unsaidFailure.isEmpty() || !isActiveWindow())
                    return;
                m_announcer->announce(m_unsaidFailure);
                m_unsaidFailure.clear();
            },
            Qt::QueuedConnection);
    }
}

void PhotoDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc during a reading stops the reading and keeps the dialog, so that
    // the person can still pick the colours; otherwise it leaves.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isReading()) {
        stop();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PhotoDialog::pickPart(int part)
{
    // The drop-down reports -1 when it is empty. Picking the part already shown is ignored, or it
    // would undo the person's own changes to the colours and repeat the announcement.
    if (part < 0 || std::size_t(part) >= m_parts.size() || std::size_t(part) == m_shownPart)
        return;
    if (m_part->currentIndex() != part) {
        const QSignalBlocker quiet(m_part);
        m_part->setCurrentIndex(part);
    }
    showPart(std::size_t(part));
    m_announcer->announce(
        photoPartText(std::size_t(part)) + QStringLiteral(": ") + partText(std::size_t(part)));
}

// Shows one part: its marks in the photo, its colours, confidence and other readings. The index
// must be within m_parts; pickPart checks it and showProposal passes 0 to a list that has at least
// one part.
void PhotoDialog::showPart(std::size_t index)
{
    const photo::PartReading& part = m_parts[index];
    m_shownPart = index;
    m_view->setChosenPart(int(index));
    std::vector<QPolygonF> marks;
    std::vector<bool> doubtful;
    QStringList doubts;
    for (std::size_t band = 0; band < part.marks.size(); ++band) {
        marks.push_back(polygonOf(part.marks[band].corners));
        // The marks and the band readings may differ in number; a mark with no reading behind it
        // counts as not in doubt.
        const bool inDoubt = band < part.bands.size() && photo::inDoubt(part.bands[band]);
        doubtful.push_back(inDoubt);
        if (inDoubt)
            doubts << QStringLiteral("%1. bant belirsiz").arg(band + 1);
    }
    m_view->setBands(std::move(marks), std::move(doubtful));
    // The view says nothing of its marks by itself, so they are put in words. With two parts,
    // index 1 and five marks this reads "2 direnç işaretli; 2. direncin gövdesi ve 5 bandı
    // işaretli".
    QString description = m_parts.size() > 1
        ? QStringLiteral("%1 direnç işaretli; %2 direncin gövdesi ve %3 bandı işaretli")
              .arg(m_parts.size())
              .arg(QStringLiteral("%1.").arg(index + 1))
              .arg(part.marks.size())
        : QStringLiteral("Gövde ve %1 bant işaretli").arg(part.marks.size());
    if (!doubts.isEmpty())
        description += QStringLiteral("; ") + doubts.join(QStringLiteral(", "));
    m_view->setAccessibleDescription(description);

    // Both are set before setCandidate, which calls updateDoubts and would otherwise mark the
    // bands by the previous part's doubts.
    m_doubts = part.bands;
    m_doubtReading = part.reading;
    setCandidate(part.reading);
    // Drop-downs that already showed these colours have not said so.
    updateDoubts();
    m_confidence->setText(
        QStringLiteral("Güven: ") + fromUtf8(photo::confidenceWord(part.valueConfidence)));
    m_confidence->show();

    m_alternativeReadings = part.alternatives;
    m_alternativesLabel->setText(QStringLiteral("Başka okumalar:"));
    m_alternativesLabel->setVisible(!m_alternativeReadings.empty());
    for (std::size_t i = 0; i < m_alternatives.size(); ++i) {
        QPushButton* button = m_alternatives[i];
        // The list is taken over whole here, so a reading without colours keeps its place and its
        // button is hidden; button i still belongs to reading i.
        if (i < m_alternativeReadings.size() && photo::coloursOf(m_alternativeReadings[i])) {
            const QString text = candidateText(m_alternativeReadings[i]);
            button->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(text));
            button->setAccessibleName(QStringLiteral("Başka okuma %1: %2").arg(i + 1).arg(text));
            button->show();
        } else {
            button->hide();
        }
    }
}

// The part as one spoken text: kind and colours, the confidence, then a sentence for each band in
// doubt.
QString PhotoDialog::partText(std::size_t index) const
{
    const photo::PartReading& part = m_parts[index];
    QString text = candidateText(part.reading) + QStringLiteral(". Güven: ")
        + fromUtf8(photo::confidenceWord(part.valueConfidence));
    for (std::size_t band = 0; band < part.bands.size(); ++band)
        if (photo::inDoubt(part.bands[band]))
            text
                += QStringLiteral(". ") + bandInDoubtText(band, colourText(part.bands[band].other));
    return text;
}

// Brings marks, tooltips and accessible descriptions into line with m_doubts and the colours now
// chosen. It goes through all kinds, so that marks left on a hidden sheet are taken down as well.
void PhotoDialog::updateDoubts()
{
    const std::size_t shown = kindIndex(m_doubtReading.kind);
    for (std::size_t kind = 0; kind < KindCount; ++kind) {
        const PageLayout& page = photo::pageOf(Kinds[kind]);
        bool marked = false;
        for (std::size_t band = 0; band < m_bands[kind].size(); ++band) {
            BandComboBox* combo = m_bands[kind][band];
            QLabel* mark = m_doubtMarks[kind][band];
            // Doubts belong to the kind that was proposed. With m_doubts empty, as after start()
            // or a decline, the size check makes every band free of doubt.
            const bool inDoubt = kind == shown && band < m_doubts.size()
                && band < m_doubtReading.bands.size() && photo::inDoubt(m_doubts[band]);
            QString doubt;
            if (inDoubt) {
                // Once the other colour is chosen, the one proposed is what
                // it may be instead.
                const QString proposed = colourText(m_doubtReading.bands[band]);
                const QString other = colourText(m_doubts[band].other);
                // If X was proposed and Y is the other colour, the mark names Y. Once Y is picked
                // in the drop-down, it names X; any further colour brings Y back.
                const bool otherChosen = !other.isEmpty() && combo->currentText() == other;
                doubt = bandDoubtText(otherChosen ? proposed : other);
            }
            // Set only what changes: each change is an event a screen reader
            // queues, and a proposal shown at once with every band's would
            // flood it until it drops the announcement among them.
            if (mark->text() != doubt) {
                mark->setText(doubt);
                mark->setToolTip(doubt);
            }
            // True when the mark's state is the wrong one: hidden though in doubt, or shown though
            // not. isHidden asks about the mark itself, whereas isVisible would be false for every
            // mark on a hidden sheet.
            if (mark->isHidden() == inDoubt)
                mark->setVisible(inDoubt);
            marked = marked || inDoubt;
            if (combo->toolTip() != doubt)
                combo->setToolTip(doubt);
            const QString description = inDoubt
                ? bandRoleText(page, band) + QStringLiteral(", ") + doubt
                : bandRoleText(page, band);
            if (combo->accessibleDescription() != description)
                combo->setAccessibleDescription(description);
        }
        // One column for the marks, so that the drop-downs keep one width:
        // as wide as the widest mark while any shows, none otherwise.
        int widest = 0;
        for (const QLabel* mark : m_doubtMarks[kind])
            if (!mark->isHidden())
                widest = std::max(widest, mark->sizeHint().width());
        for (QLabel* mark : m_doubtMarks[kind]) {
            QSizePolicy policy = mark->sizePolicy();
            // Keeps the room of hidden marks while another on the sheet shows; without it the
            // drop-downs in rows free of doubt would stretch wider than the rest.
            policy.setRetainSizeWhenHidden(marked);
            mark->setSizePolicy(policy);
            mark->setFixedWidth(widest);
        }
    }
}

} // namespace telvino
