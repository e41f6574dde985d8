// Start-up, the three seconds after it, and the ways out of the program.
#include "shell/Unit19.h"

#include "device/Commands.h"
#include "editor/ProgramEditor.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "platform/Codepage.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/Paths.h"
#include "platform/Translations.h"
#include "platform/Waits.h"
#include "shell/Controls.h"
#include "shell/Layout.h"
#include "shell/Scaling.h"
#include "shell/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>

#include <cstdio>
#include <utility>

namespace {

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
        const QString path = shell::picture(QLatin1String(name));
        if (!platform::fileExists(path))
            missing.append(QDir::toNativeSeparators(platform::hostPath(path)));
    }
    return missing;
}

} // namespace

// The whole start-up, run while the window is being created. It ends with the greeting sent
// and the stand-by light three seconds later (TimerColorByStartTimer).
void TForm19::NastavClick() {
    Languagem = i18n::readStartupLanguage();
    platform::useLanguage(Languagem);
    if (!installedForThisUser()) return;
    show();
    resetWindow();
    readDataPaths();
    makeDataFolders();
    // Asked over the window in its colours, once a leftover wish flag is gone: a flag made
    // while the question is open is the one that shows the wish button. An instance told
    // not to run again ends here, before the marker, the settings or the port: those belong
    // to the instance that is running.
    if (platform::fileExists(shell::settingsFile(shell::runningMarker)) &&
        !platform::dialogs().confirm(FATisk(100))) {
        m_terminateRequested = true;
        return;
    }
    platform::createFlag(shell::settingsFile(shell::runningMarker));
    applyStoredSettings();
    resetRunState();
    greetDevice();
    PRSAdresaAkt.clear();
    PRSAdresaProt.clear();
    SoborJm = QStringLiteral("   ");
    Z_ZRT = false;
    Open1Click();
    TimerColorByStart.start();
}

// Without an installation the user needs to hear what to do, before the window shows and
// before anything is touched, not see a window that cannot work.
bool TForm19::installedForThisUser() {
    const QStringList missing = missingLamps();
    if (missing.isEmpty()) return true;
    std::fprintf(stderr, "not installed for this user: missing %s\n",
                 qPrintable(missing.join(QLatin1String(", "))));
    platform::dialogs().message(i18n::notInstalledText(Languagem), missing.join(QLatin1Char('\n')));
    m_notInstalled = true;
    m_terminateRequested = true;
    return false;
}

// Controls as a fresh start shows them: no port claimed, no wish memory, no repeat run, the
// program buttons side by side, the colours and firmware of the settings, every lamp red.
void TForm19::resetWindow() {
    PortOpen->setChecked(false);
    platform::removeFile(shell::settingsFile(shell::wishesFlag));
    playopakTl = false;
    TimerStrtVse.stop();
    Open->setVisible(true);
    OpenKX->resize(shell::toWindow(100, m_fit), OpenKX->height());
    OpenSBZ->resize(shell::toWindow(40, m_fit), OpenSBZ->height());
    OpenKX->move(Open->x() + Open->width(), OpenKX->y());
    OpenSBZ->move(OpenKX->x() + OpenKX->width(), OpenSBZ->y());
    setColourScheme();
    VerzeSwKXT->setChecked(platform::fileExists(shell::settingsFile(shell::newFirmwareFlag)));
    setVisibleAll(true, OpenKX, OpenSBZ, OpenPopis);
    UlozitDoPamet = false;
    setVisibleAll(false, KXTWisch, Panel2);
    CasovLista.stop();
    if (platform::fileExists(shell::picture(QStringLiteral("TherapyL0.png"))))
        showPicture(TherapyL1, QStringLiteral("TherapyLA.png"));
    setVisibleAll(false, Wishes1, Wishes1dole);
    Konec->setEnabled(true);
    restoreIfMinimised();
    CasWriteSUMA->clear();
    showPicture(COMconct, QStringLiteral("1RED.jpg"));
    showPicture(PlayUkaz, QStringLiteral("1RED.jpg"));
}

// Where the client database and the programs' root lie: the settings files, else the defaults.
void TForm19::readDataPaths() {
    PRSAdresaVOV.clear();
    PRSAdresaPresmerovani.clear();
    PRSAdresKlentaData.clear();
    const QString databaseSetting = shell::settingsFile(shell::databaseFolderFile);
    PRSAdresaVOV = platform::fileExists(databaseSetting)
                       ? shell::onDriveC(platform::readLines(databaseSetting).value(0))
                       : shell::defaultDatabase + QLatin1Char('\\');
    const QString rootSetting = shell::settingsFile(shell::programsRootFile);
    PRSAdresaPresmerovani = platform::fileExists(rootSetting)
                                ? shell::onDriveC(platform::readLines(rootSetting).value(0))
                                : shell::dataRoot;
}

// The folders the program writes to.
void TForm19::makeDataFolders() {
    for (const QString &dir : {shell::dataRoot, shell::defaultDatabase, shell::settingsDir})
        if (!platform::dirExists(dir)) platform::makeDir(dir);
}

// Fonts, captions in the chosen language, the repeat count and the optional controls, as the
// settings files ask.
void TForm19::applyStoredSettings() {
    Wishes->setVisible(platform::fileExists(shell::settingsFile(shell::wishesFlag)));
    MemoWish->clear();
    applyFontSizes();
    setCaptions();
    Kikratebar->setValue(1);
    const bool repeatAll = platform::fileExists(shell::settingsFile(shell::repeatAllFlag));
    Kikratebar->setVisible(repeatAll);
    Kolikrate->setVisible(repeatAll);
    Random.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    ZRTGener->setChecked(false);
    OpenDialogFolder = shell::dataRoot;
    OpenDialogFilter = QStringLiteral("*.txt");
    OpenSBZ->setVisible(platform::fileExists(shell::settingsFile(shell::databaseButtonFlag)));
}

// No program, no run, no light switched: what the greeting will tell the device as well.
void TForm19::resetRunState() {
    setEnabledAll(false, JasLED, VykonIR, ZpomalLED, Open, OpenKX, OpenSBZ, Wishes);
    ZrtrinPower = false;
    setVisibleAll(false, ZrtrinPowerPc, ZrtrinPowerPcPanel, JasLED_Pom, VykonIR_Pom, ZpomalLED_Pom);
    Timer1.stop();
    Timer2.stop();
    Timer3.stop();
    for (QLabel *state : {JasLED_Pc_Zn, VykonIR_Pc_Zn, ZpomalLED_Pc_Zn})
        showPicture(state, QStringLiteral("4GREEN.jpg"));
    JasLED_Pc_Swich = VykonIR_Pc_Swich = ZpomalLED_Pc_Swich = true;
    Pause->setText(QStringLiteral("||"));
    CasWrite->clear();
    NacistMemo.clear();
    Zakladmemo->clear();
    MemoPlay.clear();
    MemoPlayShow->clear();
    Pozadplay = -1;
    restoreIfMinimised();
}

// The device is told the light settings, one command a pacing wait apart, on the port it is
// configured for; the lamps turn green once it has them.
void TForm19::greetDevice() {
    Staruji = true;
    VaComm1.setPortNumber(shell::storedPortNumber());
    loadLightSettings();
    platform::setExceptionHook([this](const std::exception &error) { HandleException(error); });
    claimPort(true);
    setEnabledAll(false, Stop, StopVse, Play, PlayVse, Pause);
    const bool oldFirmware = !VerzeSwKXT->isChecked();
    if (oldFirmware) {
        sendCommand(device::oldLightCode(true));
        TimenZapsatPul();
        sendCommand(device::oldSlowChangeCode(true));
        TimenZapsatPul();
    }
    showPicture(PlayUkaz, QStringLiteral("2ORANGE.jpg"));
    if (oldFirmware) {
        sendCommand(device::oldBrightnessCode(true));
        TimenZapsatPul();
        sendCommand(device::oldRunCode(false));
        TimenZapsatPul();
        sendCommand(device::oldStandbyCode());
        WritedCom->setText(QLatin1Char('I') + device::oldStandbyCode());
        TimenZapsatPul();
    }
    releasePort();
    showPicture(COMconct, QStringLiteral("4GREEN.jpg"));
    showPicture(PlayUkaz, QStringLiteral("4GREEN.jpg"));
}

// Three seconds after the greeting: the stand-by light, which ends the start-up.
void TForm19::TimerColorByStartTimer() {
    TimerColorByStart.stop();
    whenPortFree("stand-by light", [this] {
        claimPort();
        runLightMode(&TForm19::LightByPause);
        TimenZapsatPul();
        releasePort();
        Staruji = false;
    });
}

void TForm19::applyFontSizes() {
    const shell::FontSizes sizes =
        shell::fontSizes(shell::readBaseFontSize(), shell::compactFonts());
    ScaleFontTXT = sizes.base;
    ScaleFontTXTSec = sizes.secondary;
    auto setSize = [this](QWidget *control, int points) {
        QFont font = control->font();
        // A size of 0 is left to the platform: Qt refuses it and keeps the design size.
        if (points > 0) font.setPointSizeF(points * m_fit);
        control->setFont(font);
    };
    for (QWidget *control : std::initializer_list<QWidget *>{
             ComLabel, OpenPopis, PersonL, Datum_popis, Bydliste_popis, Datum_den_popis,
             Datum_mesic_popis, Datum_rok_popis, Poznamka_popis, Telefon_popis, Email_Popis,
             Aktualni_misto, Zakladmemo, MemoPlayShow, KXTWisch, CasWrite, CasWriteSUMA})
        setSize(control, ScaleFontTXTSec);
    setSize(MemoWish, ScaleFontTXT);
    for (QWidget *control : std::initializer_list<QWidget *>{Jmeno,
                                                             Prijmeni,
                                                             JmenoFix,
                                                             Datum_naroz_den,
                                                             Datum_naroz_mesic,
                                                             Datum_naroz_rok,
                                                             Bydliste1,
                                                             Bydliste2,
                                                             Poznamka1,
                                                             Poznamka2,
                                                             Poznamka3,
                                                             Telefon,
                                                             Email,
                                                             DeleteJm,
                                                             KlientOpen,
                                                             Novy,
                                                             OpenKX,
                                                             OpenSBZ,
                                                             Open,
                                                             KXToolEdit,
                                                             Play,
                                                             Stop,
                                                             StopVse,
                                                             Pause,
                                                             Wishes,
                                                             ZR_Tlac,
                                                             Wishes1,
                                                             Wishes1dole,
                                                             Memory1,
                                                             Memory2,
                                                             Memory3,
                                                             Memory4,
                                                             Memory5,
                                                             Memory6,
                                                             MemoryDel})
        setSize(control, ScaleFontTXTSec);
    setSize(Konec, ScaleFontTXT);
}

void TForm19::setColourScheme() {
    const bool dark = platform::fileExists(shell::settingsFile(shell::darkColoursFlag));
    const QColor colour = dark ? QColor(0, 0, 255) : QColor(117, 184, 251);
    for (QWidget *widget : std::initializer_list<QWidget *>{this, PanelZac, Panel6, PanelJmeno,
                                                            PanelPlay, Panelprani})
        setBackground(widget, colour);
}

void TForm19::setCaptions() {
    const std::pair<QWidget *, int> captions[] = {
        {KlientOpen, 202},      {PersonL, 158},           {Datum_popis, 150},
        {Datum_den_popis, 151}, {Datum_mesic_popis, 152}, {Datum_rok_popis, 153},
        {Bydliste_popis, 154},  {Poznamka_popis, 155},    {Aktualni_misto, 156},
        {Telefon_popis, 2006},  {Email_Popis, 2007},      {Novy, 201},
        {MemoryDel, 601},       {KXToolEdit, 2010},       {SettSave, 207},
        {LightNight, 2011},     {LightStanBy, 2012},      {LightPower, 2013},
        {CloseByStop, 2021}};
    for (const auto &[control, id] : captions)
        setCaption(control, FATisk(id));
    PopisPT1->clear();
    PopisPT1->addItems({FATisk(2014), QString(), FATisk(2015), QString(), FATisk(2016)});
    PopisPT2->clear();
    PopisPT2->addItems(
        {FATisk(2017), FATisk(2018), QString(), FATisk(2019), QString(), FATisk(2020)});
    setCaption(OpenPopis, FATisk(202));
    setCaption(Konec, FATisk(419));
    setAccessibleTexts();
}

void TForm19::restoreIfMinimised() {
    platform::processPendingEvents();
    if (isMinimized()) showNormal();
}

// The end button: the window shows its resting state while it closes; leave() has already
// closed the port and removed the marker, so nothing waits any more.
void TForm19::KonecClick() {
    // Programs edited and not saved are asked about before the program ends.
    if (m_editor && m_editor->isVisible() && !m_editor->mayClose()) return;
    leave();
    CasovLista.stop();
    if (platform::fileExists(shell::picture(QStringLiteral("TherapyL0.png")))) {
        try {
            showPicture(TherapyL1, QStringLiteral("TherapyLA.png"));
        } catch (const platform::IoError &) {
            // A missing picture must not keep the program from ending.
        }
    }
    setVisibleAll(false, MemoWish, Memory1, Memory2, Memory3, Memory4, Memory5, Memory6, MemoryDel,
                  Panelprani);
    MemoPlayShow->setVisible(true);
    Timer1.stop();
    Timer2.stop();
    Timer3.stop();
    close();
    QCoreApplication::quit();
}

void TForm19::FormClose() {
    leave();
}

// What every way out shares, whatever the order it comes in: from here on no wait waits
// and nothing more is sent; the port is released and the single-instance marker goes. A run
// that leaving cut still owes the device its end: what of it the device has not heard yet is
// kept for finishLeaving(), once the windows are gone.
void TForm19::leave() {
    const bool first = m_run.phase() != playback::RunPhase::Leaving;
    platform::setLeaving(true);
    m_waitingSenders.clear();
    m_waitingForRun.clear();
    TimerStrtVse.stop();
    if (first) {
        const qsizetype heard = m_run.endCodesHeard();
        if (heard >= 0)
            for (const device::PacedCode &paced :
                 device::endOfRunSequence(
                     VerzeSwKXT->isChecked(),
                     device::standbyCode(R_Stadby->itemIndex(), JasLED_Pc_Swich), VykonIR_Pc_Swich)
                     .mid(heard))
                m_finalWords.append({platform::toCodePage(paced.code), paced.silenceBeforeMs});
        takeRun(playback::RunInput::Leave);
    }
    VaComm1.close();
    PortOpen->setChecked(false);
    try {
        platform::removeFile(shell::settingsFile(shell::runningMarker));
    } catch (const platform::IoError &error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

void TForm19::finishLeaving() {
    if (m_finalWords.isEmpty()) return;
    const QList<platform::SerialPort::FinalWord> words = std::exchange(m_finalWords, {});
    // The windows go away first: the end takes a few seconds, and nobody should look at a
    // window that no longer answers meanwhile.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    QGuiApplication::sync();
    if (!VaComm1.sendOnLeaving(words))
        std::fprintf(stderr, "the device did not hear the end of the run\n");
}
