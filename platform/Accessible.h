#pragma once
// What a screen reader and a keyboard need beyond what the widgets give by themselves: a
// picture that is clicked answers to keys and is heard as a button, Enter presses the button
// that has the focus, and a control's keys are told where a user looks for them.
#include <QKeySequence>
#include <QString>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QWidget;

namespace platform {

// A caption as a name: without its mnemonic marks and the colon a field's label ends with.
QString spokenLabel(const QString &caption);

// A control's accessible name or description, set only when it changes: every change is an
// event screen readers hear, and a lamp may change colour several times a second.
void setName(QWidget *control, const QString &name);
void setDescription(QWidget *control, const QString &description);

// `text` followed by the keys that do the same, as a tooltip shows them ("Play (F6)").
QString withKeys(const QString &text, const QKeySequence &keys);

// `keys` do what a click on `buttons` does, from anywhere in their window: they press the first
// of them that is shown and enabled, and none when none is, as no click reaches it then.
// Buttons shown in turn at one place share their keys. Unlike a button's own shortcut, the
// keys stay whatever caption the button gets (a caption sets the shortcut to its mnemonic).
void pressOnKeys(const QKeySequence &keys, std::initializer_list<QAbstractButton *> buttons);
// The keys that press `button`, the first given if several do; empty if none.
QKeySequence keysOf(const QAbstractButton *button);

// A picture that does something when clicked takes the focus, does it on Space and Enter as
// well, and is a button to screen readers (whose press action does it too). The click itself
// stays the picture's own business.
void makePressable(QWidget *picture, std::function<void()> press);

// Enter and Return press the push button or tool button that has the focus in `window`, as
// Space does; with the focus elsewhere they press `otherwise`, if given (a dialog's default
// button). A control that has its own use for the key keeps it.
void pressFocusedButtonOnEnter(QWidget *window, QAbstractButton *otherwise = nullptr);

// The focus goes into `panel` when it shows (to its first control after `opener` in the tab
// order) and back to `opener` when it hides while the focus was inside it.
void focusFollowsPanel(QWidget *panel, QWidget *opener);

} // namespace platform
