#include "tests/support/Looks.h"

#include "platform/Palette.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace {

// What is drawn behind a widget: the nearest one that fills its background, else its window.
QColor backgroundOf(const QWidget *widget, QPalette::ColorGroup group) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(group, QPalette::Window);
    return {};
}

QString text(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString nameOf(const QWidget *widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Controls named in a design (ours) rather than the parts Qt builds inside its own widgets.
bool designed(const QWidget *widget) {
    return !widget->objectName().isEmpty() &&
           !widget->objectName().startsWith(QLatin1String("qt_"));
}

// Inside a scrolled area a child may lie beyond what is shown: it is scrolled to.
bool scrolled(const QWidget *widget) {
    const QWidget *parent = widget->parentWidget();
    return parent && parent->parentWidget() &&
           qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
}

QString withoutMnemonic(QString caption) {
    return caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Why the caption of `widget` does not fit it, or an empty text.
QString captionFault(const QWidget *widget) {
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return {};
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        if (label->wordWrap()) {
            // Qt's message box sizes its text one pixel short at fractional scale factors:
            // a pixel of the last line's spacing, no part of a letter.
            if (label->heightForWidth(label->width()) > label->height() + 1)
                return QStringLiteral("its text needs %1 px of height, it has %2")
                    .arg(label->heightForWidth(label->width()))
                    .arg(label->height());
            return {};
        }
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(withoutMnemonic(line)));
        if (widest > room.width())
            return QStringLiteral("its text is %1 px wide, it has %2")
                .arg(widest)
                .arg(room.width());
        if (int(lines.size()) * metrics.height() > room.height())
            return QStringLiteral("its text is %1 px high, it has %2")
                .arg(int(lines.size()) * metrics.height())
                .arg(room.height());
        return {};
    }
    if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget)) {
        // The whole check mark or radio indicator, and beside it the caption, as the style
        // draws them (the size hint is indicator, spacing and caption).
        const bool radio = qobject_cast<const QRadioButton *>(widget);
        const QStyle *style = widget->style();
        const QSize mark(style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth
                                                  : QStyle::PM_IndicatorWidth,
                                            nullptr, widget),
                         style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight
                                                  : QStyle::PM_IndicatorHeight,
                                            nullptr, widget));
        const auto *choice = static_cast<const QAbstractButton *>(widget);
        const QSize needed = choice->text().isEmpty() && choice->icon().isNull()
                                 ? mark
                                 : QSize(widget->sizeHint().width(), mark.height());
        if (needed.width() > widget->width() || needed.height() > widget->height())
            return QStringLiteral("it needs %1x%2, it has %3x%4")
                .arg(needed.width())
                .arg(needed.height())
                .arg(widget->width())
                .arg(widget->height());
        return {};
    }
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        if (button->text().isEmpty()) return {};
        const int frame =
            2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        int needed = metrics.horizontalAdvance(withoutMnemonic(button->text())) + frame;
        if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
        if (needed > button->width())
            return QStringLiteral("its caption needs %1 px, it has %2")
                .arg(needed)
                .arg(button->width());
    }
    return {};
}

} // namespace

QStringList hardToRead(const QWidget *window) {
    QStringList found;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window)) continue;
        const QPalette::ColorGroup group =
            widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QPalette &palette = widget->palette();
        QColor text, behind;
        if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
            if (field->text().isEmpty()) continue;
            text = palette.color(group, QPalette::Text);
            behind = palette.color(group, QPalette::Base);
        } else if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
            if (button->text().isEmpty()) continue;
            text = palette.color(group, QPalette::ButtonText);
            behind = palette.color(group, QPalette::Button);
        } else if (const auto *choice = qobject_cast<const QAbstractButton *>(widget)) {
            if (choice->text().isEmpty()) continue;
            text = palette.color(group, QPalette::WindowText);
            behind = backgroundOf(widget, group);
        } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            if (label->text().isEmpty()) continue;
            text = palette.color(group, QPalette::WindowText);
            behind = backgroundOf(widget, group);
        } else {
            continue;
        }
        const double contrast = platform::contrastRatio(text, behind);
        if (contrast < 4.5)
            found.append(QStringLiteral("%1 (%2 on %3, %4:1)")
                             .arg(nameOf(widget), text.name(), behind.name())
                             .arg(contrast, 0, 'f', 1));
    }
    return found;
}

QStringList layoutFaults(const QWidget *window, const QStringList &overlays) {
    QStringList found;
    const QString where = nameOf(window) + QLatin1Char(' ');
    // The frame as the window system reports it now (a widget's own idea of it can lag).
    const QRect framed =
        window->windowHandle()
            ? window->geometry().marginsAdded(window->windowHandle()->frameMargins())
            : window->frameGeometry();
    if (const QScreen *screen = window->screen();
        screen && !screen->availableGeometry().contains(framed))
        found.append(where + QStringLiteral("leaves the screen: %1 on %2")
                                 .arg(text(framed), text(screen->availableGeometry())));
    QList<const QWidget *> shown;
    for (const QWidget *widget : window->findChildren<QWidget *>())
        if (widget->isVisibleTo(window) && !widget->size().isEmpty() && !widget->isWindow())
            shown.append(widget);
    for (const QWidget *widget : shown) {
        const QWidget *parent = widget->parentWidget();
        // The progress strip's rule puts it a pixel past the right edge of the design's
        // window: a pixel or two at an edge hides nothing.
        if (!scrolled(widget) &&
            !parent->rect().adjusted(-2, -2, 2, 2).contains(widget->geometry()))
            found.append(where + QStringLiteral("%1 leaves %2: %3 in %4")
                                     .arg(nameOf(widget), nameOf(parent), text(widget->geometry()),
                                          text(parent->rect())));
        if (const QString fault = captionFault(widget); !fault.isEmpty())
            found.append(where + nameOf(widget) + QStringLiteral(": ") + fault);
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QWidget *a = shown.at(i), *b = shown.at(j);
            if (a->parentWidget() != b->parentWidget() || !designed(a) || !designed(b)) continue;
            if (overlays.contains(a->objectName()) || overlays.contains(b->objectName())) continue;
            // Two controls at the same place are one in turns (the one on top is the one
            // shown); edges that meet by a pixel or two hide nothing.
            const QRect common = a->geometry().intersected(b->geometry());
            if (a->geometry() == b->geometry() || common.width() <= 2 || common.height() <= 2)
                continue;
            if (!common.isEmpty())
                found.append(where + QStringLiteral("%1 (%2) overlaps %3 (%4)")
                                         .arg(nameOf(a), text(a->geometry()), nameOf(b),
                                              text(b->geometry())));
        }
    return found;
}
