// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandListModel.h"

#include "ColourSwatches.h"

namespace telvino {

BandListModel::BandListModel(
    BandRole role, ComponentKind kind, const SwatchCache& swatches, QObject* parent)
    : QAbstractListModel(parent)
    , m_role(role)
    , m_kind(kind)
    , m_swatches(swatches)
{ }

int BandListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(itemCount(m_role));
}

QVariant BandListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto text = itemText(m_role, m_kind, static_cast<std::size_t>(index.row()));
    if (!text)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
    case Qt::DecorationRole:
        if (const DisplayColour* colour = displayColour(*text))
            return m_swatches.of(*colour);
        return {};
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // The blank entry stands for nothing.
        return index.row() == 0 ? QVariant() : QVariant(roleToolTip(m_role, *text, m_separator));
    default: return {};
    }
}

void BandListModel::setDecimalSeparator(const std::string& separator)
{
    if (separator == m_separator)
        return;
    m_separator = separator;
    emit dataChanged(
        index(1), index(rowCount() - 1), {Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

void BandListModel::swatchesChanged()
{
    emit dataChanged(index(1), index(rowCount() - 1), {Qt::DecorationRole});
}

} // namespace telvino
