/*
 * Lets the user enter a new client or change a stored one, then hands the saved client to the main
 * window. Editedit separates the two modes: a new client gets its file names derived at save,
 * while a loaded one keeps the names read from its file and has its identity fields disabled.
 * Whether the client is an animal is kept in a flag file, which captions and saving both read. A
 * save checks the names, writes the client file, then the path files, and only then makes the main
 * window load the client. m_quiet suspends the check on leaving a field while the program moves
 * the focus.
 */
#include "clients/Unit2.h"

#include "shell/DesignScale.h"

#include "clients/ClientChecks.h"
#include "clients/ClientFields.h"
#include "clients/ClientFolders.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/Texts.h"
#include "platform/Translations.h"
#include "platform/Waits.h"
#include "shell/Settings.h"
#include "shell/Unit19.h"

#include <QDate>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPalette>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>

#include <initializer_list>

namespace {

// How a checked field is accepted, what is said when it is not, and what it shows then.
struct FieldRule {
    // True for day and month, whose checks expect two characters; the text is padded in the field
    // before it is checked.
    bool padded;
    bool (*accepts)(const QString &);
    // Text number for FATisk, looked up only when the refusal is shown, so it follows the current
    // language.
    int message;
    // Put into the field after a refusal: the date placeholder, or the empty text that Telefon and
    // Email accept.
    const char *refused;
};

} // namespace

// setupUi must come first, because everything after it uses the widgets it creates. m_main is a
// QPointer and turns null if the main window is destroyed, hence the tests before each use.
TForm2::TForm2(TForm19 *main) : QWidget(nullptr, Qt::Window), m_main(main) {
    setupUi(this);
    shell::shrinkDesign(this, shell::designFit());
    platform::setUpTimer(TimerSoubor, 200);
    platform::setUpTimer(Timer1, 100);
    onClick(Novy, &TForm2::NovyClick);
    onClick(Edit, &TForm2::EeditClick);
    onClick(Save, &TForm2::SaveClick);
    onClick(Zvire, &TForm2::ZvireClick);
    onClick(Konec, &TForm2::KonecClick);
    // Any change of the identity makes the client worth saving, a load included.
    for (QLineEdit *field :
         {Jmeno, Prijmeni, JmenoFix, Datum_naroz_den, Datum_naroz_mesic, Datum_naroz_rok})
        connect(field, &QLineEdit::textChanged, Save, [this] { Save->setEnabled(true); });
    // All twelve fields are filtered for the Enter key; the check on leaving applies only to those
    // with a rule in validateOnLeave.
    for (QLineEdit *field :
         {Jmeno, Prijmeni, JmenoFix, Datum_naroz_den, Datum_naroz_mesic, Datum_naroz_rok, Bydliste1,
          Bydliste2, Poznamka1, Poznamka2, Telefon, Email})
        field->installEventFilter(this);
    // Enter on a focused button presses it, as the end of the Enter chain expects.
    for (QPushButton *button : {Save, Zvire, Novy, Edit, Konec})
        button->setAutoDefault(true);
    Import->hide();
    setUpKeys();
}

// Runs once, from the constructor. The tooltips built later in setAccessibleTexts ask keysOf for
// the keys assigned here.
void TForm2::setUpKeys() {
    // The standard keys where they mean what they do here: save the client, start a new one,
    // open a stored one, leave; the animal switch has a key of its own.
    platform::pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_S), {Save});
    platform::pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_N), {Novy});
    platform::pressOnKeys(QKeySequence(Qt::CTRL | Qt::Key_O), {Edit});
    platform::pressOnKeys(QKeySequence(Qt::Key_Escape), {Konec});
    platform::pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), {Zvire});
    // A label's mnemonic moves the focus to its buddy. The overall birth date caption and the day
    // caption both lead to the day field, the first part of the date.
    const std::pair<QLabel *, QWidget *> buddies[] = {{PersonL, Jmeno},
                                                      {PersonL2, Prijmeni},
                                                      {Datum_popis, Datum_naroz_den},
                                                      {Datum_den_popis, Datum_naroz_den},
                                                      {Datum_mesic_popis, Datum_naroz_mesic},
                                                      {Datum_rok_popis, Datum_naroz_rok},
                                                      {Bydliste_popis, Bydliste1},
                                                      {Poznamka_popis, Poznamka1},
                                                      {Telefon_popis, Telefon},
                                                      {Email_Popis, Email}};
    for (const auto &[label, field] : buddies)
        label->setBuddy(field);
}

// Names and tooltips in the editor's language, with its captions.
void TForm2::setAccessibleTexts() {
    // Two sources of text: numbered captions from the editor's catalogue, and platform texts for
    // which the editor shows no caption. Both use Languagem as it is at the call.
    const auto caption = [this](int id) { return platform::spokenLabel(FATisk(id)); };
    const auto said = [this](platform::TextId id) { return platform::text(id, Languagem); };
    // Read from the labels, not by number, because their text depends on the animal flag. The
    // labels must therefore be set before this method runs.
    platform::setName(Jmeno, platform::spokenLabel(PersonL->text()));
    platform::setName(Prijmeni, platform::spokenLabel(PersonL2->text()));
    platform::setName(JmenoFix, said(platform::TextId::DistinguishingLetter));
    // Day, month and year are each announced with the birth date caption in front, since "day"
    // alone would not say which date is meant.
    const QString birth = caption(150);
    platform::setName(Datum_naroz_den, birth + QStringLiteral(", ") + caption(151));
    platform::setName(Datum_naroz_mesic, birth + QStringLiteral(", ") + caption(152));
    platform::setName(Datum_naroz_rok, birth + QStringLiteral(", ") + caption(153));
    platform::setName(Zvire, said(platform::TextId::PersonOrAnimal));
    platform::setName(Bydliste1, caption(154));
    // The second line has no label of its own, so its name is built from the first line's caption
    // and the number 2; each arg call fills the lowest remaining marker.
    platform::setName(Bydliste2, said(platform::TextId::LineOf).arg(caption(154)).arg(2));
    platform::setName(Poznamka1, caption(155));
    platform::setName(Poznamka2, said(platform::TextId::LineOf).arg(caption(155)).arg(2));
    platform::setName(Telefon, caption(2006));
    platform::setName(Email, caption(2007));
    // Uses the button texts as they stand, so setCaptions has to run before this for the tooltips
    // to be in the current language.
    for (QAbstractButton *button : {Save, Novy, Edit, Konec})
        button->setToolTip(platform::withKeys(button->text(), platform::keysOf(button)));
    Zvire->setToolTip(
        platform::withKeys(said(platform::TextId::PersonOrAnimal), platform::keysOf(Zvire)));
}

// Clicks reach their handlers through platform::guarded. A handler called directly, as the main
// window does with LanguageClick and NovyClick, does not pass through it, so that caller deals
// with errors itself.
void TForm2::onClick(QAbstractButton *button, void (TForm2::*handler)()) {
    connect(button, &QAbstractButton::clicked, this,
            [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); });
}

QString TForm2::FATisk(int id) const {
    return i18n::editor::FATisk(id, Languagem);
}

// The interval is chosen anew at each call, replacing the 200 set in the constructor: 200 when
// Slowpc.dat exists, otherwise 20, both passed through platform::scaled.
void TForm2::TimerSouborAllClick() {
    TimerSoubor.setInterval(platform::scaled(
        platform::fileExists(shell::settingsFile(QStringLiteral("Slowpc.dat"))) ? 200 : 20));
    platform::waitTimer(TimerSoubor);
}

// Switched off for a stored client: its file names were derived from these fields once and do not
// follow later changes.
void TForm2::setIdentityEnabled(bool enabled) {
    for (QLineEdit *field :
         {Jmeno, Prijmeni, Datum_naroz_den, Datum_naroz_mesic, Datum_naroz_rok, JmenoFix})
        field->setEnabled(enabled);
}

void TForm2::clearFields() {
    for (QLineEdit *field : {Jmeno, Prijmeni, Datum_naroz_den, Datum_naroz_mesic, Datum_naroz_rok,
                             Bydliste1, Bydliste2, Poznamka1, Poznamka2, JmenoFix, Telefon, Email})
        field->clear();
    // Same placeholders as a default ClientRecord. Setting them after the clear fires textChanged,
    // which enables Save, so callers that want Save disabled must do that afterwards.
    Datum_naroz_den->setText(QStringLiteral("88"));
    Datum_naroz_mesic->setText(QStringLiteral("88"));
    Datum_naroz_rok->setText(QStringLiteral("8888"));
}

// The flag file decides, so it must be created or removed before this call. Texts 29 and 31 are
// for a person, 30 and 32 for an animal.
void TForm2::showPersonOrAnimalCaptions() {
    const bool animal = platform::fileExists(clients::animalFlagFile());
    PersonL->setText(FATisk(animal ? 30 : 29));
    PersonL2->setText(FATisk(animal ? 32 : 31));
    // The two fields are named by these captions: a person's name, or an animal's.
    setAccessibleTexts();
}

void TForm2::setCaptions() {
    setWindowTitle(FATisk(2001) + QStringLiteral(" / Edit"));
    const std::pair<QWidget *, int> captions[] = {{Datum_popis, 150},
                                                  {Datum_den_popis, 151},
                                                  {Datum_mesic_popis, 152},
                                                  {Datum_rok_popis, 153},
                                                  {Bydliste_popis, 154},
                                                  {Poznamka_popis, 155},
                                                  {Konec, 2002},
                                                  {Novy, 201},
                                                  {Save, 2003},
                                                  {Import, 2004},
                                                  {Telefon_popis, 2006},
                                                  {Email_Popis, 2007}};
    // QLabel and QAbstractButton share no setText in a common base, so the table holds plain
    // widgets and the cast picks the right one. PersonL and PersonL2 are left to
    // showPersonOrAnimalCaptions.
    for (const auto &[control, id] : captions) {
        if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(FATisk(id));
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(FATisk(id));
    }
}

// Resets the window to an empty new client, then loads the main window's current client if there
// is one. A failed read raises IoError out of here; the main window catches it and goes on with
// NovyClick.
void TForm2::LanguageClick() {
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    const bool dark = platform::fileExists(shell::settingsFile(shell::darkColoursFlag));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, dark ? QColor(0x80, 0x80, 0x80)
                                            : QGuiApplication::palette().color(QPalette::Light));
    setPalette(colours);
    setAutoFillBackground(true);
    const QString languageFile = shell::settingsFile(shell::languageFile);
    // The stored language is used when the setting can be read; otherwise the desktop's language
    // stands in. This comes before the captions, which depend on Languagem.
    if (const auto stored = shell::readSetting(languageFile, [&languageFile] {
            return i18n::languageFromBytes(platform::readBytes(languageFile));
        })) {
        Languagem = *stored;
        TimerSouborAllClick();
    } else {
        Languagem = platform::desktopLanguage();
    }
    setIdentityEnabled(true);
    Editedit = false;
    clearFields();
    setCaptions();
    Import->hide();
    platform::removeFile(clients::animalFlagFile());
    showPersonOrAnimalCaptions();
    if (m_main && !m_main->PRSAdresaAkt.isEmpty()) {
        // nactiClick expects the full path of the client file in AdresaAkt and replaces it with
        // the base name.
        AdresaAkt = m_main->PRSAdresaAkt;
        TimerSouborAllClick();
        nactiClick();
        // The identity fields are disabled after a load, so the focus goes to the first note line
        // instead of Jmeno.
        Poznamka1->setFocus();
        Save->setEnabled(true);
    } else {
        Jmeno->setFocus();
        Save->setEnabled(false);
    }
    centreOnScreen();
}

// Half the window size is taken from the middle of the area left free by panels. With 1920 x 1040
// free at 0,0 the centre is 959,519, so an 800 x 600 window goes to 559,219.
void TForm2::centreOnScreen() {
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// The names of a previously loaded client stay in the members, but with Editedit false SaveClick
// derives all four again before using them.
void TForm2::NovyClick() {
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    setIdentityEnabled(true);
    Editedit = false;
    clearFields();
    Import->hide();
    platform::removeFile(clients::animalFlagFile());
    showPersonOrAnimalCaptions();
    Jmeno->setFocus();
    // Must follow clearFields, whose text changes have just enabled Save.
    Save->setEnabled(false);
}

void TForm2::EeditClick() {
    Edit->hide();
    // Brings the button back on every way out, including a cancelled dialog and an exception from
    // reading the file.
    const auto showEdit = qScopeGuard([this] { Edit->show(); });
    const QString chosen = platform::dialogs().openFile(m_main ? m_main->PRSAdresaVOV : QString(),
                                                        QStringLiteral("*.txt"));
    if (chosen.isEmpty()) return;
    AdresaAkt = chosen;
    TimerSouborAllClick();
    nactiClick();
}

// On entry AdresaAkt is the path of the file to read; on return it is the stored base name. Set
// the path again before each call.
void TForm2::nactiClick() {
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    setIdentityEnabled(false);
    Editedit = true;
    clearFields();
    const clients::StoredClient stored = clients::readClientFile(AdresaAkt);
    showClientFields(*this, stored.record);
    AnmimalNE = !stored.record.animal;
    AdresaAkt = stored.names.AdresaAkt;
    PodadrJm = stored.names.PodadrJm;
    ExportFr = stored.names.ExportFr;
    SoubAdrdat = stored.names.SoubAdrdat;
    TimerSouborAllClick();
    // The flag file is brought in line with the loaded record, because the captions and record()
    // read the file and not AnmimalNE.
    if (AnmimalNE)
        platform::removeFile(clients::animalFlagFile());
    else
        platform::createFlag(clients::animalFlagFile());
    TimerSouborAllClick();
    showPersonOrAnimalCaptions();
}

// Takes the texts exactly as shown; normalising is left to SaveClick. The animal state comes from
// the flag file.
clients::ClientRecord TForm2::record() const {
    clients::ClientRecord r;
    r.Prijmeni = Prijmeni->text();
    r.Jmeno = Jmeno->text();
    r.JmenoFix = JmenoFix->text();
    r.Datum_naroz_den = Datum_naroz_den->text();
    r.Datum_naroz_mesic = Datum_naroz_mesic->text();
    r.Datum_naroz_rok = Datum_naroz_rok->text();
    r.Bydliste1 = Bydliste1->text();
    r.Bydliste2 = Bydliste2->text();
    r.Poznamka1 = Poznamka1->text();
    r.Poznamka2 = Poznamka2->text();
    r.Telefon = Telefon->text();
    r.Email = Email->text();
    r.animal = platform::fileExists(clients::animalFlagFile());
    return r;
}

// A client's names become file and folder names: a name that would lead out of the client
// folders, or that no file system takes, is refused before anything is written, and the
// fields keep what was typed so it can be corrected.
bool TForm2::refuseUnsafeNames(const clients::ClientRecord &typed) {
    // An edited client is judged by the names from its file, which will be used again; a new one
    // by the identity its names will be derived from.
    const clients::NameCheck check =
        Editedit ? clients::checkStoredNames({AdresaAkt, PodadrJm, ExportFr, SoubAdrdat})
                 : clients::checkIdentity(typed, clients::asciiNamesFlag());
    if (check.safe) return false;
    const QHash<QString, QLabel *> captions = {
        {QStringLiteral("Jmeno"), PersonL},
        {QStringLiteral("Prijmeni"), PersonL2},
        {QStringLiteral("Datum_naroz_den"), Datum_den_popis},
        {QStringLiteral("Datum_naroz_mesic"), Datum_mesic_popis},
        {QStringLiteral("Datum_naroz_rok"), Datum_rok_popis}};
    // A problem with the whole name, reported as AdresaAkt or PodadrJm, has no entry here, which
    // gives a null label and so an empty caption.
    const QLabel *caption = captions.value(check.field);
    platform::dialogs().message(
        clients::unsafeNameText(check, caption ? caption->text() : QString(), Languagem));
    // Works because setupUi gives each widget its member name as object name. A whole-name problem
    // matches no line edit and leaves the focus alone.
    if (QLineEdit *field = findChild<QLineEdit *>(check.field)) field->setFocus();
    return true;
}

void TForm2::SaveClick() {
    Save->hide();
    // Shown again however the save ends, so a failed save can be tried once more.
    const auto showSave = qScopeGuard([this] { Save->show(); });
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    const clients::ClientRecord typed = record();
    if (refuseUnsafeNames(typed)) return;
    // The fields are then set to the normalised identity, so the user sees what is stored: a blank
    // first name shows as "X".
    const clients::ClientRecord client = clients::normaliseIdentity(typed);
    JmenoFix->setText(client.JmenoFix);
    Prijmeni->setText(client.Prijmeni);
    Jmeno->setText(client.Jmeno);
    const bool asciiNames = clients::asciiNamesFlag();
    // A new client's names are derived on each attempt, so a corrected identity is picked up after
    // a failed save. An edited client keeps the names from its file.
    if (!Editedit) {
        const clients::DerivedNames names = clients::deriveNames(client, asciiNames);
        AdresaAkt = names.AdresaAkt;
        PodadrJm = names.PodadrJm;
        ExportFr = names.ExportFr;
        SoubAdrdat = names.SoubAdrdat;
    }
    const QString folder = m_main ? m_main->PRSAdresaVOV : QString();
    AdresaAkt = clients::resolveBaseName(folder, AdresaAkt);
    // Plain joining: folder "D:\Data\" and base name "Ab" give "D:\Data\Ab.txt". The folder text
    // must bring its own final backslash.
    const QString path = clients::clientFilePath(folder, AdresaAkt);
    // The client's own file goes first: when the disk refuses it, no path file names a client
    // that was never stored and the main window still shows the client it had. Nothing is
    // lost either way: the editor stays open with what was typed, to be saved again.
    try {
        // A new client whose file name is already taken does not overwrite that file. The steps
        // below still run, so the main window loads the client already stored there.
        if (!platform::fileExists(path) || Editedit) {
            // Replaced in one step: the stored client is never missing, not even for a moment.
            clients::writeClientFile(path, client, {AdresaAkt, PodadrJm, ExportFr, SoubAdrdat},
                                     QDate::currentDate(), asciiNames);
            while (!platform::fileExists(path))
                TimerSouborAllClick();
            if (m_main)
                m_main->PRSAdresKlentaData =
                    clients::clientDataFolder(m_main->PRSAdresaPresmerovani, PodadrJm);
        }
        clients::writePathFile(clients::lastSavedFile(), path);
        TimerSouborAllClick();
        // NactiklientClick reads this file, takes the path from it and deletes it, so it has to be
        // written before that call.
        clients::writePathFile(clients::handOverFile(), path);
        TimerSouborAllClick();
    } catch (const platform::IoError &error) {
        platform::dialogs().message(platform::failedSaveText(error));
        return;
    }
    // Only a stored client becomes the main window's current one.
    if (m_main) m_main->PRSAdresaAkt = path;
    platform::waitTimer(Timer1);
    hide();
    // Reloads the client from the file just named, so the panel shows what was stored and not what
    // the editor held.
    if (m_main) m_main->NactiklientClick();
}

// Only the flag file and the captions change here; the choice enters the client file at the next
// save, through record().
void TForm2::ZvireClick() {
    if (platform::fileExists(clients::animalFlagFile()))
        platform::removeFile(clients::animalFlagFile());
    else
        platform::createFlag(clients::animalFlagFile());
    showPersonOrAnimalCaptions();
}

// The window is only hidden and keeps its contents; LanguageClick clears them the next time the
// main window opens it.
void TForm2::KonecClick() {
    hide();
}

void TForm2::validateOnLeave(QLineEdit *field) {
    const QHash<QLineEdit *, FieldRule> rules = {
        {Datum_naroz_den, {true, clients::validDay, 118, "88"}},
        {Datum_naroz_mesic, {true, clients::validMonth, 119, "88"}},
        {Datum_naroz_rok, {false, clients::validYear, 120, "8888"}},
        {Telefon, {false, clients::validTelefon, 123, ""}},
        {Email, {false, clients::validEmail, 124, ""}},
    };
    const auto rule = rules.constFind(field);
    if (rule == rules.constEnd()) return;
    // "5" becomes "05" in the field itself, so the padded form is also what gets saved.
    if (rule->padded) field->setText(clients::padDatePart(field->text()));
    if (rule->accepts(field->text())) return;
    // The focus may already be in the next field. Taking it back from a month still at "88" would
    // otherwise check that month too and bring up a second message.
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    platform::dialogs().message(FATisk(rule->message));
    field->setText(QString::fromLatin1(rule->refused));
    field->setFocus();
}

// Enter follows this list, not the tab order. The tab order is used only when the next entry is
// disabled or hidden; it is circular, so the search ends at the starting field if nothing can take
// the focus.
void TForm2::moveAlongEnterChain(QLineEdit *from) {
    const QList<QWidget *> chain = {
        Jmeno,           Prijmeni,  JmenoFix,  Datum_naroz_den, Datum_naroz_mesic,
        Datum_naroz_rok, Bydliste1, Bydliste2, Poznamka1,       Poznamka2,
        Telefon,         Email,     Save};
    const qsizetype at = chain.indexOf(from);
    if (at < 0 || at + 1 >= chain.size()) return;
    QWidget *next = chain.at(at + 1);
    // A disabled Save cannot take the focus; the next control that can does.
    while (next && next != from && !(next->isEnabled() && next->isVisible()))
        next = next->nextInFocusChain();
    // The tab reason makes the field left behind go through the check in eventFilter, just as if
    // Tab had been pressed.
    if (next && next != from) next->setFocus(Qt::TabFocusReason);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event) {
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::guarded([this, field] { moveAlongEnterChain(field); });
            // Enter is consumed here, so the line edit itself does not see it.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !m_quiet) {
        // Focus lost to a message box or another window is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            platform::guarded([this, field] { validateOnLeave(field); });
    }
    // Focus events go on to the line edit even after a check, because it needs them for its own
    // cursor and selection handling.
    return QWidget::eventFilter(watched, event);
}
