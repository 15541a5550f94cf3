// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: five pages of band drop-downs built from the core's page
// layouts and the window's page table, the picture of each component, and
// the three buttons. A calculation runs
//
//   drop-downs ──> WindowView (FormView) ──> calculatePage()
//                                              │ reads the bands once: a Reading
//                                              │ fills, then resets CalcState
//   result labels <── WindowView::setCaption ──┤ (the window's own)
//   tooltip, Ctrl+C, screen reader <───────────┘ the same Reading
//
// and the command line writes the same texts from the Reading of its colours.

#include "CalcState.h"
#include "ColourSwatches.h"
#include "PageControls.h"
#include "Reading.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QImage;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace telvino {

class BandListModel;
class MarkingsDialog;
class ResultAnnouncer;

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

    // The active page's result texts, one per line, as Ctrl+C copies them
    // and a screen reader hears them: the last reading's, else the idle
    // captions.
    QString resultsText() const;

    // What a page's result labels show: the idle captions, the results of
    // the last calculation, or those results after a band has changed since.
    enum class Results { Idle, Current, OutOfDate };
    Results results(std::size_t page) const { return m_results[page]; }

public slots:
    // Every drop-down of every page back on its blank entry, every result
    // label on its idle caption, the record reset; on show and page change.
    void resetPages();
    // "Hesapla": the active page's bands into its result labels, which a
    // screen reader then reads out wherever the focus is.
    void calculate();
    // "Çıkış": resets the record and closes the window.
    void quit();
    // "Hakkında", and a double-click on the free area or a picture.
    void showAbout();
    // Ctrl+F: the "Değerden renkler" dialog for the active page.
    void showValueDialog();
    // Ctrl+K: the "Diğer işaretler" dialog, made the first time it is asked for.
    void showMarkingsDialog();
    // Ctrl+V: the clipboard's value into the active page's value bands, or
    // with an image and no text on the clipboard, "Fotoğraftan oku" on it.
    void pasteValue();
    // Ctrl+O: a JPEG or PNG chosen in a file dialog, then "Fotoğraftan oku".
    void choosePhoto();
    // "Fotoğraftan oku" on a file or an image; "Uygula" there sets the
    // colours on "Direnç(4)" or "Direnç(5)" and calculates nothing, or for
    // a three-band part opens "Diğer işaretler" on it.
    void readPhotoFile(const QString& path);
    void readPhotoImage(const QImage& image);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildPage(std::size_t index);
    // The entries every drop-down of `role` on pages of `kind` shows.
    BandListModel* bandList(BandRole role, ComponentKind kind);
    // A label of the design: named, placed, sized to its caption.
    QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QPoint position);
    void buildButtons();
    void buildTabOrder();
    void buildShortcuts();
    void buildActions();
    // Sets each band that has a colour; the others are left as they are.
    void setColours(std::int32_t page, std::span<const std::optional<Colour>> colours);
    // The dialog on a file (a path) or an image, and what "Uygula" chose.
    void readPhoto(const QString& path, const QImage& image);
    // "Diğer işaretler", made on first use.
    MarkingsDialog& markingsDialog();
    void describeReading(std::size_t page);
    bool useButtonFace();
    void followPalette();
    void readDecimalSeparator();
    void bandChanged(std::size_t page, std::size_t band);
    void describePicture(std::size_t page);
    void setResults(std::size_t page, Results results);
    // The index of the page shown; none when the page control has none.
    std::optional<std::size_t> activePage() const;
    void switchPage(int step);
    // Says the caption of page `index` when the page control is to show it.
    void announcePage(int index);
    void focusBand(std::size_t band);
    void copyResults();
    void showNotice(const QString& text);
    // Page `page`'s result texts, one per line: its last reading's, else
    // the idle captions.
    QString resultsText(std::size_t page) const;

    struct Buttons {
        QToolButton* about = nullptr;
        QPushButton* calculate = nullptr;
        QPushButton* quit = nullptr;
    };

    // The commands of every page's context menu, with their shortcuts.
    struct Actions {
        QAction* valueToColours = nullptr;
        QAction* otherMarkings = nullptr;
        QAction* readPhoto = nullptr;
        QAction* copy = nullptr;
        QAction* paste = nullptr;
    };

    QTabWidget* m_pageControl = nullptr;
    std::array<PageControls, PageCount> m_pages;
    Buttons m_buttons;
    Actions m_actions;
    SwatchCache m_swatches;
    std::array<std::array<BandListModel*, ComponentKindCount>, BandRoleCount> m_bandLists{};
    // While the window is built: the size each caption needs; many labels
    // share a caption, and working one out lays the text out.
    QHash<QString, QSize> m_captionSizes;
    ResultAnnouncer* m_announcer = nullptr;
    MarkingsDialog* m_markings = nullptr; // none until first opened
    CalcState m_calcState;
    std::array<Results, PageCount> m_results{};
    // What each page's result labels show, as calculated: the reading and
    // the separator its texts were written with.
    struct ShownReading {
        Reading reading;
        std::string separator;
    };
    std::array<std::optional<ShownReading>, PageCount> m_shown{};
    std::function<QString()> m_separatorSource;
    QString m_decimalSeparator = QStringLiteral(".");
    bool m_centred = false;
    // Where the last photo was chosen, for the next file dialog; forgotten
    // when the program ends, as every other setting.
    QString m_photoFolder;
};

} // namespace telvino
