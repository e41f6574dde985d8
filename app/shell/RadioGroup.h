#pragma once
// A framed group of mutually exclusive choices, selected by index: the radio group the
// windows use for the light settings, the run light mode and the language chooser.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns)

public:
    explicit RadioGroup(QWidget *parent = nullptr);

    // One radio button per text, in order. The selection survives when its index still
    // exists; otherwise nothing is selected.
    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    int count() const { return static_cast<int>(m_items.size()); }

    // The selected choice, or -1 when none is selected.
    int itemIndex() const;
    // Accepts -1 (select none) or 0 .. count() - 1; any other value is refused and leaves
    // the selection as it is. Clamping a stored value is the caller's business.
    void setItemIndex(int index);

    // Choices fill the columns top to bottom, then left to right.
    int columns() const { return m_columns; }
    void setColumns(int columns);

    // The button of one choice, e.g. to give it a picture; nullptr outside 0 .. count() - 1.
    QRadioButton *button(int index) const;

signals:
    // Emitted whenever the selection changes, by the user or by setItemIndex/setItems.
    void itemIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void arrange();
    void selectionMayHaveChanged();

    QStringList m_items;
    int m_columns = 1;
    int m_lastIndex = -1;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
};
