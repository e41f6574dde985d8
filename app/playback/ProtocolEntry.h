#pragma once
// A run's entry in the client's protocol: opened at the start of a play, closed at its end.
// The client's file changes only by the final copy, so an interrupted play leaves it as it was.
#include "playback/Timing.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

namespace playback {

// The scratch file the window builds its entries through.
inline const QString protocolWorkCopy = QStringLiteral("C:\\WooKxDaz9\\SUMAsumGener.txt");

// Protocols are kept (their flag file is there) and a client is loaded (`protocolPath` not
// empty).
bool protocolWanted(const QString &protocolPath);

struct ProtocolStart {
    QString protocolPath; // the client's protocol file
    QString workCopy = protocolWorkCopy;
    ProtocolClient client; // the header of a new protocol file
    QString birthCaption;  // message 150 in the current language
    qint32 seconds = 0;    // the program's total
    QString headingRow;    // the played program's heading as its table shows it
    QDateTime now;
    QLocale locale = QLocale::system();
    // One more line after the program line when not empty (a resumed run says so).
    QString note;
    // The entry as it stands is written to the work copy at once, so that a player cut off
    // before the entry's end can finish it when it goes on (finishKeptEntry).
    bool keepInWorkCopy = false;
};

// The entry's lines so far: the client's protocol as it stands (read through the work copy) or
// a new header, then the start line and the program line. Throws platform::IoError when the
// existing protocol cannot be read: starting afresh would put a header and this one entry over
// the client's whole history at the close.
QStringList startProtocolEntry(const ProtocolStart &start);

// Closes the entry: the rule line, the work copy written, `wait` (the window's 1-second
// wait), then the work copy over the client's protocol file. Throws platform::IoError; the
// client's file then keeps its old content whole.
void finishProtocolEntry(QStringList &lines, const QString &protocolPath, const QString &workCopy,
                         const std::function<void()> &wait);

// Finishes the entry the work copy holds (kept there by keepInWorkCopy): the rule line added
// unless the work copy ends with it already, then as finishProtocolEntry; but when the
// client's protocol already equals the finished work copy, the entry is in it and nothing is
// written. Throws platform::IoError.
void finishKeptEntry(const QString &protocolPath, const QString &workCopy,
                     const std::function<void()> &wait);

} // namespace playback
