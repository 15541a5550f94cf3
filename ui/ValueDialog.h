// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Encoder.h"
#include "PageLayouts.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace telvino {

class ResultAnnouncer;
class SwatchCache;

// The page's colours for a value as a person types or pastes it. The value
// goes into the value bands (digits and multiplier); the page's other bands
// (tolerance, voltage, temperature coefficient) can be chosen by their value
// too, or left as they are. As the person types, the dialog shows the
// colours the page would get, or what is wrong with the text.
class ValueDialog final : public QDialog {
    Q_OBJECT

public:
    ValueDialog(const PageLayout& page, const QString& decimalSeparator, SwatchCache& swatches,
        QWidget* parent);

    // What to set, once accepted: the page (this one, or the wider resistor
    // page the person chose to go to) and a colour per band of that page;
    // none leaves that band as it is.
    struct Choice {
        std::int32_t page = 0;
        ChosenColours colours{};
    };
    std::optional<Choice> choice() const { return m_choice; }

    void setValueText(const QString& text);

private:
    // Reads the typed value and the other bands again and shows what the
    // page would get, or what is wrong.
    void updatePreview();
    void accept() override;
    void goToWiderPage();
    void showColours(std::span<const Colour> colours);
    void showCodes();
    // The value's colours and the other bands chosen here, on `page`.
    Choice choiceFor(const PageLayout& page, const BandColours& value) const;
    // The colour chosen for the `other`-th band after the value's, if any.
    std::optional<Colour> otherColour(std::size_t other) const;

    const PageLayout& m_page;
    std::string m_separator;
    SwatchCache& m_swatches;
    QLineEdit* m_value = nullptr;
    std::vector<QComboBox*> m_others; // the bands after the value's, in band order
    QWidget* m_swatchRow = nullptr;
    QHBoxLayout* m_swatchLayout = nullptr;
    QLabel* m_problem = nullptr;
    QWidget* m_codesRow = nullptr;
    QLabel* m_codes = nullptr; // the printed codes that mean the typed value
    QPushButton* m_apply = nullptr;
    QPushButton* m_widerPage = nullptr;
    ResultAnnouncer* m_announcer = nullptr;
    std::optional<Decimal> m_typed; // the value as read, whether the page shows it or not
    std::optional<BandColours> m_valueColours;
    std::optional<std::int32_t> m_wider;
    std::optional<Choice> m_choice;
};

} // namespace telvino
