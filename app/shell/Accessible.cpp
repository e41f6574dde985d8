// The main window for screen readers and the keyboard: every control's name in the language in
// use, the lamps' states in words, a key for every action and a tab order that follows the
// window's columns. The clicks stay as they are; the keys press the same buttons.
#include "shell/Unit19.h"

#include "i18n/Catalogue.h"
#include "platform/Accessible.h"
#include "platform/Guard.h"
#include "platform/Texts.h"

#include <QRadioButton>

namespace {

using platform::TextId;

QString said(TextId id) {
    return platform::text(id);
}

using platform::setDescription;
using platform::setName;

void setTip(QAbstractButton *button, const QString &what) {
    button->setToolTip(platform::withKeys(what, platform::keysOf(button)));
}

} // namespace

void TForm19::setUpKeys() {
    // Keys of the window's own that Qt and the desktops do not give another meaning; the
    // standard ones only where they mean what they do here (Ctrl+O opens a program file,
    // Ctrl+S saves the settings, Ctrl+Q ends the program).
    using platform::pressOnKeys;
    pressOnKeys(QKeySequence(Qt::Key_F6), {Play});
    pressOnKeys(QKeySequence(Qt::SHIFT | Qt::Key_F6), {PlayVse});
    pressOnKeys(QKeySequence(Qt::Key_F7), {Pause});
    // Stop lies over play-all's Stop.
    pressOnKeys(QKeySequence(Qt::Key_F8), {Stop, StopVse});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_Return), {Wishes1, Wishes1dole});
    // A switch and its run-time counterpart are never shown together.
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_1), {JasLED, JasLED_Pom});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_2), {VykonIR, VykonIR_Pom});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_3), {ZpomalLED, ZpomalLED_Pom});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_O), {Open});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), {OpenKX});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), {OpenSBZ});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), {KXToolEdit});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), {KlientOpen});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), {Novy});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), {DeleteJm});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), {Wishes});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), {ZR_Tlac});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_Comma), {Setting});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_S), {SettSave});
    pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_Q), {Konec});
    // Esc closes the panel on top, as its X does.
    pressOnKeys(QKeySequence(Qt::Key_Escape), {CloseSett, ClosePopis2, ClosePopis});
    platform::pressFocusedButtonOnEnter(this);
    // The globe of the port number panel opens the language chooser.
    platform::makePressable(Image8, [this] { platform::guarded([this] { Image8Click(); }); });
    // The repeat counter answers to the arrow keys once it has the focus, as a counter does:
    // Right and Up count up (a scroll bar's own keys run the other way).
    Kikratebar->setFocusPolicy(Qt::StrongFocus);
    Kikratebar->setInvertedControls(false);
    // Tab leaves the wish as it leaves every other field; a wish has no use for a tab.
    MemoWish->setTabChangesFocus(true);
    // The covers shown while a switch changes during a run, and the play-all Stop that lies
    // under Stop, are not to be landed on: nobody can see them take the focus.
    for (QWidget *covered : std::initializer_list<QWidget *>{PausePrekryv, StopPrekryv, StopVse})
        covered->setFocusPolicy(Qt::NoFocus);

    // Every label names its field.
    const std::pair<QLabel *, QWidget *> buddies[] = {{OpenPopis, Open},
                                                      {PersonL, Prijmeni},
                                                      {Datum_popis, Datum_naroz_den},
                                                      {Datum_den_popis, Datum_naroz_den},
                                                      {Datum_mesic_popis, Datum_naroz_mesic},
                                                      {Datum_rok_popis, Datum_naroz_rok},
                                                      {Bydliste_popis, Bydliste1},
                                                      {Poznamka_popis, Poznamka1},
                                                      {Telefon_popis, Telefon},
                                                      {Email_Popis, Email},
                                                      {Aktualni_misto, Poznamka3},
                                                      {Kolikrate, Kikratebar},
                                                      {COM, COM_Nr},
                                                      {LightNight, R_Night},
                                                      {LightStanBy, R_Stadby},
                                                      {LightPower, R_Power}};
    for (const auto &[label, field] : buddies)
        label->setBuddy(field);

    // The tab order reads the window by its columns, each from the top: the device panel and
    // the client panel on the left with the buttons below them, the program list in the
    // middle, the run and the program on the right. A panel that opens over the window comes
    // right after the button that opens it.
    QList<QWidget *> order = {BtnInfo, Open, OpenKX, OpenSBZ};
    for (int i = 0; i < Colortype->count(); ++i)
        order.append(Colortype->button(i));
    order += {InfoPopis2,    PopisPT2,        ClosePopis2,       JasLED,
              JasLED_Pom,    VykonIR,         VykonIR_Pom,       ZpomalLED,
              ZpomalLED_Pom, InfoPopis,       PopisPT1,          ClosePopis,
              Wishes,        ZRTGener,        ZR_Tlac,           KlientOpen,
              Novy,          DeleteJm,        Prijmeni,          Jmeno,
              JmenoFix,      Datum_naroz_den, Datum_naroz_mesic, Datum_naroz_rok,
              Bydliste1,     Bydliste2,       Poznamka1,         Poznamka2,
              Telefon,       Email,           Poznamka3,         Setting,
              CloseByStop,   VisVOV,          OpakVSEZ,          VerzeSwKXT};
    for (RadioGroup *group : {R_Night, R_Stadby, R_Power})
        for (int i = 0; i < group->count(); ++i)
            order.append(group->button(i));
    order += {COM_Nr,     Image8,     C_Max,    SettSave, CloseSett,    Konec,    CasWriteSUMA,
              Zakladmemo, KXToolEdit, CasWrite, Wishes1,  Play,         PlayVse,  Pause,
              Stop,       Kikratebar, Memory1,  Memory2,  Memory3,      Memory4,  Memory5,
              Memory6,    MemoryDel,  InfoWish, KXTWisch, MemoPlayShow, MemoWish, Wishes1dole};
    for (qsizetype k = 1; k < order.size(); ++k)
        setTabOrder(order.at(k - 1), order.at(k));

    // A panel takes the focus when it opens and gives it back to its button when it closes.
    platform::focusFollowsPanel(PanelSettig, Setting);
    platform::focusFollowsPanel(PopisP1, InfoPopis);
    platform::focusFollowsPanel(PopisP2, InfoPopis2);
}

// With the captions, in the language in use: the catalogue's caption where a control has one,
// our own texts otherwise.
void TForm19::setAccessibleTexts() {
    const auto caption = [this](int id) { return platform::spokenLabel(FATisk(id)); };
    // The client's names are labelled in the client editor's catalogue only.
    const auto editorCaption = [this](int id) {
        return platform::spokenLabel(i18n::editor::FATisk(id, Languagem));
    };
    const auto lineOf = [](const QString &label, int line) {
        return said(TextId::LineOf).arg(label).arg(line);
    };

    // The device panel.
    setName(BtnInfo, said(TextId::AboutPort));
    setTip(BtnInfo, said(TextId::AboutPort));
    setName(PortOpen, said(TextId::PortHeld));
    setTip(Open, said(TextId::OpenFromClient));
    setTip(OpenKX, said(TextId::OpenFromEditor));
    setTip(OpenSBZ, said(TextId::OpenFromCollection));
    setName(Colortype, caption(2017));
    setName(Image1, caption(2017));
    for (int i = 0; i < Colortype->count(); ++i)
        setName(Colortype->button(i), caption(2018 + i));
    setName(InfoPopis2, said(TextId::AboutLightModes));
    setTip(InfoPopis2, said(TextId::AboutLightModes));
    setName(InfoPopis, said(TextId::AboutLightSwitches));
    setTip(InfoPopis, said(TextId::AboutLightSwitches));
    const std::tuple<QAbstractButton *, QAbstractButton *, QLabel *, int> switches[] = {
        {JasLED, JasLED_Pom, JasLED_Pc, 2014},
        {VykonIR, VykonIR_Pom, VykonIR_Pc, 2015},
        {ZpomalLED, ZpomalLED_Pom, ZpomalLED_Pc, 2016}};
    for (const auto &[button, duringRun, picture, id] : switches) {
        for (QAbstractButton *b : {button, duringRun}) {
            setName(b, caption(id));
            setTip(b, caption(id));
        }
        // Its description, its state, comes with its lamp's (describeLamp).
        setName(picture, caption(id));
    }
    setName(ZRTGener, said(TextId::GeneratorMode));
    setTip(Wishes, Wishes->text());
    setTip(ZR_Tlac, ZR_Tlac->text());

    // The client panel.
    setTip(KlientOpen, said(TextId::ChooseClient));
    setTip(Novy, said(TextId::NewClient));
    setName(DeleteJm, said(TextId::ClearClient));
    setTip(DeleteJm, said(TextId::ClearClient));
    setName(Prijmeni, editorCaption(31));
    setName(Jmeno, editorCaption(29));
    setName(JmenoFix, said(TextId::DistinguishingLetter));
    const QString birth = caption(150);
    setName(Datum_naroz_den, birth + QStringLiteral(", ") + caption(151));
    setName(Datum_naroz_mesic, birth + QStringLiteral(", ") + caption(152));
    setName(Datum_naroz_rok, birth + QStringLiteral(", ") + caption(153));
    setName(Bydliste1, caption(154));
    setName(Bydliste2, lineOf(caption(154), 2));
    setName(Poznamka1, caption(155));
    setName(Poznamka2, lineOf(caption(155), 2));
    setName(Poznamka3, caption(156));
    setName(Telefon, caption(2006));
    setName(Email, caption(2007));

    // The program list and the run.
    setName(CasWriteSUMA, said(TextId::TotalTime));
    setName(Zakladmemo, said(TextId::ProgramList));
    setTip(KXToolEdit, KXToolEdit->text());
    setName(CasWrite, said(TextId::TimeLeft));
    setName(Play, said(TextId::Play));
    setTip(Play, said(TextId::Play));
    setName(PlayVse, said(TextId::PlayAll));
    setTip(PlayVse, said(TextId::PlayAll));
    describePause();
    for (QAbstractButton *stop : {Stop, StopVse, StopPrekryv})
        setTip(stop, stop->text());
    setName(Kikratebar, said(TextId::RepeatCount));
    for (QAbstractButton *wish : {Wishes1, Wishes1dole}) {
        setName(wish, said(TextId::PlayWish));
        setTip(wish, said(TextId::PlayWish));
    }
    const QList<QAbstractButton *> memories{Memory1, Memory2, Memory3, Memory4, Memory5, Memory6};
    for (qsizetype n = 0; n < memories.size(); ++n)
        setName(memories.at(n), said(TextId::WishMemory).arg(n + 1));
    setName(InfoWish, said(TextId::AboutWishes));
    setTip(InfoWish, said(TextId::AboutWishes));
    setName(KXTWisch, said(TextId::WishHeading));
    setName(MemoPlayShow, said(TextId::ProgramShown));
    setName(MemoWish, said(TextId::WishText));

    // The buttons below, the information panels and the settings panel.
    setName(Setting, caption(203));
    setTip(Setting, caption(203));
    setTip(Konec, Konec->text());
    setName(PopisPT1, said(TextId::AboutLightSwitches));
    setName(PopisPT2, said(TextId::AboutLightModes));
    for (QAbstractButton *close : {ClosePopis, ClosePopis2, CloseSett}) {
        setName(close, caption(419));
        setTip(close, caption(419));
    }
    const std::pair<RadioGroup *, QLabel *> lightChoices[] = {
        {R_Night, LightNight}, {R_Stadby, LightStanBy}, {R_Power, LightPower}};
    // Their choices are named by their numbers (setWindowPictures).
    for (const auto &[group, label] : lightChoices)
        setName(group, platform::spokenLabel(label->text()));
    setName(COM_Nr, platform::spokenLabel(COM->text()));
    setName(Image8, said(TextId::LanguageChoice));
    Image8->setToolTip(said(TextId::LanguageChoice));
    setTip(SettSave, SettSave->text());
}

// The caption of Pause shows what a click does now: pause the run, or resume it.
void TForm19::describePause() {
    const TextId now = Pause->text() == QLatin1String(">") ? TextId::Resume : TextId::Pause;
    for (QAbstractButton *pause : {Pause, PausePrekryv}) {
        setName(pause, said(now));
        pause->setToolTip(platform::withKeys(said(now), platform::keysOf(Pause)));
    }
}

// A lamp says in words what its colour says; a light switch says whether it is on.
void TForm19::describeLamp(QLabel *lamp, const QString &picture) {
    const bool green = picture.startsWith(QLatin1String("4GREEN"));
    if (lamp == COMconct) {
        setName(lamp, said(green ? TextId::PortReady : TextId::PortSending));
    } else if (lamp == PlayUkaz) {
        const TextId state = green                                          ? TextId::RunReady
                             : picture.startsWith(QLatin1String("3YELLOW")) ? TextId::RunPaused
                             // Before a run the lamp goes red and orange while the start-up
                             // greets the device.
                             : m_run.idle() ? TextId::RunConnecting
                                            : TextId::RunPlaying;
        setName(lamp, said(state));
    } else if (lamp == TherapyL1) {
        setName(lamp, said(picture == QLatin1String("TherapyLA.png") ? TextId::ProgressResting
                                                                     : TextId::ProgressPlaying));
    } else {
        const std::tuple<QLabel *, int, QAbstractButton *, QAbstractButton *> switches[] = {
            {JasLED_Pc_Zn, 2014, JasLED, JasLED_Pom},
            {VykonIR_Pc_Zn, 2015, VykonIR, VykonIR_Pom},
            {ZpomalLED_Pc_Zn, 2016, ZpomalLED, ZpomalLED_Pom}};
        for (const auto &[state, id, button, duringRun] : switches) {
            if (lamp != state) continue;
            const QString said = platform::text(green ? TextId::SwitchOn : TextId::SwitchOff)
                                     .arg(platform::spokenLabel(FATisk(id)));
            setName(lamp, said);
            // The switch tells its state, and its key as its tooltip would.
            for (QAbstractButton *b : {button, duringRun})
                setDescription(b, platform::withKeys(said, platform::keysOf(b)));
        }
    }
}
