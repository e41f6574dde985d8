/*
 * Adds keyboard and screen-reader behaviour to widgets from outside, through event filters and
 * dynamic properties instead of subclasses. makePressable marks a picture with a property that the
 * accessibility factory looks for, and hangs a Press object on it whose one callback serves both
 * the keys and the screen reader's press action. Enter handling and focus moves are filters too,
 * each owned as a child by the widget it watches. Keys given for a button are stored in a property
 * on it, where keysOf reads them.
 */
#include "platform/Accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace platform {

namespace {

constexpr char pressableProperty[] = "platform_pressable";
constexpr char keysProperty[] = "platform_keys";
constexpr char pressName[] = "platform_press";

// Keys that press, typed without a modifier (the keypad's Enter counts).
bool plainKey(const QKeyEvent *key, std::initializer_list<int> keys) {
    // A held key presses once, as its repeats are refused. The keypad's Enter carries
    // KeypadModifier, which is masked out, so it passes; Shift+Enter does not.
    if (key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier)) return false;
    return std::find(keys.begin(), keys.end(), key->key()) != keys.end();
}

class Press : public QObject {
public:
    Press(QWidget *picture, std::function<void()> press)
        : QObject(picture), m_press(std::move(press)) {
        // The name is how PressableAccessible::doAction finds this object among the picture's
        // children.
        setObjectName(QLatin1String(pressName));
    }
    void press() const { m_press(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *picture = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            // A picture draws no focus of its own; the frame goes around it, outside, so the
            // picture keeps its size and place.
            if (!m_frame) m_frame = new QFocusFrame(picture);
            m_frame->setWidget(picture);
            return false;
        case QEvent::FocusOut:
            // The frame is detached but kept, so the next FocusIn reuses it.
            if (m_frame) m_frame->setWidget(nullptr);
            return false;
        case QEvent::KeyPress:
            if (!plainKey(static_cast<QKeyEvent *>(event),
                          {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}))
                return false;
            m_press();
            // Taking the event stops it from travelling up to the window, where an EnterPresses
            // filter would press a second button for the same Enter.
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void()> m_press;
    // Null until the first focus, and again if the frame is destroyed elsewhere; the next FocusIn
    // then makes a new one.
    QPointer<QFocusFrame> m_frame;
};

// A pressable picture as a screen reader meets it: a button whose press does what a click does.
class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(QWidget *picture)
        : QAccessibleWidget(picture, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        // Other actions, such as setting the focus, stay with the base class.
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Direct children only, so that a pressable picture nested inside this one is not pressed
        // in its place.
        if (const auto *press = dynamic_cast<const Press *>(widget()->findChild<QObject *>(
                QLatin1String(pressName), Qt::FindDirectChildrenOnly)))
            press->press();
    }
};

QAccessibleInterface *pressableInterface(const QString &, QObject *object) {
    // Returning null leaves the object to the other factories and Qt's own interfaces.
    if (!object || !object->isWidgetType() || !object->property(pressableProperty).toBool())
        return nullptr;
    return new PressableAccessible(static_cast<QWidget *>(object));
}

class EnterPresses : public QObject {
public:
    EnterPresses(QWidget *window, QAbstractButton *otherwise)
        : QObject(window), m_otherwise(otherwise) {}

protected:
    // The window sees the key only when the focused control did not take it.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress ||
            !plainKey(static_cast<QKeyEvent *>(event), {Qt::Key_Return, Qt::Key_Enter}))
            return false;
        auto *focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        // A focused check box or radio button is a QAbstractButton too, but does not count here:
        // Enter on it goes to the fallback button.
        const bool pushed =
            focused && focused->window() == watched &&
            (qobject_cast<QPushButton *>(focused) || qobject_cast<QToolButton *>(focused));
        QAbstractButton *button = pushed ? focused : m_otherwise.data();
        // The button is already chosen here, so a focused button that is disabled does not hand
        // Enter on to the fallback; the key stays unhandled.
        if (!button || !button->isVisible() || !button->isEnabled()) return false;
        button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_otherwise;
};

class FocusFollows : public QObject {
public:
    FocusFollows(QWidget *panel, QWidget *opener) : QObject(panel), m_opener(opener) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *panel = static_cast<QWidget *>(watched);
        // Once the opener is destroyed the panel shows and hides without moving the focus.
        if (!m_opener) return false;
        // A window shown again (restored) shows its panels as they were: no move then.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            // The panel's controls follow its opener in the tab order.
            for (QWidget *w = m_opener->nextInFocusChain(); w && w != m_opener;
                 w = w->nextInFocusChain()) {
                // The focus chain is a ring through the whole window, so the walk skips widgets
                // outside the panel and ends back at the opener if nothing in the panel can take
                // the focus.
                if (panel->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                    (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
            // Focus that the user has already moved outside the panel is left where it is.
            const QWidget *focus = QApplication::focusWidget();
            if (focus && panel->isAncestorOf(focus) && m_opener->isVisible() &&
                m_opener->isEnabled())
                m_opener->setFocus(Qt::TabFocusReason);
        }
        return false;
    }

private:
    QPointer<QWidget> m_opener;
};

// The first keys given for a button are the ones its tooltip tells.
void rememberKeys(QAbstractButton *button, const QKeySequence &keys) {
    if (!button->property(keysProperty).isValid())
        button->setProperty(keysProperty, QVariant::fromValue(keys));
}

} // namespace

// "&Name : " becomes "Name : ", then "Name :" and "Name " and at last "Name"; the second trim
// removes the blank before the colon.
QString spokenLabel(const QString &caption) {
    QString label = caption;
    label.remove(QLatin1Char('&'));
    label = label.trimmed();
    if (label.endsWith(QLatin1Char(':'))) label.chop(1);
    return label.trimmed();
}

void setName(QWidget *control, const QString &name) {
    if (control->accessibleName() != name) control->setAccessibleName(name);
}

void setDescription(QWidget *control, const QString &description) {
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}

QString withKeys(const QString &text, const QKeySequence &keys) {
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    // Both values go into one arg() call, so a "%2" inside the text itself is not taken for a
    // placeholder.
    return keys.isEmpty()
               ? plain
               : QStringLiteral("%1 (%2)").arg(plain, keys.toString(QKeySequence::NativeText));
}

// The list must hold at least one button and no null ones. The first must already sit in its final
// window, because the shortcut is tied to the window found at this moment.
void pressOnKeys(const QKeySequence &keys, std::initializer_list<QAbstractButton *> buttons) {
    // Guarded pointers, since a button may be destroyed while the window and its shortcut live on.
    const QList<QPointer<QAbstractButton>> pressed(buttons.begin(), buttons.end());
    auto *shortcut = new QShortcut(keys, pressed.first()->window());
    // Named after the button it presses, for whoever lists a window's keys.
    shortcut->setObjectName(pressed.first()->objectName());
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [pressed] {
        for (QAbstractButton *button : pressed)
            if (button && button->isVisible() && button->isEnabled()) {
                // Shows the button going down, as a mouse click would, where click() gives no
                // visible sign.
                button->animateClick();
                return;
            }
    });
    // Hidden buttons get the keys as well, so their tooltips are right when their turn comes.
    for (QAbstractButton *button : buttons)
        rememberKeys(button, keys);
}

QKeySequence keysOf(const QAbstractButton *button) {
    return button->property(keysProperty).value<QKeySequence>();
}

void makePressable(QWidget *picture, std::function<void()> press) {
    // A static initialiser runs once per process, so the factory is not registered again for each
    // picture.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pressableInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    picture->setProperty(pressableProperty, true);
    picture->setFocusPolicy(Qt::StrongFocus);
    // The callback must not be empty, and one call per picture is enough: a further one would add
    // a second filter beside the first.
    picture->installEventFilter(new Press(picture, std::move(press)));
}

void pressFocusedButtonOnEnter(QWidget *window, QAbstractButton *otherwise) {
    window->installEventFilter(new EnterPresses(window, otherwise));
    // Has no effect on a button that already has keys: given F6 by pressOnKeys before, it goes on
    // telling F6.
    if (otherwise) rememberKeys(otherwise, QKeySequence(Qt::Key_Return));
}

void focusFollowsPanel(QWidget *panel, QWidget *opener) {
    panel->installEventFilter(new FocusFollows(panel, opener));
}

} // namespace platform
