#pragma once
#include <QString>

// The outside program editor: where it lives and what is handed over to it.
namespace tools {

QString editorProgram();     // C:\DI_Zuru\DI Zuru.exe
QString editorPageAddress(); // the editor's page on the maker's web site
// Where the open program file is copied for the editor: beside the editor, or in the data
// root when the file comes from the data root tree.
QString handOverCopy(bool fromDataRoot);

} // namespace tools
