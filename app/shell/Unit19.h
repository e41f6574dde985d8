#pragma once
// The main window. The system keeps its state here: what were unit-level variables and
// hidden holder controls are fields, hidden operation buttons are member functions of
// the same names. Each subsystem defines its handlers in its own folder.
#include "ui_Unit19.h"

#include "platform/SerialPort.h"
#include "platform/StayAwake.h"
#include "playback/ProgramFile.h"
#include "playback/Run.h"
#include "playback/RunState.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class QAbstractButton;
namespace timeline {
class TimelineWindow;
}
namespace editor {
class ProgramEditor;
}
class TForm9;
class TForm2;
class QLabel;

// The window is designed in Tahoma; where it is missing, a narrow sans-serif keeps the
// captions inside their buttons. Call once, before the windows are created.
void useDesignFonts();
// What every start of the program does to the application object before its first window:
// its names (the window class the menu entry matches), icon, palette, type and where the file
// dialog keeps its settings.
void dressApplication();

class TForm19 : public QWidget, public Ui::TForm19 {
    Q_OBJECT
public:
    explicit TForm19(QWidget *parent = nullptr);
    ~TForm19() override;

    // ---- Application shell: start-up and leaving (app/shell) ----
    void NastavClick();
    void TimerColorByStartTimer();
    void KonecClick();
    void FormClose();
    void FormResize();
    // The start-up question was not answered Yes: the message loop must end at once.
    bool terminateRequested() const { return m_terminateRequested; }
    // The pictures Setup installs are missing: start-up said so and did nothing else; the
    // program ends with a failure.
    bool notInstalled() const { return m_notInstalled; }

    // The run's one state: every click asks it what it means now, and the run's controls are
    // derived from it (showRunState).
    const playback::RunState &runState() const { return m_run; }
    bool paused() const { return m_run.paused(); }
    // Once the program is leaving: the windows go away, then the device hears the end of a
    // run that leaving cut, paced as every end is. The program ends after this; called once
    // the event loop is over (and by the destructor, for whatever did not).
    void finishLeaving();

    bool Staruji = false;
    int Pozadplay = -1;
    bool playopakTl = false;
    bool UlozitDoPamet = false;
    bool ZrtrinPower = false;
    bool Z_ZRT = false;
    QString SoborJm = QStringLiteral("   ");
    int ScaleFontTXT = 10;
    int ScaleFontTXTSec = 10;
    QTimer TimerColorByStart;
    QTimer CasovLista;
    QTimer TimerStrtVse;
    QRandomGenerator Random;
    // The program file dialog: initial folder and filter.
    QString OpenDialogFolder;
    QString OpenDialogFilter;

    // ---- Localization (app/i18n) ----
    int Languagem = 0;
    QString FATisk(int id) const;

    // ---- Device link (app/device) ----
    platform::SerialPort VaComm1;
    QTimer TimerCOM, Timer1, Timer2, Timer3, Timer4, Timer5, Timer6;
    // Pacing waits.
    void ZapsatCOM();
    void TimenZapsat1();
    void TimenZapsat();
    void TimenZapsatPul();
    void TimenZapsatSTOP();
    void pacedWait(std::initializer_list<std::pair<QTimer *, const char *>> parts);
    // The port transaction: claim (optionally waiting while another sender holds the
    // port), write commands, release.
    void claimPort(bool waitWhileBusy = false);
    void sendCommand(const QString &command);
    void releasePort();
    // Runs a handler's talk with the device now when no other handler holds the port;
    // otherwise once that one has released it, after the senders that came before (this one
    // runs nested in the holder's wait and could not wait for it). A sender already waiting
    // under the same name is not queued twice: a second click on a waiting Play is the same
    // request.
    void whenPortFree(const char *name, std::function<void()> sender);
    // The senders waiting for the port, in the order they came.
    QStringList waitingSenders() const;
    // A sender whose transactions belong together (a switch's pair) keeps the port's turn
    // between them: the senders waiting for the port go on only once it passes the turn.
    void holdPortTurn();
    void passPortTurn();
    void HandleException(const std::exception &error);
    void COM_NrExit();
    void COM_NrKeyDown(int key);

    bool JasLED_Pc_Swich = true;
    bool VykonIR_Pc_Swich = true;
    bool ZpomalLED_Pc_Swich = true;
    bool Dododo = false;
    enum class LightSwitch { Brightness, Lighting, SlowChange };
    // A switch and its run-time counterpart mean the same click; the run's phase decides
    // what it does.
    void JasLEDClick() { lightSwitchClicked(LightSwitch::Brightness); }
    void VykonIRClick() { lightSwitchClicked(LightSwitch::Lighting); }
    void ZpomalLEDClick() { lightSwitchClicked(LightSwitch::SlowChange); }
    void JasLED_PomClick() { lightSwitchClicked(LightSwitch::Brightness); }
    void VykonIR_PomClick() { lightSwitchClicked(LightSwitch::Lighting); }
    void ZpomalLED_PomClick() { lightSwitchClicked(LightSwitch::SlowChange); }
    void LightByPause();
    void LightByRun();
    // Unchecks Dododo, runs the light-mode operation and waits until it is done.
    void runLightMode(void (TForm19::*operation)());

    // ---- Settings panel (app/shell) ----
    void SettingClick();
    void SettSaveClick();
    void saveSettingsPanel();
    // Writes what the settings panel (or the port number panel alone) shows; raises
    // platform::IoError.
    void saveSettings(bool fullPanel);
    void CloseSettClick();
    void VerzeSwKXTClick();
    void C_MaxClick();
    void Image8Click();
    // The language chooser that Image8 opens (not owned); a choice ends the program.
    void setLanguageChooser(TForm9 *chooser);

    // ---- Program files and playback (app/playback) ----
    enum class ProgramSource { Client, Editor, Collection };
    void OpenClick() { openProgramFile(ProgramSource::Client); }
    void OpenKXClick() { openProgramFile(ProgramSource::Editor); }
    void OpenSBZClick() { openProgramFile(ProgramSource::Collection); }
    void Open1Click();
    void reopenHandedBackProgram();
    void VyplnZaklMemoClick();
    void ZakladmemoClick();
    void ZakladMemoCliknulClick();
    // Loads the program of the list's selected entry (the choice itself, without the guard).
    void loadChosenProgram();
    void NactiradekdataClick();
    void GenerrkxClick();
    void VyplnListaClick();
    void CasCelkSUMClick();
    void CasSUMASUMClick();
    void openProtocolEntry();
    void closeProtocolEntry();
    void PlayClick();
    void playSelectedProgram();
    void PlayVseClick();
    void PauseClick();
    void StopClick();
    void StopVseClick();
    void TimerStrtVseTimer();
    void CasovListaTimer();
    void KikratebarChange();
    // The timeline of a list entry in its own window (a right click on the entry), without
    // selecting it.
    void openTimeline(int entry);
    timeline::TimelineWindow *timelineWindow() const;
    // The program list's menu (its right button, its menu key): the timeline of `entry` (none
    // below the last entry), editing the open file's programs, a new program file.
    void showProgramMenu(int entry, const QPoint &globalPosition);
    // The program's own editor on the open program file, showing `entry`; on a new file.
    void openEditor(int entry);
    void newProgramFile();
    editor::ProgramEditor *programEditor() const;
    // The program file in the list (a Windows path); empty for none or a generated one.
    QString programFile() const { return m_programFile; }

    QStringList NacistMemo;            // all lines of the open program file
    playback::ProgramList ProgramList; // the list's entries and the headings they map to
    QStringList MemoPlay;              // the selected program: heading, then its data lines
    int PocetRadkfr = 0;
    QString SouborExport;
    QString PomStringPrenos;    // the line parser's input
    playback::ParsedLine Radek; // the parsed line record (FrJm, FrUpF, HzkHz, CasH ...)
    qint32 CasCelk = 0, CasCelkp = 0, CasCelkFIX = 0;
    qint64 FrqCOMHM = 0;
    int timercas = 0;
    // Run state.
    int i = 0;                 // the line being played, 1 to PocetRadkfr
    QString PomString1;        // its table row before the bullet
    qint64 CasStop = 0;        // its duration in ms
    QString FrqCOM;            // the text last sent
    playback::LinePlan m_plan; // FrqCOMHM, FrqCOMDM, SunCOM, InfoMEZ of the line
    QStringList ProtokolSUMA;

    // ---- Clients (app/clients) ----
    void KlientOpenClick();
    void NactiklientClick();
    void DeleteJmClick();
    void NovyClick();
    // Before a feature that works for a client: offers the chooser when there is none and
    // says so when the user still chose none. True when a client is current.
    bool requireClient();
    // The client editor that Novy opens (not owned).
    void setClientEditor(TForm2 *editor);

    QString AdresaAkt;
    QString PodadrJm;
    QString ExportFr;
    QString SoubAdrdat;
    QString SoubExporAdr;
    QString SouborProtokSuma;
    QString SouborProtokSumaSUM;
    QString PRSAdresaAkt;
    QString PRSAdresaVOV;
    QString PRSAdresaPresmerovani;
    QString PRSAdresKlentaData;
    QString PRSAdresaProt;

    // ---- Wishes (app/wishes) ----
    void WishesClick();
    void MemoWishChange();
    void Wishes1Click();
    void Memory1Click() { memoryClick(1); }
    void Memory2Click() { memoryClick(2); }
    void Memory3Click() { memoryClick(3); }
    void Memory4Click() { memoryClick(4); }
    void Memory5Click() { memoryClick(5); }
    void Memory6Click() { memoryClick(6); }
    void MemoryDelClick();
    void InfoWishClick();

    // ---- Outside editor and help (app/tools) ----
    void KXToolEditClick();
    void ZR_TlacClick();
    void BtnInfoClick();
    void InfoPopisClick() { PopisP1->setVisible(true); }
    void ClosePopisClick() { PopisP1->setVisible(false); }
    void InfoPopis2Click() { PopisP2->setVisible(true); }
    void ClosePopis2Click() { PopisP2->setVisible(false); }

    // Shows a picture of the pictures folder; a missing picture raises platform::IoError.
    void showPicture(QLabel *target, const QString &fileName);

    // ---- Screen readers and keys (app/shell/Accessible.cpp) ----
    // The keys of the window's actions, the labels' fields and the tab order; once.
    void setUpKeys();
    // Names, descriptions and tooltips in the language in use; with the captions.
    void setAccessibleTexts();

signals:
    // A tick of a run begins: `tick` seconds since the run's first line began; -1 once the run
    // is over.
    void runTick(qint64 tick);
    // The run entered `phase`.
    void runPhaseChanged(playback::RunPhase phase);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void describePause();
    void describeLamp(QLabel *lamp, const QString &picture);
    void lightSwitchClicked(LightSwitch which);
    // The switches whose click waits for the port show pressed until their turn.
    void showSwitchesWaiting();
    void switchLight(LightSwitch which);
    void switchLightNow(LightSwitch which);
    void switchLightDuringRunNow(LightSwitch which);
    static const char *switchName(LightSwitch which, bool duringRun);
    void lightTransaction(const QString &code, bool echo);
    void lightModeTransaction(bool runLight);
    void loadLightSettings();
    QString storedPortNumberText() const;
    void closeSettingsPanel();
    void fitToScreen();
    // The steps of the start-up (NastavClick).
    bool installedForThisUser();
    void resetWindow();
    void readDataPaths();
    void makeDataFolders();
    void applyStoredSettings();
    void resetRunState();
    void greetDevice();
    void centreOnDesktop();
    void setWindowPictures();
    void setUpTimers();
    void connectHandlers();
    void onClick(QAbstractButton *button, void (TForm19::*handler)());
    void openProgramFile(ProgramSource source);
    // Takes `input` into the run's state and, when the phase changed, shows it.
    playback::RunMeaning takeRun(playback::RunInput input);
    // The enabled and visible state of the run's controls, from the run's state.
    void showRunState();
    void beginRun(playback::RunInput input);
    // A click that means nothing yet in the run's phase waits until the run is idle or its
    // lines play, and is then asked again; a second click of the same name is the same.
    void whenRunSettled(const char *name, std::function<void()> ask);
    void markListEntry();
    void sendRunLightMode();
    void sendInTransaction(const QString &command, void (TForm19::*wait)());
    void playLine();
    void endRun();
    void sendEndOfRun();
    void restoreWindowAfterRun();
    bool repeatsLeft() const;
    void selectProgram(int row);
    QString tableRowText(int row) const;
    void setTableRowText(int row, const QString &text);
    void loadProgramFile(const QString &path);
    void applyFontSizes();
    void setColourScheme();
    void setCaptions();
    void restoreIfMinimised();
    void leave();
    void clearClientPanel();
    void memoryClick(int n);
    void wishModeOn();
    void wishModeOff();
    void discardProgramAndWish();
    void forgetClient();

    QHash<QString, QPixmap> m_pictures;
    bool m_terminateRequested = false;
    // How much the design was shrunk to fit the screen (1: not at all); see fitToScreen().
    double m_fit = 1.0;
    bool m_notInstalled = false;
    bool m_checkingPortNumber = false;
    struct WaitingSender {
        const char *name;
        std::function<void()> send;
    };
    QList<WaitingSender> m_waitingSenders;
    int m_portTurnsHeld = 0;
    void runWaitingSenders();
    void runWaitingSendersSoon();
    bool m_fillingList = false;
    int m_rowAtPress = -1; // the program list's selected row when the mouse was pressed on it
    QPointer<timeline::TimelineWindow> m_timeline;
    QPointer<editor::ProgramEditor> m_editor;
    // Makes the editor window the first time; true when it made it.
    bool makeEditor();
    QString m_programFile;
    // The editor saved `windowsPath`: the list reads it again when it is the file shown.
    void programFileSaved(const QString &windowsPath);
    qint64 m_runTick = -1; // the tick a run is in; -1 before its first
    bool m_protocolOpen = false;
    playback::RunState m_run;
    bool m_programChosen = false; // an entry chosen since the list was filled or a run began
    int m_lightChanging = 0;      // switch operations under way: their buttons stay hidden
    QList<WaitingSender> m_waitingForRun;
    // The end codes a run that leaving cut still owes the device.
    QList<platform::SerialPort::FinalWord> m_finalWords;
    QPointer<TForm9> m_languageChooser;
    QPointer<TForm2> m_clientEditor;
    platform::StayAwake m_stayAwake; // while a program plays
    // The device is this window's from Play to the end of the run (of play-all): no player
    // and no other window sends into it meanwhile.
    std::unique_ptr<platform::DeviceClaim> m_runClaim;
    bool claimDeviceForRun();
};
