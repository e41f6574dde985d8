#include "shell/Unit19.h"

#include "editor/ProgramEditor.h"
#include "i18n/Catalogue.h"
#include "i18n/Unit9.h"
#include "platform/AppIcon.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/MakerSite.h"
#include "platform/Pacing.h"
#include "platform/Palette.h"
#include "platform/Waits.h"
#include "shell/DesignScale.h"
#include "shell/Layout.h"
#include "shell/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

void useDesignFonts() {
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}

void dressApplication() {
    // Also the window class under X11, which the menu entry names as its StartupWMClass.
    QApplication::setApplicationName(QStringLiteral("KXT GENER"));
    platform::setDialogTitle(QStringLiteral("KXT Generator"));
    // Docks and task switchers match the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kxt-generator"));
    QApplication::setWindowIcon(platform::applicationIcon());
    platform::useDesignPalette();
    useDesignFonts();
    platform::keepDialogSettingsIn(shell::settingsDir);
}

TForm19::TForm19(QWidget *parent) : QWidget(parent) {
    // A new main window is a new run of the program.
    platform::setLeaving(false);
    setupUi(this);
    setWindowTitle(QStringLiteral("KXT Generator 1.6.04") + QString(80, QLatin1Char(' ')) +
                   platform::makerWebHost());
    setWindowPictures();
    fitToScreen();
    centreOnDesktop();
    setUpTimers();
    connectHandlers();
    setUpKeys();
    // FormCreate: the whole start-up sequence runs while the window is being created.
    platform::guarded([this] { NastavClick(); });
}

TForm19::~TForm19() {
    platform::setExceptionHook(nullptr);
    finishLeaving();
    VaComm1.close();
}

namespace {
// The window manager's frame is only known once the window is shown; this is a title bar and
// borders of the usual size, so that the frame fits as well.
constexpr QMargins assumedFrame(4, 36, 4, 4);

} // namespace

// The design is 1030 x 617 pixels of the window's own. On a small screen, or under a large
// scale factor (QT_SCALE_FACTOR=2 on 1280 x 1024 leaves 640 x 512), that does not fit: the whole
// design then shrinks, positions, sizes, type and icons alike, so every control stays on the
// screen and reachable. The resize rules keep working on design units (FormResize).
void TForm19::fitToScreen() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    m_fit = shell::fitFactor(size(), assumedFrame, screen->availableGeometry().size());
    // The other windows, the message boxes and the dialogs follow the same factor.
    shell::setDesignFit(m_fit);
    shell::shrinkDesign(this, m_fit);
}

void TForm19::centreOnDesktop() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        // Never above or left of the free area, where the title bar could not be reached.
        const QPoint centred = desktop.center() - QPoint(width() / 2, height() / 2);
        move(std::max(centred.x(), desktop.left()), std::max(centred.y(), desktop.top()));
    }
}

// The window's own pictures travel inside the program; the lamps and the progress strip
// are read from the pictures folder at the moment they are shown.
void TForm19::setWindowPictures() {
    Setting->setIcon(QIcon(QStringLiteral(":/pictures/Setting.png")));
    Setting->setIconSize(QSize(28, 28));
    const std::pair<QLabel *, const char *> pictures[] = {{Image8, "Image8"},
                                                          {Image1, "Image1"},
                                                          {JasLED_Pc, "JasLED_Pc"},
                                                          {VykonIR_Pc, "VykonIR_Pc"},
                                                          {ZpomalLED_Pc, "ZpomalLED_Pc"},
                                                          {ZrtrinPowerPc, "ZrtrinPowerPc"}};
    for (const auto &[label, name] : pictures)
        label->setPixmap(QPixmap(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name))));
    // Each light choice of the settings panel is a picture of its mode and its level; its
    // number stays the choice's name for screen readers.
    for (const auto &[group, mode] : {std::pair<RadioGroup *, const char *>{R_Night, "Night"},
                                      std::pair<RadioGroup *, const char *>{R_Stadby, "StandBy"},
                                      std::pair<RadioGroup *, const char *>{R_Power, "Power"}})
        for (int i = 0; i < group->count(); ++i) {
            QRadioButton *choice = group->button(i);
            choice->setAccessibleName(choice->text());
            choice->setText({});
            choice->setIcon(QIcon(
                QStringLiteral(":/pictures/Light%1%2.png").arg(QLatin1String(mode)).arg(i + 1)));
            choice->setIconSize(QSize(30, 16));
        }
    // A small icon beside the light-mode choices keeps its shape.
    Image1->setScaledContents(false);
    Image1->setAlignment(Qt::AlignCenter);
    // The progress strip and the banner fill their panels whatever height the layout gives them.
    for (auto [panel, picture] :
         {std::pair<QWidget *, QWidget *>{TherapyL1Pan, TherapyL1},
          std::pair<QWidget *, QWidget *>{ZrtrinPowerPcPanel, ZrtrinPowerPc}}) {
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(picture);
    }
}

void TForm19::setUpTimers() {
    // Timer1, 3, 4, 5 and 6 start running and stop themselves at their first tick.
    platform::setUpTimer(TimerCOM, 100);
    platform::setUpTimer(Timer1, platform::commandWaitMs, true);
    platform::setUpTimer(Timer2, platform::halfWaitMs);
    platform::setUpTimer(Timer3, platform::halfWaitMs, true);
    platform::setUpTimer(Timer4, platform::stopWaitMs, true);
    platform::setUpTimer(Timer5, platform::halfWaitMs, true);
    platform::setUpTimer(Timer6, platform::halfWaitMs, true);
    platform::setUpTimer(TimerColorByStart, 3000);
    platform::setUpTimer(CasovLista, 2000);
    CasovLista.setSingleShot(false);
    platform::setUpTimer(TimerStrtVse, platform::nextProgramPauseMs);
    connect(&TimerColorByStart, &QTimer::timeout, this,
            [this] { platform::guarded([this] { TimerColorByStartTimer(); }); });
    connect(&TimerStrtVse, &QTimer::timeout, this,
            [this] { platform::guarded([this] { TimerStrtVseTimer(); }); });
    connect(&CasovLista, &QTimer::timeout, this,
            [this] { platform::guarded([this] { CasovListaTimer(); }); });
}

// Every click runs its handler guarded: no exception crosses Qt's event dispatch.
void TForm19::onClick(QAbstractButton *button, void (TForm19::*handler)()) {
    connect(button, &QAbstractButton::clicked, this,
            [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); });
}

void TForm19::connectHandlers() {
    onClick(Konec, &TForm19::KonecClick);
    onClick(Setting, &TForm19::SettingClick);
    onClick(SettSave, &TForm19::SettSaveClick);
    onClick(CloseSett, &TForm19::CloseSettClick);
    onClick(VerzeSwKXT, &TForm19::VerzeSwKXTClick);
    onClick(CloseByStop, &TForm19::VerzeSwKXTClick);
    onClick(C_Max, &TForm19::C_MaxClick);
    onClick(JasLED, &TForm19::JasLEDClick);
    onClick(VykonIR, &TForm19::VykonIRClick);
    onClick(ZpomalLED, &TForm19::ZpomalLEDClick);
    onClick(JasLED_Pom, &TForm19::JasLED_PomClick);
    onClick(VykonIR_Pom, &TForm19::VykonIR_PomClick);
    onClick(ZpomalLED_Pom, &TForm19::ZpomalLED_PomClick);
    onClick(Play, &TForm19::PlayClick);
    onClick(PlayVse, &TForm19::PlayVseClick);
    onClick(Pause, &TForm19::PauseClick);
    onClick(Stop, &TForm19::StopClick);
    onClick(StopVse, &TForm19::StopVseClick);
    connect(Kikratebar, &QScrollBar::valueChanged, this,
            [this] { platform::guarded([this] { KikratebarChange(); }); });
    onClick(Open, &TForm19::OpenClick);
    onClick(OpenKX, &TForm19::OpenKXClick);
    onClick(OpenSBZ, &TForm19::OpenSBZClick);
    onClick(Wishes, &TForm19::WishesClick);
    onClick(Wishes1, &TForm19::Wishes1Click);
    onClick(Wishes1dole, &TForm19::Wishes1Click);
    onClick(Memory1, &TForm19::Memory1Click);
    onClick(Memory2, &TForm19::Memory2Click);
    onClick(Memory3, &TForm19::Memory3Click);
    onClick(Memory4, &TForm19::Memory4Click);
    onClick(Memory5, &TForm19::Memory5Click);
    onClick(Memory6, &TForm19::Memory6Click);
    onClick(MemoryDel, &TForm19::MemoryDelClick);
    onClick(InfoWish, &TForm19::InfoWishClick);
    connect(MemoWish, &QPlainTextEdit::textChanged, this,
            [this] { platform::guarded([this] { MemoWishChange(); }); });
    onClick(KXToolEdit, &TForm19::KXToolEditClick);
    onClick(ZR_Tlac, &TForm19::ZR_TlacClick);
    onClick(BtnInfo, &TForm19::BtnInfoClick);
    onClick(InfoPopis, &TForm19::InfoPopisClick);
    onClick(ClosePopis, &TForm19::ClosePopisClick);
    onClick(InfoPopis2, &TForm19::InfoPopis2Click);
    onClick(ClosePopis2, &TForm19::ClosePopis2Click);
    onClick(KlientOpen, &TForm19::KlientOpenClick);
    onClick(Novy, &TForm19::NovyClick);
    onClick(DeleteJm, &TForm19::DeleteJmClick);
    // Six table columns side by side in the program memo, as wide as the design's type.
    MemoPlayShow->setTabStopDistance(66 * m_fit);
    // Program files can list thousands of programs; rows of one height keep the list fast.
    Zakladmemo->setUniformItemSizes(true);
    // A list entry reacts to every click, as a list box's click does: a move of the selection
    // (mouse or keyboard) runs the handler through the change of row, and a click on the
    // entry that was already selected (to play it again, say) through the click itself. The
    // row under the pointer at the press tells the two apart, so one click runs it once.
    connect(Zakladmemo, &QListWidget::currentRowChanged, this,
            [this] { platform::guarded([this] { ZakladmemoClick(); }); });
    connect(Zakladmemo, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (Zakladmemo->row(item) == m_rowAtPress) platform::guarded([this] { ZakladmemoClick(); });
    });
    Zakladmemo->viewport()->installEventFilter(this);
    Zakladmemo->installEventFilter(this);
    COM_Nr->installEventFilter(this);
    Image8->installEventFilter(this);
}

void TForm19::setLanguageChooser(TForm9 *chooser) {
    m_languageChooser = chooser;
    connect(chooser, &TForm9::languageChosen, this,
            [this] { platform::guarded([this] { KonecClick(); }); });
}

void TForm19::Image8Click() {
    if (!m_languageChooser) return;
    m_languageChooser->show();
    m_languageChooser->raise();
    m_languageChooser->activateWindow();
}

bool TForm19::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Zakladmemo->viewport()) {
        // The right button opens the list's menu and nothing else: the list never sees it,
        // so the selection, and with it the program shown and played, stays as it was.
        const auto *mouse = dynamic_cast<QMouseEvent *>(event);
        if (mouse && mouse->button() == Qt::RightButton) {
            if (event->type() == QEvent::MouseButtonPress) {
                const int row = Zakladmemo->indexAt(mouse->position().toPoint()).row();
                const QPoint at = mouse->globalPosition().toPoint();
                platform::guarded([this, row, at] { showProgramMenu(row, at); });
            }
            return true;
        }
        if (event->type() == QEvent::ContextMenu) return true;
        if (event->type() == QEvent::MouseButtonPress) m_rowAtPress = Zakladmemo->currentRow();
    }
    // The context-menu key goes to the list itself.
    if (watched == Zakladmemo && event->type() == QEvent::ContextMenu) {
        const int row = Zakladmemo->currentRow();
        const QRect item = Zakladmemo->visualItemRect(Zakladmemo->currentItem());
        const QPoint at =
            Zakladmemo->viewport()->mapToGlobal(row >= 0 ? item.bottomLeft() : QPoint(0, 0));
        platform::guarded([this, row, at] { showProgramMenu(row, at); });
        return true;
    }
    if (watched == Image8 && event->type() == QEvent::MouseButtonRelease) {
        platform::guarded([this] { Image8Click(); });
        return true;
    }
    if (watched == COM_Nr) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            platform::guarded([this, key] { COM_NrKeyDown(key); });
        } else if (event->type() == QEvent::FocusOut) {
            platform::guarded([this] { COM_NrExit(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString TForm19::FATisk(int id) const {
    return i18n::FATisk(id, Languagem);
}

void TForm19::showPicture(QLabel *target, const QString &fileName) {
    auto cached = m_pictures.constFind(fileName);
    if (cached == m_pictures.constEnd()) {
        const QString path = shell::picture(fileName);
        if (!platform::fileExists(path))
            throw platform::IoError(("missing picture " + path).toStdString());
        QPixmap picture;
        if (!picture.loadFromData(platform::readBytes(path)))
            throw platform::IoError(("unreadable picture " + path).toStdString());
        cached = m_pictures.insert(fileName, picture);
    }
    target->setPixmap(*cached);
    describeLamp(target, fileName);
}

void TForm19::closeEvent(QCloseEvent *event) {
    // Programs edited and not saved are asked about before anything ends.
    if (m_editor && m_editor->isVisible() && !m_editor->mayClose()) {
        event->ignore();
        return;
    }
    platform::guarded([this] { FormClose(); });
    event->accept();
}
