// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalcState.h"
#include "PageLayouts.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace telvino {
class PictureBox;
class SwatchCache;
} // namespace telvino

// The main window. Every control is a public member under its designer name
// (also its objectName); the handlers carry the names of the events that
// fire them and ignore their sender.
class TForm1 final : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    void PageControl1Change(QObject* sender);
    void Button3Click(QObject* sender);
    void Button2Click(QObject* sender);
    void SpeedButton1Click(QObject* sender);

    // The decimal separator used for the next calculation.
    QString decimalSeparator() const { return m_decimalSeparator; }

    // Where the separator comes from: the system's regional settings unless
    // replaced (tests replace it). Read again on every locale change.
    void setDecimalSeparatorSource(std::function<QString()> source);

    // The active page's result texts, one per line, as Ctrl+C copies them.
    QString resultText() const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;

    // "Direnç(4)"
    QLabel* Label3 = nullptr; // heading
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* cb1 = nullptr;
    QComboBox* CB2 = nullptr;
    QComboBox* CB3 = nullptr;
    QComboBox* CB4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    telvino::PictureBox* Image1 = nullptr;

    // "Direnç(5)"
    QLabel* Label10 = nullptr; // heading
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QComboBox* cb5_1 = nullptr;
    QComboBox* cb5_2 = nullptr;
    QComboBox* cb5_3 = nullptr;
    QComboBox* cb5_4 = nullptr;
    QComboBox* cb5_5 = nullptr;
    QLabel* Lbl3 = nullptr;
    QLabel* Lbl4 = nullptr;
    telvino::PictureBox* Image2 = nullptr;

    // "Kondansatör(4)"
    QLabel* Label16 = nullptr; // heading
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QComboBox* ComboBox6 = nullptr;
    QComboBox* ComboBox7 = nullptr;
    QComboBox* ComboBox8 = nullptr;
    QComboBox* ComboBox9 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    telvino::PictureBox* Image3 = nullptr;

    // "Kondansatör(5)"
    QLabel* Label21 = nullptr; // heading
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QLabel* Label34 = nullptr;
    QLabel* Label33 = nullptr;
    QLabel* Label39 = nullptr;
    telvino::PictureBox* Image4 = nullptr;

    // "Kondansatör(6)"
    QLabel* Label27 = nullptr; // heading
    QLabel* Label28 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label30 = nullptr;
    QLabel* Label31 = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* Label37 = nullptr;
    QComboBox* ComboBox10 = nullptr;
    QComboBox* ComboBox11 = nullptr;
    QComboBox* ComboBox12 = nullptr;
    QComboBox* ComboBox13 = nullptr;
    QComboBox* ComboBox14 = nullptr;
    QComboBox* ComboBox15 = nullptr;
    QLabel* Label36 = nullptr;
    QLabel* Label35 = nullptr;
    QLabel* Label41 = nullptr;
    QLabel* Label40 = nullptr;
    telvino::PictureBox* Image5 = nullptr;

    QToolButton* SpeedButton1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;

    // The controls of page `index`, in the order of the page's layout.
    struct Page {
        const telvino::PageLayout* layout = nullptr;
        QWidget* sheet = nullptr;
        std::vector<QComboBox*> bands;
        std::vector<QLabel*> results; // in write order
        telvino::PictureBox* picture = nullptr;
    };
    const Page& page(std::size_t index) const { return m_pages[index]; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildPage(std::size_t index, telvino::SwatchCache& swatches);
    void buildButtons();
    void buildTabOrder();
    void readDecimalSeparator();
    void refreshToolTips();
    void showBandColour(std::size_t page, std::size_t band);
    void copyResults() const;

    std::array<Page, telvino::PageCount> m_pages;
    std::function<QString()> m_separatorSource;
    QString m_decimalSeparator = QStringLiteral(".");
    bool m_centred = false;
};

// The main window and the one calculation record beside it.
extern TForm1* Form1;
extern telvino::CalcState CalcState;

// Clears the record beside the main window.
void ResetCalcState();
