/*
 * Judges one typed text at a time by its length and characters, and puts a failed name check into
 * words. The date checks want exact lengths, so a one-character day or month has to pass
 * padDatePart first. unsafeNameText chooses a sentence by the kind of problem and a language by
 * index from the constant tables, then joins headline, caption and sentence. Nothing is remembered
 * between calls.
 */
#include "clients/ClientChecks.h"

#include <array>

namespace clients {

namespace {

// Plain ASCII digits; QChar::isDigit would also let in digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// An empty text passes, so callers test the length first.
bool allDigits(QStringView text) {
    for (const QChar c : text)
        if (!isDigit(c)) return false;
    return true;
}

// The index into every table below: 0 Czech, 1 English, 2 German, 3 Swedish, 4 Russian. A new
// language needs an entry in each table, at the same position.
constexpr int languages = 5;
using Texts = std::array<const char16_t *, languages>;

const Texts headline = {
    u"Klienta nelze uložit pod tímto jménem:",
    u"The client cannot be saved under this name:",
    u"Der Klient kann unter diesem Namen nicht gespeichert werden:",
    u"Klienten kan inte sparas under detta namn:",
    u"Клиента нельзя сохранить под этим именем:",
};
const Texts dotName = {
    u"„%1“ nelze použít jako jméno.",
    u"\"%1\" cannot be used as a name.",
    u"„%1“ kann nicht als Name verwendet werden.",
    u"”%1” kan inte användas som namn.",
    u"«%1» нельзя использовать как имя.",
};
const Texts forbiddenCharacter = {
    u"znak „%1“ nemůže být v názvu souboru.",
    u"the character \"%1\" cannot be part of a file name.",
    u"das Zeichen „%1“ darf in einem Dateinamen nicht vorkommen.",
    u"tecknet ”%1” får inte finnas i ett filnamn.",
    u"символ «%1» недопустим в имени файла.",
};
const Texts controlCharacter = {
    u"obsahuje řídicí znak.",         u"it contains a control character.",
    u"es enthält ein Steuerzeichen.", u"det innehåller ett styrtecken.",
    u"содержит управляющий символ.",
};
const Texts empty = {
    u"jméno je prázdné.", u"the name is empty.", u"der Name ist leer.",
    u"namnet är tomt.",   u"имя пустое.",
};
const Texts tooLong = {
    u"jméno je příliš dlouhé.", u"the name is too long.", u"der Name ist zu lang.",
    u"namnet är för långt.",    u"имя слишком длинное.",
};

// An index outside 0 to 4 falls back to 1, so both -1 and 5 give English instead of reading
// outside the array.
QString pick(const Texts &texts, int languagem) {
    return QString::fromUtf16(texts[languagem >= 0 && languagem < languages ? languagem : 1]);
}

} // namespace

QString padDatePart(const QString &text) {
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

bool validDay(const QString &text) {
    if (text.size() != 2 || text[0] < u'0' || text[0] > u'3' || !isDigit(text[1])) return false;
    // The line above lets through 00 to 39; this one takes away 00 and 32 to 39.
    return text != QLatin1String("00") && !(text[0] == u'3' && text[1] > u'1');
}

bool validMonth(const QString &text) {
    if (text.size() != 2) return false;
    if (text[0] == u'0') return text[1] >= u'1' && text[1] <= u'9';
    if (text[0] == u'1') return text[1] >= u'0' && text[1] <= u'2';
    return false;
}

bool validYear(const QString &text) {
    return text.size() == 4 &&
           (text.startsWith(QLatin1String("19")) || text.startsWith(QLatin1String("20"))) &&
           allDigits(QStringView(text).mid(2));
}

bool validTelefon(const QString &text) {
    if (text.isEmpty()) return true;
    if (text.size() < 9) return false;
    // The "+" counts towards the 9 characters, so "+" with 8 digits is the shortest such number.
    return (text[0] == u'+' || isDigit(text[0])) && allDigits(QStringView(text).mid(1));
}

bool validEmail(const QString &text) {
    if (text.isEmpty()) return true;
    return text.size() >= 5 && text.contains(u'@') && text.contains(u'.');
}

QString unsafeNameText(const NameCheck &check, const QString &caption, int languagem) {
    QString problem;
    switch (check.problem) {
    case NameProblem::DotName:
        problem = pick(dotName, languagem).arg(check.part);
        break;
    case NameProblem::ForbiddenCharacter:
        problem = pick(forbiddenCharacter, languagem).arg(check.character);
        break;
    case NameProblem::ControlCharacter:
        problem = pick(controlCharacter, languagem);
        break;
    case NameProblem::Empty:
        problem = pick(empty, languagem);
        break;
    case NameProblem::TooLong:
        problem = pick(tooLong, languagem);
        break;
    // No problem gives an empty text, without even the headline.
    case NameProblem::None:
        return {};
    }
    const QString detail = caption.isEmpty() ? problem : caption + u' ' + problem;
    return pick(headline, languagem) + u'\n' + detail;
}

} // namespace clients
