#pragma once
// The maker's web site, which the program and its installer both point at.
#include <QString>

namespace platform {

// Shown in the title bar and opened for the editor's page: the host named by the first line of
// C:\WooKxDaz9\WebHost.txt when that is a plain host name (letters, digits, dots and dashes),
// otherwise the built-in one. Nothing else from the file reaches the address that is opened.
QString makerWebHost();
inline const QString defaultWebHost = QStringLiteral("www.kxt-generator.example");

// The outside program editor's page on the maker's web site.
QString editorPageAddress();

} // namespace platform
