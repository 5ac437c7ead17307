// The Sintegra file: the encodings, each record read back by the positions of the published layout
// (transcribed here, not taken from the writer), the order and the trailer's counts, the failures;
// then the generation from the shop's rows on PostgreSQL.
#include "exchange/sintegra/geracao/geracao_sintegra.h"
#include "exchange/sintegra/layout.h"
#include "exchange/sintegra/registros.h"
#include "platform/cp1252.h"
#include "platform/exception.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace sintegra_teste {

using namespace sintegra;
using funcoes::ExecuteSQL;

Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// One row of the encoding table: a code and a width, the value handed in, and the text that must
// come out. The width is what the layout asks for, and some rows expect a longer result on
// purpose.
struct CasoCodigo {
    Cod cod;
    int largura;
    Valor valor;
    // Has a second use in the Cod::C row, where the loop also passes it to Codificar as the
    // constant text; in the other rows it is just the expected result.
    const char* esperado;
};

// Builds a value that carries a text and an integer at once, because the Cod::G rows depend on
// both. With ean8 and thirteen digits the result is "08", so a given version wins over the length.
// With 0 the number of digits decides, and ten digits, which match no listed length, give "13".
Valor ean(int versao, const char* barras)
{
    Valor v(QString::fromLatin1(barras));
    v.inteiro = versao;
    return v;
}

// Reads a generated file back as lines without their line ends. It uses EXPECT because a function
// that returns a value cannot use ASSERT, so after a failed open it goes on and returns an empty
// list. Callers therefore check the size before they index.
QStringList linhasDe(const QString& arquivo, QByteArray* bytes = nullptr)
{
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    const QByteArray b = f.readAll();
    // Hands out the raw bytes for tests that measure bytes or look for exact code page values,
    // which the decoded text would no longer show.
    if (bytes) *bytes = b;
    EXPECT_TRUE(b.endsWith("\r\n"));
    // Windows-1252 holds one character per byte, so after decoding a character index is also the
    // byte position of the layout. Splitting on the full CR LF pair leaves a stray CR or LF inside
    // a line, where a length check can notice it.
    QStringList l = Cp1252::decode(b).split(QStringLiteral("\r\n"));
    // The file ends with CR LF, so the split yields one empty piece after it: "a\r\nb\r\n" gives
    // "a", "b" and "". Without this step the line counts would be one too high.
    l.removeLast();
    return l;
}

// (position, width, text) of one line, as the layout tables give them
struct Pos {
    // Positions count from 1, as in the printed layout, and not from 0 as in QString.
    int posicao, largura;
    // UTF-8 text with its padding written out, so that the fill character and the side it stands
    // on are compared too.
    const char* texto;
};

// Compares the listed fields of one line with their expected text. It looks at nothing outside the
// listed positions, which is why many tests add a separate check of the blank tail. EXPECT keeps
// going after a mismatch, so one run reports every wrong field of the line.
void conferir(const QString& linha, std::initializer_list<Pos> campos)
{
    // Turns the layout's position into an index: {31, 2, "99"} reads mid(30, 2). On a line that is
    // too short mid returns fewer characters, so the comparison fails instead of reading out of
    // range.
    for (const Pos& p : campos)
        EXPECT_EQ(linha.mid(p.posicao - 1, p.largura).toStdString(), QString::fromUtf8(p.texto).toStdString())
            << "posição " << p.posicao << " de " << linha.left(5).toStdString();
}

// Gives each test its own temporary directory and a writer whose two header records are already
// filled, so a test adds just the detail records it is about. GoogleTest builds a new object per
// test, hence lists and flags do not leak from one test to the next.
class Sintegra : public ::testing::Test {
protected:
    // Runs before each test and is also called by hand in FalhasNaoDeixamArquivoComONomeBom to
    // repair the header after a failing case. It sets the fields below and nothing else: the
    // validator version, the flags and the detail lists keep whatever they had.
    void SetUp() override
    {
        s.FileName = dir.filePath(QStringLiteral("s.txt"));
        // Punctuated on purpose. The file must carry the digits alone, "12345678000190", while the
        // record in memory keeps this form even after the file is written.
        s.Registro10.CNPJ = QStringLiteral("12.345.678/0001-90");
        s.Registro10.Inscricao = QStringLiteral("123.456.789");
        s.Registro10.RazaoSocial = QStringLiteral("LOJA DA ESQUINA LTDA");
        // The accented letter takes two bytes in UTF-8 and one in Windows-1252, so a writer that
        // padded encoded UTF-8 would shift the fields after the city.
        s.Registro10.Cidade = QStringLiteral("SÃO PAULO");
        s.Registro10.Estado = QStringLiteral("SP");
        // The same phone is set in both header records and is expected in two forms: ten digits in
        // record 10, "1133334444", and twelve with leading zeros in record 11, "001133334444".
        s.Registro10.Telefone = QStringLiteral("(11) 3333-4444");
        s.Registro10.DataInicial = QDate(2026, 11, 1);
        s.Registro10.DataFinal = QDate(2026, 11, 30);
        s.Registro10.CodigoConvenio = QStringLiteral("3");
        s.Registro10.NaturezaInformacoes = QStringLiteral("3");
        s.Registro10.FinalidadeArquivo = QStringLiteral("1");
        s.Registro11.Endereco = QStringLiteral("RUA DAS FLORES");
        s.Registro11.Numero = QStringLiteral("12");
        s.Registro11.Bairro = QStringLiteral("CENTRO");
        s.Registro11.Cep = QStringLiteral("01001-000");
        s.Registro11.Responsavel = QStringLiteral("JOSÉ");
        s.Registro11.Telefone = QStringLiteral("(11)3333-4444");
    }
    // Must stay declared before dir, whose initializer calls tmp.path(); members are built in
    // declaration order. The directory and its files are removed when the object is destroyed.
    QTemporaryDir tmp;
    QDir dir{tmp.path()};
    RIDOzSintegra s;
};

// Exercises Codificar directly, without a file, so a wrong fill, cut or rounding shows up under
// its code instead of as a shifted line in the record tests.
TEST(SintegraCodificacao, CadaCodificacao)
{
    // The rows pin down what happens to a value that does not fit. "1234567" at width 6 stays
    // seven characters in the Cod::Z row and becomes "234567" in the Cod::ZR row, while Cod::ZL
    // keeps the left end, "1220266" to "122026". Amounts lose their sign, "-1.5" to
    // "0000000000150", and round half up at the last decimal, "0.005" to "0001". A null date gives
    // "18991230" under Cod::D and zeros under Cod::D0.
    const CasoCodigo casos[] = {
        {Cod::C, 5, Valor(), "88SME"},
        {Cod::X, 4, Valor(QStringLiteral("AB")), "AB  "},
        {Cod::X, 3, Valor(QStringLiteral("ABCDE")), "ABC"},
        {Cod::XT, 4, Valor(QStringLiteral(" \tAB\r")), "AB  "},
        {Cod::XP, 10, Valor(QStringLiteral("12.345-6/7")), "1234567   "},
        {Cod::XPT, 4, Valor(QStringLiteral("\t(11) ")), "11  "},
        {Cod::Z, 6, Valor(QStringLiteral("12")), "000012"},
        {Cod::Z, 6, Valor(QStringLiteral("1234567")), "1234567"},
        {Cod::ZP, 14, Valor(QStringLiteral("12.345.678/0001-90")), "12345678000190"},
        {Cod::ZPL, 10, Valor(QStringLiteral("(11) 98765-4321")), "1198765432"},
        {Cod::ZR, 6, Valor(QStringLiteral("1234567")), "234567"},
        {Cod::ZR, 6, Valor(QStringLiteral("12")), "000012"},
        {Cod::ZL, 6, Valor(QStringLiteral("52026")), "052026"},
        {Cod::ZL, 6, Valor(QStringLiteral("1220266")), "122026"},
        {Cod::I, 3, Valor(1), "001"},
        {Cod::IL, 3, Valor(1234), "123"},
        {Cod::IR, 6, Valor(1234567), "234567"},
        {Cod::IR, 6, Valor(15), "000015"},
        {Cod::IU, 3, Valor(-7), "007"},
        {Cod::V2, 6, Valor(dec("1234.5")), "123450"},
        {Cod::V2, 3, Valor(dec("0")), "000"},
        {Cod::V2, 3, Valor(dec("-7")), "700"},
        {Cod::V2, 13, Valor(dec("-1.5")), "0000000000150"},
        {Cod::V2, 4, Valor(dec("0.005")), "0001"},
        {Cod::V2, 4, Valor(dec("18")), "1800"},
        {Cod::V3, 4, Valor(dec("1.5")), "1500"},
        {Cod::V3, 11, Valor(dec("2.5")), "00000002500"},
        {Cod::V3, 11, Valor(dec("1.2345")), "00000001235"},
        {Cod::D, 8, Valor(QDate(2026, 12, 14)), "20261214"},
        {Cod::D, 8, Valor(QDate()), "18991230"},
        {Cod::D0, 8, Valor(QDate()), "00000000"},
        {Cod::D0, 8, Valor(QDate(2026, 1, 2)), "20260102"},
        {Cod::B, 3, Valor(QStringLiteral("XYZ")), "   "},
        {Cod::R, 2, Valor(QStringLiteral("2D")), "2D"},
        {Cod::T, 1, Valor(int(TTipoReceita::trTerceiros)), "2"},
        {Cod::N1, 1, Valor(3), "3"},
        {Cod::G, 2, ean(int(TVersaoEan::ean8), "1234567890123"), "08"},
        {Cod::G, 2, ean(0, "1234567890"), "13"},
        {Cod::G, 2, ean(0, "12345678"), "08"},
        {Cod::G, 2, ean(0, "123456789012"), "12"},
        {Cod::G, 2, ean(0, "12345678901234"), "14"},
    };
    // The Cod::C row passes its constant as the third argument and an empty value as the fourth;
    // the other rows pass nullptr there, so their result can come from the value alone. The
    // message prints the number of the code, since the rows have no name.
    for (const CasoCodigo& c : casos)
        EXPECT_EQ(Codificar(c.cod, c.largura, c.cod == Cod::C ? c.esperado : nullptr, c.valor).toStdString(), c.esperado)
            << "codificação " << int(c.cod) << " de " << c.valor.texto.toStdString();
}

// With no detail record the file has three lines, 10, 11 and a single 90. No per-type totals
// exist, so that 90 carries the grand total straight away.
TEST_F(Sintegra, SoCabecalhosDaoUmaLinha90)
{
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    // ASSERT, because the checks below index l[0] to l[2] and would read past the end of a shorter
    // list.
    ASSERT_EQ(l.size(), 3);
    conferir(l[0], {{1, 2, "10"}, {3, 14, "12345678000190"}, {17, 14, "123456789     "}, {31, 35, "LOJA DA ESQUINA LTDA               "},
                    {66, 30, "SÃO PAULO                     "}, {96, 2, "SP"}, {98, 10, "1133334444"}, {108, 8, "20261101"},
                    {116, 8, "20261130"}, {124, 1, "3"}, {125, 1, "3"}, {126, 1, "1"}});
    // The street number is zero-filled to five digits and the complement, which the fixture leaves
    // unset, must still take its 22 blanks; otherwise the district would not start at position 64.
    conferir(l[1], {{1, 2, "11"}, {3, 34, "RUA DAS FLORES                    "}, {37, 5, "00012"}, {42, 22, "                      "},
                    {64, 15, "CENTRO         "}, {79, 8, "01001000"}, {87, 28, "JOSÉ                        "}, {115, 12, "001133334444"}});
    // The total under "99" is the number of lines in the whole file and includes this trailer
    // itself: 10, 11 and 90 make "00000003". Position 126 holds how many 90 lines there are.
    conferir(l[2], {{1, 2, "90"}, {3, 14, "12345678000190"}, {17, 14, "123456789     "}, {31, 2, "99"}, {33, 8, "00000003"}, {126, 1, "1"}});
    // Covers positions 41 to 125, the gap between the total and the last character.
    EXPECT_EQ(l[2].mid(40, 85), QString(85, QLatin1Char(' ')));
}

// Follows one document and three products through the writer: how a repeated product code is
// refused, how the products are sorted, what the writer clears afterwards, and how the trailer
// grows to two lines.
TEST_F(Sintegra, DocumentoEProdutoComDuasLinhas90)
{
    TRegistro50 r;
    r.CPFCNPJ = QStringLiteral("98.765.432/0001-10");
    r.Inscricao = QStringLiteral("ISENTO");
    r.DataDocumento = QDate(2026, 11, 5);
    r.UF = QStringLiteral("MG");
    r.Modelo = QStringLiteral("55");
    r.Serie = QStringLiteral("1");
    // Seven digits for a field of six. The line keeps the last six, "234567", so two documents
    // whose numbers differ by a million look alike in that field.
    r.Numero = QStringLiteral("1234567");
    r.Cfop = QStringLiteral("5.102");
    r.EmissorDocumento = QStringLiteral("P");
    r.ValorContabil = dec("121.09");
    r.BasedeCalculo = dec("100");
    r.Icms = dec("18");
    r.Outras = dec("121.09");
    r.Aliquota = dec("18");
    r.Situacao = QStringLiteral("N");
    s.Registros50.Add(r);
    TRegistro75 p;
    p.DataInicial = QDate(2026, 11, 1);
    p.DataFinal = QDate(2026, 11, 30);
    p.Codigo = QStringLiteral("123");
    p.NCM = QStringLiteral("22030000");
    p.Descricao = QStringLiteral("  CERVEJA LATA  ");
    p.Unidade = QStringLiteral("UN");
    p.AliquotaICMS = dec("7");
    s.Registros75.Add(p);
    // A copy that differs in its description and not in its code, so whichever description ends up
    // in the file tells which of the two records was kept.
    TRegistro75 outro = p;
    outro.Descricao = QStringLiteral("OUTRA");
    EXPECT_EQ(s.Registros75.Add(outro), 0);  // the first of a code wins
    p.Codigo = QStringLiteral("abc");
    s.Registros75.Add(p);
    p.Codigo = QStringLiteral("ABC");
    // Index 2 puts "ABC" behind "abc" in the list, in the order of insertion, although the file
    // shows it first. The distinct return value also proves that codes are compared with regard to
    // case.
    EXPECT_EQ(s.Registros75.Add(p), 2);
    s.GeraArquivo();
    // A successful run empties the detail lists, so the same object can be filled again for
    // another period. The header record is kept, punctuation included.
    EXPECT_EQ(s.Registros50.Count(), 0);
    EXPECT_EQ(s.Registros75.Count(), 0);
    EXPECT_EQ(s.Registro10.CNPJ, QStringLiteral("12.345.678/0001-90"));

    const QStringList l = linhasDe(s.FileName);
    // Two headers, one 50, the three products that were kept and two trailer lines. A fourth 75
    // would mean that the repeated code "123" had been accepted.
    ASSERT_EQ(l.size(), 8);
    // The amounts are whole cents without a separator: 121.09 becomes "0000000012109". The exempt
    // amount at position 96 was not set and must appear as zeros, because blanks are not a number
    // in this layout.
    conferir(l[2], {{1, 2, "50"}, {3, 14, "98765432000110"}, {17, 14, "ISENTO        "}, {31, 8, "20261105"}, {39, 2, "MG"},
                    {41, 2, "55"}, {43, 3, "1  "}, {46, 6, "234567"}, {52, 4, "5102"}, {56, 1, "P"}, {57, 13, "0000000012109"},
                    {70, 13, "0000000010000"}, {83, 13, "0000000001800"}, {96, 13, "0000000000000"}, {109, 13, "0000000012109"},
                    {122, 4, "1800"}, {126, 1, "N"}});
    // 75 sorted by code, code unit by code unit: "123" < "ABC" < "abc"
    EXPECT_TRUE(l[3].startsWith(QStringLiteral("75")));
    // The surrounding blanks of the description are gone before it is padded to 53, so it starts
    // exactly at position 41. The rate 7 is written with two decimals, "0700".
    conferir(l[3], {{3, 8, "20261101"}, {11, 8, "20261130"}, {19, 14, "123           "}, {33, 8, "22030000"},
                    {41, 53, "CERVEJA LATA                                         "}, {94, 6, "UN    "}, {100, 5, "00000"},
                    {105, 4, "0700"}, {109, 5, "00000"}, {114, 13, "0000000000000"}});
    // Index 18 is position 19, where the product code starts. Looking at the code in each line
    // proves the order of the three lines.
    EXPECT_EQ(l[4].mid(18, 3), QStringLiteral("ABC"));
    EXPECT_EQ(l[5].mid(18, 3), QStringLiteral("abc"));
    // the Part's example: the totals, then the grand total, both marked "2"
    EXPECT_EQ(l[6].toStdString(),
              ("90" "12345678000190" "123456789     " "50" "00000001" "75" "00000003" + std::string(125 - 50, ' ') + "2"));
    // Eight lines, both trailers counted. The first trailer holds the totals per type and the
    // second repeats the company's numbers and holds the grand total.
    EXPECT_EQ(l[7].left(40).toStdString(), "90" "12345678000190" "123456789     " "99" "00000008");
    EXPECT_EQ(l[7].right(1), QStringLiteral("2"));
}

// A control character in a field is a blank in the file, whether the line is all ASCII or has a
// letter of the code page beyond it.
TEST_F(Sintegra, ControleNoCampoViraBranco)
{
    TRegistro54 r;
    r.CPFCNPJ = QStringLiteral("98765432000110");
    r.Modelo = QStringLiteral("55");
    r.Serie = QStringLiteral("1");
    r.Numero = QStringLiteral("10");
    r.CFOP = QStringLiteral("5102");
    r.CST = QStringLiteral("000");
    r.NumeroItem = 1;
    // A tab and DEL among ASCII letters, so this line is encodable without any code page lookup
    // and the replacement has to work on that path as well.
    r.Codigo = QStringLiteral("A\tB") + QChar(0x7F) + QStringLiteral("C");
    s.Registros54.Add(r);
    r.NumeroItem = 2;
    // Here U+0085 is a control character, whereas the byte 0x85 of Windows-1252 is a printable
    // ellipsis. Copying the low byte through would therefore write a visible sign instead of a
    // blank.
    r.Codigo = QStringLiteral("\u00C7\tD") + QChar(0x85);
    s.Registros54.Add(r);
    s.GeraArquivo();
    QByteArray bytes;
    // The returned lines are not needed, but the call still checks that the file opens and ends in
    // CR LF while it fills the raw bytes.
    linhasDe(s.FileName, &bytes);
    // Splitting at LF leaves the CR on each line, which is why the sizes below are 127 and not
    // 126.
    const QList<QByteArray> l = bytes.split('\n');
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l[2].size(), 127);  // 126 and the CR
    // Each control character became one blank and none was dropped: "A B C" is five characters,
    // followed by nine blanks up to the field's fourteen. Dropping one would keep the letters but
    // move them to the left.
    EXPECT_EQ(l[2].mid(37, 14), QByteArray("A B C         "));
    EXPECT_EQ(l[3].size(), 127);
    // The blank put in place of U+0085 stands at the end of the code and merges with the padding.
    // The space after \xC7 in the literal also ends the hexadecimal escape.
    EXPECT_EQ(l[3].mid(37, 14), QByteArray("\xC7 D           "));
}

// Checks that a vehicle record is written directly behind the item it belongs to instead of after
// the whole group, and that the trailer counts it under its own type.
TEST_F(Sintegra, ItensComVeiculoNaOrdemEContados)
{
    TRegistro54 i;
    i.CPFCNPJ = QStringLiteral("111.222.333-44");
    i.Modelo = QStringLiteral("55");
    i.Serie = QStringLiteral("1");
    i.Numero = QStringLiteral("12");
    i.CFOP = QStringLiteral("5102");
    i.CST = QStringLiteral("000");
    // The three item numbers are chosen around the cases that differ: 990 keeps its product code
    // in the file, 991 loses it, and 1234 is too wide for the field of three.
    i.NumeroItem = 990;
    i.Codigo = QStringLiteral("ABC");
    i.Quantidade = dec("2.5");
    i.Valor = dec("10.99");
    i.Aliquota = dec("18");
    s.Registros54.Add(i);
    i.NumeroItem = 991;
    s.Registros54.Add(i);
    i.NumeroItem = 1234;
    s.Registros54.Add(i);
    TRegistro56 v;
    // Differs from the item's own number, and the vehicle line is still expected after item 991.
    // The pairing seen here therefore does not rest on this field.
    v.Cnpj = QStringLiteral("1");
    v.Modelo = QStringLiteral("55");
    v.Serie = QStringLiteral("1");
    v.Numero = QStringLiteral("12");
    v.Cfop = QStringLiteral("5102");
    v.NumeroItem = 991;
    // The chassis loses its punctuation and is filled with zeros on the left: nine characters
    // remain of "9BW-ZZZ.377", so eight zeros precede them in the field of seventeen.
    v.Chassi = QStringLiteral("9BW-ZZZ.377");
    s.Registros56.Add(v);
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    // Two headers, three items plus the vehicle, and two trailer lines.
    ASSERT_EQ(l.size(), 2 + 4 + 2);
    conferir(l[2], {{1, 2, "54"}, {3, 14, "00011122233344"}, {17, 2, "55"}, {19, 3, "1  "}, {22, 6, "000012"}, {28, 4, "5102"},
                    {32, 3, "000"}, {35, 3, "990"}, {38, 14, "ABC           "}, {52, 11, "00000002500"}, {63, 12, "000000001099"},
                    {123, 4, "1800"}});
    // The record in memory holds "ABC" for this item as well, but its code field must be blank in
    // the file.
    conferir(l[3], {{35, 3, "991"}, {38, 14, "              "}});
    conferir(l[4], {{1, 2, "56"}, {22, 6, "000012"}, {35, 3, "991"}, {71, 17, "000000009BWZZZ377"}});
    // The last item comes after the vehicle line, and its number 1234 is cut on the right to
    // "123".
    conferir(l[5], {{35, 3, "123"}});
    conferir(l[6], {{31, 2, "54"}, {33, 8, "00000003"}, {41, 2, "56"}, {43, 8, "00000001"}});
}

// Writes at least one record of the types the writer is given here, to check the order of the
// groups, the length of each line and the trailer's arithmetic. Most records are empty, which also
// shows that unset fields still fill their positions.
TEST_F(Sintegra, CadaTipoComSeuComprimentoETotais)
{
    // These flags turn on optional groups. Without Informa88EAN, for example, a filled
    // Registros88Ean stays out of the file, as Registros60MDoDiaEUnicosPorCodigo shows.
    s.Informa88EAN = s.Informa88SME = s.Informa88SMS = s.Informa88C = s.InformaSapiMG = true;
    // In this version a 60A needs a 60M of the same date and serial number, so the records below
    // share m.Emissao and m.NumSerie, surrounding blanks included.
    s.VersaoValidador = TVersaoValidador::vv524;
    s.Registros50.Add({});
    s.Registros51.Add({});
    s.Registros53.Add({});
    s.Registros54.Add({});
    s.Registros55.Add({});
    TRegistro60M m;
    m.Emissao = QDate(2026, 11, 3);
    m.NumSerie = QStringLiteral("  BE0101  ");
    m.NumOrdem = 1;
    m.ModeloDoc = QStringLiteral("2D");
    m.CooInicial = 15;
    m.CRZ = 7;
    m.CRO = 2;
    m.VendaBruta = dec("1500.25");
    s.Registros60M.Add(m);
    // Filled by position: date, serial number, rate, amount. The rate text "T18,00" loses its
    // comma and is then cut to four characters, which gives "T180" in the file.
    s.Registros60A.Add({m.Emissao, m.NumSerie, QStringLiteral("T18,00"), dec("10")});
    s.Registros60D.Add({m.Emissao, m.NumSerie, QStringLiteral("1"), {}, {}, {}, {}, {}});
    TRegistro60I it;
    it.Emissao = m.Emissao;
    it.NumSerie = m.NumSerie;
    s.Registros60I.Add(it);
    // A month without its leading zero. The field of six must be filled on the left, "012026".
    s.Registros60R.Add({QStringLiteral("12026"), {}, {}, {}, {}, {}});
    TRegistro61 c;
    c.NumOrdemInicial = 1234567;
    s.Registros61.Add(c);
    s.Registros61R.Add({});
    s.Registros70.Add({});
    s.Registros71.Add({});
    TRegistro74 e;
    e.CodigoPosse = QStringLiteral("1");
    s.Registros74.Add(e);
    s.Registros75.Add({});
    s.Registros76.Add({});
    s.Registros77.Add({});
    s.Registros85.Add({});
    s.Registros86.Add({});
    TRegistro88Ean b;
    b.Codigo = 789;
    b.CodigoBarras = QStringLiteral("1234567890");
    s.Registros88Ean.Add(b);
    // The 88EC and 88SF records are single objects and not lists. Tests that leave them unset get
    // no such line, so giving a name here makes them appear.
    s.Registro88EC.NomeContabilista = QStringLiteral("CONTADORA");
    s.Registro88SF.NomeEmpresa = QStringLiteral("SOFTWARE");
    s.Registros88C.Add({});
    s.Registros88D.Add({});
    s.Registros88E.Add({});
    s.Registros88T.Add({});
    s.Registros88SP02.Add({});
    s.Registros88SP03.Add({});
    s.Registros88STES.Add({});
    TRegistro88STITNF st;
    // The key is grouped with dots for reading; its field at position 194 must hold the 44 digits
    // without them.
    st.ChaveNFE = QStringLiteral("3526.1112.3456.7800.0190.5500.1000.0000.0110.0000.0010");
    s.Registros88STITNF.Add(st);
    s.GeraArquivo();

    QByteArray bytes;
    const QStringList l = linhasDe(s.FileName, &bytes);
    // Lists just the lines that differ from the common length; the lookup below falls back to 126
    // for the rest.
    const QMap<QString, int> comprimentos = {{QStringLiteral("88SP02"), 157}, {QStringLiteral("88SP03"), 144},
                                             {QStringLiteral("88STES"), 79}, {QStringLiteral("88STITNF"), 237}};
    QMap<QString, int> porTipo;
    // The order of the groups in the file. A 60A comes right after its 60M, and the optional 88
    // lines stand between 86 and the trailer. Three 90 lines close the file: two for the totals by
    // type and one for the grand total.
    const QStringList esperados = {"10", "11", "50", "51", "53", "54", "55", "60M", "60A", "60D", "60I", "60R", "61", "61R",
                                   "70", "71", "74", "75", "76", "77", "85", "86", "88EAN", "88EC", "88SF", "88SME", "88SMS",
                                   "88C", "88D", "88E", "88T", "88SP02", "88SP03", "88STES", "88STITNF", "90", "90", "90"};
    // Must hold before the fixed indexes below make sense, since one extra or missing line would
    // shift the records they point to.
    ASSERT_EQ(l.size(), esperados.size());
    for (int i = 0; i < l.size(); ++i) {
        const QString& tipo = esperados[i];
        EXPECT_TRUE(l[i].startsWith(tipo)) << i << ": " << l[i].left(8).toStdString();
        EXPECT_EQ(l[i].size(), comprimentos.value(tipo, 126)) << tipo.toStdString();
        // Groups by the first two characters, as the trailer does. The five 60 lines make one
        // total, and so do the thirteen lines that start with 88.
        porTipo[tipo.left(2)] += 1;
    }
    conferir(l[7], {{4, 8, "20261103"}, {12, 20, "BE0101              "}, {32, 3, "001"}, {35, 2, "2D"}, {37, 6, "000015"},
                    {49, 6, "000007"}, {55, 3, "002"}, {58, 16, "0000000000150025"}});
    conferir(l[8], {{32, 4, "T180"}, {36, 12, "000000001000"}});
    conferir(l[11], {{4, 6, "012026"}});
    conferir(l[12], {{46, 6, "234567"}});
    // Null dates follow two rules inside one record: positions 35, 59 and 73 are zeros, while
    // position 81 gets "18991230".
    conferir(l[20], {{35, 8, "00000000"}, {59, 8, "00000000"}, {73, 8, "00000000"}, {81, 8, "18991230"}});
    // The version was not given and the bar code has ten digits, so the record falls back to "13",
    // as in the encoding table.
    conferir(l[22], {{6, 2, "13"}, {8, 14, "00000000000789"}});
    // No record was added for this line. The flag alone produces it, with the company's number
    // from record 10 and the fixed text.
    conferir(l[25], {{6, 14, "12345678000190"}, {20, 34, "Sem Movimento de Entradas         "}});
    conferir(l[26], {{20, 34, "Sem Movimento de Saídas           "}});
    conferir(l[34], {{194, 44, "35261112345678000190550010000000011000000010"}});
    // the trailer's totals equal the lines of each type, nine to a 90 line; the grand total is the
    // file's line count, and each 90 line says how many there are
    QMap<QString, int> contados;
    // Two lines, because nine totals fit into one 90 line and there are sixteen types.
    for (const QString& t : {l[35], l[36]}) {
        EXPECT_EQ(t.right(1), QStringLiteral("3"));
        // Each total takes ten characters, two for the type and eight for the count, starting at
        // index 30. The bound stops after index 110, the ninth, before the loop could read into
        // position 126. A blank type ends the second line early, after its seven totals.
        for (int p = 30; p + 10 <= 125 && t.mid(p, 2).trimmed().size() == 2; p += 10) contados[t.mid(p, 2)] = t.mid(p + 2, 8).toInt();
    }
    // Guards the loop below, which would pass without checking anything if no total had been read.
    EXPECT_EQ(contados.size(), 16);
    for (auto it2 = contados.constBegin(); it2 != contados.constEnd(); ++it2)
        EXPECT_EQ(it2.value(), porTipo.value(it2.key())) << it2.key().toStdString();
    EXPECT_EQ(l[37].mid(30, 2), QStringLiteral("99"));
    // The grand total counts all three trailer lines as well, so it equals the size of the list.
    EXPECT_EQ(l[37].mid(32, 8).toInt(), l.size());
    EXPECT_EQ(l[37].right(1), QStringLiteral("3"));
    // the file decodes as Windows-1252 by an outside program
    QProcess iconv;
    // An independent decoder, so that an error shared by the writer and Cp1252::decode does not go
    // unnoticed. The program must be on the path: if it cannot start, waitForFinished returns
    // false and the test stops there.
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"), QStringLiteral("-t"), QStringLiteral("UTF-8"),
                                          s.FileName});
    ASSERT_TRUE(iconv.waitForFinished(10000));
    EXPECT_EQ(iconv.exitCode(), 0);
    // The accented letter makes this meaningful; plain ASCII would read the same in nearly any
    // encoding.
    EXPECT_TRUE(QString::fromUtf8(iconv.readAllStandardOutput()).contains(QStringLiteral("Sem Movimento de Saídas")));
}

// Records 51, 70, 74 and 61R filled with a distinct value in every field, read back by the
// published positions: a field moved or swapped shows.
TEST_F(Sintegra, OutrosRegistrosCampoACampo)
{
    TRegistro51 a;
    a.CPFCNPJ = QStringLiteral("98.765.432/0001-10");
    // Expected as "11223" with blanks on the right: the punctuation goes, but the field is text
    // and not a number, so it is not filled with zeros.
    a.Inscricao = QStringLiteral("11.22-3");
    a.DataDocumento = QDate(2026, 11, 7);
    a.Estado = QStringLiteral("RJ");
    a.Serie = QStringLiteral("2");
    a.Numero = QStringLiteral("7654321");
    a.CFOP = QStringLiteral("1.101");
    // The four amounts differ from each other, so two swapped fields cannot produce the same line.
    a.ValorContabil = dec("1.11");
    a.ValorIpi = dec("2.22");
    a.ValorIsentas = dec("3.33");
    a.ValorOutras = dec("4.44");
    a.Situacao = QStringLiteral("S");
    s.Registros51.Add(a);
    TRegistro61R r;
    r.MesAno = QStringLiteral("112026");
    r.Codigo = QStringLiteral("PRD9");
    // Quantities have three decimals and amounts two, so 3.125 is written as 3125 and 45.6 as
    // 4560.
    r.Qtd = dec("3.125");
    r.Valor = dec("45.6");
    r.BaseDeCalculo = dec("40");
    r.Aliquota = dec("12");
    s.Registros61R.Add(r);
    TRegistro70 t;
    t.CPFCNPJ = QStringLiteral("11.111.111/0001-11");
    t.Inscricao = QStringLiteral("ISENTO");
    t.DataDocumento = QDate(2026, 11, 9);
    t.UF = QStringLiteral("PR");
    t.Modelo = QStringLiteral("8");
    // The series has one position in record 70 and the subseries two, so "UX" becomes "U" and
    // "ABC" becomes "AB". Without the cut the document number would leave position 46.
    t.Serie = QStringLiteral("UX");
    t.SubSerie = QStringLiteral("ABC");
    t.Numero = QStringLiteral("42");
    t.Cfop = QStringLiteral("1353");
    t.ValorContabil = dec("10");
    t.BasedeCalculo = dec("20");
    t.Icms = dec("30");
    t.Isentas = dec("40");
    t.Outras = dec("50");
    t.CifFobOutros = QStringLiteral("1");
    t.Situacao = QStringLiteral("N");
    s.Registros70.Add(t);
    TRegistro74 e;
    e.Data = QDate(2026, 12, 31);
    e.Codigo = QStringLiteral("INV1");
    e.Quantidade = dec("12.5");
    e.ValorProduto = dec("99.99");
    e.CodigoPosse = QStringLiteral("2");
    e.CNPJPossuidor = QStringLiteral("123");
    // Unlike the registration number in record 51, this one keeps its dot: the line must hold
    // "45.6" and ten blanks.
    e.InscricaoPossuidor = QStringLiteral("45.6");
    e.UFPossuidor = QStringLiteral("MG");
    s.Registros74.Add(e);
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    // The details appear in the order of their types, 51, 61R, 70 and 74, which fixes the indexes
    // 2 to 5 used below.
    ASSERT_EQ(l.size(), 2 + 4 + 2);
    // Catches a field that is too wide or too narrow even when it lies behind the last position
    // compared.
    for (const QString& x : l) EXPECT_EQ(x.size(), 126) << x.left(3).toStdString();
    conferir(l[2], {{1, 2, "51"}, {3, 14, "98765432000110"}, {17, 14, "11223         "}, {31, 8, "20261107"}, {39, 2, "RJ"},
                    {41, 3, "2  "}, {44, 6, "654321"}, {50, 4, "1101"}, {54, 13, "0000000000111"}, {67, 13, "0000000000222"},
                    {80, 13, "0000000000333"}, {93, 13, "0000000000444"}, {106, 20, "                    "}, {126, 1, "S"}});
    conferir(l[3], {{1, 3, "61R"}, {4, 6, "112026"}, {10, 14, "PRD9          "}, {24, 13, "0000000003125"}, {37, 16, "0000000000004560"},
                    {53, 16, "0000000000004000"}, {69, 4, "1200"}});
    // Positions 73 to 126. Leftover text there would be missed by the field checks, which end at
    // position 72.
    EXPECT_EQ(l[3].mid(72), QString(54, QLatin1Char(' ')));
    // The document's total is 13 digits wide and the four amounts after it are 14, so
    // "0000000001000" and "00000000002000" differ in length as well as in value.
    conferir(l[4], {{1, 2, "70"}, {3, 14, "11111111000111"}, {17, 14, "ISENTO        "}, {31, 8, "20261109"}, {39, 2, "PR"},
                    {41, 2, "08"}, {43, 1, "U"}, {44, 2, "AB"}, {46, 6, "000042"}, {52, 4, "1353"}, {56, 13, "0000000001000"},
                    {69, 14, "00000000002000"}, {83, 14, "00000000003000"}, {97, 14, "00000000004000"}, {111, 14, "00000000005000"},
                    {125, 1, "1"}, {126, 1, "N"}});
    conferir(l[5], {{1, 2, "74"}, {3, 8, "20261231"}, {11, 14, "INV1          "}, {25, 13, "0000000012500"}, {38, 13, "0000000009999"},
                    {51, 1, "2"}, {52, 14, "00000000000123"}, {66, 14, "45.6          "}, {80, 2, "MG"}});
    EXPECT_EQ(l[5].mid(81), QString(45, QLatin1Char(' ')));
}

// Records 53, 71 and 76 the same way.
TEST_F(Sintegra, Registros53E71E76CampoACampo)
{
    TRegistro53 st;
    st.CPFCNPJ = QStringLiteral("22.333.444/0001-55");
    st.Inscricao = QStringLiteral("9.8-7");
    st.DataDocumento = QDate(2026, 11, 2);
    st.Estado = QStringLiteral("SC");
    st.Modelo = QStringLiteral("1");
    // The blanks around the digit must go before the field is padded, which gives "3" and two
    // blanks.
    st.Serie = QStringLiteral(" 3 ");
    st.Numero = QStringLiteral("99");
    st.CFOP = QStringLiteral("2.403");
    st.Emitente = QStringLiteral("T");
    st.BaseST = dec("5.01");
    st.IcmsRetido = dec("6.02");
    st.Despesas = dec("7.03");
    st.Situacao = QStringLiteral("N");
    st.CodigoAntecipacao = QStringLiteral("1");
    s.Registros53.Add(st);
    TRegistro71 c;
    c.CPFCNPJ = QStringLiteral("33.444.555/0001-66");
    c.Inscricao = QStringLiteral("1.2");
    c.DataDocumento = QDate(2026, 11, 20);
    c.UF = QStringLiteral("GO");
    c.Modelo = QStringLiteral("8");
    c.Serie = QStringLiteral("AB");
    c.SubSerie = QStringLiteral("CDE");
    c.Numero = QStringLiteral("1234567");
    c.UFNF = QStringLiteral("BA");
    // A CPF in a field made for the longer CNPJ: its eleven digits get three leading zeros,
    // "00012345678909".
    c.CPFCNPJNF = QStringLiteral("123.456.789-09");
    c.InscricaoNF = QStringLiteral("3.4");
    c.DataNF = QDate(2026, 11, 19);
    c.ModeloNF = QStringLiteral("1");
    c.SerieNF = QStringLiteral("9");
    c.NumeroNF = QStringLiteral("77");
    c.ValorNF = dec("1000.5");
    s.Registros71.Add(c);
    TRegistro76 t;
    t.CPFCNPJ = QStringLiteral("44.555.666/0001-77");
    t.Inscricao = QStringLiteral("ISENTO");
    t.Modelo = 22;
    t.Serie = QStringLiteral("A");
    t.SubSerie = QStringLiteral("B");
    // Nine digits in a field of ten. Record 76 has room for the whole number, so it gets a leading
    // zero instead of being cut to six digits as in record 71.
    t.Numero = 123456789;
    t.Cfop = QStringLiteral("5.307");
    // Written as the number behind the enumerator, "3" at position 51. Renumbering TTipoReceita
    // would change the file.
    t.TipoReceita = TTipoReceita::trRessarcimento;
    t.DataDocumento = QDate(2026, 11, 30);
    t.Uf = QStringLiteral("SP");
    t.ValorTotal = dec("11");
    t.BasedeCalculo = dec("12");
    t.Icms = dec("13");
    t.Isentas = dec("14");
    t.Outras = dec("15");
    // A whole number here, written as "25" in two positions. The rates of records such as 50 take
    // four positions with two decimals.
    t.Aliquota = 25;
    t.Situacao = QStringLiteral("S");
    s.Registros76.Add(t);
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    ASSERT_EQ(l.size(), 2 + 3 + 2);
    for (const QString& x : l) EXPECT_EQ(x.size(), 126) << x.left(3).toStdString();
    conferir(l[2], {{1, 2, "53"}, {3, 14, "22333444000155"}, {17, 14, "987           "}, {31, 8, "20261102"}, {39, 2, "SC"},
                    {41, 2, "01"}, {43, 3, "3  "}, {46, 6, "000099"}, {52, 4, "2403"}, {56, 1, "T"}, {57, 13, "0000000000501"},
                    {70, 13, "0000000000602"}, {83, 13, "0000000000703"}, {96, 1, "N"}, {97, 1, "1"}});
    EXPECT_EQ(l[2].mid(97), QString(29, QLatin1Char(' ')));
    conferir(l[3], {{1, 2, "71"}, {3, 14, "33444555000166"}, {17, 14, "12            "}, {31, 8, "20261120"}, {39, 2, "GO"},
                    {41, 2, "08"}, {43, 1, "A"}, {44, 2, "CD"}, {46, 6, "234567"}, {52, 2, "BA"}, {54, 14, "00012345678909"},
                    {68, 14, "34            "}, {82, 8, "20261119"}, {90, 2, "01"}, {92, 3, "9  "}, {95, 6, "000077"},
                    {101, 14, "00000000100050"}});
    EXPECT_EQ(l[3].mid(114), QString(12, QLatin1Char(' ')));
    // The total and the calculation base have 13 digits and the following three amounts 12, which
    // leaves two positions for the rate and one for the situation at the end of the line.
    conferir(l[4], {{1, 2, "76"}, {3, 14, "44555666000177"}, {17, 14, "ISENTO        "}, {31, 2, "22"}, {33, 2, "A "},
                    {35, 2, "B "}, {37, 10, "0123456789"}, {47, 4, "5307"}, {51, 1, "3"}, {52, 8, "20261130"}, {60, 2, "SP"},
                    {62, 13, "0000000001100"}, {75, 13, "0000000001200"}, {88, 12, "000000001300"}, {100, 12, "000000001400"},
                    {112, 12, "000000001500"}, {124, 2, "25"}, {126, 1, "S"}});
}

// Records 55, 77, 88EC and 88SF the same way.
TEST_F(Sintegra, Registros55E77E88ECE88SFCampoACampo)
{
    TRegistro55 g;
    g.CNPJ = QStringLiteral("55.666.777/0001-88");
    g.Inscricao = QStringLiteral("4-5");
    g.DataPagamento = QDate(2026, 11, 10);
    g.UF = QStringLiteral("SP");
    g.UFFavorecida = QStringLiteral("MT");
    g.Banco = 1;
    g.Agencia = 234;
    // Letters and hyphen are kept, because this field is text padded to twenty and not a number
    // reduced to its digits.
    g.Numero = QStringLiteral("GNRE-1");
    g.Valor = dec("321.09");
    g.Vencimento = QDate(2026, 11, 15);
    g.MesAno = QStringLiteral("112026");
    g.NumeroConvenio = QStringLiteral("CONV 9");
    s.Registros55.Add(g);
    TRegistro77 c;
    c.CPFCNPJ = QStringLiteral("66.777.888/0001-99");
    c.Modelo = 21;
    c.Serie = QStringLiteral("U");
    c.SubSerie = QStringLiteral("1");
    c.Numero = 4321;
    c.Cfop = QStringLiteral("5.301");
    // The companion of the value used in record 76: this one must give "2" at position 37.
    c.TipoReceita = TTipoReceita::trTerceiros;
    c.NumeroItem = 7;
    c.Codigo = QStringLiteral("SERV01");
    c.Quantidade = dec("2");
    c.ValorServico = dec("8.5");
    c.ValorDesconto = dec("0.5");
    c.BaseDeCalculo = dec("8");
    c.Aliquota = 25;
    c.CNPJMF = QStringLiteral("77.888.999/0001-00");
    c.NumeroTerminal = 42;
    s.Registros77.Add(c);
    // Filled by position, so the order of the members matters. The CPF has blanks as well as
    // punctuation around it, and the line must still show the eleven digits alone.
    s.Registro88EC = {QStringLiteral("ANA CONTADORA"), QStringLiteral(" 123.456.789-09 "), QStringLiteral("SP-1234"),
                      QStringLiteral("1133334444"), QStringLiteral("ana@contas.com"), 1};
    s.Registro88SF = {QStringLiteral("SOFTWARE LTDA"), QStringLiteral("12.345.678/0001-90"), QStringLiteral("987.654.321-00"),
                      QStringLiteral("1144445555"), QStringLiteral("sw@sw.com"), 2};
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    // A lower bound is enough here, since the indexes used stop at 5 and the trailer is covered by
    // other tests.
    ASSERT_GE(l.size(), 2 + 4 + 1);
    for (const QString& x : l) EXPECT_EQ(x.size(), 126) << x.left(3).toStdString();
    conferir(l[2], {{1, 2, "55"}, {3, 14, "55666777000188"}, {17, 14, "45            "}, {31, 8, "20261110"}, {39, 2, "SP"},
                    {41, 2, "MT"}, {43, 3, "001"}, {46, 4, "0234"}, {50, 20, "GNRE-1              "}, {70, 13, "0000000032109"},
                    {83, 8, "20261115"}, {91, 6, "112026"}, {97, 30, "CONV 9                        "}});
    // The product code has 11 positions in this record where records 54 and 75 give it 14. The
    // quantity 2 has three decimals, "2000", while the amounts after it have two.
    conferir(l[3], {{1, 2, "77"}, {3, 14, "66777888000199"}, {17, 2, "21"}, {19, 2, "U "}, {21, 2, "1 "}, {23, 10, "0000004321"},
                    {33, 4, "5301"}, {37, 1, "2"}, {38, 3, "007"}, {41, 11, "SERV01     "}, {52, 13, "0000000002000"},
                    {65, 12, "000000000850"}, {77, 12, "000000000050"}, {89, 12, "000000000800"}, {101, 2, "25"},
                    {103, 14, "77888999000100"}, {117, 10, "0000000042"}});
    conferir(l[4], {{1, 4, "88EC"}, {5, 39, "ANA CONTADORA                          "}, {44, 11, "12345678909"}, {55, 10, "SP-1234   "},
                    {65, 11, "1133334444 "}, {76, 50, "ana@contas.com                                    "}, {126, 1, "1"}});
    conferir(l[5], {{1, 4, "88SF"}, {5, 35, "SOFTWARE LTDA                      "}, {40, 14, "12345678000190"}, {54, 11, "98765432100"},
                    {65, 11, "1144445555 "}, {76, 50, "sw@sw.com                                         "}, {126, 1, "2"}});
}

// Records 60D, 60I (5.2.3: no 60M needed) and 86 the same way.
TEST_F(Sintegra, Registros60DE60IE86CampoACampo)
{
    s.VersaoValidador = TVersaoValidador::vv523;
    TRegistro60D d;
    d.Emissao = QDate(2026, 11, 3);
    d.NumSerie = QStringLiteral("  BE0101 ");
    d.Codigo = QStringLiteral("P1");
    d.Quantidade = dec("1.5");
    d.Valor = dec("2.25");
    d.BaseDeCalculo = dec("3.5");
    // Rates of the fiscal printer are text. "18,00" loses its comma and fills the field exactly as
    // "1800"; the "F" used in the 60I below has to be padded to four.
    d.StAliquota = QStringLiteral("18,00");
    d.ValorIcms = dec("0.63");
    s.Registros60D.Add(d);
    TRegistro60I i;
    i.Emissao = QDate(2026, 11, 4);
    i.NumSerie = QStringLiteral("BE0102");
    // The leading blank must be removed, or the model would be cut to a blank and "2" in its two
    // positions.
    i.ModeloDoc = QStringLiteral(" 2D");
    i.Cupom = QStringLiteral("321");
    i.Item = 12;
    i.Codigo = QStringLiteral("P2");
    i.Quantidade = dec("0.25");
    i.Valor = dec("4.4");
    i.BaseDeCalculo = dec("5.5");
    i.StAliquota = QStringLiteral("F");
    i.ValorIcms = dec("0.99");
    s.Registros60I.Add(i);
    TRegistro86 e;
    e.RegistroExportacao = QStringLiteral("RE123");
    e.DataRegistro = QDate(2026, 11, 6);
    e.CPFCNPJ = QStringLiteral("88.999.000/0001-11");
    e.Inscricao = QStringLiteral("7.7");
    e.UF = QStringLiteral("RS");
    e.NumeroNotaFiscal = QStringLiteral("555");
    e.DataDocumento = QDate(2026, 11, 5);
    e.Modelo = QStringLiteral("1");
    e.Serie = QStringLiteral("2");
    e.Codigo = QStringLiteral("EXP1");
    e.Quantidade = dec("10");
    e.ValorUnitario = dec("1.23");
    e.ValorTotalProduto = dec("12.3");
    e.Relacionamento = QStringLiteral("1");
    s.Registros86.Add(e);
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    ASSERT_GE(l.size(), 2 + 3 + 1);
    for (const QString& x : l) EXPECT_EQ(x.size(), 126) << x.left(3).toStdString();
    // Serial number, product code and amounts stand next to each other without a separator, so the
    // expected texts show the padding in full: "BE0101" fills twenty positions after its outer
    // blanks are removed.
    conferir(l[2], {{1, 3, "60D"}, {4, 8, "20261103"}, {12, 20, "BE0101              "}, {32, 14, "P1            "},
                    {46, 13, "0000000001500"}, {59, 16, "0000000000000225"}, {75, 16, "0000000000000350"}, {91, 4, "1800"},
                    {95, 13, "0000000000063"}});
    EXPECT_EQ(l[2].mid(107), QString(19, QLatin1Char(' ')));
    conferir(l[3], {{1, 3, "60I"}, {4, 8, "20261104"}, {12, 20, "BE0102              "}, {32, 2, "2D"}, {34, 6, "000321"},
                    {40, 3, "012"}, {43, 14, "P2            "}, {57, 13, "0000000000250"}, {70, 13, "0000000000440"},
                    {83, 12, "000000000550"}, {95, 4, "F   "}, {99, 12, "000000000099"}});
    EXPECT_EQ(l[3].mid(110), QString(16, QLatin1Char(' ')));
    // The quantity has 11 digits with three decimals and the two amounts 12 digits with two: 10
    // gives "00000010000", and 1.23 gives "000000000123".
    conferir(l[4], {{1, 2, "86"}, {3, 12, "RE123       "}, {15, 8, "20261106"}, {23, 14, "88999000000111"}, {37, 14, "77            "},
                    {51, 2, "RS"}, {53, 6, "000555"}, {59, 8, "20261105"}, {67, 2, "01"}, {69, 3, "2  "}, {72, 14, "EXP1          "},
                    {86, 11, "00000010000"}, {97, 12, "000000000123"}, {109, 12, "000000001230"}, {121, 1, "1"}});
    EXPECT_EQ(l[4].mid(121), QString(5, QLatin1Char(' ')));
}

// The tax-substitution detail 88C, 88D, 88E and 88T the same way (written with Informa88C).
TEST_F(Sintegra, Registros88CDETCampoACampo)
{
    // One flag covers the four record types below, 88C, 88D, 88E and 88T.
    s.Informa88C = true;
    TRegistro88C c;
    c.CPFCNPJ = QStringLiteral("11.222.333/0001-44");
    c.Modelo = QStringLiteral("1");
    c.Serie = QStringLiteral("2");
    c.Numero = QStringLiteral("7654321");
    c.CFOP = QStringLiteral("5.403");
    // Too long for the three positions, and cut on the right to "123". The document number above
    // is cut on the left instead, "7654321" to "654321".
    c.NumeroItem = 1234;
    c.Codigo = QStringLiteral("ST1");
    c.Quantidade = dec("1.5");
    c.BaseST = dec("1.01");
    c.ValorIcmsSTRepassar = dec("2.02");
    c.ValorIcmsSTComplementar = dec("3.03");
    c.BasedeCalculoRetencao = dec("4.04");
    c.ValorParcelaImpostoRetido = dec("5.05");
    s.Registros88C.Add(c);
    TRegistro88D d;
    d.CPFCNPJ = QStringLiteral("1");
    d.Inscricao = QStringLiteral("2.2");
    d.UF = QStringLiteral("AM");
    d.Modelo = QStringLiteral("55");
    d.Serie = QStringLiteral("3");
    d.Numero = QStringLiteral("44");
    d.EmissorDocumento = QStringLiteral("P");
    d.DataDocumento = QDate(2026, 11, 1);
    d.DataSaidaEntrada = QDate(2026, 11, 2);
    // Short made-up numbers show how each field is filled. "5.5" becomes "55" behind twelve zeros
    // in a CNPJ field, while "6-6" becomes "66" followed by twelve blanks in a registration field.
    d.CNPJLocalSaida = QStringLiteral("5.5");
    d.UFLocalSaida = QStringLiteral("PA");
    d.IeLocalSaida = QStringLiteral("6-6");
    d.CNPJLocalEntrega = QStringLiteral("7/7");
    d.UFLocalEntrega = QStringLiteral("AP");
    d.IeLocalEntrega = QStringLiteral("8.8");
    s.Registros88D.Add(d);
    s.Registros88E.Add({QStringLiteral("9"), QStringLiteral("1.0"), QStringLiteral("INF1"), QStringLiteral("SEF2")});
    TRegistro88T t;
    t.CPFCNPJ = QStringLiteral("3");
    t.DataDocumento = QDate(2026, 11, 8);
    t.UF = QStringLiteral("RO");
    t.Modelo = QStringLiteral("8");
    t.Serie = QStringLiteral("U");
    t.Numero = QStringLiteral("9");
    t.EmissorDocumento = QStringLiteral("T");
    t.CifFob = QStringLiteral("1");
    t.CPFCNPJFrete = QStringLiteral("4");
    t.UFFrete = QStringLiteral("AC");
    t.IeFrete = QStringLiteral("5.0");
    t.Modal = 2;
    t.Placa1 = QStringLiteral("ABC1D23");
    t.UFPlaca1 = QStringLiteral("RR");
    t.Placa2 = QStringLiteral("XYZ9876");
    t.UFPlaca2 = QStringLiteral("TO");
    t.Placa3 = QStringLiteral("QWE5R67");
    t.UFPlaca3 = QStringLiteral("SE");
    s.Registros88T.Add(t);
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    ASSERT_GE(l.size(), 2 + 4 + 1);
    for (const QString& x : l) EXPECT_EQ(x.size(), 126) << x.left(3).toStdString();
    // The five tax amounts carry five different values, so an exchange between the similar fields
    // for substitution and retention shows at once.
    conferir(l[2], {{1, 3, "88C"}, {4, 14, "11222333000144"}, {18, 2, "01"}, {20, 3, "2  "}, {23, 6, "654321"}, {29, 4, "5403"},
                    {33, 3, "123"}, {36, 14, "ST1           "}, {50, 11, "00000001500"}, {61, 12, "000000000101"},
                    {73, 12, "000000000202"}, {85, 12, "000000000303"}, {97, 12, "000000000404"}, {109, 12, "000000000505"}});
    EXPECT_EQ(l[2].mid(120), QString(6, QLatin1Char(' ')));
    conferir(l[3], {{1, 3, "88D"}, {4, 14, "00000000000001"}, {18, 14, "22            "}, {32, 2, "AM"}, {34, 2, "55"},
                    {36, 3, "3  "}, {39, 6, "000044"}, {45, 1, "P"}, {46, 8, "20261101"}, {54, 8, "20261102"},
                    {62, 14, "00000000000055"}, {76, 2, "PA"}, {78, 14, "66            "}, {92, 14, "00000000000077"},
                    {106, 2, "AP"}, {108, 14, "88            "}});
    EXPECT_EQ(l[3].mid(121), QString(5, QLatin1Char(' ')));
    conferir(l[4], {{1, 3, "88E"}, {4, 14, "00000000000009"}, {18, 14, "10            "}, {32, 14, "INF1          "},
                    {46, 14, "SEF2          "}});
    EXPECT_EQ(l[4].mid(59), QString(67, QLatin1Char(' ')));
    // Three vehicles follow each other as plate and state, nine characters a pair. Distinct plates
    // prove that no pair was repeated or moved.
    conferir(l[5], {{1, 3, "88T"}, {4, 14, "00000000000003"}, {18, 8, "20261108"}, {26, 2, "RO"}, {28, 2, "08"}, {30, 3, "U  "},
                    {33, 6, "000009"}, {39, 1, "T"}, {40, 1, "1"}, {41, 14, "00000000000004"}, {55, 2, "AC"}, {57, 14, "50            "},
                    {71, 1, "2"}, {72, 7, "ABC1D23"}, {79, 2, "RR"}, {81, 7, "XYZ9876"}, {88, 2, "TO"}, {90, 7, "QWE5R67"}, {97, 2, "SE"}});
    EXPECT_EQ(l[5].mid(98), QString(28, QLatin1Char(' ')));
}

// The longer lines: 88SP02 (157), 88SP03 (144) with InformaSapiMG, and 88STES (79).
TEST_F(Sintegra, Registros88SPE88STESCampoACampo)
{
    // Needed for 88SP02 and 88SP03. The 88STES line has no flag set for it in this test and is
    // still expected.
    s.InformaSapiMG = true;
    TRegistro88SP02 e;
    e.DataEstoque = QDate(2026, 11, 30);
    e.CodProduto = QStringLiteral("EST1");
    e.Descricao = QStringLiteral("ARROZ");
    e.UnidadeMedida = QStringLiteral("KG");
    e.Quantidade = dec("3.5");
    e.ValorUnitario = dec("4.1");
    e.ValorTotal = dec("14.35");
    e.CodigoPosse = QStringLiteral("1");
    e.Cnpj = QStringLiteral("12.345.678/0001-90");
    e.Ie = QStringLiteral("1.1");
    e.Uf = QStringLiteral("MG");
    s.Registros88SP02.Add(e);
    TRegistro88SP03 r;
    r.Cnpj = QStringLiteral("2");
    r.Ie = QStringLiteral("3.3");
    r.DataRecebimento = QDate(2026, 11, 12);
    r.Uf = QStringLiteral("MG");
    r.Modelo = QStringLiteral("55");
    r.Serie = QStringLiteral("1");
    r.Numero = QStringLiteral("88");
    r.Cfop = QStringLiteral("1102");
    r.Emitente = QStringLiteral("T");
    r.ValorTotal = dec("1");
    r.BaseCalculo = dec("2");
    r.ValorIcms = dec("3");
    r.Isentas = dec("4");
    r.Outras = dec("5");
    r.Aliquota = dec("18");
    r.Situacao = QStringLiteral("N");
    r.BeneficioFiscal = QStringLiteral("S");
    r.AliquotaInterna = dec("12");
    r.DataEmissao = QDate(2026, 11, 11);
    r.MicroEmpresa = QStringLiteral("N");
    s.Registros88SP03.Add(r);
    TRegistro88STES t;
    t.CNPJ = QStringLiteral("4");
    t.DataInventario = QDate(2026, 12, 31);
    t.CodigoProduto = QStringLiteral("789");
    t.Quantidade = dec("6.5");
    t.VlrICMSST = dec("7.25");
    t.VlrICMSOP = dec("8.75");
    s.Registros88STES.Add(t);
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    ASSERT_GE(l.size(), 2 + 3 + 1);
    // These three lines break the common length of 126, so their sizes are checked one by one.
    EXPECT_EQ(l[2].size(), 157);
    EXPECT_EQ(l[3].size(), 144);
    EXPECT_EQ(l[4].size(), 79);
    conferir(l[2], {{1, 6, "88SP02"}, {7, 8, "20261130"}, {15, 14, "EST1          "}, {29, 53, "ARROZ                                                "},
                    {82, 6, "KG    "}, {88, 13, "0000000003500"}, {101, 13, "0000000000410"}, {114, 13, "0000000001435"}, {127, 1, "1"},
                    {128, 14, "12345678000190"}, {142, 14, "11            "}, {156, 2, "MG"}});
    // Two rates stand in this line, the document's 18 at position 126 and the internal 12 at
    // position 132. Different values tell them apart.
    conferir(l[3], {{1, 6, "88SP03"}, {7, 14, "00000000000002"}, {21, 14, "33            "}, {35, 8, "20261112"}, {43, 2, "MG"},
                    {45, 2, "55"}, {47, 3, "1  "}, {50, 6, "000088"}, {56, 4, "1102"}, {60, 1, "T"}, {61, 13, "0000000000100"},
                    {74, 13, "0000000000200"}, {87, 13, "0000000000300"}, {100, 13, "0000000000400"}, {113, 13, "0000000000500"},
                    {126, 4, "1800"}, {130, 1, "N"}, {131, 1, "S"}, {132, 4, "1200"}, {136, 8, "20261111"}, {144, 1, "N"}});
    // The quantity is expected with two decimals here, 6.5 as "650", where 88SP02 above writes
    // three, 3.5 as "3500". The product code is filled with zeros and not with blanks.
    conferir(l[4], {{1, 6, "88STES"}, {7, 14, "00000000000004"}, {21, 8, "20261231"}, {29, 14, "00000000000789"},
                    {43, 13, "0000000000650"}, {56, 12, "000000000725"}, {68, 12, "000000000875"}});
}

// The fiscal-printer day 60M with its 60A (vv524: each 60A right after its 60M), the month summary
// 60R and the consumer-document record 61, every field with its own value.
TEST_F(Sintegra, Registros60ME60AE60RE61CampoACampo)
{
    TRegistro60M m;
    m.Emissao = QDate(2026, 11, 2);
    m.NumSerie = QStringLiteral("  BE0201 ");
    m.NumOrdem = 1;
    m.ModeloDoc = QStringLiteral("2D");
    m.CooInicial = 15;
    m.CooFinal = 987;
    m.CRZ = 7;
    m.CRO = 2;
    m.VendaBruta = dec("1234.56");
    m.ValorGT = dec("98765.43");
    s.Registros60M.Add(m);
    TRegistro60A a;
    a.Emissao = QDate(2026, 11, 2);
    // The same text as in the 60M, blanks included. The lookup compares the stored serial numbers
    // exactly, and the trimming seen in the file happens when the line is built.
    a.NumSerie = QStringLiteral("  BE0201 ");
    a.StAliquota = QStringLiteral("18,00");
    a.Valor = dec("321.09");
    s.Registros60A.Add(a);
    TRegistro60R r;
    r.MesAno = QStringLiteral("112026");
    r.Codigo = QStringLiteral("PRD60R");
    r.Qtd = dec("2.5");
    r.Valor = dec("7.77");
    r.BaseDeCalculo = dec("6.66");
    r.Aliquota = QStringLiteral("07,00");
    s.Registros60R.Add(r);
    TRegistro61 c;
    c.Emissao = QDate(2026, 11, 8);
    c.Modelo = QStringLiteral("2");
    c.Serie = QStringLiteral("D");
    c.SubSerie = QStringLiteral("1");
    // First and last number have six positions each. The first is cut to "234567" and the last
    // filled to "000042", so both cases are seen in one line.
    c.NumOrdemInicial = 1234567;
    c.NumOrdemFinal = 42;
    c.Valor = dec("11.11");
    c.BaseDeCalculo = dec("22.22");
    c.ValorIcms = dec("3.33");
    c.Isentas = dec("44.44");
    c.Outras = dec("55.55");
    c.Aliquota = dec("7");
    s.Registros61.Add(c);
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    ASSERT_EQ(l.size(), 2 + 4 + 2);
    for (const QString& x : l) EXPECT_EQ(x.size(), 126) << x.left(3).toStdString();
    conferir(l[2], {{1, 3, "60M"}, {4, 8, "20261102"}, {12, 20, "BE0201              "}, {32, 3, "001"}, {35, 2, "2D"},
                    {37, 6, "000015"}, {43, 6, "000987"}, {49, 6, "000007"}, {55, 3, "002"}, {58, 16, "0000000000123456"},
                    {74, 16, "0000000009876543"}});
    EXPECT_EQ(l[2].mid(89), QString(37, QLatin1Char(' ')));
    conferir(l[3], {{1, 3, "60A"}, {4, 8, "20261102"}, {12, 20, "BE0201              "}, {32, 4, "1800"}, {36, 12, "000000032109"}});
    EXPECT_EQ(l[3].mid(47), QString(79, QLatin1Char(' ')));
    conferir(l[4], {{1, 3, "60R"}, {4, 6, "112026"}, {10, 14, "PRD60R        "}, {24, 13, "0000000002500"},
                    {37, 16, "0000000000000777"}, {53, 16, "0000000000000666"}, {69, 4, "0700"}});
    EXPECT_EQ(l[4].mid(72), QString(54, QLatin1Char(' ')));
    // Positions 3 to 30, which hold the other party's numbers in records such as 50, stay blank
    // here, because a consumer sale names no buyer.
    conferir(l[5], {{1, 2, "61"}, {3, 28, "                            "}, {31, 8, "20261108"}, {39, 2, "02"}, {41, 3, "D  "},
                    {44, 2, "1 "}, {46, 6, "234567"}, {52, 6, "000042"}, {58, 13, "0000000001111"}, {71, 13, "0000000002222"},
                    {84, 12, "000000000333"}, {96, 13, "0000000004444"}, {109, 13, "0000000005555"}, {122, 4, "0700"},
                    {126, 1, " "}});
    // the trailer counts the 60 set (60M + 60A + 60R) and the 61 set, then the grand total on its own line
    EXPECT_EQ(l[6].mid(30, 20).toStdString(), "60" "00000003" "61" "00000001");
    EXPECT_EQ(l[7].mid(30, 10).toStdString(), "99" "00000008");
}

// The export record 85 (a second one with its zero dates), 88EAN, 88SME and 88SMS and the
// tax-substitution entry item 88STITNF (237 characters) the same way.
TEST_F(Sintegra, Registros85E88EANE88SME88STITNFCampoACampo)
{
    s.Informa88EAN = true;
    s.Informa88SME = true;
    s.Informa88SMS = true;
    TRegistro85 e;
    e.Declaracao = QStringLiteral("123.456-7");
    e.DataDeclaracao = QDate(2026, 11, 10);
    e.NaturezaExportacao = QStringLiteral("1");
    e.RegistroExportacao = QStringLiteral("RE9876");
    e.DataRegistro = QDate(2026, 11, 11);
    e.Conhecimento = QStringLiteral("CON55");
    e.DataConhecimento = QDate(2026, 11, 12);
    e.TipoConhecimento = QStringLiteral("1");
    e.Pais = QStringLiteral("105");
    e.DataAverbacao = QDate(2026, 11, 13);
    e.NumeroNotaFiscal = QStringLiteral("4321");
    e.DataNotaFiscal = QDate(2026, 11, 9);
    e.Modelo = QStringLiteral("1");
    e.Serie = QStringLiteral("A");
    s.Registros85.Add(e);
    // Keeps every other field equal to the first record, so the difference between the two lines
    // comes from the three null dates alone.
    TRegistro85 z = e;
    z.DataRegistro = QDate();
    z.DataConhecimento = QDate();
    z.DataAverbacao = QDate();
    s.Registros85.Add(z);
    TRegistro88Ean b;
    // An undefined version leaves the decision to the bar code. The thirteen digits below give
    // "13" at position 6.
    b.VersaoEan = TVersaoEan::eanIndefinido;
    b.Codigo = 123;
    b.Descricao = QStringLiteral("CAFÉ TORRADO");
    b.Unidade = QStringLiteral("PCT");
    b.CodigoBarras = QStringLiteral("7891234567895");
    s.Registros88Ean.Add(b);
    TRegistro88STITNF t;
    t.CNPJ = QStringLiteral("33.444.555/0001-66");
    t.Modelo = QStringLiteral("55");
    t.Serie = QStringLiteral("1");
    t.Numero = QStringLiteral("98765");
    t.CFOP = QStringLiteral("1403");
    t.CST = QStringLiteral("060");
    t.NumeroItem = 3;
    t.DataEntrada = QDate(2026, 11, 14);
    t.CodigoProduto = QStringLiteral("4567");
    t.Quantidade = dec("2.5");
    t.VlrProduto = dec("10.01");
    t.ValorDesconto = dec("0.02");
    t.BaseICMSOP = dec("10.03");
    t.BaseICMSST = dec("12.04");
    // The two rates differ because the line puts them in the opposite order: the operation's own
    // 12 comes first, at position 174, and the substitution's 18 follows at 178.
    t.AliquotaICMSST = dec("18");
    t.AliquotaICMSOP = dec("12");
    t.VlrIPI = dec("0.05");
    t.ChaveNFE = QStringLiteral("3526.1133.4445.5500.0166.5500.1000.0987.6510.0000.0012");
    s.Registros88STITNF.Add(t);
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    // Two 85 lines, then 88EAN, 88SME, 88SMS and 88STITNF, between the two headers and the two
    // trailer lines.
    ASSERT_EQ(l.size(), 2 + 6 + 2);
    for (int i = 0; i < l.size(); ++i)
        if (i != 7) EXPECT_EQ(l[i].size(), 126) << l[i].left(5).toStdString();
    // 85 twice, then one 88 for 88EAN, 88SME, 88SMS and 88STITNF together
    EXPECT_EQ(l[8].mid(30, 20).toStdString(), "85" "00000002" "88" "00000004");
    // Ten lines in all, although the 88STITNF line is longer than the rest: the total counts lines
    // and not characters.
    EXPECT_EQ(l[9].mid(30, 10).toStdString(), "99" "00000010");
    EXPECT_EQ(l[7].size(), 237);
    conferir(l[2], {{1, 2, "85"}, {3, 11, "00001234567"}, {14, 8, "20261110"}, {22, 1, "1"}, {23, 12, "RE9876      "},
                    {35, 8, "20261111"}, {43, 16, "CON55           "}, {59, 8, "20261112"}, {67, 2, "01"}, {69, 4, "0105"},
                    {73, 8, "00000000"}, {81, 8, "20261113"}, {89, 6, "004321"}, {95, 8, "20261109"}, {103, 2, "01"},
                    {105, 3, "A  "}, {108, 19, "                   "}});
    // Position 35, 59 and 73 show zeros, while the date at 81 is written as "18991230". The two
    // forms must not be unified without changing this expectation.
    conferir(l[3], {{1, 2, "85"}, {35, 8, "00000000"}, {59, 8, "00000000"}, {73, 8, "00000000"}, {81, 8, "18991230"}});
    // The bar code is text padded to fourteen, so a thirteen-digit code ends in a blank, while the
    // product code before it is a number filled with zeros.
    conferir(l[4], {{1, 5, "88EAN"}, {6, 2, "13"}, {8, 14, "00000000000123"},
                    {22, 53, "CAFÉ TORRADO                                         "}, {75, 6, "PCT   "},
                    {81, 14, "7891234567895 "}, {95, 32, "                                "}});
    conferir(l[5], {{1, 5, "88SME"}, {6, 14, "12345678000190"}, {20, 34, "Sem Movimento de Entradas         "}});
    EXPECT_EQ(l[5].mid(53), QString(73, QLatin1Char(' ')));
    conferir(l[6], {{1, 5, "88SMS"}, {6, 14, "12345678000190"}, {20, 34, "Sem Movimento de Saídas           "}});
    EXPECT_EQ(l[6].mid(53), QString(73, QLatin1Char(' ')));
    // The product code takes sixty positions and is filled with zeros on the left. The quantity
    // has two decimals here, 2.5 as "250".
    conferir(l[7], {{1, 8, "88STITNF"}, {9, 14, "33444555000166"}, {23, 2, "55"}, {25, 3, "1  "}, {28, 9, "000098765"},
                    {37, 4, "1403"}, {41, 3, "060"}, {44, 3, "003"}, {47, 8, "20261114"},
                    {55, 60, "000000000000000000000000000000000000000000000000000000004567"}, {115, 11, "00000000250"},
                    {126, 12, "000000001001"}, {138, 12, "000000000002"}, {150, 12, "000000001003"}, {162, 12, "000000001204"},
                    {174, 4, "1200"}, {178, 4, "1800"}, {182, 12, "000000000005"},
                    {194, 44, "35261133444555000166550010000987651000000012"}});
}

// A run that fails must leave the earlier file untouched, must not leave a second file in the
// directory, and must empty the detail lists. A blank file name is a different case and keeps the
// lists.
TEST_F(Sintegra, FalhasNaoDeixamArquivoComONomeBom)
{
    // a previous good file of the day stays as it was
    {
        // The inner block closes the file before the writer runs, so the content is on disk and no
        // open handle is in the way.
        QFile f(s.FileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior\r\n");
    }
    // One way to make the writer fail: a step that spoils the prepared object, and a piece of the
    // message that must result. The message is matched as a substring, so a case may give just its
    // telling words.
    struct Caso {
        const char* nome;
        std::function<void(RIDOzSintegra&)> preparar;
        const char* mensagem;
    };
    // In the first case the fifteen digits are not cut, so the line is one character too long and
    // the length check refuses it. In the second the serial numbers differ by a trailing blank,
    // which is enough to miss the 60M. In the third the one-character model is not padded, which
    // leaves 125 characters.
    const Caso casos[] = {
        {"CNPJ de 15 dígitos", [](RIDOzSintegra& x) { x.Registro10.CNPJ = QStringLiteral("123456789012345"); },
         "Registro inválido!\rDeve conter 126 posições. \rRegistro: 10123456789012345"},
        {"60A sem 60M em 5.2.4",
         [](RIDOzSintegra& x) {
             x.VersaoValidador = TVersaoValidador::vv524;
             TRegistro60M m;
             m.Emissao = QDate(2026, 11, 3);
             m.NumSerie = QStringLiteral("BE01");
             m.ModeloDoc = QStringLiteral("2D");
             x.Registros60M.Add(m);
             x.Registros60A.Add({QDate(2026, 11, 3), QStringLiteral("BE01 "), QStringLiteral("F"), {}});
         },
         "Registro 60A sem registro 60M correspondente!\r03/11/2026 - BE01 "},
        {"60M com modelo de um caractere",
         [](RIDOzSintegra& x) {
             TRegistro60M m;
             m.ModeloDoc = QStringLiteral("2");
             x.Registros60M.Add(m);
         },
         "possui 125 posições."},
    };
    for (const Caso& c : casos) {
        c.preparar(s);
        try {
            s.GeraArquivo();
            ADD_FAILURE() << c.nome << ": sem erro";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << e.Message().toStdString();
        }
        // The lists are emptied after a failure too. Otherwise the records of one case would still
        // be there when the next one runs on the same object.
        EXPECT_EQ(s.Registros60M.Count() + s.Registros60A.Count(), 0) << c.nome;
        QFile f(s.FileName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("anterior\r\n")) << c.nome;
        // One entry means that the run left no temporary or half-written file beside the earlier
        // one.
        EXPECT_EQ(dir.entryList(QDir::Files).size(), 1) << c.nome;
        // Restores the CNPJ that the first case spoiled. The validator version is not restored by
        // this call, so 5.2.4 set by the second case still applies to the third.
        SetUp();
    }
    // in 5.2.3 the same 60A is written without a check, after all the 60M
    s.VersaoValidador = TVersaoValidador::vv523;
    TRegistro60M m;
    m.ModeloDoc = QStringLiteral("2D");
    s.Registros60M.Add(m);
    // No 60M carries this serial number, so the same pair of records would be refused in 5.2.4.
    s.Registros60A.Add({QDate(2026, 11, 3), QStringLiteral("OUTRA"), QStringLiteral("F"), {}});
    EXPECT_NO_THROW(s.GeraArquivo());
    // Index 3 follows the two headers and the single 60M.
    EXPECT_TRUE(linhasDe(s.FileName)[3].startsWith(QStringLiteral("60A")));

    // A name of blanks is refused before the records are touched, so the caller can give a name
    // and try again without filling the lists a second time; the count at the end proves it.
    s.FileName = QStringLiteral("   ");
    s.Registros50.Add({});
    try {
        s.GeraArquivo();
        ADD_FAILURE() << "nome em branco aceito";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Informe um nome de arquivo!"));
    }
    EXPECT_EQ(s.Registros50.Count(), 1);
}

TEST_F(Sintegra, Registros60MDoDiaEUnicosPorCodigo)
{
    TRegistro60M m;
    m.Emissao = QDate(2026, 11, 3);
    m.NumSerie = QStringLiteral("BE01");
    m.ModeloDoc = QStringLiteral("2D");
    s.Registros60M.Add(m);
    EXPECT_NE(s.GetRegistro60M(QStringLiteral("BE01"), QDate(2026, 11, 3)), nullptr);
    // One trailing blank makes it a different printer. The search neither trims nor pads, so
    // callers must use the same form of the serial number in every record of a day.
    EXPECT_EQ(s.GetRegistro60M(QStringLiteral("BE01 "), QDate(2026, 11, 3)), nullptr);
    TRegistro88Ean a, b;
    // Both records share the code and differ in the bar code. The second Add must return the index
    // of the first and leave its bar code in place.
    a.Codigo = b.Codigo = 7891234567895;
    a.CodigoBarras = QStringLiteral("7891234567895");
    b.CodigoBarras = QStringLiteral("0000000000000");
    s.Registros88Ean.Add(a);
    EXPECT_EQ(s.Registros88Ean.Add(b), 0);
    EXPECT_EQ(s.Registros88Ean[0].CodigoBarras, a.CodigoBarras);
    // 88EAN is written only when asked, and counted only then
    s.GeraArquivo();
    const QStringList l = linhasDe(s.FileName);
    EXPECT_FALSE(l.join(QString()).contains(QStringLiteral("88EAN")));
    // Builds the expected total from the number of lines read, filled with zeros to eight digits,
    // so a record that was skipped in the file but still counted would show.
    EXPECT_EQ(l.last().mid(32, 8), QStringLiteral("%1").arg(l.size(), 8, 10, QLatin1Char('0')));
}

// The generation from the rows: entries and invoices grouped per document, CFOP and rate, their
// totals split to the cent; the invoices' items with their products; one 61 per day of NFC-e.
class SintegraGeracao : public ::testing::Test {
protected:
    // Opens one connection for the whole suite. Tests share the database and must not rely on rows
    // from one another, which is why SetUp clears the documents first.
    static void SetUpTestSuite() { db = qvrtest::openConnection(QStringLiteral("sintegra")); }
    void SetUp() override
    {
        // Every document and sale goes, not just the ones with these numbers, because the
        // generation selects by period and leftovers from another test would change the counts.
        ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad1; DELETE FROM nota2; DELETE FROM nota1; "
                                  "DELETE FROM vendas2; DELETE FROM vendas1"),
                   {}, db);
        // These master rows stay in the database between tests, hence the DO NOTHING. A row
        // already present under the same code keeps its own values, so a change to this text has
        // no effect until the old row is gone.
        ExecuteSQL(QStringLiteral(
                       "INSERT INTO fornecedores (codigo, nome, cnpj, inscricao, estado) VALUES "
                       "(9101, 'ATACADO', '11.222.333/0001-44', '', 'SP') ON CONFLICT (codigo) DO NOTHING;"
                       "INSERT INTO clientes (codigo, nome, pessoa, cpf, cnpj, contribuinte_icms, ie, nome_estado) VALUES "
                       "(9101, 'MERCADO', 'J', '', '22.333.444/0001-55', 1, '111.222.333.444', 'SP'),"
                       "(9102, 'MARIA', 'F', '123.456.789-09', '', 9, '', 'RJ') ON CONFLICT (codigo) DO NOTHING;"
                       "INSERT INTO produtos (codigo, nome, un, codigo_ean, ncm) VALUES "
                       "(7891234567895, 'CAFE 500G', 'PC', '', '09012100'), (15, 'ACUCAR', 'KG', 'SEM GTIN', '17019900'), "
                       "(16, 'SAL', 'KG', '7890000000017', '25010020') "
                       "ON CONFLICT (codigo) DO NOTHING"),
                   {}, db);
        // an entry of 100,00 with items of two CFOPs (60 + 30 of goods): 66,67 and 33,33
        ExecuteSQL(QStringLiteral(
                       "INSERT INTO entrad1 (numero, emissao, documento, codigo_fornecedor, serie, modelo, total) VALUES "
                       "(9101, '2026-11-04', 555, 9101, 1, '55', 100.00);"
                       "INSERT INTO entrad2 (numero, codigo_produto, cfop, icms, base_icms, valor_icms, custo_total) VALUES "
                       "(9101, 15, 1102, 18, 40, 7.20, 40), (9101, 16, 1102, 18, 20, 3.60, 20), (9101, 15, 1403, 0, 0, 0, 30);"
                       // invoices: one authorised in two groups, one refused, one to a person
                       "INSERT INTO nota1 (numero, emissao, codigo_cliente, serie, modelo, valor_nota, cstat, status) VALUES "
                       "(9101, '2026-11-05', 9101, 1, '55', 121.09, 100, 'Autorizado o uso da NF-e'),"
                       "(9102, '2026-11-06', 9101, 1, '55', 50.00, 539, 'Rejeicao'),"
                       "(9103, '2026-11-07', 9102, 1, '55', 10.00, 100, 'Autorizado o uso da NF-e');"
                       "INSERT INTO nota2 (numero, codigo_produto, nome_produto, un, cfop, cst_icms, icms, base_icms, valor_icms, "
                       "qtd, valor_total, desconto, base_subs, valor_ipi) VALUES "
                       "(9101, 7891234567895, 'CAFE 500G', 'PC', 5102, '000', 18, 50, 9, 2.5, 50, 0, 0, 0),"
                       "(9101, 15, 'ACUCAR', 'KG', 5102, '000', 18, 20, 3.6, 1.2345, 20, 0, 0, 0),"
                       "(9101, 16, 'SAL', 'KG', 5405, '060', 0, 0, 0, 3, 30, 0, 0, 0),"
                       "(9102, 15, 'ACUCAR', 'KG', 5102, '000', 18, 50, 9, 1, 50, 0, 0, 0),"
                       "(9103, 15, 'ACUCAR', 'KG', 5102, '000', 12, 10, 1.2, 1, 10, 0, 0, 0);"
                       // NFC-e: two on the 14th (one cancelled), one on the 15th; a SAT coupon and a
                       // sale with no document on the 14th stay out
                       "INSERT INTO vendas1 (numero, emissao, np, total, numero_cfe, xml_cancelado) VALUES "
                       "(9101, '2026-11-14', 'N', 10.00, 10, NULL), (9102, '2026-11-14', 'N', 5.50, 12, NULL),"
                       "(9103, '2026-11-14', 'N', 7.00, 11, '<cancelamento/>'), (9104, '2026-11-15', 'N', 3.00, 13, NULL),"
                       "(9105, '2026-11-14', 'S', 99.00, 500, NULL), (9106, '2026-11-14', 'N', 88.00, 0, NULL)"),
                   {}, db);
        // The phone is left out on purpose: RegistrosDoPeriodo expects it in the list of gaps. The
        // numbers are punctuated to show that the generation reduces them to digits.
        emitente = {{QStringLiteral("emitente_cnpj"), QStringLiteral("12.345.678/0001-90")},
                    {QStringLiteral("emitente_ie"), QStringLiteral("123.456.789")},
                    {QStringLiteral("emitente_razaosocial"), QStringLiteral("LOJA")},
                    {QStringLiteral("emitente_uf"), QStringLiteral("SP")},
                    {QStringLiteral("emitente_cep"), QStringLiteral("01001-000")},
                    {QStringLiteral("responsavel"), QStringLiteral("JOSE")}};
        o.de = QDate(2026, 11, 1);
        o.ate = QDate(2026, 11, 30);
        o.pasta = tmp.path();
        // The day comes from the options and not from the clock, which keeps the generated file
        // name the same on any day the test runs.
        o.hoje = QDate(2026, 12, 2);
    }
    static inline QSqlDatabase db;
    QTemporaryDir tmp;
    QVariantMap emitente;
    exchange::OpcoesSintegra o;
};

// Checks the filled records in memory, before any file is written, so exact values such as a
// quantity of four decimals can be seen before the layout rounds them.
TEST_F(SintegraGeracao, RegistrosDoPeriodo)
{
    RIDOzSintegra s;
    QStringList erros;
    // Problems that do not prevent the file are collected in erros, and the records are filled all
    // the same.
    exchange::PreencherSintegra(db, emitente, o, s, erros);
    EXPECT_EQ(s.Registro10.CNPJ, QStringLiteral("12345678000190"));
    EXPECT_EQ(s.Registro10.Inscricao, QStringLiteral("123456789"));
    EXPECT_EQ(s.Registro10.FinalidadeArquivo, QStringLiteral("1"));
    EXPECT_EQ(s.Registro11.Cep, QStringLiteral("01001000"));

    // one 50 per document, CFOP and rate, adding up to the document
    ASSERT_EQ(s.Registros50.Count(), 2 + 2 + 1);
    const auto& e1 = s.Registros50[0];
    const auto& e2 = s.Registros50[1];
    EXPECT_EQ(e1.Cfop, QStringLiteral("1102"));
    // The two items with CFOP 1102 and rate 18 are added up: 40 and 20 give a base of 60, and 7.20
    // and 3.60 a tax of 10.80.
    EXPECT_EQ(e1.BasedeCalculo, dec("60"));
    EXPECT_EQ(e1.Icms, dec("10.80"));
    EXPECT_EQ(e1.Aliquota, dec("18"));
    // The document's 100.00 is shared in proportion to the goods, 60 of 90, which gives 66.67. The
    // other group gets 33.33, so the two still add up to the total.
    EXPECT_EQ(e1.ValorContabil, dec("66.67"));
    EXPECT_EQ(e2.Cfop, QStringLiteral("1403"));
    EXPECT_EQ(e2.ValorContabil, dec("33.33"));
    // A purchase is a document issued by a third party, marked "T".
    EXPECT_EQ(e1.EmissorDocumento, QStringLiteral("T"));
    const auto& n1 = s.Registros50[2];
    const auto& n2 = s.Registros50[3];
    // Rounding must not lose a cent: the groups have goods of 70 and 30, so 121.09 splits into
    // 84.763 and 36.327, written as 84.76 and 36.33, and their sum is again 121.09.
    EXPECT_EQ(n1.ValorContabil + n2.ValorContabil, dec("121.09"));
    EXPECT_EQ(n1.ValorContabil, dec("84.76"));
    EXPECT_EQ(n2.ValorContabil, dec("36.33"));
    EXPECT_EQ(n1.Outras, n1.ValorContabil);
    EXPECT_EQ(n1.Inscricao, QStringLiteral("111222333444"));
    EXPECT_EQ(n1.Situacao, QStringLiteral("N"));
    // The fifth record is the sale to a person. The refused invoice 9102 lies between the two
    // authorised ones and must have no record here.
    const auto& p = s.Registros50[4];
    EXPECT_EQ(p.CPFCNPJ, QStringLiteral("12345678909"));
    // This customer is a person without a state registration, so the field gets the word the
    // layout uses for that case instead of a number.
    EXPECT_EQ(p.Inscricao, QStringLiteral("ISENTO"));
    EXPECT_EQ(p.Aliquota, dec("12"));

    // items: the purchase's three first, then the invoices' (the refused invoice's left out);
    // quantities exact; a product once in 75 and 88EAN, with its NCM
    ASSERT_EQ(s.Registros54.Count(), 3 + 4);
    // The supplier's document number is used and not the shop's own entry number 9101.
    EXPECT_EQ(s.Registros54[0].Numero, QStringLiteral("555"));
    // Items are numbered within their document in the order of the rows, across its CFOPs: the
    // third item belongs to the second CFOP and is still number 3.
    EXPECT_EQ(s.Registros54[2].NumeroItem, 3);
    EXPECT_EQ(s.Registros54[2].Valor, dec("30"));
    EXPECT_EQ(s.Registros54[4].NumeroItem, 2);
    // The record keeps four decimals. The cut to three happens when the line is encoded, where
    // 1.2345 becomes 1235.
    EXPECT_EQ(s.Registros54[4].Quantidade, dec("1.2345"));
    // Numbering starts again at 1 for the next invoice. Index 6 is the single item of 9103, after
    // three purchase items and the three of 9101.
    EXPECT_EQ(s.Registros54[6].NumeroItem, 1);
    ASSERT_EQ(s.Registros75.Count(), 3);
    EXPECT_EQ(s.Registros75[1].AliquotaICMS, dec("18"));  // the first item of the code met
    EXPECT_EQ(s.Registros75[0].NCM, QStringLiteral("17019900"));
    // Two of the three products: the one whose bar code column says 'SEM GTIN' has no bar code to
    // declare and is left out.
    ASSERT_EQ(s.Registros88Ean.Count(), 2);
    EXPECT_EQ(s.Registros88Ean[0].Codigo, 16);
    EXPECT_EQ(s.Registros88Ean[0].CodigoBarras, QStringLiteral("7890000000017"));
    // For this product the bar code expected is its own thirteen-digit code.
    EXPECT_EQ(s.Registros88Ean[1].CodigoBarras, QStringLiteral("7891234567895"));

    // one 61 per day of NFC-e, its numbers' range and its sales not cancelled
    ASSERT_EQ(s.Registros61.Count(), 2);
    // The range runs from the lowest to the highest number of the day, so it spans the cancelled
    // 11, whose amount is still left out of the total.
    EXPECT_EQ(s.Registros61[0].NumOrdemInicial, 10);
    EXPECT_EQ(s.Registros61[0].NumOrdemFinal, 12);
    // 10.00 plus 5.50. The cancelled 7.00, the SAT coupon of 99.00 and the sale without a document
    // number, 88.00, do not count.
    EXPECT_EQ(s.Registros61[0].Valor, dec("15.50"));
    EXPECT_EQ(s.Registros61[0].Isentas, dec("15.50"));
    EXPECT_EQ(s.Registros61[1].Valor, dec("3"));

    // the gaps: the emitter's phone, the supplier's IE
    EXPECT_TRUE(erros.contains(QStringLiteral(
        "Telefone do Emitente não informado: Ir no menu Configurações->Parametros Gerais e informar")));
    // The text is compared whole, so its spacing and capitals belong to the expectation. A change
    // to the message must be made in both places.
    EXPECT_TRUE(erros.contains(QStringLiteral("Registro50: nota Entrada  nº:555ERRO: IE  NÃO infoRMADO")));
    // Nothing else may be reported; the refused invoice, for example, is left out without a
    // message.
    EXPECT_EQ(erros.size(), 2);
}

TEST_F(SintegraGeracao, ArquivoEEscolhas)
{
    QStringList erros;
    // Marks the file as a correction of one already delivered. It shows as "2" in the last
    // position of the first line, where the default is "1".
    o.retificacao = true;
    const QString arquivo = exchange::GerarSintegra(db, emitente, o, erros);
    // The name carries the day from the options as day, month and year, and the file lands in the
    // chosen folder.
    EXPECT_EQ(arquivo, QDir(tmp.path()).filePath(QStringLiteral("ArquivoSintegra_02122026.txt")));
    const QStringList l = linhasDe(arquivo);
    EXPECT_EQ(l[0].right(1), QStringLiteral("2"));
    // In file order: two headers, five 50, seven 54, two 61, three 75, two 88EAN and two trailer
    // lines.
    EXPECT_EQ(l.size(), 2 + 5 + 7 + 2 + 3 + 2 + 2);

    // without products: no 54, 75 nor 88EAN; without entries and exits: no 50
    RIDOzSintegra s;
    // Leaves the sales, so the three records of type 50 that remain are the two groups of invoice
    // 9101 and the one of 9103.
    o.produtos = o.entradas = false;
    exchange::PreencherSintegra(db, emitente, o, s, erros);
    EXPECT_EQ(s.Registros54.Count() + s.Registros75.Count() + s.Registros88Ean.Count(), 0);
    EXPECT_EQ(s.Registros50.Count(), 3);
    o.saidas = false;
    // Fills the same object a second time. The three 50 records of the call before are gone, so
    // filling starts from empty lists and does not add to them.
    exchange::PreencherSintegra(db, emitente, o, s, erros);
    EXPECT_EQ(s.Registros50.Count(), 0);
    // The consumer sales do not depend on the three choices switched off here.
    EXPECT_EQ(s.Registros61.Count(), 2);
}

// A reader of the published layout (Convênio ICMS 57/95, fixed positions), written apart from the
// writer: the file read back must stand on its own.
struct Lido {
    QMap<QString, int> contagem;         // lines per record type
    QMap<QString, int> totais90;         // what the 90 lines declare per type
    // Whole cents in an integer, so the sum over a month is exact and can be compared with
    // equality.
    qint64 centavos50 = 0;               // the 50s' accounting values
    // The rate is not in the key, because a 54 has no document total to pair with by rate. A
    // document with two rates therefore adds the same key twice.
    QStringList chaves50Itens;           // "cnpj|modelo|serie|numero|cfop" of each purchase/sale 50 of model 01/55
    QMultiMap<QString, int> itens54;     // the same key → item number of each 54
    QMap<QString, QString> ncm75;        // product code → NCM
};

// Takes the file apart by position and returns counts, totals and keys for the tests to compare.
// It knows nothing of the writer's record types, so a mistake in them is not repeated here.
Lido lerSintegra(const QString& arquivo)
{
    Lido r;
    // Takes the first and last position of a field, both from 1 and both included: campo(l, 3, 16)
    // reads the fourteen characters from index 2.
    const auto campo = [](const QString& l, int de, int ate) { return l.mid(de - 1, ate - de + 1); };
    for (const QString& l : linhasDe(arquivo)) {
        // Holds for the types these tests generate. A file with one of the longer or shorter 88
        // records would fail here.
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        const QString tipo = l.left(2);
        r.contagem[tipo] += 1;
        if (tipo == QLatin1String("50")) {
            // The field is already in cents, "0000000012109" for 121.09, so the number can be
            // added without scaling.
            r.centavos50 += campo(l, 57, 69).toLongLong();
            const QString modelo = campo(l, 41, 42);
            // Other models, such as the electricity bill 06, have a 50 without items, and their
            // keys would wrongly demand a 54.
            if (modelo == QLatin1String("01") || modelo == QLatin1String("55"))
                r.chaves50Itens << QStringList{campo(l, 3, 16), modelo, campo(l, 43, 45), campo(l, 46, 51), campo(l, 52, 55)}.join('|');
        } else if (tipo == QLatin1String("54")) {
            // Must join the same five parts in the same order as the key of the 50. The positions
            // differ, because a 54 has no registration number, date or state between the CNPJ and
            // the model.
            r.itens54.insert(QStringList{campo(l, 3, 16), campo(l, 17, 18), campo(l, 19, 21), campo(l, 22, 27), campo(l, 28, 31)}.join('|'),
                             campo(l, 35, 37).toInt());
        } else if (tipo == QLatin1String("75")) {
            r.ncm75.insert(campo(l, 19, 32).trimmed(), campo(l, 33, 40).trimmed());
        } else if (tipo == QLatin1String("90")) {
            // Visits positions 31, 41 and so on up to 111, nine totals at most, and stays clear of
            // position 126 with the number of trailer lines.
            for (int p = 31; p + 9 <= 125; p += 10) {
                const QString t = campo(l, p, p + 1);
                if (t.trimmed().isEmpty()) break;
                r.totais90[t] = campo(l, p + 2, p + 9).toInt();
            }
        }
    }
    return r;
}

// Checks the finished file through lerSintegra and not through the records in memory, from rows to
// bytes. Its master rows use codes from 9301 on, apart from those of the suite above.
class SintegraArquivoLido : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = qvrtest::openConnection(QStringLiteral("sintegra")); }
    void SetUp() override
    {
        ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad1; DELETE FROM nota2; DELETE FROM nota1; "
                                  "DELETE FROM vendas2; DELETE FROM vendas1"),
                   {}, db);
        // Product 9304 has a NULL NCM, which the case without NCM relies on. As the rows are kept
        // between runs, they are inserted once and then left alone.
        ExecuteSQL(QStringLiteral(
                       "INSERT INTO fornecedores (codigo, nome, cnpj, inscricao, estado) VALUES "
                       "(9301, 'DISTRIBUIDORA', '33.444.555/0001-66', '444.555.666.777', 'MG') ON CONFLICT (codigo) DO NOTHING;"
                       "INSERT INTO clientes (codigo, nome, pessoa, cpf, cnpj, contribuinte_icms, ie, nome_estado) VALUES "
                       "(9301, 'PADARIA', 'J', '', '44.555.666/0001-77', 1, '555.666.777.888', 'SP') ON CONFLICT (codigo) DO NOTHING;"
                       "INSERT INTO produtos (codigo, nome, un, codigo_ean, ncm) VALUES "
                       "(9301, 'FARINHA', 'KG', '', '11010010'), (9302, 'OLEO', 'UN', '', '15079011'), "
                       "(9303, 'FERMENTO', 'PC', '', '21021090'), (9304, 'AVULSO', 'UN', '', NULL) ON CONFLICT (codigo) DO NOTHING"),
                   {}, db);
        // Complete this time, phone included, so a gap reported in these tests comes from the
        // documents and products and not from the company.
        emitente = {{QStringLiteral("emitente_cnpj"), QStringLiteral("12.345.678/0001-90")},
                    {QStringLiteral("emitente_ie"), QStringLiteral("123.456.789")},
                    {QStringLiteral("emitente_razaosocial"), QStringLiteral("LOJA")},
                    {QStringLiteral("emitente_cidade"), QStringLiteral("SAO PAULO")},
                    {QStringLiteral("emitente_uf"), QStringLiteral("SP")},
                    {QStringLiteral("emitente_telefone"), QStringLiteral("(11) 3333-4444")},
                    {QStringLiteral("responsavel"), QStringLiteral("JOSE")}};
        o.de = QDate(2026, 11, 1);
        o.ate = QDate(2026, 11, 30);
        o.pasta = tmp.path();
        o.hoje = QDate(2026, 12, 2);
    }
    static inline QSqlDatabase db;
    QTemporaryDir tmp;
    QVariantMap emitente;
    exchange::OpcoesSintegra o;
};

// a purchase of model 55 with three items at two rates
const char* const kCompra55 =
    "INSERT INTO entrad1 (numero, emissao, documento, codigo_fornecedor, serie, modelo, total) VALUES "
    "(9301, '2026-11-04', 7001, 9301, 1, '55', 150.00);"
    "INSERT INTO entrad2 (numero, codigo_produto, nome_produto, un, qtd, cfop, cst_icms, icms, base_icms, valor_icms, custo_total) VALUES "
    "(9301, 9301, 'FARINHA', 'KG', 10, 1102, '000', 18, 50, 9, 50), (9301, 9302, 'OLEO', 'UN', 5, 1102, '000', 18, 40, 7.20, 40),"
    "(9301, 9303, 'FERMENTO', 'PC', 2.5, 1102, '000', 12, 60, 7.20, 60);";
// a purchase on a model 01 paper invoice, one item
const char* const kCompra01 =
    "INSERT INTO entrad1 (numero, emissao, documento, codigo_fornecedor, serie, modelo, total) VALUES "
    "(9302, '2026-11-05', 88, 9301, 1, '01', 20.00);"
    "INSERT INTO entrad2 (numero, codigo_produto, nome_produto, un, qtd, cfop, icms, base_icms, valor_icms, custo_total) VALUES "
    "(9302, 9301, NULL, NULL, 4, 1102, 18, 20, 3.60, 20);";
// a purchase on an electricity bill (model 06): its 50 only
const char* const kCompra06 =
    "INSERT INTO entrad1 (numero, emissao, documento, codigo_fornecedor, serie, modelo, total) VALUES "
    "(9303, '2026-11-06', 4321, 9301, 1, '06', 75.50);"
    "INSERT INTO entrad2 (numero, codigo_produto, qtd, cfop, icms, base_icms, valor_icms, custo_total) VALUES "
    "(9303, 9301, 1, 1253, 0, 0, 0, 75.50);";
// an authorised sale of model 55, two items
const char* const kVenda55 =
    "INSERT INTO nota1 (numero, emissao, codigo_cliente, serie, modelo, valor_nota, cstat, status) VALUES "
    "(9301, '2026-11-10', 9301, 1, '55', 33.00, 100, 'Autorizado o uso da NF-e');"
    "INSERT INTO nota2 (numero, codigo_produto, nome_produto, un, cfop, cst_icms, icms, base_icms, valor_icms, qtd, valor_total, "
    "desconto, base_subs, valor_ipi) VALUES (9301, 9301, 'FARINHA', 'KG', 5102, '000', 18, 25, 4.50, 5, 25, 0, 0, 0),"
    "(9301, 9303, 'FERMENTO', 'PC', 5102, '000', 18, 8, 1.44, 1, 8, 0, 0, 0);";
// a day of NFC-e
const char* const kNfceDia =
    "INSERT INTO vendas1 (numero, emissao, np, total, numero_cfe) VALUES "
    "(9301, '2026-11-14', 'N', 12.00, 40), (9302, '2026-11-14', 'N', 8.00, 41);";
// a purchase of a product with no NCM
const char* const kSemNcm =
    "INSERT INTO entrad1 (numero, emissao, documento, codigo_fornecedor, serie, modelo, total) VALUES "
    "(9304, '2026-11-07', 7002, 9301, 2, '55', 9.90);"
    "INSERT INTO entrad2 (numero, codigo_produto, nome_produto, un, qtd, cfop, icms, base_icms, valor_icms, custo_total) VALUES "
    "(9304, 9304, 'AVULSO', 'UN', 1, 1102, 18, 9.90, 1.78, 9.90);";

// Runs each kind of document alone and then all together, and compares the file with counts worked
// out by hand. The last case would show records of one document mixed into another.
TEST_F(SintegraArquivoLido, CompraComItensEProdutosComNcm)
{
    struct Caso {
        const char* nome;
        // The statements to run for this case, in order; the combined case reuses the same texts,
        // so their document numbers must not collide.
        std::vector<const char*> linhas;
        int n50, n54, n75, n61;
        qint64 centavos50;
        // An empty text means that the product must have a line in the file, but with a blank NCM.
        std::map<QString, QString> ncm;  // what each 75 must carry
        int semNcm;                      // gaps listed for products without NCM
    };
    const std::map<QString, QString> todos = {{"9301", "11010010"}, {"9302", "15079011"}, {"9303", "21021090"}};
    // The purchase of model 55 has three items at two rates, 90.00 of goods at 18 and 60.00 at 12,
    // hence two 50 and three 54. In the whole month the seven items name four different products,
    // so there are four 75.
    const std::vector<Caso> casos = {
        {"compra 55 com três itens", {kCompra55}, 2, 3, 3, 0, 15000, todos, 0},
        {"compra modelo 01", {kCompra01}, 1, 1, 1, 0, 2000, {{"9301", "11010010"}}, 0},
        {"conta de energia: só o 50", {kCompra06}, 1, 0, 0, 0, 7550, {}, 0},
        {"venda 55", {kVenda55}, 1, 2, 2, 0, 3300, {{"9301", "11010010"}, {"9303", "21021090"}}, 0},
        {"dia de NFC-e", {kNfceDia}, 0, 0, 0, 1, 0, {}, 0},
        {"produto sem NCM", {kSemNcm}, 1, 1, 1, 0, 990, {{"9304", ""}}, 1},
        {"o mês inteiro", {kCompra55, kCompra01, kCompra06, kVenda55, kNfceDia, kSemNcm}, 2 + 1 + 1 + 1 + 1, 3 + 1 + 2 + 1, 4, 1,
         15000 + 2000 + 7550 + 3300 + 990, {{"9301", "11010010"}, {"9302", "15079011"}, {"9303", "21021090"}, {"9304", ""}}, 1},
    };
    for (const Caso& c : casos) {
        // GoogleTest calls SetUp once per test and not per case, so the rows of the case before
        // must be removed by hand.
        SetUp();
        for (const char* sql : c.linhas) ExecuteSQL(QString::fromUtf8(sql), {}, db);
        QStringList erros;
        const QString arquivo = exchange::GerarSintegra(db, emitente, o, erros);
        const Lido l = lerSintegra(arquivo);
        EXPECT_EQ(l.contagem.value("50"), c.n50) << c.nome;
        EXPECT_EQ(l.contagem.value("54"), c.n54) << c.nome;
        EXPECT_EQ(l.contagem.value("75"), c.n75) << c.nome;
        EXPECT_EQ(l.contagem.value("61"), c.n61) << c.nome;
        EXPECT_EQ(l.centavos50, c.centavos50) << c.nome;
        // the trailer declares what the file holds
        for (const char* t : {"50", "54", "75", "61"}) EXPECT_EQ(l.totais90.value(t), l.contagem.value(t)) << c.nome << " " << t;
        int linhas = 0;
        // Adds up all types read, headers and trailer lines included, because the grand total
        // covers them too.
        for (int n : l.contagem) linhas += n;
        EXPECT_EQ(l.totais90.value("99"), linhas) << c.nome;
        // every 50 of a 01/55 document is followed by its items, numbered from 1
        for (const QString& chave : l.chaves50Itens) {
            QList<int> itens = l.itens54.values(chave);
            // QMultiMap returns the values of one key with the latest insertion first, so they are
            // sorted before the first is taken as the lowest.
            std::sort(itens.begin(), itens.end());
            EXPECT_FALSE(itens.isEmpty()) << c.nome << ": 50 sem 54 " << chave.toStdString();
            // The guard avoids calling first() on an empty list, which is not allowed; the lack of
            // items was already reported above.
            if (!itens.isEmpty()) EXPECT_EQ(itens.first(), 1) << c.nome << " " << chave.toStdString();
        }
        EXPECT_EQ(l.ncm75.size(), int(c.ncm.size())) << c.nome;
        // The fallback "?" keeps a missing product apart from a product whose NCM is blank, since
        // both would otherwise read as an empty text.
        for (const auto& [codigo, ncm] : c.ncm) EXPECT_EQ(l.ncm75.value(codigo, "?"), ncm) << c.nome << " " << codigo.toStdString();
        EXPECT_EQ(erros.filter(QStringLiteral("NCM")).size(), c.semNcm) << c.nome << ": " << erros.join(" / ").toStdString();
    }
}

// An invoice authorised while the file is being made: the file is one picture of the period, the
// invoice either with its 50 and its items or with neither. The product table is held locked between
// the documents' statements and their items' so that the authorisation falls exactly there.
TEST_F(SintegraArquivoLido, NotaAutorizadaDuranteAGeracao)
{
    ExecuteSQL(QString::fromUtf8(kVenda55), {}, db);
    // Complete with its item but not yet authorised, so a single update of its header during the
    // run is enough to make it qualify.
    ExecuteSQL(QStringLiteral(
                   "INSERT INTO nota1 (numero, emissao, codigo_cliente, serie, modelo, valor_nota, cstat, status) VALUES "
                   "(9302, '2026-11-11', 9301, 1, '55', 40.00, 0, 'Em digitação');"
                   "INSERT INTO nota2 (numero, codigo_produto, nome_produto, un, cfop, cst_icms, icms, base_icms, valor_icms, qtd, "
                   "valor_total, desconto, base_subs, valor_ipi) VALUES "
                   "(9302, 9302, 'OLEO', 'UN', 5102, '000', 18, 40, 7.20, 4, 40, 0, 0, 0)"),
               {}, db);
    // A separate connection, because the lock lives as long as its transaction and db must stay
    // free to authorise the invoice meanwhile.
    QSqlDatabase trava = qvrtest::openConnection(QStringLiteral("sintegra_trava"));
    ASSERT_TRUE(trava.transaction());
    // In PostgreSQL this mode conflicts even with a plain SELECT, so the generator stops at its
    // first statement that reads produtos.
    ExecuteSQL(QStringLiteral("LOCK TABLE produtos IN ACCESS EXCLUSIVE MODE"), {}, trava);

    // Written by the generator thread and read after join, which orders the two accesses; no mutex
    // is needed.
    QString arquivo, falha;
    // Atomic because the main thread polls it while the generator is still running.
    std::atomic<bool> terminou{false};
    std::thread gerador([&] {
        {
            // A Qt database connection may be used just in the thread that opened it, so the
            // generator opens its own. The inner block ends the life of g before removeDatabase,
            // which must not find the connection in use.
            QSqlDatabase g = qvrtest::openConnection(QStringLiteral("sintegra_gerador"));
            try {
                QStringList erros;
                arquivo = exchange::GerarSintegra(g, emitente, o, erros);
            } catch (const Exception& x) {
                // An exception that left the thread function would end the whole process, so the
                // message is kept and checked after join.
                falha = x.Message();
            }
            g.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sintegra_gerador"));
        terminou = true;
    });
    // The last argument lets the wait end when the generator finishes without having met the lock,
    // for instance after an early failure. The result is kept and checked later, once the thread
    // has been joined.
    const bool esperou = qvrtest::EsperaBloqueio(db, 1, QString(), [&] { return terminou.load(); });
    // Runs on db outside any transaction opened here, so it takes effect at once, while the
    // generator is still held. The table nota1 is not locked by the other connection.
    ExecuteSQL(QStringLiteral("UPDATE nota1 SET cstat = 100, status = 'Autorizado o uso da NF-e' WHERE numero = 9302"), {}, db);
    // Releases the lock and must come before join, otherwise the generator would wait for the
    // table and this thread for the generator.
    trava.rollback();
    // Comes before the first ASSERT, which returns from the test; destroying a std::thread that is
    // still joinable terminates the program.
    gerador.join();
    trava.close();
    ASSERT_TRUE(esperou);
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();

    const Lido l = lerSintegra(arquivo);
    // Checks the pairing in both directions: an item without its document here, and a document
    // without its items in the next loop.
    for (const QString& chave : l.itens54.uniqueKeys())
        EXPECT_TRUE(l.chaves50Itens.contains(chave)) << "54 sem o 50 do documento: " << chave.toStdString();
    for (const QString& chave : l.chaves50Itens) EXPECT_TRUE(l.itens54.contains(chave)) << "50 sem 54: " << chave.toStdString();
    // The file shows the period as it stood before the update: one document, 33.00 and two items,
    // all of invoice 9301. Invoice 9302 waits for a later file.
    EXPECT_EQ(l.contagem.value("50"), 1);
    EXPECT_EQ(l.centavos50, 3300);
    EXPECT_EQ(l.contagem.value("54"), 2);
}

// A character beyond the code page in the shop's own texts (a symbol pasted into a product's name,
// the company's or the person in charge's) takes the one position it is written in: every line of
// the file keeps the layout's 126 bytes.
TEST_F(SintegraArquivoLido, TextoForaDoCodigoNaoDesalinha)
{
    ExecuteSQL(QString::fromUtf8(kVenda55), {}, db);
    // The symbol lies beyond the first Unicode plane and takes two UTF-16 units in a QString.
    // Replacing unit by unit would give two positions for one character. The accented letter
    // beside it exists in the code page and must survive.
    ExecuteSQL(QStringLiteral("UPDATE nota2 SET nome_produto = :n WHERE numero = 9301 AND codigo_produto = 9303"),
               {{QStringLiteral(":n"), QString::fromUtf8("FERMENTO \U0001F35E BIOL\u00D3GICO")}}, db);
    emitente[QStringLiteral("emitente_razaosocial")] = QString::fromUtf8("LOJA \U0001F6D2 DO BAIRRO");
    emitente[QStringLiteral("responsavel")] = QString::fromUtf8("JOS\u00C9 \U0001F600");
    QStringList erros;
    const QString arquivo = exchange::GerarSintegra(db, emitente, o, erros);
    QByteArray bytes;
    linhasDe(arquivo, &bytes);
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_GT(linhas.size(), 5);
    // Counts bytes, 126 and the CR that the split at LF leaves. The bound skips the empty piece
    // after the last line end.
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i) EXPECT_EQ(linhas[i].size(), 127) << linhas[i].toStdString();
    const Lido l = lerSintegra(arquivo);
    EXPECT_EQ(l.contagem.value("75"), 2);
    EXPECT_EQ(l.ncm75.value(QStringLiteral("9303")), QStringLiteral("21021090"));
    // The three blanks are the two that stood around the symbol and the one that replaced it. The
    // words after it therefore move by a single position, and the name is still padded to 35.
    EXPECT_EQ(Cp1252::decode(linhas[0]).mid(30, 35), QStringLiteral("LOJA   DO BAIRRO").leftJustified(35));
}

// A company without its CNPJ, state registration or state cannot be identified in the file, so
// generation stops with an exception instead of adding to the list of gaps, as it does for a
// missing phone.
TEST_F(SintegraArquivoLido, EmitenteSemIdentidadeRecusado)
{
    struct Caso {
        const char* coluna;
        const char* valor;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"emitente_cnpj", "", "CNPJ do Emitente não informado"},
        {"emitente_cnpj", "00.000.000/0000-00", "CNPJ do Emitente não informado"},
        {"emitente_ie", "", "Inscrição Estadual do Emitente não informada"},
        {"emitente_uf", " ", "UF do Emitente não informada"},
    };
    for (const Caso& c : casos) {
        // A copy for each case, so exactly one column is spoiled at a time and the message can be
        // tied to it.
        QVariantMap e = emitente;
        e[QString::fromLatin1(c.coluna)] = QString::fromLatin1(c.valor);
        QStringList erros;
        try {
            exchange::GerarSintegra(db, e, o, erros);
            ADD_FAILURE() << c.coluna << " '" << c.valor << "' aceito";
        } catch (const Exception& x) {
            EXPECT_TRUE(x.Message().startsWith(QString::fromUtf8(c.mensagem))) << x.Message().toStdString();
        }
        // The refusal must come without leaving a file behind, not even an incomplete one.
        EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty()) << c.coluna;
    }
    // the station's row as it is when the file is made, not as it was at login
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 931;"
                              "INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_ie, emitente_uf) "
                              "VALUES (931, 1, '', '', '')"),
               {}, db);
    EXPECT_EQ(exchange::LerEmitenteSintegra(db, 931).value(QStringLiteral("emitente_cnpj")).toString(), QString());
    ExecuteSQL(QStringLiteral("UPDATE parametros_nota SET emitente_cnpj = '12.345.678/0001-90' WHERE estacao = 931"), {}, db);
    // The second read must show the new number, so the row is fetched from the database on each
    // call and not remembered from the first.
    EXPECT_EQ(exchange::LerEmitenteSintegra(db, 931).value(QStringLiteral("emitente_cnpj")).toString(),
              QStringLiteral("12.345.678/0001-90"));
    // A station without a row gives an empty map and no exception.
    EXPECT_TRUE(exchange::LerEmitenteSintegra(db, 932).isEmpty());
}

}  // namespace sintegra_teste
