#pragma once
// The texts the programs show beyond their catalogues (why a port, a file or a save failed,
// what to do about it), in the five languages of the catalogues. The catalogues' numbered
// texts stay where they are; these have names instead of numbers. Placeholders (%1, %2 ...)
// are filled by the caller with arg(); commands, paths and device names inside a text stay
// as they must be typed.
#include <QString>

namespace platform {

enum class TextId {
    // Why a serial port could not be opened (PortError::details()).
    NoAdapterPluggedIn, // no USB serial adapter at all
    NoUsbSerialPort,    // adapters there, but none has a serial port (brltty took it)
    AdaptersSeen,       // %1: the adapters, "COM3 = /dev/ttyUSB0 (...)", comma-separated
    PinHint,            // %1 COM number, %2 device to link to, %3 dosdevices folder
    NoDeviceForCom,     // %1 COM number
    NoSuchDeviceLink,   // %1 pinned link, %2 where it leads
    NoSuchDevice,       // %1 device
    PlugInAdapter,      // what to do about a missing device
    BelongsToGroup,     // %1 group; part of PermissionDenied's %2
    HasMode,            // %1 mode ("crw-rw----"); part of PermissionDenied's %2
    AlsoMode,           // %1 mode, after BelongsToGroup
    PermissionDenied,   // %1 device, %2 its owner and mode (or nothing)
    AddedToGroupLater,  // %1 group
    JoinGroup,          // %1 group
    GroupCannotWrite,   // %1 group
    UdevRuleGrants,     // the package's rule, and what to do when it is missing
    HeldByProcess,      // %1 process id; part of PortBusy's %2
    HeldByNamedProcess, // %1 program name, %2 process id; part of PortBusy's %2
    PortBusy,           // %1 device, %2 who holds it (or nothing)
    ClaimedByBrltty,    // %1 USB id of the adapter
    CouldNotOpenDevice, // %1 device, %2 the system's reason
    UnknownError,       // the reason when the system gave none
    DeviceWentAway,     // the device vanished while the port was open
    PortInUse,          // %1 port ("COM3"); another program holds it (Windows)
    FindComPort,        // where Windows shows the adapter's COM number, and its driver
    DeviceHeldBy,       // %1 program, %2 user, %3 since when; who holds the device
    DeviceHeldUnknown,  // the same when the holder left no description
    DeviceInUse,        // %1 port, %2 DeviceHeldBy's text; nothing was sent, how to end it
    // Files (platform/Files, platform/Shortcut).
    CannotWrite,          // %1 file, %2 reason
    CannotRead,           // %1 file, %2 reason
    CannotDelete,         // %1 file, %2 reason
    IsAFolder,            // a reason
    LinkLeadsNowhere,     // a reason
    CannotMakeLink,       // a reason
    NotWrittenWhole,      // a reason
    FileTooLarge,         // %1 the file's size, %2 the most that is read, in bytes; a reason
    NothingSaved,         // %1 what failed; the old content is kept, what to do
    NothingSavedNoFile,   // %1 what failed; no file was made, what to do
    NothingSavedNoFolder, // %1 what failed, %2 the folder that does not exist
    NotAShortcut,         // %1 file
    FolderKind,           // the kind of a folder in the file dialog's list
    CannotMakeExecutable, // %1 file
    // What screen readers say of the windows' controls: names, states, what a button does.
    PortHeld,             // the check box that shows a sender holds the port
    PortReady,            // the port lamp
    PortSending,          //
    RunReady,             // the run lamp
    RunConnecting,        //
    RunPlaying,           //
    RunPaused,            //
    SwitchOn,             // %1 the light switch; its lamp, and the switch's state
    SwitchOff,            //
    ProgressResting,      // the progress strip
    ProgressPlaying,      //
    AboutPort,            // the information buttons
    AboutLightSwitches,   //
    AboutLightModes,      //
    AboutWishes,          //
    OpenFromClient,       // what each open button opens
    OpenFromEditor,       //
    OpenFromCollection,   //
    ChooseClient,         // the client panel's buttons
    NewClient,            //
    ClearClient,          //
    Play,                 // the run's buttons
    PlayAll,              //
    Pause,                //
    Resume,               //
    PlayWish,             //
    WishMemory,           // %1 its number
    WishText,             // the wish being written
    WishHeading,          // the wish program's heading
    ProgramList,          // the program list
    ProgramShown,         // the chosen program's lines
    TimeLeft,             // the countdown
    TotalTime,            // the programs' total
    RepeatCount,          // how many passes play-all makes
    GeneratorMode,        // its check box
    DistinguishingLetter, // the client's distinguishing letter
    LineOf,               // %1 a field's label, %2 the line's number
    LanguageChoice,       // the language chooser, and the picture that opens it
    PersonOrAnimal,       // the client editor's switch
    SetupStopped,         // the installer's window, seen after it stopped
    // The program's own.
    ProgramFileNotOpened, // %1 program file, %2 reason
    FileDoesNotExist,     // %1 file as the host names it; a reason
    HoldsNoPrograms,      // a reason
    NotAWholeNumber,      // %1 the text found; a reason
    RunNotRecorded,       // %1 protocol file
    ProgramPlaying,       // why the desktop must not sleep, shown by the desktop
    WishNotKept,          // %1 what failed
    EditorNotStarted,     // the hand-over to the outside editor failed
    // The timeline of a program: its window, its table's columns, its picture.
    TimelineTitle,         // the window's title
    TimelineSaveAs,        // the button that saves the picture
    TimelineTable,         // the button that shows the table
    LineColumn,            // the table's columns
    NameColumn,            //
    StartColumn,           //
    EndColumn,             //
    FrequencyColumn,       //
    UnitColumn,            //
    ReceivedColumn,        // what the device receives, beside what the file writes
    ProgramColumn,         // which program a row is of, when two are compared
    TimelineTotal,         // before the run's real length
    TimelineCountdown,     // %1 the program's total as its countdown counts it
    TimelineEndsAt,        // before when a run started now would end
    WrittenInFile,         // %1 the frequency as the file writes it, where the device gets another
    PictureNotEncoded,     // a reason
    PictureKinds,          // %1 the file asked for
    TimelineZoomIn,        // the buttons that zoom over time
    TimelineZoomOut,       //
    TimelineWhole,         // the button that shows the whole program again
    TimelineZoomInKeys,    // their keys, in their tooltips
    TimelineZoomOutKeys,   //
    TimelineWholeKeys,     //
    TimelineMoveKeys,      // the keys that move along the time, in the scroll bar's tooltip
    TimelineTimeShown,     // the scroll bar's name
    TimelineCompare,       // before the choice of a program to compare with
    TimelineCompareNone,   // that choice's first entry: no other program
    TimelinePictureSize,   // before the size of the pictures saved, beside Save as
    TimelinePictureWidth,  // the names of its two fields
    TimelinePictureHeight, //
    // The installer's own.
    CannotCreateFolder,   // %1 folder
    LanguageFileTooShort, // %1 language file
    // The command line.
    NoDisplay,          // %1 program name
    BadTimeScale,       // %1 program name, %2 the value of ZRT_TIME_SCALE, %3 and %4 the range
    TryHelp,            // %1 program name, %2 what was refused
    UnknownOption,      // %1 as typed
    UnexpectedArgument, // %1 as typed
    MissingValue,       // %1 the option as typed
    UnexpectedValue,    // %1 the option as typed
    HelpUsage,          // %1 the program as called
    HelpCommands,       // the headings of the commands and of the options
    HelpOptions,        //
    HelpOptionHelp,     // what --help and --version do
    HelpOptionVersion,  //
    AboutZRTherapy,     // what each program is, in its help
    AboutSetup,         //
    SetupQuietOption,   // what Setup's --quiet does
    // A player's protocol entry.
    RunResumed, // %1 the line the run went on at, %2 the time played before (h:mm:ss)
};

inline constexpr int textCount = int(TextId::RunResumed) + 1;

// The text in the language of the added texts (platform::textLanguage()).
QString text(TextId id);

// The text in `language` (a catalogue index); English for an index outside 0 to 4: whoever
// reads it must learn what went wrong.
QString text(TextId id, int language);

} // namespace platform
