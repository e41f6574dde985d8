#pragma once
#include "clients/ClientFile.h"

#include <QString>

// What the client editor accepts in its checked fields, and what it says when a client's
// names cannot become file names.
namespace clients {

// A day or month typed as one character gets a leading "0".
QString padDatePart(const QString &text);
// 01 to 31, whatever the month; expects the padded text.
bool validDay(const QString &text);
// 01 to 12; expects the padded text.
bool validMonth(const QString &text);
// Four characters, 1900 to 2099.
bool validYear(const QString &text);
// Empty, or at least 9 characters: "+" or a digit, then digits only.
bool validTelefon(const QString &text);
// Empty, or at least 5 characters holding an "@" and a ".".
bool validEmail(const QString &text);

// Why a save was refused, in the editor's language (English for a language the program does
// not have: the user must learn why nothing was saved). `caption` is the field's label as
// the editor shows it, empty for the whole name.
QString unsafeNameText(const NameCheck &check, const QString &caption, int languagem);

} // namespace clients
