// Base types of the fiscal layer: Windows-1252, AnsiString, TDateTime, the INI classes, Base64/hex
// and the owning object list.
#include "platform/ansistring.h"
#include "platform/base64hex.h"
#include "platform/cp1252.h"
#include "platform/datetime.h"
#include "platform/exception.h"
#include "platform/inifile.h"
#include "platform/objectlist.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// ---------------------------------------------------------------------------------------------
// Windows-1252

TEST(Cp1252, EveryByteRoundTrips)
{
    // Appending each value as a char keeps byte 0 as data, where a C string literal would end at
    // it. Position b holds byte b, so a mismatch shows which byte was changed.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    // Starts as the opposite of the expected result, so the last check passes only if encode()
    // sets it.
    bool ok = false;
    EXPECT_EQ(Cp1252::encode(text, '?', &ok), all);
    EXPECT_TRUE(ok);
}

// Checks both directions against a written-out table, since a round trip alone would also pass
// with two entries swapped in both directions.
TEST(Cp1252, HighHalfTable)
{
    struct Case { unsigned char byte; char16_t unicode; };
    // Five bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) have no printable character and map to the control
    // code of the same number. Without that rule they could not survive the round trip of all 256
    // bytes.
    const Case cases[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
        {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
        {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
        {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
        {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
        {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xC7, 0x00C7}, {0xE3, 0x00E3}, {0xFF, 0x00FF},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Cp1252::toUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(Cp1252::fromUnicode(c.unicode), int(c.byte)) << int(c.byte);
    }
    // From 0xA0 up the code page agrees with Latin-1, so the byte value is the code point: 0xE3
    // gives U+00E3.
    for (int b = 0xA0; b <= 0xFF; ++b)
        EXPECT_EQ(Cp1252::toUnicode(static_cast<unsigned char>(b)), char16_t(b));
}

TEST(Cp1252, UnmappableCharactersAreReplaced)
{
    // Starts true here, because encode() has to report the loss by clearing it.
    bool ok = true;
    // U+0100 (Ā), the euro sign (mapped), a CJK character and an emoji (one surrogate pair)
    const QString text = QString::fromUtf8("A\xC4\x80\xE2\x82\xAC\xE4\xB8\xAD\xF0\x9F\x98\x80Z");
    // The text has seven UTF-16 units but the result six bytes: A, ? for U+0100, 0x80 for the euro
    // sign, ? for the CJK character, one ? for the whole surrogate pair, and Z. Replacing unit by
    // unit would give the emoji two question marks.
    EXPECT_EQ(Cp1252::encode(text, '?', &ok), QByteArray("A?\x80??Z"));
    EXPECT_FALSE(ok);
    // passThrough() returns text and not bytes: the same losses appear as question marks, while
    // the euro sign stays a Unicode character.
    EXPECT_EQ(Cp1252::passThrough(text), QString::fromUtf8("A?\xE2\x82\xAC??Z"));
    EXPECT_TRUE(Cp1252::canEncode(QString::fromUtf8("Pão ç € ™")));
}

// ---------------------------------------------------------------------------------------------
// AnsiString

TEST(AnsiString, TwoFormsKeptApart)
{
    // Six characters that need one, two and three bytes in UTF-8: 1+2+2+1+1+3 gives the ten bytes
    // expected below, against six in Windows-1252.
    const QString text = QString::fromUtf8("Ação €");
    const AnsiString utf8 = AnsiString::fromText(text);
    EXPECT_EQ(utf8.bytes(), QByteArray("A\xC3\xA7\xC3\xA3o \xE2\x82\xAC"));
    EXPECT_EQ(utf8.size(), 10);
    EXPECT_EQ(utf8.toText(), text);
    EXPECT_TRUE(utf8.isValidUtf8());
    // one byte per character
    EXPECT_EQ(utf8.toRawChars().size(), 10);
    // The raw form carries bytes and not text, so it must be turned back with fromRawChars().
    // Encoding those ten characters as text would encode the accented letters twice.
    EXPECT_EQ(AnsiString::fromRawChars(utf8.toRawChars()), utf8);

    // The same text in the other form. An AnsiString compares by what its bytes are here, so the
    // reader has to choose toText() or toCp1252Text() to match the way it was built.
    const AnsiString ansi = AnsiString::fromCp1252(text);
    EXPECT_EQ(ansi.bytes(), QByteArray("A\xE7\xE3o \x80"));
    EXPECT_EQ(ansi.toCp1252Text(), text);
    // 0xE7 opens a three-byte UTF-8 sequence, but 0xE3 follows it where a continuation byte (0x80
    // to 0xBF) is needed, so the Windows-1252 form is recognised as not UTF-8.
    EXPECT_FALSE(ansi.isValidUtf8());

    EXPECT_EQ(UTF8ToNativeString(NativeStringToUTF8(text)), text);
}

TEST(AnsiString, Utf8Validation)
{
    struct Case { QByteArray bytes; bool valid; };
    // The invalid rows are, in order: two sequences cut short, a continuation byte with no lead,
    // an overlong form of '/', the surrogate U+D800, U+110000 just above the last code point, and
    // a byte that UTF-8 never uses. Empty input counts as valid.
    const Case cases[] = {
        {"", true}, {"abc", true}, {"\xC3\xA7", true}, {"\xE2\x82\xAC", true}, {"\xF0\x9F\x98\x80", true},
        {"\xC3", false}, {"\xE2\x82", false}, {"\x80", false}, {"\xC0\xAF", false}, {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, {"\xFF", false},
    };
    // The bytes are printed as hex because the invalid ones could not be shown as text.
    for (const Case &c : cases)
        EXPECT_EQ(AnsiString(c.bytes).isValidUtf8(), c.valid) << c.bytes.toHex().constData();
}

// ---------------------------------------------------------------------------------------------
// TDateTime

TEST(TDateTime, ZeroIsNotSet)
{
    // A default-made value equals 30 December 1899, the day that counts as zero. That date at
    // midnight therefore cannot be told apart from a value nobody has set.
    TDateTime z;
    EXPECT_TRUE(z.isZero());
    EXPECT_EQ(z.toQDate(), QDate(1899, 12, 30));
    EXPECT_EQ(TDateTime::fromQDate(QDate(1899, 12, 30)), z);
    EXPECT_FALSE(TDateTime::encodeDate(2018, 1, 10).isZero());
}

// The whole part counts days from 30 December 1899 and the fraction is the time of day. The
// fraction runs forward for negative numbers too: -1.25 is one day back, then 06:00 on the 29th,
// and not 18:00 on the 28th.
TEST(TDateTime, DelphiDoubleForm)
{
    struct Case { double d; int y, m, dd, h, n, s; };
    // Two rows worked out: 2.75 is two days on, 1 January 1900, and 0.75 of 24 hours is 18:00. For
    // 43110.5875 the fraction gives 14.1 hours, which is 14:06.
    const Case cases[] = {
        {0.0, 1899, 12, 30, 0, 0, 0},
        {1.0, 1899, 12, 31, 0, 0, 0},
        {2.75, 1900, 1, 1, 18, 0, 0},
        {-1.25, 1899, 12, 29, 6, 0, 0},
        {35065.0, 1996, 1, 1, 0, 0, 0},
        {43110.5875, 2018, 1, 10, 14, 6, 0},
    };
    for (const Case &c : cases) {
        TDateTime t = TDateTime::fromDouble(c.d);
        // 0.5875 has no exact binary form, yet the value must equal the one built from whole
        // parts, so the conversion may not leave a stray millisecond behind.
        EXPECT_EQ(t, TDateTime::encodeDateTime(c.y, c.m, c.dd, c.h, c.n, c.s)) << c.d;
        EXPECT_DOUBLE_EQ(t.toDouble(), c.d);
    }
}

TEST(TDateTime, PartsAndValidation)
{
    TDateTime t = TDateTime::encodeDateTime(2019, 5, 6, 10, 20, 30, 400);
    EXPECT_EQ(t.year(), 2019);
    EXPECT_EQ(t.month(), 5);
    EXPECT_EQ(t.day(), 6);
    EXPECT_EQ(t.hour(), 10);
    EXPECT_EQ(t.minute(), 20);
    EXPECT_EQ(t.second(), 30);
    EXPECT_EQ(t.msec(), 400);
    // Each half must equal a value built from that half alone: the date part falls on midnight,
    // and the time part carries no day.
    EXPECT_EQ(t.datePart(), TDateTime::encodeDate(2019, 5, 6));
    EXPECT_EQ(t.timePart(), TDateTime::encodeTime(10, 20, 30, 400));
    // Days are numbered from Sunday as 1 to Saturday as 7, unlike QDate::dayOfWeek(), which starts
    // at Monday as 1.
    EXPECT_EQ(t.dayOfWeek(), 2); // Monday
    EXPECT_EQ(TDateTime::encodeDate(2018, 11, 4).dayOfWeek(), 1); // Sunday
    // The T in the pattern is copied as it stands, and the 400 ms are dropped because the pattern
    // does not ask for them.
    EXPECT_EQ(t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), QStringLiteral("2019-05-06T10:20:30"));
    EXPECT_EQ(t.addDays(1).day(), 7);
    EXPECT_EQ(t.toQDateTime().time(), QTime(10, 20, 30, 400));

    // Parts out of range throw and are not carried over into the next month or day. 29 February is
    // refused for 2019 and accepted for the leap year 2020 below, and hour 24 is refused, so
    // midnight must be given as hour 0.
    EXPECT_THROW(TDateTime::encodeDate(2019, 2, 29), EConvertError);
    EXPECT_THROW(TDateTime::encodeDate(2019, 13, 1), EConvertError);
    EXPECT_THROW(TDateTime::encodeTime(24, 0), EConvertError);
    EXPECT_NO_THROW(TDateTime::encodeDate(2020, 2, 29));
}

// ---------------------------------------------------------------------------------------------
// INI

TEST(IniFile, CaseInsensitiveAndOrdered)
{
    TMemIniFile ini;
    // The input mixes CRLF and bare LF, with a comment, a blank line and spaces around one equals
    // sign. The reads below show that none of these ends up in a name or a value.
    ini.LoadFromText(QStringLiteral("; comment\r\n[NFe_SP_P]\r\nNfeStatusServico = https://a/ws\r\n"
                                    "Versao=4.00\r\n\r\n[Outra]\nB=2\nA=1\n"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("nfe_sp_p")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("NFE_SP_P"), QStringLiteral("nfestatusservico"), QString()),
              QStringLiteral("https://a/ws"));
    EXPECT_EQ(ini.ReadFloat(QStringLiteral("NFe_SP_P"), QStringLiteral("Versao"), 0), 4.0);
    // Lookups ignore case, but the lists return the names as they were spelled in the text and in
    // the order they were found.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("NFe_SP_P"), QStringLiteral("Outra")}));
    // B comes before A in the text, so this result rules out alphabetical sorting.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("outra")), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("Outra")),
              (QStringList{QStringLiteral("B=2"), QStringLiteral("A=1")}));

    // Writing under another spelling must find the existing entry: the value changes in place,
    // while the key keeps its name B and its first position.
    ini.WriteString(QStringLiteral("OUTRA"), QStringLiteral("b"), QStringLiteral("3"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Outra")), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Outra"), QStringLiteral("B"), 0), 3);
    // A section that does not exist yet is created by the write and goes after the others.
    ini.WriteString(QStringLiteral("Nova"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(ini.ReadSections().last(), QStringLiteral("Nova"));

    ini.DeleteKey(QStringLiteral("outra"), QStringLiteral("B"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Outra"), QStringLiteral("B")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Outra"), QStringLiteral("a")));
    ini.EraseSection(QStringLiteral("NFE_SP_P"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("NFe_SP_P")));
    // Erasing one section leaves the entries of its neighbours readable.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Outra"), QStringLiteral("A"), QString()), QStringLiteral("1"));
    // The saved form uses CRLF throughout, puts a blank line between sections and none after the
    // last, and no longer has the comment that opened the input.
    EXPECT_EQ(ini.ToText(), QStringLiteral("[Outra]\r\nA=1\r\n\r\n[Nova]\r\nK=v\r\n"));
}

TEST(IniFile, TypedReads)
{
    TMemIniFile ini;
    // Besides plain values the keys hold a hexadecimal number with the $ prefix ($1F is 31), text
    // that is no number, an empty value, and decimals with a comma and with a point.
    ini.LoadFromText(QStringLiteral("[S]\nI1=42\nI2=-7\nI3=$1F\nI4=abc\nI5=\nB1=1\nB2=0\nB3=true\nB4=x\n"
                                    "F1=1,5\nF2=2.25\nF3=z\n"));
    struct ICase { const char *key; int def; int expected; };
    // Rows whose value can be parsed have a default different from the result, so falling back to
    // it would fail the test. Unreadable, empty and absent values must all give the default.
    const ICase ic[] = {{"I1", 0, 42}, {"I2", 0, -7}, {"I3", 0, 31}, {"I4", 9, 9}, {"I5", 9, 9}, {"none", 5, 5}};
    for (const ICase &c : ic)
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QString::fromLatin1(c.key), c.def), c.expected) << c.key;
    struct BCase { const char *key; bool def; bool expected; };
    // B1 to B3 have the opposite of the expected result as default, which proves the stored text
    // was read. B4 holds neither form of true or false and keeps its default.
    const BCase bc[] = {{"B1", false, true}, {"B2", true, false}, {"B3", false, true}, {"B4", true, true},
                        {"none", false, false}};
    for (const BCase &c : bc)
        EXPECT_EQ(ini.ReadBool(QStringLiteral("S"), QString::fromLatin1(c.key), c.def), c.expected) << c.key;
    // Both decimal separators are accepted on reading, whatever the file was written with.
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("F1"), 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("F2"), 0), 2.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("F3"), 7), 7);
    ini.WriteBool(QStringLiteral("S"), QStringLiteral("B5"), true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("B5"), QString()), QStringLiteral("1"));
    // Written with a point and in the short form, without the digits that the binary value of 0.1
    // would add.
    ini.WriteFloat(QStringLiteral("S"), QStringLiteral("F4"), 0.1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("F4"), QString()), QStringLiteral("0.1"));
}

TEST(IniFile, FilesAndEncodings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 0xE7 followed by 0xE3 is not valid UTF-8, so this content can only be read rightly as
        // Windows-1252.
        f.write("[Se\xE7\xE3o]\r\nNome=Jo\xE3o\r\n"); // Windows-1252
    }
    TMemIniFile ini(path);
    // Ignoring case has to cover accented letters as well: Ç and Ã in the lookup match ç and ã in
    // the file.
    EXPECT_EQ(ini.ReadString(QString::fromUtf8("SEÇÃO"), QStringLiteral("nome"), QString()), QString::fromUtf8("João"));
    ini.WriteString(QString::fromUtf8("Seção"), QStringLiteral("Cidade"), QString::fromUtf8("São Paulo"));
    ASSERT_TRUE(ini.UpdateFile());
    // A second object reads from disk, so the checks see what was saved and not what the first one
    // holds in memory.
    TMemIniFile again(path); // now UTF-8
    EXPECT_EQ(again.ReadString(QString::fromUtf8("Seção"), QStringLiteral("Cidade"), QString()),
              QString::fromUtf8("São Paulo"));
    // The name that came from the old encoding must survive the change to UTF-8 along with the new
    // key.
    EXPECT_EQ(again.ReadString(QString::fromUtf8("Seção"), QStringLiteral("Nome"), QString()), QString::fromUtf8("João"));

    // TIniFile saves at once
    const QString p2 = dir.filePath(QStringLiteral("b.ini"));
    {
        TIniFile w(p2);
        w.WriteInteger(QStringLiteral("X"), QStringLiteral("N"), 12);
    }
    TMemIniFile r(p2);
    EXPECT_EQ(r.ReadInteger(QStringLiteral("x"), QStringLiteral("n"), 0), 12);

    // Windows-1252 on save
    TMemIniFile c;
    c.setEncoding(TMemIniFile::Encoding::Cp1252);
    c.WriteString(QStringLiteral("S"), QStringLiteral("K"), QString::fromUtf8("ç€"));
    const QString p3 = dir.filePath(QStringLiteral("c.ini"));
    ASSERT_TRUE(c.SaveToFile(p3));
    QFile f3(p3);
    ASSERT_TRUE(f3.open(QIODevice::ReadOnly));
    // Compared byte by byte: ç is 0xE7 and the euro sign 0x80, one byte each, where UTF-8 would
    // need two and three.
    EXPECT_EQ(f3.readAll(), QByteArray("[S]\r\nK=\xE7\x80\r\n"));

    // A path with no file gives an empty object, not an exception.
    TMemIniFile missing(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_TRUE(missing.ReadSections().isEmpty());
}

TEST(IniFile, ALineBreakInAValueNeverAddsAKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("BD.ini"));
    // The first two values would forge an entry if their line breaks reached the file as they are.
    // The others cover a lone CR, a value that itself begins like an escape, plain backslashes and
    // a break at the very end.
    const QString valores[] = {
        QStringLiteral("x\r\n[BancoDados]\r\nIP Servidor=10.6.6.6"),
        QStringLiteral("a\nIP Servidor=10.6.6.6"),
        QStringLiteral("a\rb"),
        QStringLiteral("\\e:não é escape"),
        QStringLiteral("C:\\novo\\rede"),  // backslashes of a plain value stay as they are
        QStringLiteral("linha\r\n"),
    };
    for (const QString& v : valores) {
        {
            TMemIniFile ini;
            ini.WriteString(QStringLiteral("BancoDados"), QStringLiteral("Senha"), v);
            // A second key after the value under test shows whether that value spills over into
            // the line that follows it.
            ini.WriteString(QStringLiteral("BancoDados"), QStringLiteral("Porta"), QStringLiteral("5432"));
            ASSERT_TRUE(ini.SaveToFile(path));
        }
        TMemIniFile lido(path);
        EXPECT_EQ(lido.ReadString(QStringLiteral("BancoDados"), QStringLiteral("Senha"), QString()), v);
        // Reading the value back is not enough: the lists prove that no extra key or section was
        // created on the way.
        EXPECT_EQ(lido.ReadSection(QStringLiteral("BancoDados")), (QStringList{QStringLiteral("Senha"), QStringLiteral("Porta")}));
        EXPECT_EQ(lido.ReadSections(), QStringList{QStringLiteral("BancoDados")});
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().count('\n'), 3) << v.toStdString();  // section, two keys
    }
    // A plain value is written as it stands.
    TMemIniFile simples;
    simples.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("C:\\novo"));
    EXPECT_EQ(simples.ToText(), QStringLiteral("[S]\r\nK=C:\\novo\r\n"));
    // A line break in a key or a section name becomes a blank.
    TMemIniFile nomes;
    // CR and LF are each replaced by one blank, so "K\r\nX" becomes K, two blanks and X. The
    // reload must also keep the brackets that belong to the section name.
    nomes.WriteString(QStringLiteral("S\n[T]"), QStringLiteral("K\r\nX"), QStringLiteral("v"));
    nomes.LoadFromText(nomes.ToText());
    EXPECT_EQ(nomes.ReadSections(), QStringList{QStringLiteral("S [T]")});
    EXPECT_EQ(nomes.ReadSection(QStringLiteral("S [T]")), QStringList{QStringLiteral("K  X")});
}

// ---------------------------------------------------------------------------------------------
// Base64 and hex

TEST(Base64Hex, Vectors)
{
    struct Case { QByteArray raw; QByteArray b64; QString hex; };
    // The lengths cover each padding case: one byte over a group of three gives two equals signs,
    // two bytes give one, and a full group none. The last row needs its explicit length because it
    // starts with a zero byte.
    const Case cases[] = {
        {"", "", QString()},
        {"f", "Zg==", QStringLiteral("66")},
        {"fo", "Zm8=", QStringLiteral("666F")},
        {"foo", "Zm9v", QStringLiteral("666F6F")},
        {"foobar", "Zm9vYmFy", QStringLiteral("666F6F626172")},
        {QByteArray("\x00\xFF\x10", 3), "AP8Q", QStringLiteral("00FF10")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncodeBase64(c.raw), c.b64);
        bool ok = false;
        EXPECT_EQ(DecodeBase64(c.b64, &ok), c.raw);
        EXPECT_TRUE(ok);
        EXPECT_EQ(BinToHex(c.raw), c.hex);
        // BinToHex() writes capitals, so feeding the lower-case form checks that HexToBin() takes
        // both.
        EXPECT_EQ(HexToBin(c.hex.toLower(), &ok), c.raw);
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    // Line breaks inside Base64 are skipped and do not count as an error, so wrapped text decodes
    // like the unwrapped form.
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy", &ok), QByteArray("foobar"));
    EXPECT_TRUE(ok);
    // A character outside the Base64 alphabet is reported through the flag, even after a complete
    // group.
    DecodeBase64("Zm9v*", &ok);
    EXPECT_FALSE(ok);
    HexToBin(QStringLiteral("ABC"), &ok);
    EXPECT_FALSE(ok);
    HexToBin(QStringLiteral("G0"), &ok);
    EXPECT_FALSE(ok);
    // 100 bytes make 34 groups of four, 136 characters, enough for the wrapped form to contain two
    // line feeds.
    QByteArray big(100, 'x');
    EXPECT_EQ(EncodeBase64(big, true).count('\n'), 2);
}

// ---------------------------------------------------------------------------------------------
// Owning list

namespace {
// Constructions minus destructions. Above zero at the end means a leaked item, below zero one
// destroyed twice.
int g_alive = 0;
struct Item {
    Item() { ++g_alive; }
    ~Item() { --g_alive; }
    int v = 0;
};
} // namespace

TEST(RIDOzObjectList, OwnsItems)
{
    {
        RIDOzObjectList<Item> l;
        l.New()->v = 1;
        l.New()->v = 2;
        // AddObject() returns the index of the new item, 2 for the third, and the list owns the
        // pointer from then on.
        EXPECT_EQ(l.AddObject(new Item), 2);
        EXPECT_EQ(l.Count(), 3);
        EXPECT_EQ(g_alive, 3);
        // Replacing destroys the item that was there: one is created and one goes, so the count
        // stays at 3. The value 0 in place of 1 shows that the new item took the position.
        l.SetItem(0, new Item);
        EXPECT_EQ(g_alive, 3);
        EXPECT_EQ(l[0]->v, 0);
        l.Delete(1);
        EXPECT_EQ(g_alive, 2);
        // Two items are left, so index 2 is the first one past the end. Both bounds throw and do
        // not return a null pointer.
        EXPECT_THROW(l.GetItem(2), EListError);
        EXPECT_THROW(l.GetItem(-1), EListError);
        // Extract() removes the item without destroying it, so the caller must delete it.
        Item *x = l.Extract(0);
        EXPECT_EQ(l.Count(), 1);
        delete x;
        RIDOzObjectList<Item> other;
        // The items change owner and the source ends up empty. If both lists kept the pointer, it
        // would be deleted twice at the end of the block.
        other.TakeItemsFrom(l);
        EXPECT_EQ(l.Count(), 0);
        EXPECT_EQ(other.Count(), 1);
        int n = 0;
        for (Item *it : other) { (void)it; ++n; }
        EXPECT_EQ(n, 1);
    }
    // Checked after the block, once both lists have been destroyed with the item still held by one
    // of them.
    EXPECT_EQ(g_alive, 0);
}
