// Pictures of the main window for review: the screen it opened on, the window as it opened
// (its design size, unless the screen is smaller) and at 1600 x 900, in the five languages,
// with the settings panel open, against a virtual device on a temporary drive; the timeline
// window beside it, on a program of 300 lines, zoomed in, and beside a second program.
// Usage: kxt_screens <folder> <pictures folder>
#include "clients/Unit2.h"
#include "editor/ProgramEditor.h"
#include "editor/StepsModel.h"
#include "i18n/Language.h"
#include "i18n/Unit9.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Waits.h"
#include "shell/Unit19.h"
#include "sim/PtyDevice.h"
#include "timeline/TimelineWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>

#include <cstdio>

namespace {

void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool save(QWidget &window, const QString &path) {
    settle(200);
    const bool ok = window.grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

// A long program (300 lines of a minute or two, frequencies from 7.83 Hz to 5 kHz), a short one
// with a sweep, and one held for hours: what the timeline must keep readable.
QByteArray timelinePrograms() {
    static constexpr double frequencies[] = {7.83, 10,  40,  111, 285,  432,  528, 639,
                                             728,  741, 852, 963, 1000, 2500, 5000};
    QByteArray file = "[Long program, 300 lines]\r\n";
    for (int line = 1; line <= 300; ++line)
        file += QStringLiteral("Step %1\t\t%2\t\tHz\t0\t1\t%3\t\r\n")
                    .arg(line)
                    .arg(frequencies[(line * 7) % std::size(frequencies)], 0, 'f', 3)
                    .arg((line * 13) % 60)
                    .toLatin1();
    file += "[Regenerace]\r\nAlfa\t\t728.000\t\tHz\t0\t40\t0\t\r\n"
            "Sweep\t100.000\t200.000\t10.000\tHz\t0\t30\t30\t\r\n"
            "Krok\t\t2.500\t\tkHz\t1\t0\t0\t\r\n"
            "[Held for ten hours]\r\nHeld\t\t432.000\t\tHz\t10\t0\t0\t\r\n[STOP]\r\n";
    return file;
}

// The timeline of the long program beside the main window (the whole screen), then the window
// alone, zoomed in, and comparing the long program with the short one.
bool shootTimeline(TForm19 &form, const QString &prefix) {
    // Opened as the program editor hands a file back: without the file dialog.
    const QString file = QStringLiteral("C:\\ZRTherapy\\Timeline.txt");
    platform::writeBytes(file, timelinePrograms());
    platform::writeBytes(QStringLiteral("C:\\WooKxDaz9\\AdresaAktKX.txt"), file.toLatin1());
    form.SouborExport = file;
    form.OpenClick();
    form.openTimeline(0);
    timeline::TimelineWindow *window = form.timelineWindow();
    if (!window) return false;
    bool ok = true;
    settle(300);
    const QPixmap screen = form.screen()->grabWindow(0);
    if (!screen.isNull()) ok &= screen.save(prefix + QStringLiteral("-screen.png"));
    ok &= save(*window, prefix + QStringLiteral(".png"));
    window->Picture->zoomBy(12, 0);
    ok &= save(*window, prefix + QStringLiteral("-zoomed.png"));
    window->Picture->showWhole();
    window->Compare->setCurrentIndex(2);
    window->CompareChange();
    ok &= save(*window, prefix + QStringLiteral("-compared.png"));
    form.openTimeline(2);
    ok &= save(*window, prefix + QStringLiteral("-hours.png"));
    window->close();
    return ok;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kxt_screens <folder> <pictures folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir root;
    const QString drive = root.path() + QStringLiteral("/drive_c");
    QDir().mkpath(drive + QStringLiteral("/WooKxDaz9/PicWzrt"));
    qputenv("ZRT_DRIVE_C", drive.toLocal8Bit());
    // Dressed as the program is, once its drive is known: the file dialog keeps its settings there.
    dressApplication();
    const QDir pictures(QString::fromLocal8Bit(argv[2]));
    for (const QString &name : pictures.entryList(QDir::Files))
        QFile::copy(pictures.filePath(name), drive + QStringLiteral("/WooKxDaz9/PicWzrt/") + name);
    platform::createFlag(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    platform::createFlag(QStringLiteral("C:\\WooKxDaz9\\OpakVSEZ.dat"));
    QDir().mkpath(root.path() + QStringLiteral("/dosdevices"));
    sim::PtyDevice device;
    device.linkAs(root.path() + QStringLiteral("/dosdevices/com3"));

    // A program file of the medium, handed over as the program editor hands one back, so that
    // the window shows a program list and a program's table.
    const QString programs = pictures.filePath(QStringLiteral("../Data/PowerEN.txt"));
    const bool withPrograms = QFile::exists(programs);
    if (withPrograms) {
        QDir().mkpath(drive + QStringLiteral("/DI_Zuru Data/Program"));
        QFile::copy(programs, drive + QStringLiteral("/DI_Zuru Data/Program/PowerEN.txt"));
    }

    bool ok = true;
    for (const auto &[language, tag] : {std::pair{0, "cs"}, std::pair{1, "en"}, std::pair{2, "de"},
                                        std::pair{3, "sv"}, std::pair{4, "ru"}}) {
        i18n::writeLanguage(language);
        if (withPrograms)
            platform::writeBytes(QStringLiteral("C:\\WooKxDaz9\\AdresaAktKX.txt"),
                                 "C:\\DI_Zuru Data\\Program\\PowerEN.txt\r\n");
        auto form = std::make_unique<TForm19>();
        TForm9 chooser;
        TForm2 editor(form.get());
        form->setLanguageChooser(&chooser);
        form->setClientEditor(&editor);
        while (form->Staruji)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (form->Zakladmemo->count() > 0) form->Zakladmemo->setCurrentRow(0);
        const QString prefix = out + QStringLiteral("/main-") + QLatin1String(tag);
        // The whole screen as the window opened on it: where it sits and that it fits. Not every
        // window system lets a program read the screen (Wayland does not).
        settle(200);
        const QPixmap screen = form->screen()->grabWindow(0);
        if (!screen.isNull()) ok &= screen.save(prefix + QStringLiteral("-screen.png"));
        ok &= save(*form, prefix + QStringLiteral("-1030x617.png"));
        const QSize openedSize = form->size();
        const QPoint openedAt = form->pos();
        form->SettingClick();
        ok &= save(*form, prefix + QStringLiteral("-settings.png"));
        // The focus as the keyboard moves it: onto the globe, a picture that draws none itself.
        form->activateWindow();
        form->COM_Nr->setFocus(Qt::TabFocusReason);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(form->COM_Nr, &tab);
        ok &= save(*form, prefix + QStringLiteral("-settings-focus.png"));
        form->CloseSettClick();
        // A light switch with the focus, and its tooltip with its key, over the whole screen.
        form->JasLED->setFocus(Qt::TabFocusReason);
        QToolTip::showText(form->JasLED->mapToGlobal(form->JasLED->rect().bottomLeft()),
                           form->JasLED->toolTip(), form->JasLED);
        settle(300);
        const QPixmap tip = form->screen()->grabWindow(0);
        if (!tip.isNull()) ok &= tip.save(prefix + QStringLiteral("-switch-tooltip.png"));
        QToolTip::hideText();
        form->resize(1600, 900);
        ok &= save(*form, prefix + QStringLiteral("-1600x900.png"));
        // Wish mode, for a client shown in the panel.
        form->Jmeno->setText(QStringLiteral("Jana"));
        form->Prijmeni->setText(QStringLiteral("Nováková"));
        form->Datum_naroz_den->setText(QStringLiteral("05"));
        form->Datum_naroz_mesic->setText(QStringLiteral("11"));
        form->Datum_naroz_rok->setText(QStringLiteral("1985"));
        form->WishesClick();
        form->MemoWish->setPlainText(QStringLiteral("Klid a mír"));
        ok &= save(*form, prefix + QStringLiteral("-wish.png"));
        form->WishesClick();
        form->NovyClick();
        editor.Jmeno->setText(QStringLiteral("Jana"));
        editor.Prijmeni->setText(QStringLiteral("Nováková"));
        editor.Bydliste1->setText(QStringLiteral("Dlouhá 7"));
        ok &= save(editor,
                   out + QStringLiteral("/editor-") + QLatin1String(tag) + QStringLiteral(".png"));
        editor.KonecClick();
        // The program editor on the file, with a finding on a cell.
        if (withPrograms) {
            form->openEditor(0);
            if (editor::ProgramEditor *programs = form->programEditor()) {
                QAbstractItemModel *steps = programs->stepTable()->model();
                steps->setData(steps->index(0, editor::FrequencyColumn), QStringLiteral("0.5"));
                settle(200);
                ok &= save(*programs, out + QStringLiteral("/programs-") + QLatin1String(tag) +
                                          QStringLiteral(".png"));
                // Back as it was, so that closing asks nothing.
                programs->action(QStringLiteral("undo"))->trigger();
                programs->close();
            }
        }
        // The main window as it opened, so that the timeline finds the room a user's would.
        form->resize(openedSize);
        form->move(openedAt);
        ok &= shootTimeline(*form, out + QStringLiteral("/timeline-") + QLatin1String(tag));
        form->Image8Click();
        ok &= save(chooser,
                   out + QStringLiteral("/chooser-") + QLatin1String(tag) + QStringLiteral(".png"));
        form->KonecClick();
    }
    return ok ? 0 : 1;
}
