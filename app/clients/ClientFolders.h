#pragma once
#include <QString>

// Where a loaded client's files go: its data folder below the redirected data root and its
// protocol file. Read the settings files at the moment of the call, like every setting.
namespace clients {

// The client's data folder: the redirected data root (as the program holds it, joined with
// nothing in between), the client's folder and, with the subfolders flag, "Program\". Empty
// when no such folder exists.
QString clientDataFolder(const QString &redirectedRoot, const QString &podadrJm);

// The first line of the data root file made usable as a folder prefix: trailing spaces go
// (one character always stays), and it ends in "\".
QString cleanDataRoot(QString root);

// The protocol folder is made where missing (one level each; a failure is not reported, the
// path is used all the same) and the client protocol file's path is returned: below the
// client's folder in the data root when the data root file exists, else in
// C:\ZRTherapy\Protocol.
QString prepareProtocolFile(const QString &adresaAkt, const QString &podadrJm);

// The summary protocol file.
QString summaryProtocolFile();

} // namespace clients
