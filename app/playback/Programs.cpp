// Program files: opening them, the program list, the selected program's table, the line
// parser, the generator's random frequency and the progress strip.
#include "shell/Unit19.h"

#include "editor/EditorTexts.h"
#include "editor/ProgramEditor.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/Paths.h"
#include "platform/Texts.h"
#include "platform/Waits.h"
#include "playback/ProgramFile.h"
#include "playback/ProtocolEntry.h"
#include "playback/Timing.h"
#include "shell/Controls.h"
#include "shell/Layout.h"
#include "shell/Settings.h"
#include "timeline/TimelineWindow.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextOption>

#include <cstdio>

namespace {

const QString handBackFile = QStringLiteral("C:\\WooKxDaz9\\AdresaAktKX.txt");

// The folder the open dialog starts in: the first one that exists.
QString existingOr(const QString &folder, const QString &otherwise) {
    return !folder.isEmpty() && platform::dirExists(folder) ? folder : otherwise;
}

// The table's TAB columns at stops measured on its rows in its type, so that six-digit
// frequencies and wide sweeps line up and the duration stays in view.
void alignColumns(QPlainTextEdit &table, const QStringList &rows) {
    const QFontMetricsF metrics(table.font());
    const double margin = 2 * table.document()->documentMargin() + 2 * table.frameWidth();
    const QList<playback::TableStop> stops = playback::tableStops(
        rows, [&metrics](const QString &text) { return metrics.horizontalAdvance(text); },
        metrics.horizontalAdvance(QStringLiteral("  ")), table.width() - margin);
    QList<QTextOption::Tab> tabs;
    for (const playback::TableStop &stop : stops)
        tabs.append(QTextOption::Tab(stop.position,
                                     stop.right ? QTextOption::RightTab : QTextOption::LeftTab));
    QTextOption option = table.document()->defaultTextOption();
    option.setTabs(tabs);

    table.document()->setDefaultTextOption(option);
}

// A window opened from the main window (the program editor, the timeline) goes beside it, so
// that both stay in view; narrowed to the room there is, but not below `least` (its own least
// size when none is given): where there is less room, it goes over the main window instead.
void placeBeside(QWidget *window, const QWidget *mainWindow, QSize least = {}) {
    const QRect main = mainWindow->frameGeometry();
    const QRect screen = mainWindow->screen() ? mainWindow->screen()->availableGeometry() : main;
    // A window not shown yet has no frame: the main window's tells how thick it will be.
    const QMargins frame(mainWindow->geometry().left() - main.left(),
                         mainWindow->geometry().top() - main.top(),
                         main.right() - mainWindow->geometry().right(),
                         main.bottom() - mainWindow->geometry().bottom());
    least = least.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
    const QRect placed = shell::besideMainWindow(main, shell::outerSize(window->size(), frame),
                                                 shell::outerSize(least, frame), screen);
    window->resize(placed.size().shrunkBy(frame));
    window->move(placed.topLeft());
}

} // namespace

void TForm19::openProgramFile(ProgramSource source) {
    if (Timer3.isActive()) return; // a pacing wait is in progress
    QString folder;
    switch (source) {
    case ProgramSource::Client:
        folder = existingOr(PRSAdresKlentaData, PRSAdresaPresmerovani);
        break;
    case ProgramSource::Editor:
        folder = existingOr(QStringLiteral("C:\\DI_Zuru Data\\Program"), QStringLiteral("C:\\"));
        break;
    case ProgramSource::Collection:
        folder = existingOr(QStringLiteral("C:\\DI_Zuru Data\\VOV"), QStringLiteral("C:\\"));
        break;
    }
    QString chosen;
    if (source == ProgramSource::Client && platform::fileExists(handBackFile)) {
        chosen = SouborExport; // handed back by the outside editor: no dialog
    } else {
        chosen = platform::dialogs().openFile(folder, OpenDialogFilter);
        if (chosen.isEmpty() && source != ProgramSource::Client) return;
    }
    if (!chosen.isEmpty()) {
        loadProgramFile(chosen);
        Z_ZRT = source == ProgramSource::Client &&
                playback::isInDataRoot(chosen, PRSAdresaPresmerovani);
        if (source == ProgramSource::Client) Colortype->setItemIndex(0);
    }
    platform::removeFile(handBackFile);
    VyplnZaklMemoClick();
    if (source != ProgramSource::Client) Colortype->setItemIndex(0);
}

void TForm19::loadProgramFile(const QString &path) {
    NacistMemo.clear();
    m_programFile.clear();
    try {
        NacistMemo = platform::readLines(path);
    } catch (const platform::IoError &) {
        // The list must not keep the entries of the file that was there before.
        VyplnZaklMemoClick();
        throw;
    }
    SoborJm = playback::baseName(path);
    m_programFile = path;
}

void TForm19::Open1Click() {
    // A file that cannot be read while reopening must not keep these disabled for the run.
    const auto enable = qScopeGuard(
        [this] { setEnabledAll(true, Open, OpenKX, OpenSBZ, JasLED, VykonIR, ZpomalLED, Wishes); });
    try {
        NactiklientClick();
    } catch (const platform::IoError &) {
        // The remembered client is simply not loaded; the program file still reopens.
    }
    if (platform::fileExists(handBackFile)) reopenHandedBackProgram();
}

// The program file the outside editor handed back opens without a dialog. One that cannot be
// read or used is told by its name and the reason, and the start-up goes on with an empty
// list: a bad file must not leave the window half set up and the device without its light.
void TForm19::reopenHandedBackProgram() {
    SouborExport.clear();
    try {
        SouborExport = platform::readLines(handBackFile).value(0);
        if (!platform::fileExists(SouborExport))
            throw platform::IoError(platform::text(platform::TextId::FileDoesNotExist)
                                        .arg(platform::hostPath(SouborExport))
                                        .toStdString());
        OpenClick();
        if (Zakladmemo->count() == 0)
            throw platform::IoError(
                platform::text(platform::TextId::HoldsNoPrograms).toStdString());
    } catch (const platform::Leaving &) {
        throw;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "program file not opened: %s: %s\n", qPrintable(SouborExport),
                     error.what());
        try {
            platform::removeFile(handBackFile);
        } catch (const platform::IoError &) {
            // Asked again at the next start, and told again.
        }
        NacistMemo.clear();
        m_programFile.clear();
        SoborJm = QStringLiteral("   ");
        VyplnZaklMemoClick();
        platform::dialogs().message(
            playback::programFileNotOpenedText(SouborExport, QString::fromUtf8(error.what())));
    }
}

void TForm19::VyplnZaklMemoClick() {
    {
        const QScopedValueRollback<bool> filling(m_fillingList, true);
        Zakladmemo->clear();
        MemoPlay.clear();
        MemoPlayShow->clear();
        CasWrite->clear();
        m_programChosen = false;
        showRunState();
        ProgramList = playback::buildList(NacistMemo);
        Zakladmemo->addItems(ProgramList.entries);
    }
    if (Z_ZRT) {
        setVisibleAll(false, ZR_Tlac, ZRTGener, Panel5);
        ZRTGener->setChecked(false);
    } else {
        setVisibleAll(true, ZR_Tlac, ZRTGener);
    }
    CasSUMASUMClick();
}

void TForm19::ZakladmemoClick() {
    if (!m_fillingList) ZakladMemoCliknulClick();
}

void TForm19::ZakladMemoCliknulClick() {
    if (m_run.meaning(playback::RunInput::Select, playopakTl) != playback::RunMeaning::Choose ||
        Timer3.isActive() || Timer4.isActive()) {
        // Ignored while a run (or its end) or a wait goes on: the highlight goes back to the
        // program whose table is shown, so that what is marked is what plays.
        if (Pozadplay >= 0 && Pozadplay < Zakladmemo->count() &&
            Zakladmemo->currentRow() != Pozadplay) {
            const QSignalBlocker quiet(Zakladmemo);
            Zakladmemo->setCurrentRow(Pozadplay);
        }
        return;
    }
    loadChosenProgram();
}

void TForm19::loadChosenProgram() {
    Pozadplay = Zakladmemo->currentRow();
    if (Pozadplay >= 0) {
        m_programChosen = true;
        showRunState();
        PocetRadkfr = 0;
        MemoPlay.clear();
        MemoPlayShow->clear();
        const playback::Block block = playback::blockOf(ProgramList, NacistMemo, Pozadplay);
        if (block.heading >= 0) {
            MemoPlay = NacistMemo.mid(block.heading, 1 + block.dataCount);
            PocetRadkfr = block.dataCount;
        }
    }
    CasCelkSUMClick();
    MemoPlayShow->clear();
    platform::processPendingEvents();
    if (MemoPlay.isEmpty()) return;

    const playback::HeadingRow heading =
        playback::headingRow(MemoPlay.first(), SoborJm, ZRTGener->isChecked());
    ZrtrinPower = heading.zrtrin;
    QStringList rows{heading.text};
    QString lastUnit;
    for (int i = 1; i <= PocetRadkfr; ++i) {
        PomStringPrenos = MemoPlay.at(i);
        NactiradekdataClick();
        CasCelk = Radek.seconds();
        rows.append(playback::tableRow(Radek, ZrtrinPower, lastUnit));
    }
    // The stops first: the table remembers the widest line it ever laid out.
    alignColumns(*MemoPlayShow, rows);
    MemoPlayShow->setPlainText(rows.join(QLatin1Char('\n')));
}

void TForm19::openTimeline(int entry) {
    const playback::Block block = playback::blockOf(ProgramList, NacistMemo, entry);
    if (block.heading < 0) return;
    const QStringList program = NacistMemo.mid(block.heading, 1 + block.dataCount);
    // Hidden as the program table hides them. The run's light codes do not show, but how
    // long its start and end take does: the firmware's, and whether a protocol entry closes it.
    const bool hidden = timeline::hiddenFrequencies(program, SoborJm, ZRTGener->isChecked());
    playback::RunSettings settings;
    settings.newFirmware = VerzeSwKXT->isChecked();
    settings.protocolEntry = playback::protocolWanted(PRSAdresaProt);
    const playback::RunPlan plan = playback::planRun(program, settings);
    const bool made = !m_timeline;
    if (made) {
        m_timeline = new timeline::TimelineWindow(this);
        // The cursor follows a run of a program the window shows.
        connect(this, &TForm19::runTick, m_timeline, [this](qint64 tick) {
            m_timeline->followRun(MemoPlay, tick >= 0 ? std::optional<qint64>(tick) : std::nullopt);
        });
    }
    m_timeline->showProgram(program, plan, settings, hidden,
                            existingOr(PRSAdresKlentaData, PRSAdresaPresmerovani));
    // Any program of the list to compare with, its frequencies hidden as its table hides them.
    QList<timeline::Comparable> comparable;
    for (int other = 0; other < ProgramList.entries.size(); ++other) {
        const playback::Block its = playback::blockOf(ProgramList, NacistMemo, other);
        if (its.heading < 0) continue;
        const QStringList lines = NacistMemo.mid(its.heading, 1 + its.dataCount);
        comparable.append({ProgramList.entries.at(other), lines,
                           timeline::hiddenFrequencies(lines, SoborJm, ZRTGener->isChecked())});
    }
    m_timeline->offerComparison(comparable);
    m_timeline->followRun(MemoPlay, m_run.deviceInRun() && m_runTick >= 0
                                        ? std::optional<qint64>(m_runTick)
                                        : std::nullopt);
    if (made) placeBeside(m_timeline, this);
    m_timeline->show();
    m_timeline->raise();
    m_timeline->activateWindow();
}

timeline::TimelineWindow *TForm19::timelineWindow() const {
    return m_timeline;
}

void TForm19::showProgramMenu(int entry, const QPoint &globalPosition) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ProgramMenu"));
    QAction *showTimeline = menu.addAction(editor::text(editor::EditorText::MenuTimeline));
    showTimeline->setEnabled(entry >= 0);
    QAction *edit = menu.addAction(editor::text(editor::EditorText::MenuEditPrograms));
    // A generated program (the wishes) has no file to edit.
    edit->setEnabled(!m_programFile.isEmpty());
    QAction *create = menu.addAction(editor::text(editor::EditorText::MenuNewProgramFile));
    QAction *chosen = menu.exec(globalPosition);
    if (chosen == showTimeline)
        openTimeline(entry);
    else if (chosen == edit)
        openEditor(entry);
    else if (chosen == create)
        newProgramFile();
}

editor::ProgramEditor *TForm19::programEditor() const {
    return m_editor;
}

bool TForm19::makeEditor() {
    if (m_editor) return false;
    m_editor = new editor::ProgramEditor(this);
    m_editor->runSettings = [this] {
        playback::RunSettings settings;
        settings.newFirmware = VerzeSwKXT->isChecked();
        settings.protocolEntry = playback::protocolWanted(PRSAdresaProt);
        return settings;
    };
    // A run plays from the file the list has; that file is not saved over while it plays.
    m_editor->playingFrom = [this](const QString &path) {
        return m_run.deviceInRun() && path == m_programFile;
    };
    connect(m_editor, &editor::ProgramEditor::saved, this, [this](const QString &path) {
        platform::guarded([this, path] { programFileSaved(path); });
    });
    return true;
}

void TForm19::openEditor(int entry) {
    if (m_programFile.isEmpty()) return;
    const bool made = makeEditor();
    if (m_editor->filePath() != m_programFile || !m_editor->isVisible()) {
        // Another file, or the file read anew: unsaved changes are asked about first.
        if (m_editor->isVisible() && !m_editor->mayClose()) return;
        if (!m_editor->openFile(m_programFile, std::max(0, entry))) return;
    } else if (entry >= 0) {
        m_editor->selectProgram(entry);
    }
    // Placed once it holds its steps, which tell how wide it must be of use.
    if (made) placeBeside(m_editor, this, m_editor->leastUsefulSize());
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
}

void TForm19::newProgramFile() {
    const bool made = makeEditor();
    if (m_editor->isVisible() && !m_editor->mayClose()) return;
    m_editor->newFile(existingOr(PRSAdresKlentaData, PRSAdresaPresmerovani));
    if (made) placeBeside(m_editor, this, m_editor->leastUsefulSize());
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
}

void TForm19::programFileSaved(const QString &windowsPath) {
    // Only the file shown, and never under a run (the editor does not save over it then).
    if (windowsPath != m_programFile || m_run.deviceInRun()) return;
    const int chosen = Pozadplay;
    try {
        loadProgramFile(windowsPath);
    } catch (const platform::IoError &error) {
        VyplnZaklMemoClick();
        platform::dialogs().message(
            editor::text(editor::EditorText::ReadAgainFailed)
                .arg(platform::hostPath(windowsPath), QString::fromUtf8(error.what())));
        return;
    }
    VyplnZaklMemoClick();
    // The selection stays where it was, as far as the file still has programs there.
    if (chosen >= 0 && Zakladmemo->count() > 0) {
        Zakladmemo->setCurrentRow(std::min(chosen, Zakladmemo->count() - 1));
        loadChosenProgram();
    }
}

void TForm19::NactiradekdataClick() {
    playback::parseLine(PomStringPrenos, Radek);
}

void TForm19::GenerrkxClick() {
    Radek.InfoMEZ = 1;
    auto digit = [this] { return static_cast<int>(Random.bounded(10)); };
    const int r1 = digit(), r2 = digit(), r3 = digit(), r4 = digit(), r5 = digit();
    FrqCOMHM = playback::generatorFrequency(r1, r2, r3, r4, r5);
}

void TForm19::VyplnListaClick() {
    const QString picture = QStringLiteral("TherapyL%1.png").arg(playback::stripPicture(timercas));
    if (platform::fileExists(shell::picture(picture))) showPicture(TherapyL1, picture);
    platform::processPendingEvents();
}

void TForm19::CasCelkSUMClick() {
    CasCelk = 0;
    if (PocetRadkfr <= 0) return;
    CasCelk =
        playback::blockSeconds(MemoPlay.mid(1, PocetRadkfr), Radek.CasH, Radek.CasM, Radek.CasS);
    CasWrite->setText(playback::blockTotalText(CasCelk));
}

void TForm19::CasSUMASUMClick() {
    if (NacistMemo.isEmpty()) {
        CasWriteSUMA->clear();
        return;
    }
    const double days = playback::fileTotalDays(NacistMemo);
    CasWriteSUMA->setText(
        playback::fileTotalText(days, QLocale::system().timeFormat(QLocale::LongFormat)));
}
