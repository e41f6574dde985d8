/*
 * Presents one program's steps as an editable table without keeping a copy of them: cells are read
 * from the shared document when the view asks. An edit passes through the cell conversion, which
 * works on a copy of the step, then into the document, and is announced after that. Findings and
 * the row count are held here, so a change made to the document elsewhere shows properly only
 * after a refresh. Both the row count and the findings may lag behind the document until then.
 */
#include "editor/StepsModel.h"

#include "editor/EditorTexts.h"
#include "platform/Translations.h"
#include "playback/ProgramFile.h"

namespace editor {

using playback::Step;

// The three time fields share one column, so a finding on field 7 marks the duration cell. Any
// number not listed, 0 and 1 included, lands on the name.
int columnOfField(int field) {
    switch (field) {
    case 2:
        return FromColumn;
    case 3:
        return FrequencyColumn;
    case 4:
        return StepColumn;
    case 5:
        return UnitColumn;
    case 6:
    case 7:
    case 8:
        return DurationColumn;
    default:
        return NameColumn;
    }
}

// Works on a copy, so the caller can compare before and after. A column without a field of its
// own, such as the kind, gives the step back unchanged.
Step withCell(const Step &step, int column, const QString &typed) {
    Step s = step;
    QString text = typed;
    // A TAB becomes a space so that words stay apart; line breaks are dropped, since a step is one
    // line of the file.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    // Blank input empties the field, and text that fileNumber refuses is kept trimmed. Emptying
    // the lower bound this way also turns a range into a single frequency.
    const auto number = [&](int field) {
        const QString trimmed = text.trimmed();
        s.fields[std::size_t(field)] =
            trimmed.isEmpty() ? QString() : playback::fileNumber(trimmed).value_or(trimmed);
    };
    switch (column) {
    case NameColumn:
        s.fields[playback::NameField] = text;
        break;
    case FromColumn:
        number(playback::LowerField);
        break;
    case FrequencyColumn:
        number(playback::FrequencyField);
        break;
    case StepColumn:
        number(playback::StepSizeField);
        break;
    case UnitColumn:
        s.fields[playback::UnitField] = text.trimmed();
        break;
    case DurationColumn:
        if (const auto hms = playback::fileDuration(text)) {
            s.fields[playback::HoursField] = (*hms)[0];
            s.fields[playback::MinutesField] = (*hms)[1];
            s.fields[playback::SecondsField] = (*hms)[2];
        } else {
            // As typed, so that the finding points at it.
            s.fields[playback::HoursField] = text.trimmed();
            // The old minutes and seconds must not survive beside the new text: 1, 30, 0 overtyped
            // with "abc" becomes "abc", 0, 0.
            s.fields[playback::MinutesField] = QStringLiteral("0");
            s.fields[playback::SecondsField] = QStringLiteral("0");
        }
        break;
    default:
        break;
    }
    return s;
}

StepsModel::StepsModel(playback::ProgramDocument &document, QObject *parent)
    : QAbstractTableModel(parent), m_document(document) {}

// The findings stay as they are: they are matched by file line, not by program, so they still fit
// after a switch.
void StepsModel::setProgram(int program, bool hidden) {
    beginResetModel();
    m_program = program;
    m_hidden = hidden;
    m_rows = m_document.stepCount(program);
    endResetModel();
}

void StepsModel::refresh(const QList<playback::CheckFinding> &findings) {
    m_findings = findings;
    const int rows = m_document.stepCount(m_program);
    if (rows == m_rows) {
        // The same rows: their cells are read again, and an editor open in one stays open
        // (a reset would take it away while it still hands its text over).
        if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1));
        return;
    }
    // A different number of rows needs a reset, and m_rows may change only inside it, because
    // rowCount answers from it.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// Gives the count last announced to the view, not the document's present one, which may already
// differ. A cell has no children, hence 0 under a valid parent.
int StepsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int StepsModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QList<playback::CheckFinding> StepsModel::findingsAt(int row, int column) const {
    QList<playback::CheckFinding> found;
    const int line = m_document.stepLine(m_program, row) + 1;
    for (const playback::CheckFinding &finding : m_findings)
        if (finding.line == line && columnOfField(finding.field) == column) found.append(finding);
    return found;
}

QVariant StepsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return {};
    const Step step = m_document.step(m_program, index.row());
    const int column = index.column();
    const bool value = column == FromColumn || column == FrequencyColumn || column == StepColumn;
    // Comes before the field lookup and covers the edit role too, so the real values leave by
    // neither. Kind, unit and duration stay readable.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && m_hidden && value)
        return playback::hiddenFrequency;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (column) {
        case NameColumn:
            return step.fields[playback::NameField];
        case KindColumn:
            // The kind is not stored; an empty lower bound means a single frequency.
            return text(step.fields[playback::LowerField].isEmpty() ? EditorText::KindSingle
                                                                    : EditorText::KindRange);
        case FromColumn:
            return step.fields[playback::LowerField];
        case FrequencyColumn:
            return step.fields[playback::FrequencyField];
        case StepColumn:
            return step.fields[playback::StepSizeField];
        case UnitColumn:
            return step.fields[playback::UnitField];
        case DurationColumn:
            return playback::durationText(step);
        default:
            return {};
        }
    }
    if (role == Qt::TextAlignmentRole && column != NameColumn && column != KindColumn &&
        column != UnitColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == FindingRole || role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
        const QList<playback::CheckFinding> found = findingsAt(index.row(), column);
        if (role == FindingRole) {
            // One error outweighs any number of warnings: a warning and an error give 2. Every
            // kind other than Error counts as 1.
            int worst = 0;
            for (const playback::CheckFinding &f : found)
                worst = std::max(worst, f.kind == playback::CheckKind::Error ? 2 : 1);
            return worst;
        }
        if (found.isEmpty()) return {};
        QStringList texts;
        const int language = platform::textLanguage();
        for (const playback::CheckFinding &f : found)
            texts.append(playback::checkKindText(f.kind, language) + QStringLiteral(": ") +
                         playback::checkText(f, language));
        return texts.join(QLatin1Char('\n'));
    }
    return {};
}

QVariant StepsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    // The order must follow StepColumn, since the section number is the index.
    static constexpr EditorText headers[ColumnCount] = {
        EditorText::ColumnName,      EditorText::ColumnKind, EditorText::ColumnFrom,
        EditorText::ColumnFrequency, EditorText::ColumnStep, EditorText::ColumnUnit,
        EditorText::ColumnDuration};
    return section >= 0 && section < ColumnCount ? text(headers[section]) : QVariant();
}

Qt::ItemFlags StepsModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The kind follows from the fields: a range is a line with its lower bound.
    const bool value = index.column() == FromColumn || index.column() == FrequencyColumn ||
                       index.column() == StepColumn;
    // setData asks for this same flag, so the rule for hidden and kind cells is kept here alone.
    if (index.column() != KindColumn && !(m_hidden && value)) flags |= Qt::ItemIsEditable;
    return flags;
}

bool StepsModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const Step before = m_document.step(m_program, index.row());
    const Step after = withCell(before, index.column(), value.toString());
    // Compared after conversion: "[A" typed over the name "A" comes out as "A", so the document is
    // left alone and edited() is not emitted.
    if (after == before) return false;
    m_document.setStep(m_program, index.row(), after);
    // The whole row is announced because one cell can alter another: filling the lower bound
    // changes the kind. The document already holds the step, so whoever handles either signal
    // reads the new values.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    emit edited();
    return true;
}

} // namespace editor
