// Start-up, the three seconds after it, and the ways out of the program.
#include "Unit19.h"

#include "Dialogs.h"
#include "Errors.h"
#include "Files.h"
#include "Guard.h"
#include "Paths.h"
#include "Waits.h"
#include "device/Commands.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "shell/Controls.h"
#include "shell/Layout.h"
#include "shell/Scaling.h"
#include "shell/Settings.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPalette>

#include <cstdio>

namespace {

const QString markerFile = QStringLiteral("RunKXT.dat");

void setCaption(QWidget *control, const QString &text) {
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
}

void setBackground(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The lamps the program shows, from start-up on. Setup copies them at every run, so a missing
// one means Setup has not run for this user (or was stopped): no other message helps then.
QStringList missingLamps() {
    QStringList missing;
    for (const char *name : {"1RED.jpg", "2ORANGE.jpg", "3YELLOW.jpg", "4GREEN.jpg"}) {
        const QString path = settings::picture(QLatin1String(name));
        if (!host::fileExists(path)) missing.append(QDir::toNativeSeparators(host::hostPath(path)));
    }
    return missing;
}

} // namespace

void TForm19::NastavClick() {
    Languagem = i18n::readStartupLanguage();
    // Before the window shows and before anything is touched: without an installation the
    // user needs to hear what to do, not see a window that cannot work.
    if (const QStringList missing = missingLamps(); !missing.isEmpty()) {
        std::fprintf(stderr, "not installed for this user: missing %s\n",
                     qPrintable(missing.join(QLatin1String(", "))));
        host::dialogs().message(i18n::notInstalledText(Languagem), missing.join(QLatin1Char('\n')));
        m_notInstalled = true;
        m_terminateRequested = true;
        return;
    }
    show();                                                                    // 1
    // Asked before anything is touched: an instance told not to run again must leave the
    // drive and the port to the instance that is running (the marker is that one's).
    if (host::fileExists(settings::file(markerFile)) && !host::dialogs().confirm(FATisk(100))) {
        m_terminateRequested = true;
        return;
    }
    PortOpen->setChecked(false);                                               // 2
    host::removeFile(settings::file(QStringLiteral("Wisches.dat")));          // 3
    playopakTl = false;                                                        // 4
    TimerStrtVse.stop();
    Open->setVisible(true);                                                    // 5
    OpenKX->resize(layout::toWindow(100, m_fit), OpenKX->height());
    OpenSBZ->resize(layout::toWindow(40, m_fit), OpenSBZ->height());
    OpenKX->move(Open->x() + Open->width(), OpenKX->y());
    OpenSBZ->move(OpenKX->x() + OpenKX->width(), OpenSBZ->y());
    setColourScheme();                                                         // 6
    VerzeSwKXT->setChecked(host::fileExists(settings::file(QStringLiteral("KXT_Color.dat")))); // 7
    setVisibleAll(true, OpenKX, OpenSBZ, OpenPopis);                           // 8
    UlozitDoPamet = false;
    setVisibleAll(false, KXTWisch, Panel2);
    PRSAdresaVOV.clear();                                                      // 9
    PRSAdresaPresmerovani.clear();
    PRSAdresKlentaData.clear();
    const QString databaseSetting = settings::file(QStringLiteral("0cestaVOV.txt"));
    PRSAdresaVOV = host::fileExists(databaseSetting) ? settings::onDriveC(host::readLines(databaseSetting).value(0))
                                                     : settings::defaultDatabase + QLatin1Char('\\');
    const QString rootSetting = settings::file(QStringLiteral("0cestaEx.txt"));
    PRSAdresaPresmerovani = host::fileExists(rootSetting) ? settings::onDriveC(host::readLines(rootSetting).value(0))
                                                          : settings::dataRoot;
    CasovLista.stop();                                                         // 10
    if (host::fileExists(settings::picture(QStringLiteral("TherapyL0.png"))))
        showPicture(TherapyL1, QStringLiteral("TherapyLA.png"));
    setVisibleAll(false, Wishes1, Wishes1dole);                                // 11
    Konec->setEnabled(true);
    restoreIfMinimised();
    CasWriteSUMA->clear();                                                     // 12
    showPicture(COMconct, QStringLiteral("1RED.jpg"));
    showPicture(PlayUkaz, QStringLiteral("1RED.jpg"));
    for (const QString &dir : {settings::dataRoot, settings::defaultDatabase, settings::settingsDir}) // 13
        if (!host::dirExists(dir)) host::makeDir(dir);
    host::createFlag(settings::file(markerFile));                              // 16
    Wishes->setVisible(host::fileExists(settings::file(QStringLiteral("Wisches.dat")))); // 17
    MemoWish->clear();
    applyFontSizes();                                                          // 18
    setCaptions();                                                             // 19, 20, 22
    Kikratebar->setValue(1);                                                   // 21
    const bool repeatAll = host::fileExists(settings::file(QStringLiteral("OpakVSEZ.dat")));
    Kikratebar->setVisible(repeatAll);
    Kolikrate->setVisible(repeatAll);
    Random.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));   // 23
    ZRTGener->setChecked(false);
    OpenDialogFolder = settings::dataRoot;                                     // 24
    OpenDialogFilter = QStringLiteral("*.txt");
    setEnabledAll(false, JasLED, VykonIR, ZpomalLED, Open, OpenKX, OpenSBZ, Wishes); // 25
    ZrtrinPower = false;
    setVisibleAll(false, ZrtrinPowerPc, ZrtrinPowerPcPanel, JasLED_Pom, VykonIR_Pom, ZpomalLED_Pom);
    OpenSBZ->setVisible(host::fileExists(settings::file(QStringLiteral("VisVOV.dat")))); // 26
    Timer1.stop();                                                             // 27
    Timer2.stop();
    Timer3.stop();
    for (QLabel *state : {JasLED_Pc_Zn, VykonIR_Pc_Zn, ZpomalLED_Pc_Zn})
        showPicture(state, QStringLiteral("4GREEN.jpg"));
    JasLED_Pc_Swich = VykonIR_Pc_Swich = ZpomalLED_Pc_Swich = true;
    Pause->setText(QStringLiteral("||"));                                      // 28
    CasWrite->clear();
    NacistMemo.clear();
    Zakladmemo->clear();
    MemoPlay.clear();
    MemoPlayShow->clear();
    Pozadplay = -1;
    restoreIfMinimised();
    Staruji = true;                                                            // 29
    const QString portSetting = settings::file(QStringLiteral("COM_Nr.dat"));  // 30
    VaComm1.setPortNumber(settings::readSetting(portSetting, [&] { return host::readFirstInt(portSetting); })
                              .value_or(settings::defaultPortNumber));
    loadLightSettings();                                                       // 31
    host::setExceptionHook([this](const std::exception &error) { HandleException(error); }); // 32
    claimPort(true);                                                           // 33
    setEnabledAll(false, Stop, StopVse, Play, PlayVse, Pause);                 // 34
    const bool oldFirmware = !VerzeSwKXT->isChecked();
    if (oldFirmware) {                                                         // 35
        sendCommand(device::oldLightCode(true));
        TimenZapsatPul();
        sendCommand(device::oldSlowChangeCode(true));
        TimenZapsatPul();
    }
    showPicture(PlayUkaz, QStringLiteral("2ORANGE.jpg"));                      // 36
    if (oldFirmware) {                                                         // 37
        sendCommand(device::oldBrightnessCode(true));
        TimenZapsatPul();
        sendCommand(device::oldRunCode(false));
        TimenZapsatPul();
        sendCommand(device::oldStandbyCode());
        WritedCom->setText(QLatin1Char('I') + device::oldStandbyCode());
        TimenZapsatPul();
    }
    releasePort();                                                             // 38
    showPicture(COMconct, QStringLiteral("4GREEN.jpg"));                       // 39
    showPicture(PlayUkaz, QStringLiteral("4GREEN.jpg"));
    PRSAdresaAkt.clear();                                                      // 40
    PRSAdresaProt.clear();
    SoborJm = QStringLiteral("   ");
    Z_ZRT = false;
    Open1Click();                                                              // 41
    TimerColorByStart.start();                                                 // 42
}

void TForm19::TimerColorByStartTimer() {
    TimerColorByStart.stop();                                                  // 43
    claimPort();
    runLightMode(&TForm19::LightByPause);                                      // 44
    TimenZapsatPul();                                                          // 45
    releasePort();
    Staruji = false;                                                           // 46
}

void TForm19::applyFontSizes() {
    const scaling::FontSizes sizes = scaling::fontSizes(scaling::readBaseFontSize(), scaling::compactFonts());
    ScaleFontTXT = sizes.base;
    ScaleFontTXTSec = sizes.secondary;
    auto setSize = [this](QWidget *control, int points) {
        QFont font = control->font();
        // A size of 0 is left to the platform: Qt refuses it and keeps the design size.
        if (points > 0) font.setPointSizeF(points * m_fit);
        control->setFont(font);
    };
    for (QWidget *control : std::initializer_list<QWidget *>{
             ComLabel, OpenPopis, PersonL, Datum_popis, Bydliste_popis, Datum_den_popis, Datum_mesic_popis,
             Datum_rok_popis, Poznamka_popis, Telefon_popis, Email_Popis, Aktualni_misto, Zakladmemo,
             MemoPlayShow, KXTWisch, CasWrite, CasWriteSUMA})
        setSize(control, ScaleFontTXTSec);
    setSize(MemoWish, ScaleFontTXT);
    for (QWidget *control : std::initializer_list<QWidget *>{
             Jmeno, Prijmeni, JmenoFix, Datum_naroz_den, Datum_naroz_mesic, Datum_naroz_rok, Bydliste1,
             Bydliste2, Poznamka1, Poznamka2, Poznamka3, Telefon, Email, DeleteJm, KlientOpen, Novy, OpenKX,
             OpenSBZ, Open, KXToolEdit, Play, Stop, StopVse, Pause, Wishes, ZR_Tlac, Wishes1, Wishes1dole,
             Memory1, Memory2, Memory3, Memory4, Memory5, Memory6, MemoryDel})
        setSize(control, ScaleFontTXTSec);
    setSize(Konec, ScaleFontTXT);
}

void TForm19::setColourScheme() {
    const bool dark = host::fileExists(settings::file(QStringLiteral("DarkColor.dat")));
    const QColor colour = dark ? QColor(0, 0, 255) : QColor(117, 184, 251);
    for (QWidget *widget : std::initializer_list<QWidget *>{this, PanelZac, Panel6, PanelJmeno, PanelPlay, Panelprani})
        setBackground(widget, colour);
}

void TForm19::setCaptions() {
    const std::pair<QWidget *, int> captions[] = {
        {KlientOpen, 202},      {PersonL, 158},       {Datum_popis, 150},     {Datum_den_popis, 151},
        {Datum_mesic_popis, 152}, {Datum_rok_popis, 153}, {Bydliste_popis, 154}, {Poznamka_popis, 155},
        {Aktualni_misto, 156},  {Telefon_popis, 2006}, {Email_Popis, 2007},   {Novy, 201},
        {MemoryDel, 601},       {KXToolEdit, 2010},   {SettSave, 207},       {LightNight, 2011},
        {LightStanBy, 2012},    {LightPower, 2013},   {CloseByStop, 2021}};
    for (const auto &[control, id] : captions) setCaption(control, FATisk(id));
    PopisPT1->clear();
    PopisPT1->addItems({FATisk(2014), QString(), FATisk(2015), QString(), FATisk(2016)});
    PopisPT2->clear();
    PopisPT2->addItems({FATisk(2017), FATisk(2018), QString(), FATisk(2019), QString(), FATisk(2020)});
    setCaption(OpenPopis, FATisk(202));
    setCaption(Konec, FATisk(419));
}

void TForm19::restoreIfMinimised() {
    host::processPendingEvents();
    if (isMinimized()) showNormal();
}

void TForm19::KonecClick() {
    leave();
    CasovLista.stop();                                                         // 1
    if (host::fileExists(settings::picture(QStringLiteral("TherapyL0.png")))) {
        try {
            showPicture(TherapyL1, QStringLiteral("TherapyLA.png"));
        } catch (const host::IoError &) {
            // A missing picture must not keep the program from ending.
        }
    }
    setVisibleAll(false, MemoWish, Memory1, Memory2, Memory3, Memory4, Memory5, Memory6, MemoryDel, // 2
                  Panelprani);
    MemoPlayShow->setVisible(true);
    // 3 to 5: the port was closed and the marker deleted by leave(); nothing waits now.
    Timer1.stop();                                                             // 4
    Timer2.stop();
    Timer3.stop();
    close();                                                                   // 6
    QCoreApplication::quit();
}

void TForm19::FormClose() { leave(); }

// What every way out shares, whatever the order it comes in: from here on no wait waits
// and nothing more is sent; the port is released and the single-instance marker goes.
void TForm19::leave() {
    host::setLeaving(true);
    VaComm1.close();
    PortOpen->setChecked(false);
    try {
        host::removeFile(settings::file(markerFile));
    } catch (const host::IoError &error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}
