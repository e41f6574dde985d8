/*
 * Builds fixed lists of file names that the installation walks through to copy files from the
 * medium or delete old ones; nothing here touches the disk. Most functions return bare names, and
 * the caller supplies the source and target folders, so one list can serve several targets.
 * mediumFiles() gathers the copy lists again under their medium folders. A file missing from the
 * medium is skipped without a failure, so a misspelt name here shows up only as a file that never
 * arrives.
 */
#include "setup/FilePlan.h"

namespace setup {

namespace {

// "Prep01.txt" ... : `count` names numbered from 1 with two digits.
QStringList numbered(const QString &prefix, int count, const QString &suffix) {
    // The width of 2 is a minimum: 7 gives "07" and 40 gives "40", while 100 would give three
    // digits. A count of zero gives an empty list.
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names.append(prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + suffix);
    return names;
}

QStringList prefixed(const QString &folder, const QStringList &names) {
    QStringList paths;
    for (const QString &name : names)
        paths.append(folder + QLatin1Char('\\') + name);
    return paths;
}

} // namespace

// Copied only when no installation marker exists, so an upgrade leaves the user's versions of
// these files alone.
QStringList initialData() {
    return {QStringLiteral("0cestaEx.txt"), QStringLiteral("DatKlCest.txt"),
            QStringLiteral("DatZuNast.txt")};
}

QStringList pictureSet() {
    // What the main program shows itself.
    QStringList names = {QStringLiteral("1RED.jpg"), QStringLiteral("2ORANGE.jpg"),
                         QStringLiteral("3YELLOW.jpg"), QStringLiteral("4GREEN.jpg")};
    // Both ends are included, giving 29 frames from TherapyL0.png to TherapyL28.png. The numbers
    // are not padded, which is why numbered() is not used here.
    for (int frame = 0; frame <= 28; ++frame)
        names.append(QStringLiteral("TherapyL%1.png").arg(frame));
    names.append(QStringLiteral("TherapyLA.png"));
    // What the companion programs show.
    names += numbered(QStringLiteral("Prep"), 40, QStringLiteral(".txt"));
    names += numbered(QStringLiteral("Prep"), 40, QStringLiteral(".jpg"));
    names += numbered(QStringLiteral("PrepDoc"), 11, QStringLiteral(".pdf"));
    names += numbered(QStringLiteral("ZuPic"), 30, QStringLiteral(".png"));
    // 4 + 29 + 1 + 40 + 40 + 11 + 30 makes the 155 files the header states.
    return names;
}

QStringList programLists() {
    // ZrtrinKXT.txt is also copied by name from DataFr into two of the editor's data folders, so
    // renaming it means changing installEditorFiles() too.
    QStringList names = {QStringLiteral("Zrtrin.txt"), QStringLiteral("ZrtrinE.txt"),
                         QStringLiteral("ZrtrinKXT.txt"), QStringLiteral("zrtrinPW.txt")};
    names += numbered(QStringLiteral("QQ"), 36, QStringLiteral(".txt"));
    names += numbered(QStringLiteral("Program"), 56, QStringLiteral(".txt"));
    return names;
}

QStringList settingsDocuments() {
    return {QStringLiteral("VoridoDirav1.pdf"), QStringLiteral("VoridoDirav2.pdf"),
            QStringLiteral("Patgn0.pdf"), QStringLiteral("Patgn0.txt")};
}

QStringList editorDocuments() {
    return {QStringLiteral("zuVezo.pdf"), QStringLiteral("zuVezoE.pdf"),
            QStringLiteral("zuVezoD.pdf"), QStringLiteral("zuVezoS.pdf")};
}

// Built on editorPrograms(), so a list added there reaches both VOV and Program, while one added
// here reaches VOV alone.
QStringList editorLists() {
    return editorPrograms() +
           QStringList{QStringLiteral("Relax.txt"), QStringLiteral("Klient.txt")};
}

QStringList editorPrograms() {
    return {QStringLiteral("Power.txt"), QStringLiteral("PowerEN.txt")};
}

QStringList editorListDocuments() {
    return {QStringLiteral("Power.pdf"), QStringLiteral("PowerEN.pdf")};
}

// Must hold every name editorManual() can return: mediumFiles() takes the manuals from this list
// alone.
QStringList editorManuals() {
    return {QStringLiteral("DI Zuru CZ.pdf"), QStringLiteral("DI Zuru DE.pdf"),
            QStringLiteral("DI Zuru EN.pdf")};
}

QString editorManual(int languagem) {
    // The caller takes the empty name as "no manual" and copies nothing to the desktop.
    if (languagem < 0) return {};
    if (languagem == 0) return QStringLiteral("DI Zuru CZ.pdf");
    if (languagem == 2) return QStringLiteral("DI Zuru DE.pdf");
    return QStringLiteral("DI Zuru EN.pdf");
}

QStringList driverFiles() {
    // The one entry with a subfolder relies on copyDriver() making DRVSETUP64 before it copies.
    QStringList files = {QStringLiteral("DRVSETUP64\\DRVSETUP64.exe"),
                         QStringLiteral("CH341PT.DLL"),
                         QStringLiteral("CH341S64.SYS"),
                         QStringLiteral("CH341S98.SYS"),
                         QStringLiteral("ch341SER.CAT"),
                         QStringLiteral("CH341SER.INF"),
                         QStringLiteral("CH341SER.SYS"),
                         QStringLiteral("CH341SER.VXD"),
                         QStringLiteral("SETUP.EXE"),
                         QStringLiteral("SETUP_Driver.lnk")};
#ifndef Q_OS_WIN
    // There is no driver to install here: the driver's shortcut opens this note instead.
    files.append(QStringLiteral("LINUX.txt"));
#endif
    return files;
}

// copyManuals() then copies KXT Virir.pdf from the settings folder to the desktop, so that name
// must stay in this list.
QStringList manuals() {
    return {QStringLiteral("ZU Darorov.pdf"), QStringLiteral("ZU Darorov DE.pdf"),
            QStringLiteral("ZU Darorov EN.pdf"), QStringLiteral("KXT Virir.pdf")};
}

QList<OldFile> oldVersions() {
    // The ending of a desktop name picks how it is removed: ".lnk" goes through the shortcut
    // removal, anything else is deleted as a plain file.
    const auto desktop = [](const char *name) {
        return OldFile{OldFile::Desktop, QString::fromLatin1(name)};
    };
    const auto winZrt = [](const char *name) {
        return OldFile{OldFile::WinZRT, QString::fromLatin1(name)};
    };
    // A version goes from the desktop and the program folder together, oldest first.
    // clang-format off
    return {desktop("ZU Darorov 3_12 CZ.exe"),
            desktop("ZU Darorov 3_24 CZ.exe"),
            desktop("ZU Darorov 3_25 CZ.exe"),
            desktop("ZU Darorov 3_26 CZ.exe"),
            desktop("ZU Darorov 3_27 CZ.exe"),
            desktop("ZU Darorov 3_29 CZ.exe"),
            desktop("ZU Darorov 3_29 CZ.lnk"),
            winZrt("ZU Darorov 3_29 CZ.exe"),
            desktop("ZU Darorov 3_30 CZ.exe"),
            desktop("ZU Darorov 3_30 CZ.lnk"),
            winZrt("ZU Darorov 3_30 CZ.exe"),
            desktop("ZU Darorov 3_40.exe"),
            desktop("ZU Darorov 3_40.lnk"),
            winZrt("ZU Darorov 3_40.exe"),
            desktop("ZU Darorov 3_41.exe"),
            desktop("ZU Darorov 3_41.lnk"),
            winZrt("ZU Darorov 3_41.exe"),
            desktop("ZU Darorov 3_411.exe"),
            desktop("ZU Darorov 3_411.lnk"),
            winZrt("ZU Darorov 3_411.exe"),
            winZrt("ZO Zizevev.lnk"),
            winZrt("ZO Zizevev.exe")};
    // clang-format on
}

QStringList oldEditors() {
    // Two spaces before the language code in the last two, as they were shipped.
    return {QStringLiteral("DI Zuru 4_3.exe"), QStringLiteral("DI Zuru 4_2 CZ.exe"),
            QStringLiteral("DI Zuru 4_2 EN.exe"), QStringLiteral("DI Zuru 4_1  CZ.exe"),
            QStringLiteral("DI Zuru 4_1  EN.exe")};
}

// The clean-up deletes these from the medium only if every one of them is present in C:\WinZRT, so
// each name added here is one more condition for it to run.
QStringList clearedPrograms() {
    return {QStringLiteral("ZU Darorov.exe"), QStringLiteral("DU Revere.exe"),
            QStringLiteral("ZU Vevez.exe"), QStringLiteral("KXT GENER.exe")};
}

QStringList mediumFiles() {
    QStringList files = {QStringLiteral("dLangv.dat"),       QStringLiteral("KXT GENER.lnk"),
                         QStringLiteral("Timing ZRT.lnk"),   QStringLiteral("DI Zuru.lnk"),
                         QStringLiteral("DI_Zuru DATA.lnk"), QStringLiteral("ZU Darorov DATA.lnk"),
                         QStringLiteral("DI Zuru.exe"),      QStringLiteral("KX ZIvozi.exe")};
    files += editorManuals();
    files += manuals();
    const QString data = QStringLiteral("Data");
    files += prefixed(data, initialData());
    files += prefixed(data, pictureSet());
    files += prefixed(data, editorDocuments());
    files += prefixed(data, editorLists());
    files += prefixed(data, editorListDocuments());
    const QString dataFr = QStringLiteral("DataFr");
    files += prefixed(dataFr, programLists());
    files += prefixed(dataFr, settingsDocuments());
    // Listed apart from clearedPrograms() because the clean-up leaves this program on the medium.
    files += prefixed(QStringLiteral("DWin"), {QStringLiteral("Q ZIvozi.exe")});
    files += prefixed(QStringLiteral("DWin"), clearedPrograms());
    files += prefixed(QStringLiteral("CH341SER"), driverFiles());
    return files;
}

} // namespace setup
