#include "shell/RadioGroup.h"

#include "shell/DesignScale.h"
#include "shell/Layout.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace {
// The side margins of the choices, as designed; less when the group is too narrow.
constexpr int sideMargin = 6;
} // namespace

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this)) {
    m_group->setExclusive(true);
    m_layout->setContentsMargins(sideMargin, 4, sideMargin, 4);
    m_layout->setSpacing(2);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // Unchecking the old button comes first; react once the new one is checked.
        if (checked) selectionMayHaveChanged();
    });
}

void RadioGroup::setItems(const QStringList &items) {
    const int keep = itemIndex();
    m_items = items;
    {
        // The rebuild passes through states that are not selections of their own.
        const QSignalBlocker blocker(m_group);
        rebuild();
        if (keep >= 0 && keep < count()) m_group->button(keep)->setChecked(true);
    }
    selectionMayHaveChanged();
}

int RadioGroup::itemIndex() const {
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    if (index < -1 || index >= count()) {
        qWarning("RadioGroup %s: item index %d refused (%d choices)", qPrintable(objectName()),
                 index, count());
        return;
    }
    if (index == itemIndex()) return;
    if (index >= 0) {
        m_group->button(index)->setChecked(true);
        return; // idToggled reports the change
    }
    // An exclusive group keeps its checked button checked; lift that for a moment.
    QAbstractButton *checked = m_group->checkedButton();
    m_group->setExclusive(false);
    checked->setChecked(false);
    m_group->setExclusive(true);
    selectionMayHaveChanged();
}

void RadioGroup::setColumns(int columns) {
    columns = std::max(columns, 1);
    if (columns == m_columns) return;
    m_columns = columns;
    arrange();
}

QRadioButton *RadioGroup::button(int index) const {
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

void RadioGroup::rebuild() {
    const auto old = m_group->buttons();
    for (QAbstractButton *b : old) {
        m_group->removeButton(b);
        m_layout->removeWidget(b);
        delete b;
    }
    for (int i = 0; i < count(); ++i) {
        auto *b = new QRadioButton(m_items.at(i), this);
        b->setObjectName(objectName() + QLatin1Char('_') + QString::number(i));
        m_group->addButton(b, i);
    }
    arrange();
}

void RadioGroup::arrange() {
    const int n = count();
    if (n == 0) return;
    const int columns = std::min(m_columns, n);
    const int rows = (n + columns - 1) / columns;
    for (int i = 0; i < n; ++i) {
        QAbstractButton *b = m_group->button(i);
        m_layout->removeWidget(b);
        m_layout->addWidget(b, i % rows, i / rows);
    }
}

// A group shrunk with its window keeps the radio indicators whole: the side margins give way
// first, down to none, when the columns would otherwise be narrower than an indicator.
void RadioGroup::resizeEvent(QResizeEvent *event) {
    QGroupBox::resizeEvent(event);
    const int columns = std::max(1, std::min(m_columns, count()));
    const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this);
    const int spare = contentsRect().width() - columns * indicator -
                      (columns - 1) * std::max(0, m_layout->horizontalSpacing());
    const int side = std::clamp(spare / 2, 0, shell::toWindow(sideMargin, shell::designFit()));
    const QMargins margins = m_layout->contentsMargins();
    if (margins.left() != side || margins.right() != side)
        m_layout->setContentsMargins(side, margins.top(), side, margins.bottom());
}

void RadioGroup::selectionMayHaveChanged() {
    const int now = itemIndex();
    if (now == m_lastIndex) return;
    m_lastIndex = now;
    emit itemIndexChanged(now);
}
