/*
 * Shrinks the program's look at two levels. setDesignFit changes what holds for the whole
 * application, its type and the style's measures, and keeps the factor in g_fit, which ShrunkStyle
 * reads at each query. shrinkDesign scales one window's own geometry, fonts, icons and layouts by
 * the factor passed to it and does not look at g_fit. It starts from the current values, so a
 * second call on the same window would shrink it again.
 */
#include "shell/DesignScale.h"

#include "shell/Layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

double g_fit = 1.0;

// The style's measures at the design's factor. A measure of one pixel (a frame line) stays.
class ShrunkStyle : public QProxyStyle {
public:
    explicit ShrunkStyle(QStyle *base) : QProxyStyle(base) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override {
        const int full = QProxyStyle::pixelMetric(metric, option, widget);
        // Zero and negative measures pass through as well; scaled, they would be raised to 1
        // below.
        if (full <= 1 || metric == PM_ButtonShiftHorizontal || metric == PM_ButtonShiftVertical)
            return full;
        return std::max(1, toWindow(full, g_fit));
    }
};

bool placedByALayout(const QWidget *control) {
    const QWidget *parent = control->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(control) >= 0;
}

// A font's own size, when it sets one rather than inheriting it, at `fit` times.
void shrinkOwnFontSize(QWidget *control, double fit) {
    // An inherited size follows the parent's or the application's font, so scaling it here too
    // would shrink it twice.
    QFont font = control->font();
    if (!control->testAttribute(Qt::WA_SetFont) || !(font.resolveMask() & QFont::SizeResolved))
        return;
    // Qt reports a point size of -1 for a font sized in pixels.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * fit);
    else
        font.setPixelSize(std::max(1, toWindow(font.pixelSize(), fit)));
    control->setFont(font);
}

} // namespace

double designFit() {
    return g_fit;
}

void setDesignFit(double fit) {
    fit = std::min(fit, 1.0);
    if (fit == g_fit) return;
    // The type relative to the desktop's, whatever factor was in force before.
    QFont type = QApplication::font();
    // With 0.8 in force and type of 8 pt, a new factor of 0.5 gives 8 / 0.8 * 0.5 = 5 pt.
    type.setPointSizeF(type.pointSizeF() / g_fit * fit);
    g_fit = fit;
    // One wrapper is enough, as it reads g_fit anew each time. It gets a newly created base
    // because setStyle deletes the application's old style.
    if (!dynamic_cast<ShrunkStyle *>(QApplication::style()))
        QApplication::setStyle(
            new ShrunkStyle(QStyleFactory::create(QApplication::style()->name())));
    QApplication::setFont(type);
}

void shrinkDesign(QWidget *window, double fit) {
    if (fit >= 1.0) return;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // A layout would overwrite a geometry set here.
        if (!placedByALayout(control)) control->setGeometry(toWindow(control->geometry(), fit));
        shrinkOwnFontSize(control, fit);
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setIconSize(toWindow(QRect(QPoint(), button->iconSize()), fit).size());
    }
    for (QLayout *arrangement : window->findChildren<QLayout *>()) {
        const QMargins margins = arrangement->contentsMargins();
        arrangement->setContentsMargins(toWindow(margins.left(), fit), toWindow(margins.top(), fit),
                                        toWindow(margins.right(), fit),
                                        toWindow(margins.bottom(), fit));
        if (arrangement->spacing() > 0)
            arrangement->setSpacing(toWindow(arrangement->spacing(), fit));
    }
    shrinkOwnFontSize(window, fit);
    window->resize(toWindow(QRect(QPoint(), window->size()), fit).size());
}

} // namespace shell
