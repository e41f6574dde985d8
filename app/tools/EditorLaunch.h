#pragma once
#include <QString>

#include <exception>

// The outside program editor: where it lives and what is handed over to it.
namespace tools {

QString editorProgram(); // C:\DI_Zuru\DI Zuru.exe
// Where the open program file is copied for the editor: beside the editor, or in the data
// root when the file comes from the data root tree.
QString handOverCopy(bool fromDataRoot);
// What the user is told when a hand-over file cannot be written or removed: the editor was
// not started, then the failed save's own text (file, reason, what to do).
QString handOverFailedText(const std::exception &error);

} // namespace tools
