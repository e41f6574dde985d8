#include "shell/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this)) {
    m_group->setExclusive(true);
    m_layout->setContentsMargins(6, 4, 6, 4);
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

void RadioGroup::selectionMayHaveChanged() {
    const int now = itemIndex();
    if (now == m_lastIndex) return;
    m_lastIndex = now;
    emit itemIndexChanged(now);
}
