// INI files of our own (stand-ins for Delphi's TMemIniFile and TIniFile).
//
// Sections and keys are case-insensitive and keep the order in which they were first seen or
// written. Lines: "[Section]", "Key=Value" (key and value trimmed), comments starting with ';' or
// '#' and blank lines are skipped when reading (they are not kept on save). A line before the first
// section, or a line without "=", is ignored.
//
// Reading a file: a byte-order mark selects UTF-8 or UTF-16; otherwise valid UTF-8 is read as
// UTF-8 and anything else as Windows-1252 (the code page the legacy files are written in).
// Saving writes the encoding set by setEncoding (UTF-8 without BOM by default), CR LF line ends.
// A value never breaks its line: one that holds CR or LF is written escaped ("\e:" followed by the
// value with "\\", "\r" and "\n") and reads back as it was; a line break in a key or a section name
// becomes a blank.
//
// TMemIniFile keeps everything in memory until UpdateFile(); TIniFile writes the file after every
// change (Write*, EraseSection, DeleteKey), as the Windows profile API does.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class TMemIniFile {
public:
    enum class Encoding { Utf8, Utf8Bom, Cp1252 };

    // Loads the file when it exists; a missing file gives an empty INI.
    explicit TMemIniFile(const QString &fileName = QString());
    virtual ~TMemIniFile();

    TMemIniFile(const TMemIniFile &) = delete;
    TMemIniFile &operator=(const TMemIniFile &) = delete;

    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    Encoding encoding() const { return m_encoding; }
    void setEncoding(Encoding e) { m_encoding = e; }

    // Replace the whole content. LoadFromFile returns false when the file cannot be read (the
    // content is then left empty).
    bool LoadFromFile(const QString &fileName);
    void LoadFromText(const QString &text);
    void SetStrings(const QStringList &lines);
    QStringList GetStrings() const;
    QString ToText() const; // lines joined with CR LF, a CR LF after the last

    // Write the content to FileName() (UpdateFile) or to the given path. False on a file error.
    bool UpdateFile();
    bool SaveToFile(const QString &fileName) const;

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, or hexadecimal with "$" or "0x"; the default when the value is empty or not a number.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    qint64 ReadInt64(const QString &section, const QString &key, qint64 def) const;
    // "0" is false, any other integer true; "true"/"false" (any case) are accepted too; else def.
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    // "." or "," as decimal separator; the default when the value is empty or not a number.
    double ReadFloat(const QString &section, const QString &key, double def) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, qint64 value);
    void WriteBool(const QString &section, const QString &key, bool value); // "1" / "0"
    void WriteFloat(const QString &section, const QString &key, double value); // shortest, "."

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // The keys of a section in order (empty when the section is absent).
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    // The "Key=Value" lines of a section in order.
    QStringList ReadSectionValues(const QString &section) const;

    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);
    void Clear();

protected:
    // Called after every change; TIniFile saves the file here.
    virtual void Changed() {}

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QVector<Entry> entries;
        QHash<QString, int> index; // folded key -> position in entries
        void reindex();
    };

    static QString fold(const QString &s) { return s.trimmed().toCaseFolded(); }
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    Section &ensureSection(const QString &name);
    void reindex();

    QString m_fileName;
    Encoding m_encoding = Encoding::Utf8;
    QVector<Section> m_sections;
    QHash<QString, int> m_index; // folded section name -> position
};

class TIniFile : public TMemIniFile {
public:
    explicit TIniFile(const QString &fileName) : TMemIniFile(fileName) {}

protected:
    void Changed() override { UpdateFile(); }
};
