#pragma once
// What kxt-play says of its own (its refusals, errors, progress and status) in the five
// languages of the catalogues, in the language of the drive it plays for. Command words, option
// names, paths and values inside a text stay as they must be typed; the kinds "error" and
// "warning" of `check` are not here, since editors read them in English.
#include <QString>
#include <QStringList>

#include <concepts>

namespace player {

enum class PlayerText {
    HelpAbout, // what --help says of the program and of each command
    HelpList,
    HelpPlan,
    HelpPlot,
    HelpPlay,
    HelpCheck,
    HelpImport,
    HelpStatus,
    HelpStop,
    HelpPorts,
    HelpProgramIs, // what PROGRAM stands for, below the commands
    HelpPort,      // what each option does, in the help
    HelpClient,
    HelpRepeat,
    HelpFirmware,
    HelpResume,
    HelpReplace,
    HelpOutput,
    HelpSize, // %1 the default size
    HelpJson,
    CommandMissing,
    UnknownCommand, // %1 as typed
    OptionForPlay,  // %1 option name
    PortForPlayAndStop,
    OutputForPlotAndImport,
    SizeForPlot,
    SizeNotASize, // %1 smallest side, %2 largest side, %3 what was given
    JsonFor,
    OptionNotFor, // %1 option name, %2 command
    ImportNeedsFile,
    ImportNeedsOutput,
    CheckNeedsFiles,
    BadPort, // %1 as typed
    StopNeedsPort,
    PlayEnded,          // %1 port
    PlotNeedsOutput,    // %1 the endings
    PictureEnding,      // %1 the endings, %2 as typed
    CannotWritePicture, // %1 file, %2 why
    ResumeTakesAll,     // %1 option name
    FileMissing,
    FileAndProgramMissing,
    BadFirmware,           // %1 as typed
    BadRepeat,             // %1 as typed
    CheckpointUnreadable,  // %1 checkpoint file, %2 why
    NothingToResume,       // %1 port
    PlayedToItsEnd,        // %1 port
    CutOffOfOtherFile,     // %1 port, %2 its file, %3 the file named
    FileGoneSinceCut,      // %1 file, %2 port
    CheckpointNamesNoFile, // %1 checkpoint file, %2 what it names
    FileChangedSinceCut,   // %1 file, %2 port, %3 and %4 the hashes
    CutOffOfOtherPrograms, // %1 port
    NoSuchFile,            // %1 as named
    NoSuchClientFile,      // %1 as named
    LinksLoop,             // %1 as named
    FolderNotFile,         // %1 as named
    FolderNotClientFile,   // %1 as named
    DeviceNotFile,         // %1 as named
    DeviceNotClientFile,   // %1 as named
    CannotBeRead,          // %1 file, %2 why
    NotAProgramFile,       // %1 file
    NoHeadingForProgram,   // %1 file, %2 number
    NoProgramNumbered,     // %1 file, %2 as typed, %3 how many
    NoProgramNamed,        // %1 file, %2 as typed
    ProgramsOfThatName,    // %1 file, %2 how many, %3 the name, %4 their numbers
    NotAClientFile,        // %1 file, %2 why
    ProgramFileNotClient,  // %1 file
    ClientNamesNoProtocol, // %1 file
    ClientNotServed,       // %1 file, %2 field, %3 why
    LineUnreadable,        // %1 number, %2 name, %3 why
    NoPlayOnPort,          // %1 port
    NotAPlayersDevice,     // %1 port, %2 who holds it
    PlayerDidNotEnd,       // %1 port, %2 process id
    HeldSince,             // %1 program, %2 user, %3 process id, %4 date and time
    NoPlayRunning,
    CheckpointBeyond, // %1 one of the Place texts, %2 file
    PlaceProgram,
    PlaceLine,
    PlaceTick,
    PlaceTickOfLine,
    DriveCNoFolder,    // %1 host folder, %2 the folder, %3 why
    NoFolderCanBeMade, // %1 folder
    IsNotAFolder,      // %1 path
    CutOffHere,        // %1 port, %2 CutOffAt or nothing
    CutOffAt,          // %1 file, %2 and %3 which program of how many, %4 line
    NoCheckpointKept,  // %1 why
    ProgressPass,      // the progress line's parts
    ProgressLine,
    ProgressLeft,  // %1 time left, %2 the run's length
    ProgressInAll, // %1 time left of the whole play
    ClaimPlace,    // what status shows of a play: %1 file, %2 number, %3 name, %4/%5 line, %6 time
                   // left
    PlayingOn,     // %1 port; why the computer must not sleep
    NoDeviceAnswers,  // %1 port
    NoSuchDevice,     // %1 port, %2 device
    NotASerialPort,   // %1 port, %2 device
    DeviceLostResume, // %1 port
    EndNotHeard,
    StoppedResume,   // %1 port
    StoppedAt,       // %1 and %2 which program of how many, %3 line, %4 port
    CheckpointStays, // %1 port, %2 why, %3 file, %4 ResumeFindsNothing or ResumeWouldReplay
    ResumeFindsNothing,
    ResumeWouldReplay,
    ReasonNoSuchFile, // reasons of check and import
    ReasonNotAFile,
    ExistsAlready,
    NotWrittenErrors,
    NotACheckpoint, // %1 one of the checkpoint's faults below
    FaultFirstLine,
    FaultFieldMissing,
    FaultNumber,
    FaultProgramNumbers,
    FaultNoPrograms,
    FaultRepeat,
    FaultFirmware,
    FaultStage,
    FaultEntry,
    FaultPlace,
    FaultPass,
    PathWithLineBreak,
    PortAdapter, // what ports says of a port: %1 its USB id and product, or nothing
    PortUart,
    PortLinkedAs, // %1 the dosdevices entry
    PortNotThere,
    PortDefault,
    DefaultPortNoDevice,
    AdapterUnreached, // %1 the number the adapter would have
    NoPorts,          // %1 the dosdevices folder
    NoComPorts,       // on Windows
};

// The text in the language of the added texts (platform::textLanguage(), which kxt-play sets
// to the drive's language at its start).
QString text(PlayerText id);
// The text in `language` (a catalogue index); English for an index outside 0 to 4.
QString text(PlayerText id, int language);

inline QString argumentText(const QString &text) {
    return text;
}
template <std::integral Number> QString argumentText(Number number) {
    return QString::number(number);
}

// `text` with %1, %2 ... filled in one pass, so that a file name holding "%2" stays as it is.
QString fill(const QString &text, const QStringList &arguments);
// The text of `id`, filled with `arguments` (texts and whole numbers).
template <typename... Arguments> QString say(PlayerText id, const Arguments &...arguments) {
    return fill(text(id), QStringList{argumentText(arguments)...});
}

} // namespace player
