#pragma once
// Answering a context menu that a click opens: the menu runs its own loop until chosen from.
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

// Chooses item `index` of the next menu that pops up, by keys as a user would (moving to it
// and pressing Return); nothing is chosen when no menu comes within five seconds.
inline void chooseFromNextMenu(int index) {
    auto *timer = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, index, waited] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu && !waited->hasExpired(5000)) return;
        timer->stop();
        timer->deleteLater();
        if (!menu) return;
        menu->setActiveAction(menu->actions().value(index));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    timer->start();
}
