// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Encoder.h"
#include "PageLayouts.h"
#include "Reading.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace telvino {

class BandComboBox;
class BandListModel;
class ResultAnnouncer;
class SwatchCache;

// "Diğer işaretler": the markings the window's five pages do not read. The
// band kinds beside the pages (three- and six-band resistors, moulded
// inductors), each with its drop-downs and a drawing of the part, and a
// printed code read every way it can be. Nothing is calculated into the
// pages: a reading one of them can show has a button that sets that page's
// drop-downs, as "Değerden renkler" does, and closes the dialog.
class MarkingsDialog final : public QDialog {
    Q_OBJECT

public:
    MarkingsDialog(const SwatchCache& swatches, QWidget* parent);
    ~MarkingsDialog() override;

    // The separator the results and the list entries are written with.
    void setDecimalSeparator(const QString& separator);

    // What the page button pressed last asked for: the page and a colour
    // per band of it; none leaves that band as it is. Cleared on each open.
    struct Choice {
        std::int32_t page = 0;
        ChosenColours colours{};
    };
    std::optional<Choice> choice() const { return m_choice; }

    // Shows the band kind `kind` (one of OtherBandKinds) with its
    // drop-downs set to `colours`, as if picked there; none leaves a band
    // blank. For a reading made elsewhere, a photo's three-band part.
    void showBands(const PageLayout& kind, const ChosenColours& colours);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // One band kind: its drop-downs, drawing, result lines and page button.
    struct KindPart {
        const PageLayout* layout = nullptr;
        std::vector<BandComboBox*> bands;
        QLabel* drawing = nullptr;
        QLabel* results = nullptr;
        QGridLayout* pageRow = nullptr;
        QPushButton* toPage = nullptr;
        std::optional<Reading> reading;
    };

    QWidget* buildKinds();
    QWidget* buildKind(KindPart& part);
    QWidget* buildCode();
    BandListModel* bandList(BandRole role, ComponentKind kind);
    void bandChanged(KindPart& part, BandComboBox* combo);
    // The kind's reading, result lines and drawing from its drop-downs.
    void updateKind(KindPart& part);
    void drawKind(KindPart& part);
    void updateCode();
    // What the page button of `reading` sets; none when no page shows it.
    static std::optional<Choice> choiceFor(const Reading& reading);
    // The button for that page, or none.
    QPushButton* pageButton(const Reading& reading, QWidget* parent);

    const SwatchCache& m_swatches;
    std::string m_separator = ".";
    std::array<std::array<BandListModel*, ComponentKindCount>, BandRoleCount> m_bandLists{};
    ResultAnnouncer* m_announcer = nullptr;

    QComboBox* m_kind = nullptr;
    QStackedWidget* m_kinds = nullptr;
    std::array<KindPart, OtherKindCount> m_parts{};

    QLineEdit* m_code = nullptr;
    QButtonGroup* m_filter = nullptr;
    QWidget* m_readings = nullptr;
    QGridLayout* m_readingRows = nullptr;
    QLabel* m_codeProblem = nullptr;
    QPushButton* m_close = nullptr;
    QString m_codeSaid; // what the list said last, so a filter that changes nothing says nothing

    std::optional<Choice> m_choice;
};

} // namespace telvino
