// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandListModel.h"

#include "ColourSwatches.h"
#include "QtText.h"
#include "ValueTexts.h"

namespace telvino {

// Answers each view request afresh from the role, the kind and the row number, so no entry is
// stored here. Only the separator can change in the model itself, while the icons belong to a
// cache that must outlive it. Both notifying methods name just the rows and roles affected, after
// which views ask data() again.
BandListModel::BandListModel(
    BandRole role, ComponentKind kind, const SwatchCache& swatches, QObject* parent)
    : QAbstractListModel(parent)
    , m_role(role)
    , m_kind(kind)
    , m_swatches(swatches)
{ }

int BandListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: entries have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(itemCount(m_role));
}

QVariant BandListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto entry = static_cast<std::size_t>(index.row());
    const auto text = itemText(m_role, m_kind, entry);
    if (!text)
        return {};
    // The blank entry stands for nothing.
    const auto colour = itemColour(m_role, entry);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return fromUtf8(*text);
    case Qt::DecorationRole: return colour ? QVariant(m_swatches.of(*colour)) : QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return colour ? QVariant(fromUtf8(colourMeaning(m_role, *colour, m_separator)))
                      : QVariant();
    default: return {};
    }
}

void BandListModel::setDecimalSeparator(const std::string& separator)
{
    if (separator == m_separator)
        return;
    m_separator = separator;
    // Starts at row 1 because row 0 is the blank entry, which has neither a tooltip nor a
    // description to refresh.
    emit dataChanged(
        index(1), index(rowCount() - 1), {Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

void BandListModel::swatchesChanged()
{
    // The cache reference cannot be pointed elsewhere, so the new swatches must already be in that
    // same object when this is called.
    emit dataChanged(index(1), index(rowCount() - 1), {Qt::DecorationRole});
}

} // namespace telvino
