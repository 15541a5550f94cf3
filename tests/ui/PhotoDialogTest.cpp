// SPDX-License-Identifier: GPL-3.0-or-later
// "Fotoğraftan oku" as a person uses it: opened with Ctrl+O and a file, by
// dropping a file, or by pasting an image; the proposal it shows and sets
// on the right page without calculating, another reading chosen instead, a
// photo it cannot read with the colours picked by hand, and a file that is
// no photo (a reading stopped is in SlowReadingTest, on readings that take a
// while on any machine). The photos with a reading are
// clean generated ones the reader reads right today, so that work on its
// accuracy does not make these tests fail by chance. What the dialog shows
// of a band in doubt, of several parts, of a three-band part and of a part
// cut off is checked on readings built by hand, shown as the reading's
// thread shows its own.
#include "WindowFixture.h"

#include "BandComboBox.h"
#include "ColourSwatches.h"
#include "MarkingsDialog.h"
#include "PhotoDialog.h"
#include "PhotoView.h"
#include "ResultAnnouncer.h"
#include "SynthPhoto.h"

#include "ColourTables.h"
#include "PhotoReader.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <fstream>
#include <string>

using namespace testing_ui;
using telvino::Colour;
using telvino::PhotoDialog;

namespace {

// Whether the reader's module is mapped into this process.
bool readerLoaded()
{
    // The kernel lists one mapping per line here, with the path of the mapped file at its end, so
    // the module counts as loaded once its file name turns up in a line. Where this file cannot be
    // opened the loop gets no line and the answer is false.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("telvino-photo.so") != std::string::npos)
            return true;
    return false;
}

// Turns the core's colours into the numbers the reader and the photo generator use. The order is
// kept, so the first colour given is the first band read.
std::vector<telvino::photo::ColourIndex> indices(std::initializer_list<Colour> colours)
{
    std::vector<telvino::photo::ColourIndex> out;
    for (const Colour colour : colours)
        out.push_back(static_cast<telvino::photo::ColourIndex>(telvino::indexOf(colour)));
    return out;
}

// Clean photos on paper, which the reader reads right.
telvino::synth::Photo resistorPhoto(bool fiveBands, int width = 800, int height = 600)
{
    // Fixes everything the tests depend on. The four bands read 4, 7, × 100, 5 %, which is 4.7 kΩ;
    // the five read 3, 3, 0, × 10, 5 %, which is 3.3 kΩ. Tests spell the same colours out as what
    // they expect, so a change here has to be made there too.
    telvino::synth::Overrides o;
    o.kind = fiveBands ? telvino::photo::MarkingKind::R5 : telvino::photo::MarkingKind::R4;
    o.bands = fiveBands
        ? indices({Colour::Orange, Colour::Orange, Colour::Black, Colour::Brown, Colour::Gold})
        : indices({Colour::Yellow, Colour::Violet, Colour::Red, Colour::Gold});
    o.body = fiveBands ? telvino::synth::BodyPaint::LightBlue : telvino::synth::BodyPaint::Beige;
    o.background = telvino::synth::Background::Paper;
    o.framing = telvino::synth::Framing::Scene;
    o.fileType = telvino::synth::FileType::Png;
    o.width = width;
    o.height = height;
    o.clean = true;
    return telvino::synth::generate(fiveBands ? 4 : 3, o);
}

// Serves as a photo with nothing to find and as a blank sheet for parts built by hand. Parts drawn
// on it must fit in 640 × 480: one put at (400, 300) by partAt() ends at (560, 340).
QImage whiteImage()
{
    QImage image(640, 480, QImage::Format_RGB888);
    image.fill(Qt::white);
    return image;
}

// The texts of the dialog's band drop-downs of the kind shown.
QStringList dialogBands(const QDialog& dialog)
{
    // The kind drop-down decides which sheet is read: entry 0 is "r4", 1 is "r5" and 2 is "r3".
    // The sheets use the same names for their bands, so the search has to start from the sheet and
    // not from the dialog.
    const auto* kind = child<QComboBox>(dialog, "kind");
    const int index = kind ? kind->currentIndex() : 0;
    const QString alias = index == 2 ? "r3" : index == 1 ? "r5" : "r4";
    const auto* sheet = child<QWidget>(dialog, alias);
    QStringList colours;
    if (!sheet)
        return colours;
    // Counts up until a number has no drop-down, so the length of the list is the number of bands
    // on the sheet. Comparing the list with the expected colours thus checks the count as well.
    for (int band = 1;; ++band) {
        const auto* combo = child<QComboBox>(*sheet, QStringLiteral("band%1").arg(band));
        if (!combo)
            break;
        colours << combo->currentText();
    }
    return colours;
}

// Sets the bands of the sheet named by `alias` in order and stops at the first that fails, leaving
// those before it set. It does not touch the kind drop-down; a test that wants this sheet shown
// turns the kind to it first.
bool pickInDialog(const QDialog& dialog, const QString& alias, const QStringList& colours)
{
    const auto* sheet = child<QWidget>(dialog, alias);
    if (!sheet)
        return false;
    for (qsizetype band = 0; band < colours.size(); ++band)
        if (!pick(*sheet, QStringLiteral("band%1").arg(band + 1), colours[band]))
            return false;
    return true;
}

// Waits until the dialog has read its photo, however busy the machine;
// false when it never ends.
bool waitForReading(QDialog& dialog)
{
    auto* photo = qobject_cast<PhotoDialog*>(&dialog);
    if (!photo)
        return false;
    // The wait keeps handling events, which a result handed over from the reading's thread needs
    // in order to arrive. It ends at once when no reading is running and gives up after 60
    // seconds.
    return QTest::qWaitFor([photo] { return !photo->isReading(); }, 60'000);
}

// What the dialog last gave the screen reader. Its announcer lives in the
// main window, made after the window's own, and goes with the dialog.
QString announcement(const QDialog& dialog)
{
    // Children are listed in the order they were made, so the last announcer is the dialog's. With
    // fewer than two there is only the window's own, and the text returned instead matches no
    // expected sentence and names the cause in the failed comparison. The dialog must have the
    // window as its parent, or there is nothing to search.
    const auto announcers = dialog.parentWidget()->findChildren<telvino::ResultAnnouncer*>(
        Qt::FindDirectChildrenOnly);
    return announcers.size() >= 2 ? announcers.last()->text() : QStringLiteral("<no announcer>");
}

// Shown and active, as a reading's end finds the dialog: before that, the
// first band says the proposal as the focus lands on it.
bool madeActive(QDialog& dialog)
{
    // Showing a dialog that is already shown does no harm, so a test can call this again before
    // each proposal it hands over.
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitFor([&] { return dialog.isActiveWindow(); });
}

// Gives an empty text for a label that is missing, hidden or blank, so comparing with QString()
// means that nothing is shown there. isVisibleTo() asks whether the label would show along with
// the dialog, so the answer does not depend on the dialog being on the screen.
QString shownText(const QDialog& dialog, const char* name)
{
    const auto* label = child<QLabel>(dialog, name);
    return label && label->isVisibleTo(&dialog) ? label->text() : QString();
}

namespace photo = telvino::photo;

// There must be some second colour in the record, but with 0.01 against 0.99 the tests expect no
// mark for it.
photo::BandConfidence sureBand()
{
    return {.confidence = 0.99, .other = 2, .otherConfidence = 0.01};
}

// In doubt of a band: `other` may be its colour instead, or with none
// there may be no band at all.
photo::BandConfidence doubtfulBand(std::optional<Colour> other)
{
    // 0.6 against 0.35 is the split the tests expect to see marked as a doubt. NoBand in place of
    // a colour stands for the band not being there, which gets a sentence of its own.
    return {.confidence = 0.6,
        .other = other ? static_cast<photo::ColourIndex>(telvino::indexOf(*other)) : photo::NoBand,
        .otherConfidence = 0.35};
}

// Every name must be one that the core knows: the result of colourNamed() is used without a check,
// so a misspelt name in a test is undefined behaviour and not a failed comparison.
std::vector<photo::ColourIndex> namedIndices(const QStringList& names)
{
    std::vector<photo::ColourIndex> out;
    for (const QString& name : names)
        out.push_back(static_cast<photo::ColourIndex>(
            telvino::indexOf(*telvino::colourNamed(name.toStdString()))));
    return out;
}

// A part read at `at` in the photo: its body a box 160 × 40 pixels from
// there, its bands strips across it, all sure.
photo::PartReading partAt(
    photo::MarkingKind kind, const QStringList& colours, QPointF at, double valueConfidence = 0.97)
{
    photo::PartReading part;
    part.reading = {.kind = kind, .bands = namedIndices(colours), .confidence = 0.9};
    part.valueConfidence = valueConfidence;
    // The colours, their confidences and the marks are three lists that share an index: entry 0 of
    // each is the first band. A test that puts a band in doubt replaces its entry here and leaves
    // the other two alone.
    part.bands.assign(std::size_t(colours.size()), sureBand());
    const double x = at.x(), y = at.y();
    part.box = {{{x, y}, {x + 160, y}, {x + 160, y + 40}, {x, y + 40}}};
    part.outline = {part.box.begin(), part.box.end()};
    // Strips are 10 pixels wide and start 25 apart, 20 in from the end of the body. For a part at
    // x = 100 they start at 120, 145, 170 and 195, and a fifth at 220 ends at 230, still inside
    // the body that ends at 260.
    for (qsizetype band = 0; band < colours.size(); ++band) {
        const double left = x + 20 + 25 * double(band);
        photo::BandMark mark;
        mark.centre = {left + 5, y + 20};
        mark.corners = {{{left, y}, {left + 10, y}, {left + 10, y + 40}, {left, y + 40}}};
        part.marks.push_back(mark);
    }
    return part;
}

// A part along a line at `degrees` from the x axis, centred at `centre`:
// its body `length` × `width` pixels, `bands` strips 4 pixels wide
// `spacing` apart from its first end, all sure.
photo::PartReading partAlong(photo::MarkingKind kind, const QStringList& colours, QPointF centre,
    double degrees, double length, double width, double spacing)
{
    // Takes the colours, confidences and the right number of marks from partAt(), then replaces
    // all of its geometry: box, outline and each mark. The position given here therefore does not
    // matter.
    photo::PartReading part = partAt(kind, colours, {0, 0});
    const double angle = degrees * M_PI / 180;
    const QPointF along(std::cos(angle), std::sin(angle));
    // The direction along the part turned by a quarter. At 0 degrees the part runs along x and
    // this points down the photo, since y grows downwards; at 90 degrees the part runs down and
    // this points to the left.
    const QPointF across(-along.y(), along.x());
    const auto point = [](QPointF p) { return photo::Point{p.x(), p.y()}; };
    // The middle of the part's first end, from which all else is measured. A part of length 900
    // and width 250 centred at (800, 600) starts at (350, 600), and its box runs from (350, 475)
    // to (1250, 725).
    const QPointF start = centre - along * (length / 2);
    part.box = {point(start - across * (width / 2)),
        point(start + along * length - across * (width / 2)),
        point(start + along * length + across * (width / 2)), point(start + across * (width / 2))};
    part.outline = {part.box.begin(), part.box.end()};
    for (qsizetype band = 0; band < colours.size(); ++band) {
        // The first strip's middle lies 15 % of the length in. With length 60 and spacing 9 around
        // x = 800 the part starts at 770 and the strips' middles are at 779, 788, 797 and 806;
        // being 4 wide, they leave 5 pixels between them.
        const QPointF middle = start + along * (length * 0.15 + spacing * double(band));
        photo::BandMark& mark = part.marks[std::size_t(band)];
        mark.centre = point(middle);
        mark.corners = {point(middle - along * 2 - across * (width / 2)),
            point(middle + along * 2 - across * (width / 2)),
            point(middle + along * 2 + across * (width / 2)),
            point(middle - along * 2 + across * (width / 2))};
    }
    return part;
}

// A proposal is a part with more around it. Only the part is assigned, so `otherParts` stays empty
// and the result stands for a photo with a single part; tests with several add the others
// afterwards.
photo::Proposal proposalOf(const photo::PartReading& part)
{
    photo::Proposal proposal;
    static_cast<photo::PartReading&>(proposal) = part;
    return proposal;
}

// The first band's drop-down and the rest by number, on the sheet shown.
telvino::BandComboBox* bandCombo(const QDialog& dialog, int band)
{
    // Null when the sheet shown has no band of that number, such as band 5 while the kind is
    // "Direnç(4)". The sheet is looked up at each call, so the result follows a change of kind.
    const auto* kind = child<QComboBox>(dialog, "kind");
    const int index = kind ? kind->currentIndex() : 0;
    const auto* sheet = child<QWidget>(dialog, index == 2 ? "r3" : index == 1 ? "r5" : "r4");
    return sheet ? child<telvino::BandComboBox>(*sheet, QStringLiteral("band%1").arg(band))
                 : nullptr;
}

// The label beside a band that tells of its doubt. It is there for sure bands too and merely
// hidden, so tests look at its visibility and not at whether it is found.
QLabel* doubtMark(const QDialog& dialog, int band)
{
    const auto* kind = child<QComboBox>(dialog, "kind");
    const int index = kind ? kind->currentIndex() : 0;
    const auto* sheet = child<QWidget>(dialog, index == 2 ? "r3" : index == 1 ? "r5" : "r4");
    return sheet ? child<QLabel>(*sheet, QStringLiteral("band%1Doubt").arg(band)) : nullptr;
}

} // namespace

// Lets a whole proposal be a column of test data, stored by addColumn() and taken out again by
// QFETCH. The macro has to stand outside every namespace and before the first such use.
Q_DECLARE_METATYPE(telvino::photo::Proposal)

class PhotoDialogTest : public QObject {
    Q_OBJECT

private:
    // Made anew by init() for each test and each data row, so no page, selection or result carries
    // over. Dialogs that a test makes on its stack have this window as parent; they are gone when
    // the test returns, before cleanup() deletes the window, which would otherwise delete them as
    // its children.
    std::unique_ptr<MainWindow> window;
    // One directory for the whole run, removed with the test object. Files of earlier tests stay
    // in it, so a name meant to be missing must not be written by another test.
    QTemporaryDir files;

    // The file is closed as the function returns, so the bytes are on hand before anything opens
    // the path. If it cannot be opened for writing the path is returned all the same, and the
    // dialog then reports a missing file, which the test sees as a wrong message.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // Runs `trigger` and lets `use` work in the "Fotoğraftan oku" dialog it
    // opens, after the reading has ended; any other modal is closed. The
    // number of photo dialogs seen, or -1 when one had to be forced shut.
    int withPhotoDialog(const std::function<void()>& trigger,
        const std::function<void(QDialog&)>& use, bool waitForTheReading = true)
    {
        // `use` has to end the dialog itself, by "apply", reject() or Esc. A failed QVERIFY or
        // QCOMPARE in it returns from the lambda alone: the dialog may be left open, which gives
        // -1, and the rest of the test still runs.
        int seen = 0;
        ModalCatcher catcher([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || dialog->objectName() != "PhotoDialog") {
                ModalCatcher::forceClose(modal);
                return;
            }
            // Counted before the wait, so a dialog whose reading does not end is still counted;
            // the failure is then recorded below and the dialog closed, to let `trigger` return.
            ++seen;
            if (waitForTheReading && !waitForReading(*dialog)) {
                QTest::qFail("the reading never ended", __FILE__, __LINE__);
                dialog->reject();
                return;
            }
            use(*dialog);
        });
        // The trigger opens the dialog from inside this call and the handler above works on it
        // meanwhile. The count is complete only when the call has returned.
        catcher.run(trigger, 100);
        return catcher.stuck() == 0 ? seen : -1;
    }

    // Colours set on a capacitor page, to see that a dialog left with Esc
    // changes nothing.
    void chooseSomething() { selectAll(*window, 2, {"Sarı", "Mor", "Turuncu", "Kırmızı"}); }

private slots:
    // Has to stay the first test slot: Qt Test runs the slots in the order they are declared, and
    // any earlier reading would have mapped the module, which the first check would then find.
    void the_reader_is_loaded_only_when_a_photo_is_read()
    {
        // The first test of this program: nothing has read a photo yet.
        QVERIFY(!readerLoaded());
        const QString path = write("first.png", telvino::synth::encodePng(whiteImage()));
        // A white picture is enough, since it is the attempt to read that brings the module in and
        // not a successful reading. init() has opened the window by now, so the check before also
        // shows that the window alone does not load it.
        QCOMPARE(withPhotoDialog([&] { window->readPhotoFile(path); },
                     [](QDialog& dialog) { dialog.reject(); }),
            1);
        QVERIFY(readerLoaded());
    }

    void init()
    {
        // The tests press Ctrl+O and Ctrl+V, and shortcuts reach a window only while it is active.
        // If this check fails, Qt Test skips the body of the test instead of letting it fail for a
        // reason hard to see.
        window = showActiveWindow();
        QVERIFY(QApplication::activeWindow() == window.get());
    }
    void cleanup() { window.reset(); }

    // The word says how sure the value is, whatever the reading's own
    // probability: a value is sure when its readings agree on it.
    void the_confidence_word_is_the_values_data()
    {
        // The rows sit on the limits: a value exactly at SureValue is already "emin" and one
        // exactly at LikelyValue is already "büyük olasılıkla", while 0.01 below each gives the
        // next weaker word. The reading's own number points the other way in the first two rows,
        // so a dialog using it would fail.
        QTest::addColumn<double>("reading");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("word");
        QTest::newRow("sure value, unsure reading") << 0.5 << photo::SureValue << "emin";
        QTest::newRow("sure reading, unsure value")
            << 0.95 << photo::LikelyValue - 0.01 << "emin değil";
        QTest::newRow("just below sure") << 0.8 << photo::SureValue - 0.01 << "büyük olasılıkla";
        QTest::newRow("likely") << 0.7 << photo::LikelyValue << "büyük olasılıkla";
    }

    void the_confidence_word_is_the_values()
    {
        QFETCH(double, reading);
        QFETCH(double, value);
        QFETCH(QString, word);
        // Declared before the dialog that is given it, so that it is destroyed after the dialog.
        telvino::SwatchCache swatches(Qt::darkGray);
        PhotoDialog dialog(".", swatches, window.get());
        photo::PartReading part = partAt(
            photo::MarkingKind::R4, {"Sarı", "Mor", "Kırmızı", "Altın"}, {100, 100}, value);
        // Set after partAt(), which gives every reading 0.9; the value's confidence went in as the
        // last argument.
        part.reading.confidence = reading;
        QVERIFY(madeActive(dialog));
        // Hands the reading over directly, without a photo or the reader, so the word shown
        // depends on the two numbers of the row alone.
        dialog.showProposal(proposalOf(part));
        QCOMPARE(shownText(dialog, "confidence"), "Güven: " + word);
        QCOMPARE(announcement(dialog), "Direnç(4): Sarı, Mor, Kırmızı, Altın. Güven: " + word);
    }

    void a_proposal_is_shown_and_applied_to_its_page_without_calculating_data()
    {
        QTest::addColumn<bool>("fiveBands");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("colours");
        // The colours are those resistorPhoto() paints for the same flag.
        QTest::newRow("four bands")
            << false << "Direnç(4)" << QStringList{"Sarı", "Mor", "Kırmızı", "Altın"};
        QTest::newRow("five bands")
            << true << "Direnç(5)"
            << QStringList{"Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"};
    }

    void a_proposal_is_shown_and_applied_to_its_page_without_calculating()
    {
        QFETCH(bool, fiveBands);
        QFETCH(QString, kind);
        QFETCH(QStringList, colours);
        const telvino::synth::Photo photo = resistorPhoto(fiveBands);
        const QString path = write("proposal.png", photo.bytes);
        // Start on another page with a result: the dialog's page replaces it.
        chooseSomething();
        // Gives the capacitor page a result, so the test starts from a window in full use and not
        // from a fresh one.
        calculateButton(*window).click();

        QString announced;
        const int seen = withPhotoDialog([&] { window->readPhotoFile(path); },
            [&](QDialog& dialog) {
                QCOMPARE(child<QComboBox>(dialog, "kind")->currentText(), kind);
                QCOMPARE(dialogBands(dialog), colours);
                const QString confidence = shownText(dialog, "confidence");
                // Any of the three words will do: which one comes depends on how well the reader
                // does with this photo, and that is not tested here.
                QVERIFY2(confidence == "Güven: emin" || confidence == "Güven: büyük olasılıkla"
                        || confidence == "Güven: emin değil",
                    qPrintable(confidence));
                QCOMPARE(shownText(dialog, "message"), QString());
                QVERIFY(!child<QProgressBar>(dialog, "progress")->isVisibleTo(&dialog));
                // One part: nothing to pick.
                QVERIFY(!child<QWidget>(dialog, "partRow")->isVisibleTo(&dialog));

                // The photo, its body outlined and one numbered strip per band.
                const auto* view = child<telvino::PhotoView>(dialog, "photo");
                QCOMPARE(view->image().size(), photo.image.size());
                // Three corners are the fewest that enclose an area, so this asks for a real
                // outline without tying the test to its shape.
                QVERIFY(view->outline().size() >= 3);
                QCOMPARE(view->bands().size(), std::size_t(colours.size()));
                // The first band's strip lies nearer the first true band than
                // the last one: the numbers run in reading order.
                const QPointF first = view->bands().front().boundingRect().center();
                const QPointF truthFirst = photo.truth.bandCentres.front();
                const QPointF truthLast = photo.truth.bandCentres.back();
                // Both points are in pixels of the photo, so the distances can be compared
                // directly. Had the strips been numbered from the other end, the first would lie
                // nearer the last true band.
                QVERIFY(QLineF(first, truthFirst).length() < QLineF(first, truthLast).length());

                // Read while the dialog is open, because its announcer is gone once "apply" has
                // closed it.
                announced = announcement(dialog);
                auto* apply = child<QPushButton>(dialog, "apply");
                QVERIFY(apply->isEnabled());
                apply->click();
            });
        QCOMPARE(seen, 1);
        // The text up to the first full stop is the kind and its colours, as in "Direnç(4): Sarı,
        // Mor, Kırmızı, Altın". The confidence follows that stop and is checked apart, since its
        // word may vary.
        QCOMPARE(announced.section(QLatin1Char('.'), 0, 0),
            kind + ": " + colours.join(QStringLiteral(", ")));
        QVERIFY(announced.contains("Güven: "));

        // Page 0 takes four bands and page 1 five; the test began on page 2, so the window must
        // have changed pages by itself.
        const int page = fiveBands ? 1 : 0;
        QCOMPARE(pageControl(*window).currentIndex(), page);
        QCOMPARE(pageSelection(*window, page), colours);
        // Set, not calculated: the labels keep their idle captions.
        QCOMPARE(pageCaptions(*window, page), DesignedPages[std::size_t(page)].idleCaptions);
        QCOMPARE(window->results(std::size_t(page)), MainWindow::Results::Idle);
    }

    void ctrl_o_chooses_a_file_and_esc_leaves_everything()
    {
        const QString path = write("chosen.png", resistorPhoto(false).bytes);
        chooseSomething();
        const QStringList before = pageSelection(*window, 2);
        int fileDialogs = 0, photoDialogs = 0;
        QStringList filters;
        // Two modal windows come one after the other through this one handler: first the file
        // chooser, then the photo dialog that its choice opens. The chooser is looked for first,
        // because it is a QDialog as well.
        ModalCatcher catcher([&](QWidget* modal) {
            if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
                ++fileDialogs;
                filters = chooser->nameFilters();
                chooser->selectFile(path);
                // QFileDialog declares accept() protected, while in QDialog it is public, hence
                // the cast. The call is virtual and still runs the chooser's own accept(), which
                // takes over the selected file.
                static_cast<QDialog*>(chooser)->accept(); // as "Aç" would
                return;
            }
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || dialog->objectName() != "PhotoDialog") {
                ModalCatcher::forceClose(modal);
                return;
            }
            ++photoDialogs;
            QVERIFY(waitForReading(*dialog));
            QCOMPARE(dialogBands(*dialog), (QStringList{"Sarı", "Mor", "Kırmızı", "Altın"}));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        catcher.run([&] { QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier); }, 100);
        QCOMPARE(catcher.stuck(), 0);
        QCOMPARE(fileDialogs, 1);
        QCOMPARE(photoDialogs, 1);
        // The first filter is the one in force when the chooser opens, so it has to offer both
        // kinds of image.
        QVERIFY(filters.front().contains("*.jpg *.jpeg *.png"));
        QCOMPARE(pageControl(*window).currentIndex(), 2);
        QCOMPARE(pageSelection(*window, 2), before);
    }

    void the_context_menu_offers_it_after_the_other_dialogs()
    {
        const QWidget* sheet = window->page(0).sheet;
        QStringList entries;
        for (const QAction* action : sheet->actions())
            entries << action->text() + " " + action->shortcut().toString();
        // Just the first three entries are compared, so more can be added after them. The text of
        // a shortcut is in Qt's portable form here, which keeps "Ctrl+O" the same in every
        // language; the "&" marks the letter that picks the entry in the open menu.
        QCOMPARE(entries.mid(0, 3),
            (QStringList{"&Değerden renkler… Ctrl+F", "Diğer &işaretler… Ctrl+K",
                "&Fotoğraftan oku… Ctrl+O"}));
    }

    void dropping_an_image_file_opens_it()
    {
        const QString path = write("dropped.png", resistorPhoto(true).bytes);
        const QString other = write("notes.txt", "4k7");
        // Plays a drag with events made by hand. As in a real one, the drop is sent only if the
        // window accepted the drag on entry, and that acceptance is the result. `data` lives until
        // both events are handled, since the events merely point to it.
        const auto drag = [&](const QString& file, bool drop) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file)});
            const QPoint at(20, 20);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &enter);
            if (drop && enter.isAccepted()) {
                QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(window.get(), &dropped);
            }
            return enter.isAccepted();
        };
        // A text file must be turned away on entry already; no drop is sent, so no dialog needs to
        // be caught here.
        QVERIFY(!drag(other, false));

        bool accepted = false;
        const int seen = withPhotoDialog([&] { accepted = drag(path, true); },
            [&](QDialog& dialog) {
                QCOMPARE(dialogBands(dialog),
                    (QStringList{"Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"}));
                child<QPushButton>(dialog, "apply")->click();
            });
        QVERIFY(accepted);
        QCOMPARE(seen, 1);
        QCOMPARE(pageControl(*window).currentIndex(), 1);
        QCOMPARE(pageSelection(*window, 1),
            (QStringList{"Turuncu", "Turuncu", "Siyah", "Kahverengi", "Altın"}));
    }

    void pasting_an_image_reads_it_and_text_still_pastes_a_value()
    {
        const telvino::synth::Photo photo = resistorPhoto(false);
        QApplication::clipboard()->setImage(photo.image);
        const int seen = withPhotoDialog(
            [&] { QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier); },
            [&](QDialog& dialog) {
                // The picture arrives at its full size, so what is read is the pasted image itself
                // and not a reduced preview.
                QCOMPARE(
                    child<telvino::PhotoView>(dialog, "photo")->image().size(), photo.image.size());
                QCOMPARE(dialogBands(dialog), (QStringList{"Sarı", "Mor", "Kırmızı", "Altın"}));
                child<QPushButton>(dialog, "apply")->click();
            });
        QCOMPARE(seen, 1);
        QCOMPARE(pageSelection(*window, 0), (QStringList{"Sarı", "Mor", "Kırmızı", "Altın"}));

        // Text on the clipboard is a value, as before: no dialog.
        QApplication::clipboard()->setText("1k");
        // The dialog had taken the activation. Without waiting to get it back, Ctrl+V might not
        // reach the window and the page would stay as it was.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // No dialog is expected; should one open, it is rejected, so that the test fails on the
        // count.
        const int none = withPhotoDialog(
            [&] { QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier); },
            [](QDialog& dialog) { dialog.reject(); });
        QCOMPARE(none, 0);
        // 1k is 10 × 100: brown for 1, black for 0, red for × 100. Gold was the tolerance before
        // the paste and is there after it. The digits differ from the 4 and 7 left by the photo,
        // so the page has really changed.
        QCOMPARE(
            pageSelection(*window, 0), (QStringList{"Kahverengi", "Siyah", "Kırmızı", "Altın"}));
    }

    void another_reading_sets_the_drop_downs()
    {
        const QString path = write("alternative.png", resistorPhoto(false).bytes);
        QStringList chosen;
        QString kindShown;
        bool noOther = false;
        const int seen = withPhotoDialog([&] { window->readPhotoFile(path); },
            [&](QDialog& dialog) {
                auto* first = child<QPushButton>(dialog, "alternative1");
                // The button stays hidden when the reader offers nothing else. QSKIP here would
                // leave only the lambda, so the finding is kept in a flag and the test is skipped
                // after the dialog has closed.
                if (!first->isVisibleTo(&dialog)) {
                    noOther = true;
                    dialog.reject();
                    return;
                }
                // "&1 Direnç(4): Sarı, Turuncu, Kırmızı, Altın"
                const QString text = first->text();
                // The second word of the button's text is "Direnç(4):", and cutting its last
                // character leaves the kind. This works for kind names without a space. The
                // colours are all that follows the first ": ".
                const QString kind = text.section(QLatin1Char(' '), 1, 1).chopped(1);
                const QStringList colours = text.section(QStringLiteral(": "), 1).split(", ");
                // Another reading must differ from the one shown, otherwise the checks after the
                // click would pass without it having done anything.
                QVERIFY(colours != dialogBands(dialog));
                first->click();
                QCOMPARE(child<QComboBox>(dialog, "kind")->currentText(), kind);
                QCOMPARE(dialogBands(dialog), colours);
                // Said last, after the proposal if that is still being said.
                QCOMPARE(announcement(dialog).section(QLatin1Char('\n'), -1),
                    kind + ": " + colours.join(", "));
                chosen = colours;
                kindShown = kind;
                child<QPushButton>(dialog, "apply")->click();
            });
        QCOMPARE(seen, 1);
        if (noOther)
            QSKIP("the reader offered no other reading for this photo");
        const int page = kindShown == "Direnç(5)" ? 1 : 0;
        QCOMPARE(pageControl(*window).currentIndex(), page);
        QCOMPARE(pageSelection(*window, page), chosen);
    }

    void a_photo_without_a_resistor_says_so_and_the_colours_can_be_picked()
    {
        const QString path = write("white.png", telvino::synth::encodePng(whiteImage()));
        QString announced;
        const int seen = withPhotoDialog([&] { window->readPhotoFile(path); },
            [&](QDialog& dialog) {
                QCOMPARE(shownText(dialog, "message"),
                    "Fotoğrafta okunabilir bir direnç yok. Renkleri kendiniz seçebilirsiniz.");
                QCOMPARE(shownText(dialog, "confidence"), QString());
                announced = announcement(dialog);
                auto* apply = child<QPushButton>(dialog, "apply");
                // With nothing read there is nothing to apply. The button comes alive once the
                // kind and its bands have been picked by hand, and from there the way to the page
                // is the same as after a reading.
                QVERIFY(!apply->isEnabled());
                child<QComboBox>(dialog, "kind")->setCurrentIndex(1);
                QVERIFY(pickInDialog(
                    dialog, "r5", {"Kahverengi", "Siyah", "Siyah", "Kırmızı", "Kahverengi"}));
                QVERIFY(apply->isEnabled());
                apply->click();
            });
        QCOMPARE(seen, 1);
        QCOMPARE(
            announced, "Fotoğrafta okunabilir bir direnç yok. Renkleri kendiniz seçebilirsiniz.");
        QCOMPARE(pageControl(*window).currentIndex(), 1);
        QCOMPARE(pageSelection(*window, 1),
            (QStringList{"Kahverengi", "Siyah", "Siyah", "Kırmızı", "Kahverengi"}));
        QCOMPARE(window->results(1), MainWindow::Results::Idle);
    }

    // Each row has its own message, because a person can act on it: choose another file, or copy
    // the damaged one again.
    void a_file_that_is_no_photo_says_what_is_wrong_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The name ends in .png and the contents are text, so the message has to come from looking
        // at the bytes.
        QTest::newRow("text") << "notes.png" << QByteArray("4k7 5 %\n")
                              << "Dosya bir JPEG ya da PNG resmi değil.";
        QTest::newRow("empty") << "empty.jpg" << QByteArray() << "Dosya boş.";
        const QByteArray png = telvino::synth::encodePng(whiteImage());
        // The first half keeps the PNG signature at the start, so the file is known as an image
        // and found incomplete; without that it would be told off as no image at all.
        QTest::newRow("cut short")
            << "cut.png" << png.left(png.size() / 2) << "Resim dosyası yarıda kesilmiş.";
        // An empty name tells the test to use a path to which nothing was written.
        QTest::newRow("missing") << "" << QByteArray() << "Dosya açılamadı.";
    }

    void a_file_that_is_no_photo_says_what_is_wrong()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = name.isEmpty() ? files.filePath("no-such.png") : write(name, bytes);
        chooseSomething();
        const QStringList before = pageSelection(*window, 2);
        const int seen = withPhotoDialog([&] { window->readPhotoFile(path); },
            [&](QDialog& dialog) {
                QCOMPARE(shownText(dialog, "message"),
                    message + QStringLiteral(" Renkleri kendiniz seçebilirsiniz."));
                // Nothing could be decoded, so the view must hold no picture at all. The
                // invitation to pick the colours is the same as for a photo without a resistor.
                QVERIFY(child<telvino::PhotoView>(dialog, "photo")->image().isNull());
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
        QCOMPARE(seen, 1);
        QCOMPARE(pageControl(*window).currentIndex(), 2);
        QCOMPARE(pageSelection(*window, 2), before);
    }

    void a_band_in_doubt_is_marked_and_said_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<int>("band"); // 1 for the first
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("said");
        // The same doubt is worded for three places: `mark` stands beside the band and in its
        // tooltip, `role` and `mark` together describe the drop-down, and `said` is spoken and so
        // names the band by its number.
        QTest::newRow("tolerance may be silver")
            << int(photo::MarkingKind::R4) << QStringList{"Sarı", "Mor", "Kırmızı", "Altın"} << 4
            << "Gümüş"
            << "tolerans"
            << "belirsiz: Gümüş olabilir"
            << "4. bant belirsiz, Gümüş olabilir";
        // Three bands seen: the gold one proposed may not be there at all.
        QTest::newRow("tolerance may not be there")
            << int(photo::MarkingKind::R4) << QStringList{"Kahverengi", "Siyah", "Kırmızı", "Altın"}
            << 4 << ""
            << "tolerans"
            << "belirsiz: bu bant olmayabilir"
            << "4. bant belirsiz, hiç olmayabilir";
        QTest::newRow("first digit of five")
            << int(photo::MarkingKind::R5)
            << QStringList{"Kahverengi", "Siyah", "Siyah", "Kırmızı", "Kahverengi"} << 1
            << "Kırmızı"
            << "1. basamak"
            << "belirsiz: Kırmızı olabilir"
            << "1. bant belirsiz, Kırmızı olabilir";
    }

    void a_band_in_doubt_is_marked_and_said()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, colours);
        QFETCH(int, band);
        QFETCH(QString, other);
        QFETCH(QString, role);
        QFETCH(QString, mark);
        QFETCH(QString, said);
        telvino::SwatchCache swatches(Qt::darkGray);
        PhotoDialog dialog(".", swatches, window.get());
        photo::PartReading part
            = partAt(static_cast<photo::MarkingKind>(kind), colours, {100, 100});
        // Bands count from 1 in the data and from 0 in the reading. An empty `other` becomes no
        // colour at all, which doubtfulBand() turns into NoBand.
        part.bands[std::size_t(band - 1)] = doubtfulBand(
            other.isEmpty() ? std::nullopt : telvino::colourNamed(other.toStdString()));
        QVERIFY(madeActive(dialog));
        dialog.showProposal(proposalOf(part));
        QCOMPARE(dialogBands(dialog), colours);

        // Goes through every band and not just the doubtful one, so that a mark put on the wrong
        // band or on all of them is found.
        for (int b = 1; b <= colours.size(); ++b) {
            const bool doubtful = b == band;
            QLabel* label = doubtMark(dialog, b);
            QVERIFY(label);
            QCOMPARE(label->isVisibleTo(&dialog), doubtful);
            telvino::BandComboBox* combo = bandCombo(dialog, b);
            QCOMPARE(combo->toolTip(), doubtful ? mark : QString());
            if (doubtful) {
                QCOMPARE(label->text(), mark);
                QCOMPARE(combo->accessibleDescription(), role + ", " + mark);
            } else {
                QVERIFY(!combo->accessibleDescription().contains("belirsiz"));
            }
        }
        // In the picture: the strip drawn otherwise and said in words.
        const auto* view = child<telvino::PhotoView>(dialog, "photo");
        for (int b = 1; b <= colours.size(); ++b)
            QCOMPARE(view->isDoubtful(std::size_t(b - 1)), b == band);
        // For the first row this gives "Gövde ve 4 bant işaretli; 4. bant belirsiz".
        QCOMPARE(view->accessibleDescription(),
            QStringLiteral("Gövde ve %1 bant işaretli; %2. bant belirsiz")
                .arg(colours.size())
                .arg(band));
        // The value keeps its "emin" although a band is in doubt: partAt() gives 0.97 by default,
        // and the word follows the value and not the single bands. The doubt comes last, after the
        // confidence.
        QCOMPARE(announcement(dialog),
            QString(kind == int(photo::MarkingKind::R5) ? "Direnç(5)" : "Direnç(4)") + ": "
                + colours.join(", ") + ". Güven: emin. " + said);

        // The other colour chosen, the one proposed is what it may be.
        if (!other.isEmpty()) {
            // Choosing the other colour turns the doubt round: with Gümüş picked in the first row
            // the mark reads "belirsiz: Altın olabilir". The row in which the band may be missing
            // has no colour to pick and skips this.
            QVERIFY(pick(*child<QWidget>(dialog, kind == int(photo::MarkingKind::R5) ? "r5" : "r4"),
                QStringLiteral("band%1").arg(band), other));
            QCOMPARE(
                doubtMark(dialog, band)->text(), "belirsiz: " + colours[band - 1] + " olabilir");
            QCOMPARE(bandCombo(dialog, band)->accessibleDescription(),
                role + ", belirsiz: " + colours[band - 1] + " olabilir");
        }

        // A reading with no doubt leaves no mark behind.
        QVERIFY(madeActive(dialog));
        // The same dialog gets the second reading, so whatever the first one left in labels,
        // tooltips, descriptions or the picture would show up below. The description falls back to
        // the bare role.
        dialog.showProposal(
            proposalOf(partAt(static_cast<photo::MarkingKind>(kind), colours, {100, 100})));
        QVERIFY(!doubtMark(dialog, band)->isVisibleTo(&dialog));
        QCOMPARE(bandCombo(dialog, band)->toolTip(), QString());
        QCOMPARE(bandCombo(dialog, band)->accessibleDescription(), role);
        QVERIFY(!view->isDoubtful(std::size_t(band - 1)));
    }

    void a_part_is_picked_among_several_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("from the drop-down") << "drop-down";
        QTest::newRow("with the arrow key") << "key";
        QTest::newRow("by a click in the picture") << "click";
    }

    void a_part_is_picked_among_several()
    {
        QFETCH(QString, how);
        telvino::SwatchCache swatches(Qt::darkGray);
        PhotoDialog dialog(".", swatches, window.get());
        // A white photo the reader declines, for the parts to be drawn on.
        dialog.readImage(whiteImage());
        // The reading has to be over before the parts are shown by hand; its refusal of the white
        // photo would otherwise come later and take their place.
        QVERIFY(waitForReading(dialog));
        dialog.show();
        // The click further down needs the place and size at which the view draws the photo, and
        // these are settled only once the dialog is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The three values are 0.97, 0.8 and 0.7, given in falling order. The first part has four
        // bands, the second five and the third three, so a change of part also changes the sheet.
        photo::Proposal proposal = proposalOf(
            partAt(photo::MarkingKind::R4, {"Sarı", "Mor", "Kırmızı", "Altın"}, {40, 60}));
        photo::PartReading second = partAt(photo::MarkingKind::R5,
            {"Kahverengi", "Siyah", "Siyah", "Kırmızı", "Kahverengi"}, {400, 300}, 0.8);
        // Index 4 is the fifth band, the tolerance; the alternative added next names the same
        // colour for it.
        second.bands[4] = doubtfulBand(Colour::Red);
        second.alternatives = {{.kind = photo::MarkingKind::R5,
            .bands = namedIndices({"Kahverengi", "Siyah", "Siyah", "Kırmızı", "Kırmızı"}),
            .confidence = 0.2}};
        proposal.otherParts = {second,
            partAt(photo::MarkingKind::R3, {"Turuncu", "Turuncu", "Kahverengi"}, {300, 40}, 0.7)};
        QVERIFY(madeActive(dialog));
        dialog.showProposal(proposal);

        // Every part outlined and named, the surest shown first.
        auto* part = child<telvino::BandComboBox>(dialog, "part");
        QVERIFY(child<QWidget>(dialog, "partRow")->isVisibleTo(&dialog));
        QCOMPARE(part->accessibleName(), "Fotoğraftaki direnç");
        QStringList names;
        for (int i = 0; i < part->count(); ++i)
            names << part->itemText(i);
        QCOMPARE(names, (QStringList{"1. direnç", "2. direnç", "3. direnç"}));
        auto* view = child<telvino::PhotoView>(dialog, "photo");
        QCOMPARE(view->outlines().size(), std::size_t(3));
        QCOMPARE(view->chosenPart(), 0);
        QCOMPARE(dialogBands(dialog), (QStringList{"Sarı", "Mor", "Kırmızı", "Altın"}));
        QVERIFY(announcement(dialog).endsWith(". Fotoğrafta 3 direnç var; gösterilen 1. direnç"));

        if (how == "drop-down") {
            part->setCurrentIndex(1);
        } else if (how == "key") {
            part->setFocus();
            QTest::keyClick(part, Qt::Key_Down);
        } else {
            // The middle of the second part's body, where the view draws it.
            const QRectF photoRect = view->photoRect();
            // Screen pixels per pixel of the photo. The second body spans 400 to 560 and 300 to
            // 340, so its middle is (480, 320); were the photo drawn 320 wide, the scale would be
            // 0.5 and the click would land 240 right of and 160 below its corner.
            const qreal scale = photoRect.width() / view->image().width();
            const QPointF at = photoRect.topLeft() + QPointF(480, 320) * scale;
            QTest::mouseClick(view, Qt::LeftButton, {}, at.toPoint());
        }
        // From here on the checks are the same for all three ways: drop-down, bands, picture and
        // speech must agree on the part, whichever of them started the change.
        QCOMPARE(part->currentIndex(), 1);
        QCOMPARE(view->chosenPart(), 1);
        QCOMPARE(child<QComboBox>(dialog, "kind")->currentText(), "Direnç(5)");
        QCOMPARE(dialogBands(dialog),
            (QStringList{"Kahverengi", "Siyah", "Siyah", "Kırmızı", "Kahverengi"}));
        QCOMPARE(shownText(dialog, "confidence"), "Güven: büyük olasılıkla");
        QCOMPARE(view->bands().size(), std::size_t(5));
        QVERIFY(view->isDoubtful(4));
        QVERIFY(doubtMark(dialog, 5)->isVisibleTo(&dialog));
        QCOMPARE(view->accessibleDescription(),
            "3 direnç işaretli; 2. direncin gövdesi ve 5 bandı işaretli; 5. bant belirsiz");
        auto* alternative = child<QPushButton>(dialog, "alternative1");
        QVERIFY(alternative->isVisibleTo(&dialog));
        // The "&" makes the digit the button's shortcut, so Alt+1 takes this reading. The second
        // part brings one alternative, hence the second button stays hidden.
        QCOMPARE(alternative->text(), "&1 Direnç(5): Kahverengi, Siyah, Siyah, Kırmızı, Kırmızı");
        QVERIFY(!child<QPushButton>(dialog, "alternative2")->isVisibleTo(&dialog));
        // Messages still waiting to be said are kept one per line, so the newest is the text after
        // the last line break. It starts with the part's number, which tells a listener that the
        // part has changed.
        QCOMPARE(announcement(dialog).section(QLatin1Char('\n'), -1),
            "2. direnç: Direnç(5): Kahverengi, Siyah, Siyah, Kırmızı, Kahverengi. Güven: büyük "
            "olasılıkla. 5. bant belirsiz, Kırmızı olabilir");

        // Back to the first: its doubts gone with the second's.
        part->setCurrentIndex(0);
        QCOMPARE(dialogBands(dialog), (QStringList{"Sarı", "Mor", "Kırmızı", "Altın"}));
        QVERIFY(!child<QWidget>(dialog, "r5")->isVisibleTo(&dialog));
        // Index 3 is the last band of this part. The five-band sheet, the doubt and the
        // alternative belonged to the second part and must go with it.
        QVERIFY(!view->isDoubtful(3));
        QVERIFY(!child<QPushButton>(dialog, "alternative1")->isVisibleTo(&dialog));
        // Called through QDialog, where reject() is public; being virtual, it still runs the
        // dialog's own.
        static_cast<QDialog&>(dialog).reject();
    }

    // On a small part the band numbers would lie on top of each other, and
    // near the photo's edge outside it; the names of several parts must not
    // hide the numbers either.
    void band_numbers_and_part_names_stay_apart_data()
    {
        // All positions are in pixels of a 1600 × 1200 photo, which the view usually draws
        // smaller: at half size, strips 9 apart come to lie 4.5 pixels apart, far closer than
        // digits can be written.
        QTest::addColumn<photo::Proposal>("proposal");
        const QStringList four{"Sarı", "Mor", "Kırmızı", "Altın"};
        const QStringList five{"Kahverengi", "Siyah", "Siyah", "Kırmızı", "Kahverengi"};
        QTest::newRow("a large part")
            << proposalOf(partAlong(photo::MarkingKind::R4, four, {800, 600}, 0, 900, 250, 150));
        QTest::newRow("a small part")
            << proposalOf(partAlong(photo::MarkingKind::R4, four, {800, 600}, 0, 60, 16, 9));
        QTest::newRow("a small diagonal part of five bands")
            << proposalOf(partAlong(photo::MarkingKind::R5, five, {800, 600}, -35, 70, 18, 8));
        // The body reaches from y = 4 to y = 20, so there is no room for numbers above it.
        QTest::newRow("a small part at the top edge")
            << proposalOf(partAlong(photo::MarkingKind::R4, four, {800, 12}, 0, 60, 16, 9));
        // At 90 degrees the 20 pixels of width lie along x: the body spans 4 to 24 there and
        // leaves no room on its left.
        QTest::newRow("a small upright part at the left edge")
            << proposalOf(partAlong(photo::MarkingKind::R4, four, {14, 600}, 90, 80, 20, 10));
        // The part shown is at y = 350 and the others at 150, 550 and 750, so its numbers have a
        // neighbour's name above and below them to keep clear of.
        photo::Proposal row
            = proposalOf(partAlong(photo::MarkingKind::R4, four, {800, 350}, 0, 60, 16, 9));
        row.bands[3] = doubtfulBand(Colour::Silver);
        for (const double y : {150.0, 550.0, 750.0})
            row.otherParts.push_back(
                partAlong(photo::MarkingKind::R4, four, {800, y}, 0, 60, 16, 9));
        QTest::newRow("a row of small parts, one band in doubt") << row;
        // Upright parts side by side, closer together than a name is wide.
        photo::Proposal sideBySide
            = proposalOf(partAlong(photo::MarkingKind::R4, four, {500, 600}, 90, 240, 60, 30));
        // Parts 60 wide stand 120 apart, so 60 pixels lie between one body and the next: the first
        // spans 470 to 530 and the second 590 to 650.
        for (const double x : {620.0, 740.0, 860.0, 980.0})
            sideBySide.otherParts.push_back(
                partAlong(photo::MarkingKind::R4, four, {x, 600}, 90, 240, 60, 30));
        QTest::newRow("upright parts side by side") << sideBySide;
    }

    void band_numbers_and_part_names_stay_apart()
    {
        QFETCH(photo::Proposal, proposal);
        telvino::SwatchCache swatches(Qt::darkGray);
        PhotoDialog dialog(".", swatches, window.get());
        // Has the size that the positions in the data are meant for. It also gives the view a
        // picture to scale, without which it would have no place to put labels.
        QImage white(1600, 1200, QImage::Format_RGB888);
        white.fill(Qt::white);
        dialog.readImage(white);
        QVERIFY(waitForReading(dialog));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(madeActive(dialog));
        dialog.showProposal(proposal);

        const auto* view = child<telvino::PhotoView>(dialog, "photo");
        const QRectF photoRect = view->photoRect();
        const qreal scale = photoRect.width() / 1600;
        // Qt applies the step added last first: a point is scaled and then moved. At scale 0.5
        // with the photo drawn from x = 10, x = 800 becomes 410.
        QTransform toView;
        toView.translate(photoRect.left(), photoRect.top());
        toView.scale(scale, scale);
        // The box of the part shown, in the view's coordinates. The numbers belong to this part,
        // so they are held against its body and not against the others.
        QPolygonF body;
        for (const photo::Point& corner : proposal.box)
            body << toView.map(QPointF(corner.x, corner.y));

        const telvino::PhotoView::Labels labels = view->labels();
        std::vector<QRectF> numbers, names;
        for (const auto& number : labels.numbers)
            numbers.push_back(number.rect);
        for (const auto& name : labels.names)
            names.push_back(name.rect);
        QCOMPARE(numbers.size(), proposal.marks.size());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            QVERIFY2(photoRect.contains(numbers[i]), qPrintable(QString::number(i + 1)));
            // Compared as polygons, because a tilted body fills only some of its bounding
            // rectangle; for the part at -35 degrees a number may rightly stand in one of the
            // empty corners.
            QVERIFY2(!QPolygonF(numbers[i]).intersects(body),
                qPrintable(QStringLiteral("number %1 on the body").arg(i + 1)));
            for (std::size_t j = i + 1; j < numbers.size(); ++j)
                QVERIFY2(!numbers[i].intersects(numbers[j]),
                    qPrintable(QStringLiteral("numbers %1 and %2").arg(i + 1).arg(j + 1)));
        }
        // A single part needs no name. With others, the part shown is named as well: three others
        // make four names, four others make five.
        QCOMPARE(names.size(), proposal.otherParts.empty() ? 0 : proposal.otherParts.size() + 1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            QVERIFY(photoRect.contains(names[i]));
            for (const QRectF& number : numbers)
                QVERIFY2(!names[i].intersects(number),
                    qPrintable(QStringLiteral("name %1 on a number").arg(i + 1)));
            for (std::size_t j = i + 1; j < names.size(); ++j)
                QVERIFY(!names[i].intersects(names[j]));
        }
        static_cast<QDialog&>(dialog).reject();
    }

    void a_three_band_part_opens_the_other_markings_on_apply()
    {
        // Three bands seen: four with a gold band in doubt proposed, the
        // silver one and the three-band reading offered.
        photo::PartReading part
            = partAt(photo::MarkingKind::R4, {"Sarı", "Mor", "Kırmızı", "Altın"}, {100, 100});
        part.bands[3] = doubtfulBand(std::nullopt);
        part.alternatives = {
            {.kind = photo::MarkingKind::R4,
                .bands = namedIndices({"Sarı", "Mor", "Kırmızı", "Gümüş"}),
                .confidence = 0.2},
            {.kind = photo::MarkingKind::R3,
                .bands = namedIndices({"Sarı", "Mor", "Kırmızı"}),
                .confidence = 0.15},
        };
        // Puts the window on page 2 with known colours, to see at the end that neither dialog
        // touched it.
        chooseSomething();
        const QStringList before = pageSelection(*window, 2);
        QStringList kinds;
        QString markingsKind;
        QStringList markingsBands;
        QString markingsResults;
        int photoDialogs = 0, markingsDialogs = 0;
        ModalCatcher catcher([&](QWidget* modal) {
            // The markings dialog opens from the photo dialog's "apply", so the handler meets
            // both. What it shows is copied before reject(), as it is gone afterwards; the
            // comparisons wait until both are closed.
            if (auto* markings = qobject_cast<telvino::MarkingsDialog*>(modal)) {
                ++markingsDialogs;
                markingsKind = child<QComboBox>(*markings, "kind")->currentText();
                for (int band = 1; band <= 3; ++band)
                    markingsBands << child<QComboBox>(
                        *markings, QStringLiteral("r3Band%1").arg(band))
                                         ->currentText();
                markingsResults = child<QLabel>(*markings, "r3Results")->text();
                markings->reject();
                return;
            }
            auto* dialog = qobject_cast<PhotoDialog*>(modal);
            if (!dialog) {
                ModalCatcher::forceClose(modal);
                return;
            }
            ++photoDialogs;
            QVERIFY(waitForReading(*dialog));
            QVERIFY(madeActive(*dialog));
            // The white photo's own refusal has arrived by now, and the reading built above
            // replaces it in the open dialog.
            dialog->showProposal(proposalOf(part));
            auto* kind = child<QComboBox>(*dialog, "kind");
            for (int i = 0; i < kind->count(); ++i)
                kinds << kind->itemText(i);
            // The second alternative is the three-band one. It turns the kind to the third entry,
            // whose sheet has three drop-downs, and "apply" stays usable although no page of the
            // window takes three bands.
            child<QPushButton>(*dialog, "alternative2")->click();
            QCOMPARE(kind->currentText(), "Direnç (3 bant)");
            QCOMPARE(dialogBands(*dialog), (QStringList{"Sarı", "Mor", "Kırmızı"}));
            QVERIFY(child<QPushButton>(*dialog, "apply")->isEnabled());
            child<QPushButton>(*dialog, "apply")->click();
        });
        catcher.run([&] { window->readPhotoImage(whiteImage()); }, 200);
        QCOMPARE(catcher.stuck(), 0);
        QCOMPARE(photoDialogs, 1);
        QCOMPARE(kinds, (QStringList{"Direnç(4)", "Direnç(5)", "Direnç (3 bant)"}));
        // No page shows three bands: "Diğer işaretler" does, already read.
        QCOMPARE(markingsDialogs, 1);
        QCOMPARE(markingsKind, "Direnç (3 bant)");
        QCOMPARE(markingsBands, (QStringList{"Sarı", "Mor", "Kırmızı"}));
        // A resistor with three bands has none for the tolerance, which by the colour code means
        // 20 %. Finding it here shows that the markings dialog worked out its result without being
        // asked.
        QVERIFY2(markingsResults.contains("Tölerans (%) : 20"), qPrintable(markingsResults));
        QCOMPARE(pageControl(*window).currentIndex(), 2);
        QCOMPARE(pageSelection(*window, 2), before);
    }

    void a_decline_is_said_in_its_plain_sentence_data()
    {
        // The reason travels as a plain int and is cast back in the test, so the enum needs no
        // metatype. `outline` tells whether the reader found a body at all, which it has not when
        // there is no resistor.
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<QString>("message");
        QTest::newRow("cut off by the frame")
            << int(photo::Failure::CutOff) << true
            << "Direnç fotoğrafın kenarında kesiliyor; bantlarının hepsi görünmüyor. Renkleri "
               "kendiniz seçebilirsiniz.";
        QTest::newRow("bands unclear") << int(photo::Failure::BandsUnclear) << true
                                       << "Bantlar seçilemedi. Renkleri kendiniz seçebilirsiniz.";
        // In Turkish the capital of i is İ.
        QTest::newRow("two readings alike")
            << int(photo::Failure::Ambiguous) << true
            << "İki okuma eşit olası. Renkleri kendiniz seçebilirsiniz.";
        QTest::newRow("no resistor") << int(photo::Failure::NoResistor) << false
                                     << "Fotoğrafta okunabilir bir direnç yok. Renkleri "
                                        "kendiniz seçebilirsiniz.";
    }

    void a_decline_is_said_in_its_plain_sentence()
    {
        QFETCH(int, reason);
        QFETCH(bool, outline);
        QFETCH(QString, message);
        telvino::SwatchCache swatches(Qt::darkGray);
        PhotoDialog dialog(".", swatches, window.get());
        // After a reading of several parts, one with a band in doubt: the
        // decline leaves none of it behind.
        photo::Proposal proposal = proposalOf(
            partAt(photo::MarkingKind::R4, {"Sarı", "Mor", "Kırmızı", "Altın"}, {40, 60}));
        proposal.bands[3] = doubtfulBand(Colour::Silver);
        proposal.otherParts
            = {partAt(photo::MarkingKind::R4, {"Sarı", "Mor", "Siyah", "Altın"}, {300, 60})};
        QVERIFY(madeActive(dialog));
        dialog.showProposal(proposal);

        photo::Decline decline;
        decline.reason = static_cast<photo::Failure>(reason);
        // A box against the right edge of a 640 pixel wide photo, whose last column is 639.
        if (outline)
            decline.outline = {{600, 10}, {639, 10}, {639, 60}, {600, 60}};
        QVERIFY(madeActive(dialog));
        dialog.showDecline(decline);
        QCOMPARE(shownText(dialog, "message"), message);
        // The proposal before it may still be waiting to be said, so only the newest message is
        // compared.
        QCOMPARE(announcement(dialog).section(QLatin1Char('\n'), -1), message);
        QCOMPARE(shownText(dialog, "confidence"), QString());
        QVERIFY(!child<QWidget>(dialog, "partRow")->isVisibleTo(&dialog));
        QVERIFY(!doubtMark(dialog, 4)->isVisibleTo(&dialog));
        const auto* view = child<telvino::PhotoView>(dialog, "photo");
        // The two outlines of the earlier proposal are gone: what remains is the body that the
        // refusal came with, or nothing. Bands are not drawn, since none was accepted.
        QCOMPARE(view->outlines().size(), std::size_t(outline ? 1 : 0));
        QVERIFY(view->bands().empty());
    }

    void every_control_is_named_and_reached_by_tab()
    {
        const QString path = write("tab.png", resistorPhoto(false).bytes);
        QStringList reached;
        const int seen = withPhotoDialog([&] { window->readPhotoFile(path); },
            [&](QDialog& dialog) {
                dialog.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                // Starts from a known control, so the walk does not depend on where the dialog put
                // the focus when the reading ended.
                child<QComboBox>(dialog, "kind")->setFocus();
                // Tab goes round in a circle, so the walk ends at the first name met twice; the
                // limit of 12 stops it should that not happen. Names can be compared, although the
                // sheets share them, because Tab passes over hidden controls.
                for (int i = 0; i < 12; ++i) {
                    QWidget* focus = QApplication::focusWidget();
                    QVERIFY(focus);
                    if (reached.contains(focus->objectName()))
                        break;
                    reached << focus->objectName();
                    // A button is read out by its text and needs no name of its own; any other
                    // control without one would be announced by its type alone.
                    QVERIFY2(
                        !focus->accessibleName().isEmpty() || qobject_cast<QPushButton*>(focus),
                        qPrintable(focus->objectName()));
                    QTest::keyClick(focus, Qt::Key_Tab);
                }
                dialog.reject();
            });
        QCOMPARE(seen, 1);
        for (const char* name : {"kind", "band1", "band2", "band3", "band4", "apply", "cancel"})
            QVERIFY2(reached.contains(name), qPrintable(reached.join(' ')));
        // The fifth band is on the hidden five-band sheet; reaching it would mean that the focus
        // can disappear from view.
        QVERIFY(!reached.contains("band5"));
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so its generated code has
// to be included after it.
QTEST_MAIN(PhotoDialogTest)
#include "PhotoDialogTest.moc"
