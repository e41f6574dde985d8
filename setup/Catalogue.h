#pragma once
#include <QString>

// The installer's own message catalogue: one text per message id and language (0 Czech,
// 1 English, 2 German, 3 Swedish, 4 Russian).
namespace setup {

// An id or language the table does not define gives an empty text.
QString FATisk(int id, int languagem);

} // namespace setup
