/*
 * Holds an INI file in memory as an ordered list of sections, each with an ordered list of
 * entries, and finds both through hashes from the folded name to the position. Loading decodes the
 * bytes to text, splits it into lines and rebuilds the lists in SetStrings; saving goes the other
 * way through GetStrings and ToText. Typed reads and writes all pass through ReadString and
 * WriteString. Positions in the hashes must match the lists, so a removal is followed by a
 * reindex. Edits end in Changed(), while loading and clearing do not call it.
 */
#include "platform/inifile.h"

#include "platform/ansistring.h"
#include "platform/gravacao_inteira.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

namespace {

// The marks are tested first because they settle the encoding; the guess between UTF-8 and
// Windows-1252 is for files without one.
QString decodeFileBytes(const QByteArray &raw)
{
    if (raw.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(raw.mid(3));
    if (raw.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringConverter::Utf16LE);
        return dec(raw.mid(2));
    }
    if (raw.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringConverter::Utf16BE);
        return dec(raw.mid(2));
    }
    AnsiString a(raw);
    // Accented Windows-1252 text rarely forms valid UTF-8: "ção" is E7 E3 6F, and E7 would need a
    // continuation byte where E3 stands. Plain ASCII reads the same either way.
    if (a.isValidUtf8())
        return a.toText();
    return Cp1252::decode(raw);
}

// A value that holds a line break is written escaped behind this mark, so that it can never end
// its line and start a key or a section of its own; a value that begins with the mark is escaped
// too, so that every value reads back as it was written.
const QString kMarcaEscape = QStringLiteral("\\e:");

// A value "a", line feed, "b" is stored as \e:a\nb on one line. Backslashes are doubled only in
// escaped values, so a path such as C:\temp is written as it is.
QString escapeValue(const QString &value)
{
    if (!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')) && !value.startsWith(kMarcaEscape))
        return value;
    QString out = kMarcaEscape;
    for (QChar c : value) {
        if (c == QLatin1Char('\\')) out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r')) out += QLatin1String("\\r");
        else if (c == QLatin1Char('\n')) out += QLatin1String("\\n");
        else out += c;
    }
    return out;
}

// Without the mark the text is returned untouched, so C:\new in a hand-written file does not gain
// a line break.
QString unescapeValue(const QString &stored)
{
    if (!stored.startsWith(kMarcaEscape))
        return stored;
    QString out;
    for (qsizetype i = kMarcaEscape.size(); i < stored.size(); ++i) {
        const QChar c = stored[i];
        // Both characters of a known pair are consumed. An unknown pair, or a backslash at the
        // very end, falls through and is kept literally.
        if (c == QLatin1Char('\\') && i + 1 < stored.size()) {
            const QChar n = stored[i + 1];
            if (n == QLatin1Char('\\')) { out += n; ++i; continue; }
            if (n == QLatin1Char('r')) { out += QLatin1Char('\r'); ++i; continue; }
            if (n == QLatin1Char('n')) { out += QLatin1Char('\n'); ++i; continue; }
        }
        out += c;
    }
    return out;
}

// Keys and section names are one line each: a line break inside one becomes a blank.
QString oneLine(const QString &name)
{
    QString out = name;
    out.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

} // namespace

// Needed after a removal, since the entries behind the removed one move down by one position.
void TMemIniFile::Section::reindex()
{
    index.clear();
    for (int i = 0; i < entries.size(); ++i)
        index.insert(fold(entries[i].key), i);
}

TMemIniFile::TMemIniFile(const QString &fileName) : m_fileName(fileName)
{
    if (!fileName.isEmpty() && QFile::exists(fileName))
        LoadFromFile(fileName);
}

TMemIniFile::~TMemIniFile() = default;

// Does not change FileName(), so a later UpdateFile() still writes to the object's own file, not
// to the one loaded here.
bool TMemIniFile::LoadFromFile(const QString &fileName)
{
    Clear();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    LoadFromText(decodeFileBytes(f.readAll()));
    return true;
}

void TMemIniFile::LoadFromText(const QString &text)
{
    QString t = text;
    // CR LF goes first; replacing lone CRs before it would make two breaks out of each pair.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    SetStrings(t.split(QLatin1Char('\n')));
}

// A section header that appears twice continues the first section, and its keys are merged there.
void TMemIniFile::SetStrings(const QStringList &lines)
{
    m_sections.clear();
    m_index.clear();
    Section *cur = nullptr;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // cur points into m_sections, which an append may reallocate; it stays valid because
            // sections are added only here, where cur is replaced at once.
            cur = &ensureSection(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        if (!cur)
            continue;
        // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c". A line that starts
        // with "=" has no key and is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescapeValue(line.mid(eq + 1).trimmed());
        auto it = cur->index.constFind(fold(key));
        if (it != cur->index.constEnd()) {
            cur->entries[it.value()].value = value; // a repeated key: the last one wins
        } else {
            cur->index.insert(fold(key), cur->entries.size());
            cur->entries.append({key, value});
        }
    }
}

QStringList TMemIniFile::GetStrings() const
{
    QStringList out;
    for (const Section &s : m_sections) {
        out << QLatin1Char('[') + s.name + QLatin1Char(']');
        for (const Entry &e : s.entries)
            out << e.key + QLatin1Char('=') + escapeValue(e.value);
        // A blank line separates sections; the one after the last section is removed below.
        out << QString();
    }
    if (!out.isEmpty())
        out.removeLast();
    return out;
}

QString TMemIniFile::ToText() const
{
    QString out;
    for (const QString &l : GetStrings())
        out += l + QLatin1String("\r\n");
    return out;
}

bool TMemIniFile::UpdateFile()
{
    if (m_fileName.isEmpty())
        return false;
    return SaveToFile(m_fileName);
}

bool TMemIniFile::SaveToFile(const QString &fileName) const
{
    const QString text = ToText();
    QByteArray bytes;
    // Loading never changes m_encoding: a file read as Windows-1252 is saved as UTF-8 unless
    // setEncoding chose otherwise.
    switch (m_encoding) {
    case Encoding::Utf8: bytes = text.toUtf8(); break;
    case Encoding::Utf8Bom: bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8(); break;
    case Encoding::Cp1252: bytes = Cp1252::encode(text); break;
    }
    return platform::GravarInteiro(fileName, bytes);
}

const TMemIniFile::Section *TMemIniFile::findSection(const QString &name) const
{
    auto it = m_index.constFind(fold(name));
    return it == m_index.constEnd() ? nullptr : &m_sections[it.value()];
}

// The pointer holds only until a section is added or removed, since either may move the elements
// of m_sections.
TMemIniFile::Section *TMemIniFile::findSection(const QString &name)
{
    auto it = m_index.constFind(fold(name));
    return it == m_index.constEnd() ? nullptr : &m_sections[it.value()];
}

TMemIniFile::Section &TMemIniFile::ensureSection(const QString &name)
{
    if (Section *s = findSection(name))
        return *s;
    // The size before the append is the position the new section will take, so the index is filled
    // first.
    m_index.insert(fold(name), m_sections.size());
    m_sections.append(Section{name.trimmed(), {}, {}});
    return m_sections.last();
}

void TMemIniFile::reindex()
{
    m_index.clear();
    for (int i = 0; i < m_sections.size(); ++i)
        m_index.insert(fold(m_sections[i].name), i);
}

// The default stands for a missing section or key only; a key stored with an empty value returns
// the empty text.
QString TMemIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Section *s = findSection(section);
    if (!s)
        return def;
    auto it = s->index.constFind(fold(key));
    if (it == s->index.constEnd())
        return def;
    return s->entries[it.value()].value;
}

// "$1F" and "0x1F" both give 31. The default also answers for a number too large for 64 bits.
qint64 TMemIniFile::ReadInt64(const QString &section, const QString &key, qint64 def) const
{
    QString v = ReadString(section, key, QString()).trimmed();
    if (v.isEmpty())
        return def;
    bool ok = false;
    qint64 r;
    if (v.startsWith(QLatin1Char('$')))
        r = v.mid(1).toLongLong(&ok, 16);
    else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        r = v.mid(2).toLongLong(&ok, 16);
    else
        r = v.toLongLong(&ok, 10);
    return ok ? r : def;
}

int TMemIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    qint64 v = ReadInt64(section, key, def);
    // A value beyond int yields the default instead of being cut: 3000000000 is read well by
    // ReadInt64 but gives def here.
    if (v < INT_MIN || v > INT_MAX)
        return def;
    return static_cast<int>(v);
}

bool TMemIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    QString v = ReadString(section, key, QString()).trimmed();
    if (v.isEmpty())
        return def;
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Only decimal integers count here; "$1" or "yes" gives the default.
    bool ok = false;
    qint64 n = v.toLongLong(&ok);
    return ok ? n != 0 : def;
}

double TMemIniFile::ReadFloat(const QString &section, const QString &key, double def) const
{
    QString v = ReadString(section, key, QString()).trimmed();
    if (v.isEmpty())
        return def;
    // Every comma becomes a point, so "3,5" reads as 3.5, but "1.234,56" turns into "1.234.56", is
    // no number and gives the default.
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double d = v.toDouble(&ok);
    return ok ? d : def;
}

void TMemIniFile::WriteString(const QString &section, const QString &sectionKey, const QString &value)
{
    // Line breaks are taken out before the lookup, so the name searched is the name that will be
    // stored.
    Section &s = ensureSection(oneLine(section));
    const QString key = oneLine(sectionKey);
    auto it = s.index.constFind(fold(key));
    if (it != s.index.constEnd()) {
        // Only the value is replaced: the entry keeps its place and the spelling the key first
        // had.
        s.entries[it.value()].value = value;
    } else {
        s.index.insert(fold(key), s.entries.size());
        s.entries.append({key.trimmed(), value});
    }
    Changed();
}

void TMemIniFile::WriteInteger(const QString &section, const QString &key, qint64 value)
{
    WriteString(section, key, QString::number(value));
}

void TMemIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMemIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    // Writes the fewest digits that read back as the same double: 0.1 is stored as "0.1".
    WriteString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool TMemIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s && s->index.contains(fold(key));
}

QStringList TMemIniFile::ReadSection(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            out << e.key;
    return out;
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}

// Values come out unescaped here, unlike in GetStrings, so an item may contain line breaks.
QStringList TMemIniFile::ReadSectionValues(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            out << e.key + QLatin1Char('=') + e.value;
    return out;
}

void TMemIniFile::EraseSection(const QString &section)
{
    auto it = m_index.constFind(fold(section));
    if (it == m_index.constEnd())
        return;
    m_sections.removeAt(it.value());
    // Later sections have moved down: with A, B and C, erasing A puts B at 0 while the index still
    // says 1.
    reindex();
    Changed();
}

// The section remains even when its last key goes. Changed() is reached only if a key was removed,
// so a miss causes no write in TIniFile.
void TMemIniFile::DeleteKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    auto it = s->index.constFind(fold(key));
    if (it == s->index.constEnd())
        return;
    s->entries.removeAt(it.value());
    s->reindex();
    Changed();
}

// Changed() is deliberately absent from this path: LoadFromFile clears first, and a TIniFile would
// otherwise save an empty file before reading. The file name and encoding are kept.
void TMemIniFile::Clear()
{
    m_sections.clear();
    m_index.clear();
}
