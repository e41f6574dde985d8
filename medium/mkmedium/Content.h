#pragma once
#include "platform/Shortcut.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// What the medium's files hold, where the build makes them itself. Everything here is
// written for this medium; file names come from the installer's lists.
namespace mkmedium {

// A program list for a name that has no hand-written sample: a few short programs whose
// frequencies and durations follow from the name. Lists named "QQ..." and the Zrtrin lists
// hold Zrtrin programs.
QStringList programList(const QString &fileName);

// A small text file of the settings data or the picture set ("Prep07.txt", "DatKlCest.txt" ...).
QStringList textFile(const QString &fileName);

struct Document {
    QString title;
    QStringList paragraphs;
};
// The text of a PDF document or manual.
Document document(const QString &fileName);

// Preparation picture number n (JPEG) and companion program picture number n (PNG).
QImage preparationPicture(int n);
QImage companionPicture(int n);

// The note on the USB serial adapter under Linux: no driver, access to the adapter, which
// adapter answers to which port and how to pin one.
QString linuxDriverNote();

// What the medium's shortcut at `relativePath` ('/' separated, "CH341SER/SETUP_Driver.lnk")
// points at; nothing for a path that is not one of its shortcuts.
// A medium for Windows names Windows' note on the adapter where Linux's names its own.
std::optional<platform::Shortcut> shortcut(const QString &relativePath, bool forWindows = false);
// The Windows shell link of `shortcut`: a program's link shows the program's own icon.
QByteArray shellLink(const platform::Shortcut &shortcut);

} // namespace mkmedium
