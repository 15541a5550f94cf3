// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"

#include <QAbstractListModel>

#include <string>

namespace telvino {

class SwatchCache;

// The entries of a band's drop-down: the blank entry, then the colours of
// the band's role, each with its swatch. What an entry stands for (its
// tooltip and accessible description, "Kırmızı: ×100") is worked out when it
// is asked for, with the window's decimal separator. Every drop-down of the
// same role on pages of the same kind shows the same entries, so they share
// one model.
class BandListModel final : public QAbstractListModel {
public:
    BandListModel(BandRole role, ComponentKind kind, const SwatchCache& swatches, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The separator the meanings are written with; tells the views.
    void setDecimalSeparator(const std::string& separator);
    // The swatches were drawn anew (for another palette); tells the views.
    void swatchesChanged();

private:
    BandRole m_role;
    ComponentKind m_kind;
    const SwatchCache& m_swatches;
    std::string m_separator = ".";
};

} // namespace telvino
