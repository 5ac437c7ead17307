// Workbooks read back cell by cell whatever made them (.xlsx by openpyxl, .xls by xlwt, CSV), and
// the import of customers and products from them on PostgreSQL: upserts, skipped rows, the city
// found or not, every failing row listed with its reason.
#include "exchange/planilhas/balanco_semestral.h"
#include "exchange/planilhas/exportacao_planilha.h"
#include "exchange/planilhas/importacao.h"
#include "platform/exception.h"
#include "platform/planilha/leitor_planilha.h"
#include "products/cadastro.h"
#include "shell/funcoes_sql.h"
#include "ftp_standin.h"
#include "support/leitura_zip.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace planilhas_teste {

using platform::LeitorPlanilha;

// A workbook made by an outside writer from a Python literal of rows.
QString fazer(const QTemporaryDir& dir, const char* nome, const char* script)
{
    // The file lands in the test's temporary folder, so QTemporaryDir removes it together with the
    // folder and no run finds a workbook left by an earlier one.
    const QString arquivo = dir.filePath(QString::fromLatin1(nome));
    QProcess p;
    // The program and its arguments go to the process as a list, with no shell between, so quotes
    // and accents in the script arrive untouched. With -c the first argument after the script is
    // sys.argv[1], which is where the scripts save.
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), arquivo});
    // EXPECT and not ASSERT, here and in the other helpers that return a value: a fatal assertion
    // expands to a plain return, which compiles only in a function returning void. After a failure
    // the path still goes back, and the caller's reading then fails too.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return arquivo;
}

// The append calls fill rows 1 to 3; A5 and C5 are then set by address, which leaves row 4 blank
// in the middle of the sheet. A5 is a number of fourteen digits, while C5 is text that merely
// looks like a number. The second sheet is there to show that reading stays on the first.
const char* kXlsx = R"(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(['Codigo', 'Nome', 'Valor', 'Data', 'Ativo'])
ws.append([1, 'Café São João', 12.5, datetime.date(2026, 12, 5), True])
ws.append([2, '  com brancos  ', 1234567.25, datetime.datetime(2026, 1, 2, 13, 30), False])
ws['A5'] = 12345678000190
ws['C5'] = '1.234,50'
outra = wb.create_sheet('Outra')
outra['A1'] = 'nunca lida'
wb.save(sys.argv[1])
)";

// xlwt counts rows and columns from 0 and Celula counts them from 1, so ws.write(1, 2, 12.5) is
// read back as Celula(2, 3). The .xls format stores a date as a plain number, so the cell needs a
// date format for a reader to tell it from a quantity.
const char* kXls = R"(
import sys, datetime, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet('Plan1')
data = xlwt.easyxf(num_format_str='dd/mm/yyyy')
for c, v in enumerate(['Codigo', 'Nome', 'Valor', 'Data']): ws.write(0, c, v)
ws.write(1, 0, 1); ws.write(1, 1, 'Café'); ws.write(1, 2, 12.5); ws.write(1, 3, datetime.date(2026, 12, 5), data)
wb.save(sys.argv[1])
)";

TEST(Planilhas, LidasComoAPlanilhaMostra)
{
    // Celula takes the row first and then the column, both from 1, and gives the cell as text. The
    // expectations below fix that text form, which the imports further down parse again, so a
    // change in it reaches them as well.
    QTemporaryDir dir;
    const LeitorPlanilha x = LeitorPlanilha::Abrir(fazer(dir, "a.xlsx", kXlsx));
    EXPECT_EQ(x.Tipo(), QStringLiteral("xlsx"));
    // The last row is 5 although row 4 holds nothing: a blank row in the middle counts and does
    // not end the sheet.
    EXPECT_EQ(x.UltimaLinha(), 5);
    EXPECT_EQ(x.Celula(2, 2), QStringLiteral("Café São João"));
    // A numeric cell comes out with a decimal comma and no thousands separator, so 12.5 gives
    // "12,5" and 1234567.25 gives "1234567,25". A text cell such as C5 keeps its own dots and
    // comma.
    EXPECT_EQ(x.Celula(2, 3), QStringLiteral("12,5"));
    EXPECT_EQ(x.Celula(2, 4), QStringLiteral("05/12/2026"));
    EXPECT_EQ(x.Celula(2, 5), QStringLiteral("VERDADEIRO"));
    // Blanks around a text survive the reading. Trimming is left to whoever uses the cell, as the
    // product import does with " arroz tipo 1 ".
    EXPECT_EQ(x.Celula(3, 2), QStringLiteral("  com brancos  "));
    EXPECT_EQ(x.Celula(3, 3), QStringLiteral("1234567,25"));
    // The time is shown when the cell has one: 13:30 gives "13:30:00" after the date, while the
    // pure date in row 2 ends at the year.
    EXPECT_EQ(x.Celula(3, 4), QStringLiteral("02/01/2026 13:30:00"));
    EXPECT_EQ(x.Celula(4, 1), QString());
    // Fourteen digits must come out in full. A general conversion from floating point could turn
    // them into an exponent form and ruin a document number typed as a number.
    EXPECT_EQ(x.Celula(5, 1), QStringLiteral("12345678000190"));
    EXPECT_EQ(x.Celula(5, 3), QStringLiteral("1.234,50"));
    // A cell outside the used area reads as an empty string, like the blank one in row 4, so a
    // caller may ask for a column that a short row does not have.
    EXPECT_EQ(x.Celula(9, 9), QString());

    // The same values through the older binary format must give the same texts, so the callers
    // need not know which of the two they were given.
    const LeitorPlanilha b = LeitorPlanilha::Abrir(fazer(dir, "b.xls", kXls));
    EXPECT_EQ(b.Tipo(), QStringLiteral("xls"));
    EXPECT_EQ(b.UltimaLinha(), 2);
    EXPECT_EQ(b.Celula(2, 1), QStringLiteral("1"));
    EXPECT_EQ(b.Celula(2, 2), QStringLiteral("Café"));
    EXPECT_EQ(b.Celula(2, 3), QStringLiteral("12,5"));
    EXPECT_EQ(b.Celula(2, 4), QStringLiteral("05/12/2026"));

    // text by content, whatever its name: ';' in Windows-1252, ',' in UTF-8 with quotes
    // rows of both encodings in one file (a list pasted into another) each keep their accents
    struct Caso {
        // Raw bytes and not a QString, because the encoding is part of what is tested: \xE3 alone
        // is "ã" in Windows-1252, whereas UTF-8 writes that letter as \xC3\xA3.
        QByteArray bytes;
        const char* celula;
        // Left null by the cases that have no third row to check; the loop looks at row 3 when
        // this is set.
        const char* celulaDaLinha3 = nullptr;
    };
    // The second case doubles its inner quotes, which fold into one, and keeps a comma inside the
    // quoted field. In the third, row 2 is UTF-8 and row 3 Windows-1252. Its last literal is split
    // before "car" because c and a are hexadecimal digits and would be swallowed by the \xFA
    // escape.
    const Caso casos[] = {{QByteArray("Codigo;Nome\r\n7;Jo\xE3o;x\r\n"), "João"},
                          {QByteArray("Codigo,Nome\n7,\"Silva, \"\"o velho\"\"\"\n"), "Silva, \"o velho\""},
                          {QByteArray("Codigo;Nome\r\n7;Caf\xC3\xA9 S\xC3\xA3o Jo\xC3\xA3o\r\n8;A\xE7\xFA" "car\r\n"), "Café São João",
                           "Açúcar"}};
    for (const Caso& c : casos) {
        // The text is saved under an .xlsx name on purpose, so a reader that went by the extension
        // would fail here. WriteOnly truncates, so the cases can share one file name.
        QFile f(dir.filePath(QStringLiteral("c.xlsx")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing flushes the buffered bytes to disk; the reader opens the file by name and would
        // otherwise find it short or empty.
        f.close();
        const LeitorPlanilha t = LeitorPlanilha::Abrir(f.fileName());
        EXPECT_EQ(t.Tipo(), QStringLiteral("csv"));
        EXPECT_EQ(t.Celula(2, 1), QStringLiteral("7"));
        EXPECT_EQ(t.Celula(2, 2), QString::fromUtf8(c.celula));
        if (c.celulaDaLinha3) {
            EXPECT_EQ(t.Celula(3, 2), QString::fromUtf8(c.celulaDaLinha3));
        }
    }
    // a broken workbook is named, not taken as text
    QFile f(dir.filePath(QStringLiteral("d.xlsx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first four bytes are the signature of a zip file, which is what an .xlsx is, and the
    // rest is no zip at all. The content therefore claims to be a workbook, and falling back to
    // text would give the user rows of rubbish.
    f.write("PK\x03\x04quebrado");
    f.close();
    try {
        LeitorPlanilha::Abrir(f.fileName());
        // Reached when Abrir returns normally, which makes the missing exception itself a failure.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("d.xlsx"))) << e.Message().toStdString();
    }
}

// A workbook of hostile parts, as a writer of our own makes it: one sheet whose XML is given. Each is
// refused by name or read within bounds, never with a row or column past a sheet's limits, an
// entity expanded or a file of the machine read into a cell.
TEST(Planilhas, PartesHostisRecusadasOuLidasNosLimites)
{
    QTemporaryDir dir;
    // The file really exists and has known content, so the external entity case can tell a refusal
    // from a leak: if the reader followed the entity, the word would show up in the cell.
    const QString segredo = dir.filePath(QStringLiteral("segredo.txt"));
    {
        QFile f(segredo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SEGREDO");
    }
    // Each entity repeats the one before it ten times. From 10 characters in a, b has 100, and so
    // on up to 100,000,000 in h; the cell that uses h ten times would hold 1,000,000,000
    // characters from a sheet of under two kilobytes.
    const QString risos = QStringLiteral(
        "<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>");
    struct Caso {
        const char* nome;
        QString inicio;   // before the root element
        QString linhas;   // inside sheetData
    };
    // A sheet ends at row 1048576 and at column XFD, the 16384th. The third case asks for row
    // 999999999, and the fourth for column ZZZZZZ, which in base 26 letters is 321272406; a table
    // sized from either number would exhaust the memory.
    const Caso casos[] = {
        {"entidades em cascata", risos, QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;</t></is></c></row>")},
        {"entidade externa", QStringLiteral("<!DOCTYPE worksheet [<!ENTITY s SYSTEM \"file://%1\">]>").arg(segredo),
         QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x&s;</t></is></c></row>")},
        {"linha distante", QString(), QStringLiteral("<row r=\"999999999\"><c r=\"A999999999\"><v>1</v></c></row>")},
        {"coluna distante", QString(), QStringLiteral("<row r=\"1\"><c r=\"ZZZZZZ1\"><v>1</v></c></row>")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = dir.filePath(QStringLiteral("hostil.xlsx"));
        // The document type goes between the XML declaration and the root element, the one place
        // where XML accepts it. Elsewhere the part would be refused as malformed and the entities
        // would not be put to the test.
        const QString folha = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + c.inicio +
                              QStringLiteral("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>") +
                              c.linhas + QStringLiteral("</sheetData></worksheet>");
        QProcess p;
        // openpyxl would not write such parts, so zipfile puts together the three that lead to a
        // sheet: the workbook, the relation that gives the sheet's path, and the sheet itself,
        // taken from sys.argv[2]. Mode 'w' replaces the file of the previous case.
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral(R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w')
z.writestr('xl/workbook.xml', '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="P" sheetId="1" r:id="rId1"/></sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
z.writestr('xl/worksheets/sheet1.xml', sys.argv[2])
z.close()
)"), arquivo, folha});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Both outcomes pass: the file may be read, with the bounds below kept, or refused with
        // the usual message. The test does not tie the reader to one of the two for a given case.
        try {
            const LeitorPlanilha l = LeitorPlanilha::Abrir(arquivo);
            // 1048576 is the last row the format allows, so the row 999999999 of the third case
            // must not become the reported end of the sheet.
            EXPECT_LE(l.UltimaLinha(), 1048576);
            EXPECT_FALSE(l.Celula(1, 1).contains(QStringLiteral("SEGREDO")));
            // Far above the real content of these cells and far below the expanded text, so a cell
            // that took even h once, with its 100,000,000 characters, fails here.
            EXPECT_LT(l.Celula(1, 1).size(), 1000);
        } catch (const Exception& e) {
            // The reason after the colon differs from case to case; the file's name before it is
            // what lets the user know which sheet was refused.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não foi possível ler a planilha hostil.xlsx: "))) << e.what();
        }
    }
}

// The connection is shared by the tests of the suite, while googletest builds a new fixture object
// for each test and so gives each its own empty folder. Rows in the database therefore outlive a
// test, which is why the tests delete the codes they use before they insert.
class ImportacaoPlanilhas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = qvrtest::openConnection(QStringLiteral("planilhas")); }
    static inline QSqlDatabase db;
    QTemporaryDir dir;
    // Gives the single value of a query as text. Several columns are checked at once by joining
    // them with '|' in SQL; there one NULL makes the whole result NULL, so a column that may be
    // NULL needs COALESCE.
    static QString texto(const QString& sql) { return funcoes::ValorSQL(sql, {}, db).toString(); }
};

TEST_F(ImportacaoPlanilhas, Clientes)
{
    // Rows are cleared by code and by name, since the codes 777777 to 777779 of the sheet lie
    // outside the range. Customer 9501 is then put in as a person, 'F', so that the import has
    // something to update and a kind to change.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo BETWEEN 9500 AND 9599 OR nome LIKE 'PLANILHA %';"
                                       "INSERT INTO clientes (codigo, nome, pessoa) VALUES (9501, 'ANTIGO', 'F')"),
                        {}, db);
    // The city's name comes from the table itself, so the sheet carries a spelling that exists
    // there. It is put in the sheet in lower case, which makes the lookup prove that it ignores
    // the case.
    const QString cidade = texto(QStringLiteral("SELECT nome_cidade FROM cidades WHERE codigo_cidade = '3550308'"));
    ASSERT_FALSE(cidade.isEmpty());
    // Each data row has its part: 2 updates a customer in all seventeen columns, 3 has blanks for
    // a code, 4 is new, 5 has a date that does not exist, and 6 an e-mail of 70 characters where
    // 60 fit. The bytes are kept in a variable because constData() points into them.
    const QByteArray script = QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['cab'] * 17)
ws.append([9501, 'PLANILHA Um', 'F1', '1133', 'RG', '', '12.345.678/0001-90', '05/12/1990', 'ie1', 'rua a', '1', 'centro', '01001-000', '%1', 'sp', 'a@b.c', 'obs'])
ws.append(['  ', 'PLANILHA ignorada'])
ws.append([777777, 'PLANILHA Dois', '', '', '', '123.456.789-09', '', '', '', '', '', '', '', 'São Paulo', 'SP', '', ''])
ws.append([777778, 'PLANILHA Três', '', '', '', '', '', '31/02/2020'])
ws.append([777779, 'PLANILHA Quatro', '', '', '', '', '', '', '', '', '', '', '', '', '', 'x' * 70])
wb.save(sys.argv[1])
)")
                                 .arg(cidade.toLower())
                                 .toUtf8();
    const LeitorPlanilha p = LeitorPlanilha::Abrir(fazer(dir, "clientes.xlsx", script.constData()));
    const exchange::ResultadoImportacao r = exchange::ImportarClientes(db, p);
    // Of the five data rows, 2 and 4 are written, 5 and 6 fail and 3 has no code. A failing row
    // does not stop the ones around it.
    EXPECT_EQ(r.gravadas, 2);
    // Fatal, because the lines below index the list and would read past its end if a failure were
    // missing. The list itself is printed to show which row behaved otherwise.
    ASSERT_EQ(r.falhas.size(), 2) << r.falhas.join(u'\n').toStdString();
    // Rows are numbered as the user sees them in the sheet, with the heading as row 1, so the
    // fourth data row is "Linha 5".
    EXPECT_TRUE(r.falhas[0].startsWith(QStringLiteral("Linha 5: a data \"31/02/2020\" da coluna nascimento")));
    EXPECT_TRUE(r.falhas[1].startsWith(QStringLiteral("Linha 6: a coluna email aceita até 60 caracteres")));
    EXPECT_TRUE(r.Mensagem().contains(QStringLiteral("2 linha(s) gravada(s), 2 não gravada(s)")));
    // the row without a code stays out, and the message says so
    EXPECT_EQ(r.semCodigo, QList<int>{3});
    EXPECT_TRUE(r.Mensagem().contains(QStringLiteral("1 linha(s) sem código na coluna 1 não foram importadas (linhas 3)")))
        << r.Mensagem().toStdString();
    // the existing customer updated, the city found through the table
    EXPECT_EQ(texto(QStringLiteral("SELECT nome || '|' || pessoa || '|' || endereco || '|' || codigo_cidade || '|' || nome_estado || '|' || "
                                   "nascimento FROM clientes WHERE codigo = 9501")),
              QStringLiteral("PLANILHA Um|J|RUA A|3550308|SP|1990-12-05"));
    // a new one keeps the sheet's code, a CPF makes it a person, the accented city is not found
    EXPECT_EQ(texto(QStringLiteral("SELECT pessoa || '|' || COALESCE(codigo_cidade, '-') FROM clientes WHERE codigo = 777777")),
              QStringLiteral("F|-"));
    // Counted by name, so it also shows that the refused rows 5 and 6 and the codeless row 3 left
    // nothing behind.
    EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM clientes WHERE nome LIKE 'PLANILHA %'")), QStringLiteral("2"));
    // the same sheet again: the same rows updated, none added
    const exchange::ResultadoImportacao outra = exchange::ImportarClientes(db, p);
    EXPECT_EQ(outra.gravadas, 2);
    EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM clientes WHERE nome LIKE 'PLANILHA %'")), QStringLiteral("2"));
}

TEST_F(ImportacaoPlanilhas, ProdutosComEstoqueNoHistorico)
{
    // Product 9601 starts with a stock of 5, so the sheet's 8 is a real change and the history can
    // show both quantities. The other codes are absent and must be created.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo BETWEEN 9601 AND 9609;"
                                       "INSERT INTO produtos (codigo, nome, un, estoque, ativo) VALUES (9601, 'VELHO', 'UN', 5, true)"),
                        {}, db);
    // Cells come both as text, "10,5", and as numbers, 8 and 2, and both kinds must be understood.
    // The rows are shorter than the 25 headings, so the missing cells read as empty. Numbering
    // starts at 1 under the heading, which makes product 9602 sheet row 3.
    const LeitorPlanilha p = LeitorPlanilha::Abrir(fazer(dir, "produtos.xls", R"(
import sys, xlwt
wb = xlwt.Workbook(); ws = wb.add_sheet('p')
for c in range(25): ws.write(0, c, 'cab')
linhas = [[9601, ' arroz tipo 1 ', 'kg', '10,5', '', '15,90', '', '', '', 8],
          [9602, 'feijao', 'un', 'abc'],
          [9603, 'sal', 'un', 2, '', 3, '', '', '', '1,5']]
for r, l in enumerate(linhas, 1):
    for c, v in enumerate(l): ws.write(r, c, v)
wb.save(sys.argv[1])
)"));
    UFuncoesProdutos::Sessao s{QStringLiteral("MARIA"), 1, QStringLiteral("Importação e Exportação de Arquivos")};
    const exchange::ResultadoImportacao r = exchange::ImportarProdutos(db, p, s);
    EXPECT_EQ(r.gravadas, 2);
    ASSERT_EQ(r.falhas.size(), 1);
    // One unreadable number refuses the whole row; the product is not created with that cost left
    // out, as the count at the end confirms.
    EXPECT_EQ(r.falhas[0], QStringLiteral("Linha 3: o valor \"abc\" da coluna custo não é um número"));
    // The casts to numeric(14,2) give the amounts a fixed text form, so 8 compares as 8.00
    // whatever type the column has. The blanks around the name are gone and name and unit are in
    // capitals.
    EXPECT_EQ(texto(QStringLiteral("SELECT nome || '|' || un || '|' || custo::numeric(14,2) || '|' || preco_vista::numeric(14,2) || '|' || "
                                   "estoque::numeric(14,2) FROM produtos WHERE codigo = 9601")),
              QStringLiteral("ARROZ TIPO 1|KG|10.50|15.90|8.00"));
    EXPECT_EQ(texto(QStringLiteral("SELECT (estoque::numeric(14,2))::text FROM produtos WHERE codigo = 9603")), QStringLiteral("1.50"));
    // each change of stock has its history row
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd_antiga::numeric(14,2) || '>' || qtd_nova::numeric(14,2) "
                                   "|| ':' || motivo, ',' ORDER BY codigo_produto) FROM produtos_estoque WHERE codigo_produto IN (9601, 9603)")),
              QStringLiteral("9601:5.00>8.00:Importação de Planilha,9603:0.00>1.50:Importação de Planilha"));
    EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 9602")), QStringLiteral("0"));
}

// A row the registry cannot take is listed in Portuguese, naming what to fix, never in the server's
// words: the code of a product made inactive (the sheet's row is not that product, and the code is
// taken), a value past its column.
TEST_F(ImportacaoPlanilhas, LinhaRecusadaPeloBancoDitaEmPortugues)
{
    // Product 9621 exists but is inactive, so its code cannot be given to a new product although
    // the sheet's row is not about that product.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo BETWEEN 9621 AND 9629;"
                                       "INSERT INTO produtos (codigo, nome, un, ativo) VALUES (9621, 'INATIVO', 'UN', false)"),
                        {}, db);
    QFile f(dir.filePath(QStringLiteral("recusadas.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The row between the two refused ones is good and must be written, which shows that an error
    // from the server does not spoil the rest of the import. The cost in the last row, 1 followed
    // by 18 zeros, reads as a number but does not fit its column.
    f.write("codigo;nome;un;custo;ml;preco_vista\r\n9621;ARROZ;UN;10,00;50;15,00\r\n9622;FEIJAO;UN;7,00;50;10,50\r\n"
            "9623;SAL;UN;1000000000000000000,00;50;2,00\r\n");
    f.close();
    UFuncoesProdutos::Sessao s{QStringLiteral("MARIA"), 1, QStringLiteral("Importação e Exportação de Arquivos")};
    const exchange::ResultadoImportacao r = exchange::ImportarProdutos(db, LeitorPlanilha::Abrir(f.fileName()), s);
    EXPECT_EQ(r.gravadas, 1);
    ASSERT_EQ(r.falhas.size(), 2) << r.falhas.join(u'\n').toStdString();
    // The message brings the code, the name of the product that has it and the two ways out, so
    // the user can act without searching the registry.
    EXPECT_EQ(r.falhas[0], QStringLiteral("Linha 2: o código 9621 é de um produto inativo do cadastro (INATIVO): reative-o "
                                          "no cadastro de produtos ou dê outro código à linha"));
    EXPECT_TRUE(r.falhas[1].startsWith(QStringLiteral("Linha 4: Um número está fora da faixa que o campo comporta.")))
        << r.falhas[1].toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT nome FROM produtos WHERE codigo = 9621")), QStringLiteral("INATIVO"));
    // The two rows are the seeded 9621 and the new 9622. Had 9623 been stored in part before its
    // error, the count would be 3.
    EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo BETWEEN 9621 AND 9629")), QStringLiteral("2"));
}

// A price list in text whose quoted name never closes (a stray quote, or the file cut inside the
// quotes) took every row after it into that one cell: the rows after it were lost and the import told
// fewer rows done. The file is refused naming the line, before anything is written.
TEST_F(ImportacaoPlanilhas, TextoEntreAspasSemFimRecusaOArquivo)
{
    // The range must be empty at the start, as the zero expected after each case would otherwise
    // prove nothing.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo BETWEEN 9611 AND 9619"), {}, db);
    struct Caso {
        const char* nome;
        QByteArray bytes;
        int linha;  // where the quote opened
    };
    // Heading and one good product, shared by both cases. The good row comes before the faulty
    // quote, so an import that wrote while it read would leave 9611 behind.
    const QByteArray cabecalho("codigo;nome;un;custo;ml;preco_vista\r\n9611;ARROZ;UN;10,00;50;15,00\r\n");
    const Caso casos[] = {
        {"aspa a mais", cabecalho + "9612;\"TUBO PVC 1/2;UN;2,00;50;3,00\r\n9613;FEIJAO;UN;7,00;50;10,50\r\n"
                                    "9614;SAL;UN;1,00;100;2,00\r\n",
         3},
        {"cortado dentro das aspas", cabecalho + "9612;\"TUBO PVC 1/2\";UN;2,00;50;3,00\r\n9613;\"FEIJ", 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile f(dir.filePath(QStringLiteral("lista.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        try {
            // The refusal is expected here, at opening, before the import has any rows. The import
            // is called all the same, so that if the file were accepted the failure would show
            // what came of it.
            const LeitorPlanilha p = LeitorPlanilha::Abrir(f.fileName());
            UFuncoesProdutos::Sessao s{QStringLiteral("MARIA"), 1, QStringLiteral("Importação e Exportação de Arquivos")};
            const exchange::ResultadoImportacao r = exchange::ImportarProdutos(db, p, s);
            ADD_FAILURE() << "lida: " << r.Mensagem().toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Não foi possível ler a planilha lista.csv: o texto entre aspas "
                                                              "que começa na linha %1 ").arg(c.linha)))
                << e.Message().toStdString();
        }
        // Outside the try, so it is checked whether or not the file was refused.
        EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo BETWEEN 9611 AND 9619")), QStringLiteral("0"));
    }
}

TEST_F(ImportacaoPlanilhas, ExportacaoVoltaPelaImportacao)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo BETWEEN 9700 AND 9799;"
                                       "INSERT INTO clientes (codigo, nome, pessoa, cnpj, nascimento, email) VALUES "
                                       "(9701, 'EXPORTADO', 'J', '12.345.678/0001-90', '1990-12-05', 'A@B.C')"),
                        {}, db);
    // With the options left as they are, the export takes the customers; the product sheet asks
    // for clientes = false, as the later tests do.
    exchange::OpcoesExportacaoPlanilha o;
    o.pasta = dir.path();
    int ultimo = 0, total = 0;
    // The callback keeps the latest pair it was given, so once the export returns both variables
    // hold the final report, which must have reached the total.
    const QString arquivo = exchange::ExportarPlanilha(db, o, [&](int f, int t) { ultimo = f, total = t; });
    EXPECT_EQ(arquivo, dir.filePath(QStringLiteral("Clientes.xls")));
    EXPECT_EQ(ultimo, total);
    const LeitorPlanilha p = LeitorPlanilha::Abrir(arquivo);
    // The name ends in .xls but the content is xlsx. The reader goes by content and so opens it
    // without trouble.
    EXPECT_EQ(p.Tipo(), QStringLiteral("xlsx"));
    EXPECT_EQ(p.Celula(1, 1), QStringLiteral("CÓDIGO"));
    // Headings are compared letter by letter, with the double blank and the mixed case as they
    // stand. Tidying them would change what a receiver of the file finds.
    EXPECT_EQ(p.Celula(1, 8), QStringLiteral("DATA  nascIMENTO"));
    EXPECT_EQ(p.Celula(1, 17), QStringLiteral("OBSERVAÇÃO"));
    // The export brings the other customers of the table too, so the row of 9701 is not fixed and
    // has to be searched for. Zero means not found, as the data begins at row 2.
    int linha = 0;
    for (int i = 2; i <= p.UltimaLinha(); ++i)
        if (p.Celula(i, 1) == QLatin1String("9701")) linha = i;
    ASSERT_GT(linha, 0);
    EXPECT_EQ(p.Celula(linha, 7), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(p.Celula(linha, 8), QStringLiteral("05/12/1990"));
    // and back: the same customer updated, nothing else changed
    funcoes::ExecuteSQL(QStringLiteral("UPDATE clientes SET nome = 'MUDADO' WHERE codigo = 9701"), {}, db);
    // The workbook was read before the name was changed to MUDADO, so importing it must bring
    // EXPORTADO back. The empty failure list covers the other customers exported as well: what the
    // export writes, the import has to accept.
    const exchange::ResultadoImportacao r = exchange::ImportarClientes(db, p);
    EXPECT_TRUE(r.falhas.isEmpty()) << r.falhas.join(u'\n').toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT nome || '|' || nascimento FROM clientes WHERE codigo = 9701")), QStringLiteral("EXPORTADO|1990-12-05"));
}

TEST_F(ImportacaoPlanilhas, ProdutosDaEmpresaEnviadosComoGravados)
{
    // The sheet carries the sales of the day, so older rows are removed and one sale dated
    // current_date is left with known amounts.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM vendas2; DELETE FROM vendas1; INSERT INTO vendas1 (numero, emissao, total, dinheiro, troco, "
                                       "cartao) VALUES (9701, current_date, 30, 20, 2.5, 10)"),
                        {}, db);
    qvrtest::FtpStandinOptions fo;
    fo.usuario = "loja";
    fo.senha = "s3nha";
    qvrtest::FtpStandin ftp(fo);
    // The server is started before its port is read below; the account it accepts is the one set
    // in the options above.
    ftp.start();
    exchange::OpcoesExportacaoPlanilha o;
    o.clientes = false;
    o.mostraCNPJ = true;
    o.pasta = dir.path();
    o.cnpj = QStringLiteral("12.345.678/0001-90");
    o.razaoSocial = QStringLiteral("LOJA LTDA");
    const QString arquivo = exchange::ExportarPlanilha(db, o);
    // The file takes its name from the digits of the CNPJ, 12.345.678/0001-90 becoming
    // 12345678000190, because a slash could not be part of a file name.
    EXPECT_EQ(arquivo, dir.filePath(QStringLiteral("12345678000190.xls")));
    const LeitorPlanilha p = LeitorPlanilha::Abrir(arquivo);
    EXPECT_EQ(p.Celula(1, 22), QStringLiteral("TOTAL DE VENDAS"));
    EXPECT_EQ(p.Celula(2, 22), QStringLiteral("30"));
    // Cash is shown less the change given: 20 - 2.5 = 17.5. The total and the card amount go in as
    // they were recorded.
    EXPECT_EQ(p.Celula(2, 23), QStringLiteral("17,5"));
    EXPECT_EQ(p.Celula(2, 24), QStringLiteral("10"));
    EXPECT_EQ(p.Celula(2, 25), o.cnpj);
    EXPECT_EQ(p.Celula(2, 26), o.razaoSocial);
    platform::OpcoesFtp conta;
    conta.host = QStringLiteral("127.0.0.1");
    conta.porta = ftp.port();
    conta.usuario = QStringLiteral("loja");
    conta.senha = QStringLiteral("s3nha");
    // The result is a text: empty when the file was sent, otherwise the message for the user. A
    // failure is returned and not thrown, as the wrong password shows further down.
    EXPECT_EQ(exchange::EnviarPlanilhaFtp(conta, arquivo), QString());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto recebidos = ftp.arquivos();
    // Fatal, since at() below throws when the name is missing.
    ASSERT_EQ(recebidos.count("12345678000190.xls"), 1u);
    // Byte by byte, because a transfer in text mode could rewrite line ends and break the zip
    // inside.
    EXPECT_EQ(QByteArray::fromStdString(recebidos.at("12345678000190.xls")), f.readAll());
    conta.senha = QStringLiteral("errada");
    EXPECT_TRUE(exchange::EnviarPlanilhaFtp(conta, arquivo).startsWith(QStringLiteral("não Foi Possivel se Conectar ao Servidor Remoto!")));
    ftp.stop();
}

// Another station exporting to the same file of a shared folder is still writing it aside: this
// export leaves that file alone and puts its own whole workbook in place, nothing of its own left.
TEST_F(ImportacaoPlanilhas, ExportacaoNaoMexeNoArquivoQueOutraEstacaoGrava)
{
    // The obvious side name for the target Clientes.xls. If the export used it for its own
    // writing, it would overwrite or rename the other station's half-written work.
    const QString alheio = dir.filePath(QStringLiteral("Clientes.xls.gravando"));
    {
        QFile f(alheio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("da outra estação");
    }
    exchange::OpcoesExportacaoPlanilha o;
    o.pasta = dir.path();
    const QString arquivo = exchange::ExportarPlanilha(db, o);
    QFile f(alheio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("da outra estação"));
    EXPECT_EQ(LeitorPlanilha::Abrir(arquivo).Celula(1, 1), QStringLiteral("CÓDIGO"));
    // The whole folder is compared, so a side file of this export left under whatever name would
    // appear as a third entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Clientes.xls"), QStringLiteral("Clientes.xls.gravando")}));
}

// Two stations importing the same new customers' codes at once, from CSV files: under the registry's
// lock each code is written once (the later row winning) and no row of either fails on it.
TEST_F(ImportacaoPlanilhas, DuasEstacoesOsMesmosCodigosNovosGravadosUmaVez)
{
    // Removed by name here and again at the end, because other tests count or export customers
    // from the same table.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE nome LIKE 'CONCORRENTE %'"), {}, db);
    const int porEstacao = 15;
    QStringList arquivos;
    for (int e = 0; e < 2; ++e) {
        QByteArray csv("codigo;nome;fantasia\r\n");
        // Both files bring the codes 880000 to 880014; the station's number in the name tells the
        // rows apart. For example, 880003 is "CONCORRENTE 0-3" in one and "CONCORRENTE 1-3" in the
        // other.
        for (int i = 0; i < porEstacao; ++i) csv += QStringLiteral("%1;CONCORRENTE %2-%3;x\r\n").arg(880000 + i).arg(e).arg(i).toUtf8();
        QFile f(dir.filePath(QStringLiteral("estacao%1.csv").arg(e)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
        arquivos << f.fileName();
    }
    // A starting line for the two threads: each raises it once connected and with its file read,
    // then waits for 2. Without it the first import could be over before the second began, and
    // nothing would be contested.
    std::atomic<int> prontas{0};
    // Each thread writes its own element, and the test reads them after the joins, so no lock is
    // needed.
    exchange::ResultadoImportacao r[2];
    std::vector<std::thread> estacoes;
    for (int e = 0; e < 2; ++e)
        estacoes.emplace_back([&, e] {
            // Qt allows a connection to be used only in the thread that created it, so each
            // station opens its own, under its own name.
            const QString nome = QStringLiteral("importa_estacao%1").arg(e);
            {
                QSqlDatabase c = qvrtest::openConnection(nome);
                const LeitorPlanilha p = LeitorPlanilha::Abrir(arquivos[e]);
                ++prontas;
                while (prontas < 2) std::this_thread::yield();
                r[e] = exchange::ImportarClientes(c, p);
                c.close();
            }
            // Called after the inner block has destroyed the QSqlDatabase object, because Qt
            // expects no object to refer to a connection that is being removed.
            QSqlDatabase::removeDatabase(nome);
        });
    for (std::thread& t : estacoes) t.join();
    for (int e = 0; e < 2; ++e) {
        // Both report 15 rows written although 15 customers exist in the end: the station that
        // comes second finds the codes there and its rows become updates, not failures.
        EXPECT_EQ(r[e].gravadas, porEstacao) << e;
        EXPECT_TRUE(r[e].falhas.isEmpty()) << r[e].falhas.join(u'\n').toStdString();
    }
    // Equal counts of codes and rows, "15|15", show that no code was stored twice. The next query
    // shows that the rows kept the sheet's codes and were not given others.
    EXPECT_EQ(texto(QStringLiteral("SELECT count(DISTINCT codigo) || '|' || count(*) FROM clientes WHERE nome LIKE 'CONCORRENTE %'")),
              QStringLiteral("%1|%1").arg(porEstacao));
    EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM clientes WHERE codigo BETWEEN 880000 AND 880099 AND nome LIKE 'CONCORRENTE %'")),
              QString::number(porEstacao));
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE nome LIKE 'CONCORRENTE %'"), {}, db);
}

// Another station's posting holds a customer of the sheet (an NF-e import updating it) and then
// takes the registry's next code for a new one: the sheet's row waits for that customer without
// holding the numbering, so neither is refused as a deadlock and the row updates the customer.
TEST_F(ImportacaoPlanilhas, ClienteSeguradoPorOutraEstacaoSemImpasse)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo = 9550"), {}, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa) VALUES (9550, 'ANTES', 'F')"), {}, db);
    QFile f(dir.filePath(QStringLiteral("cliente.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("codigo;nome\r\n9550;DA PLANILHA\r\n");
    f.close();
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("planilhas_outra_estacao"));
    funcoes::AbreTransaction(outra, funcoes::Isolamento::LeituraConfirmada);
    // The uncommitted update keeps the customer's row locked in PostgreSQL until this transaction
    // ends, which is what the import will run into.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE clientes SET fantasia = 'DA NOTA' WHERE codigo = 9550"), {}, outra);
    exchange::ResultadoImportacao r;
    std::atomic<bool> fim{false};
    // The import needs its own thread because it is going to block on that row, and the test has
    // to go on as the other station that releases it.
    std::thread estacao([&] {
        const QString nome = QStringLiteral("planilhas_importa_cliente");
        {
            QSqlDatabase c = qvrtest::openConnection(nome);
            r = exchange::ImportarClientes(c, LeitorPlanilha::Abrir(f.fileName()));
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
        fim = true;
    });
    // The next step makes sense once the import is really waiting. The check on fim is passed
    // along to tell when the import has already ended, so there is nothing left to wait for.
    EXPECT_TRUE(qvrtest::EsperaBloqueio(db, 1, QString(), [&] { return fim.load(); }));
    bool impasse = false;
    try {
        // The critical step. If the import held the numbering while it waited for the customer,
        // this call would wait for the import and the import for this transaction, and PostgreSQL
        // would cancel one of them as a deadlock.
        funcoes::ProximoCodigoTabela(QStringLiteral("clientes"), QStringLiteral("codigo"), outra);
        funcoes::SalvaTransaction(outra);
    } catch (const std::exception& e) {
        impasse = true;
        ADD_FAILURE() << e.what();
        // Ending the transaction also releases the customer's row; otherwise the import would stay
        // blocked and the join below would not return.
        funcoes::CancelaTransaction(outra);
    }
    // The result is written by the thread, so it may be read after the join and not before.
    estacao.join();
    EXPECT_FALSE(impasse);
    EXPECT_EQ(r.gravadas, 1);
    EXPECT_TRUE(r.falhas.isEmpty()) << r.falhas.join(u'\n').toStdString();
    // The import goes last and its row wins. The sheet has no column beyond the name, so the 'DA
    // NOTA' that the other station had just committed is left blank as well; coalesce makes NULL
    // and empty compare alike.
    EXPECT_EQ(texto(QStringLiteral("SELECT nome || '|' || coalesce(fantasia, '') FROM clientes WHERE codigo = 9550")).toStdString(),
              "DA PLANILHA|");
    outra.close();
}

// A product the registry is saving on another station under the next free code, while a sheet
// brings that code as a new product: the import waits for the registry's numbering and then finds
// the product saved, so the row updates it instead of failing on the repeated code.
TEST_F(ImportacaoPlanilhas, ProdutoNovoEsperaONumeroDoCadastro)
{
    QSqlDatabase cadastro = qvrtest::openConnection(QStringLiteral("planilhas_cadastro"));
    funcoes::AbreTransaction(cadastro, funcoes::Isolamento::LeituraConfirmada);
    // The code is taken inside a transaction that stays open, and the product inserted under it is
    // not yet visible to other connections. That is the moment in which an import would believe
    // the code to be free.
    const qint64 codigo = cadastro::GeraCodigoProduto(cadastro);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, ativo) VALUES (:pCod, 'DO CADASTRO', 'UN', true)"),
                        {{QStringLiteral(":pCod"), codigo}}, cadastro);
    QFile f(dir.filePath(QStringLiteral("produto.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("codigo;nome;un\r\n%1;da planilha;kg\r\n").arg(codigo).toUtf8());
    f.close();
    exchange::ResultadoImportacao r;
    // Zero until the import's connection is up. The thread then stores its PostgreSQL process
    // number, which lets the test look for the locks of that very connection.
    std::atomic<int> pid{0};
    std::thread estacao([&] {
        const QString nome = QStringLiteral("planilhas_importa");
        {
            QSqlDatabase c = qvrtest::openConnection(nome);
            pid = funcoes::ValorSQL(QStringLiteral("SELECT pg_backend_pid()"), {}, c).toInt();
            const LeitorPlanilha p = LeitorPlanilha::Abrir(f.fileName());
            UFuncoesProdutos::Sessao s{QStringLiteral("MARIA"), 1, QStringLiteral("Importação e Exportação de Arquivos")};
            r = exchange::ImportarProdutos(c, p, s);
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    // the import waits on the registry's transaction before it is let go
    bool esperando = false;
    // Asks up to 400 times with 25 ms between, about ten seconds, so a slow machine gets its time
    // while an import that does not wait makes the test fail and not hang.
    for (int i = 0; i < 400 && !esperando; ++i) {
        // pg_locks lists requests as well as locks held; a row with granted false for this process
        // means that it is waiting right now.
        if (pid != 0)
            esperando = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = :pPid AND NOT granted"),
                                          {{QStringLiteral(":pPid"), pid.load()}}, db)
                            .toInt() > 0;
        if (!esperando) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(esperando);
    // Committing makes the product visible and lets the numbering go, and the import, once it
    // continues, finds the code in use.
    funcoes::SalvaTransaction(cadastro);
    estacao.join();
    EXPECT_EQ(r.gravadas, 1);
    EXPECT_TRUE(r.falhas.isEmpty()) << r.falhas.join(u'\n').toStdString();
    // min() serves to get name and unit beside the count in a single row; with a count of 1 they
    // are the product's own values. DA PLANILHA and KG show that the sheet's row updated the one
    // saved by the registry.
    EXPECT_EQ(texto(QStringLiteral("SELECT count(*) || '|' || min(nome) || '|' || min(un) FROM produtos WHERE codigo = %1").arg(codigo))
                  .toStdString(),
              "1|DA PLANILHA|KG");
    // The code was generated and lies in no range that another test clears, so the product and its
    // stock history are removed here.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos_estoque WHERE codigo_produto = :pCod"), {{QStringLiteral(":pCod"), codigo}}, db);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo = :pCod"), {{QStringLiteral(":pCod"), codigo}}, db);
    cadastro.close();
}

// The exported sheets as an outside reader finds them: headings bold, centred and bordered, the
// columns' widths, the day's totals in the currency format, the codes as numbers.
TEST_F(ImportacaoPlanilhas, ExportacaoLidaPorOutroLeitor)
{
    // The amounts are chosen so that cash less change equals the total, 20 - 7.66 = 12.34, and the
    // card is left NULL to see what the sheet shows for it.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM vendas2; DELETE FROM vendas1; INSERT INTO vendas1 (numero, emissao, total, dinheiro, troco, "
                                       "cartao) VALUES (9702, current_date, 12.34, 20, 7.66, NULL);"
                                       "DELETE FROM clientes WHERE codigo = 9703; INSERT INTO clientes (codigo, nome, pessoa) VALUES (9703, 'LIDO', 'F')"),
                        {}, db);
    // The workbook is handed to openpyxl as an open file because it refuses a path ending in .xls
    // by the name alone. Values go through str(), so they compare as text, and the name of the
    // Python type travels beside them to tell a number from a text.
    static const char* script = R"(
import sys, json, openpyxl
# the file keeps the ".xls" name the receiver expects; its content is xlsx
ws = openpyxl.load_workbook(open(sys.argv[1], 'rb')).worksheets[0]
out = {'titulo': ws.title, 'celulas': {}, 'larguras': {}}
for col in 'ABCDHQVWXYZ':
    out['larguras'][col] = ws.column_dimensions[col].width
for ref in ['A1', 'B1', 'H1', 'Q1', 'U1', 'V1', 'Z1', 'V2', 'W2', 'X2', 'A2']:
    c = ws[ref]
    out['celulas'][ref] = {'v': None if c.value is None else str(c.value), 't': type(c.value).__name__, 'negrito': bool(c.font.b),
                           'centro': c.alignment.horizontal, 'borda': c.border.left.style, 'formato': c.number_format}
print(json.dumps(out))
)";
    const auto ler = [&](const QString& arquivo) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), arquivo});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    };
    exchange::OpcoesExportacaoPlanilha o;
    o.pasta = dir.path();
    const QJsonObject c = ler(exchange::ExportarPlanilha(db, o));
    EXPECT_EQ(c[QStringLiteral("titulo")].toString(), QStringLiteral("clientes"));
    const auto cel = [](const QJsonObject& j, const char* ref, const char* campo) {
        // by value: a reference into the temporary objects would outlive them
        return j.value(QStringLiteral("celulas")).toObject().value(QString::fromLatin1(ref)).toObject().value(QString::fromLatin1(campo));
    };
    // Gives 0 when the column is missing from the JSON, which the comparisons with the real widths
    // then reject.
    const auto largura = [](const QJsonObject& j, const char* col) { return j[QStringLiteral("larguras")].toObject()[QString::fromLatin1(col)].toDouble(); };
    struct Titulo {
        const char* ref;
        const char* texto;
        const char* coluna;
        double largura;
    };
    for (const Titulo& t : {Titulo{"A1", "CÓDIGO", "A", 22}, Titulo{"B1", "NOME / RAZÃO SOCIAL", "B", 45}, Titulo{"H1", "DATA  nascIMENTO", "H", 18},
                            Titulo{"Q1", "OBSERVAÇÃO", "Q", 40}}) {
        SCOPED_TRACE(t.ref);
        EXPECT_EQ(cel(c, t.ref, "v").toString(), QString::fromUtf8(t.texto));
        EXPECT_TRUE(cel(c, t.ref, "negrito").toBool());
        EXPECT_EQ(cel(c, t.ref, "centro").toString(), QStringLiteral("center"));
        EXPECT_FALSE(cel(c, t.ref, "borda").isNull());
        // the reader adds the padding the writer puts on each width
        EXPECT_NEAR(largura(c, t.coluna), t.largura, 1.0);
    }
    // Column V is where the product sheet starts the day's totals; the customers' sheet must stop
    // before it.
    EXPECT_TRUE(cel(c, "V1", "v").isNull());
    // A code written as text would come back as str; as a number it sorts and compares as one in a
    // spreadsheet.
    EXPECT_EQ(cel(c, "A2", "t").toString(), QStringLiteral("int"));

    // The same options object is reused for the products, so folder and remaining settings are
    // those of the first export.
    o.clientes = false;
    o.mostraCNPJ = true;
    o.cnpj = QStringLiteral("12.345.678/0001-90");
    o.razaoSocial = QStringLiteral("LOJA LTDA");
    const QJsonObject p = ler(exchange::ExportarPlanilha(db, o));
    EXPECT_EQ(cel(p, "U1", "v").toString(), QStringLiteral("CÓDIGO FABRICANTE"));
    EXPECT_EQ(cel(p, "Z1", "v").toString(), QStringLiteral("RAZÃO SOCIAL"));
    EXPECT_TRUE(cel(p, "Z1", "negrito").toBool());
    EXPECT_NEAR(largura(p, "C"), 45, 1.0);
    EXPECT_NEAR(largura(p, "V"), 16, 1.0);
    EXPECT_EQ(cel(p, "V2", "v").toString(), QStringLiteral("12.34"));
    EXPECT_EQ(cel(p, "W2", "v").toString(), QStringLiteral("12.34"));
    // A NULL card amount is written as the number 0, and the cell keeps the currency format like
    // its neighbours.
    EXPECT_EQ(cel(p, "X2", "v").toString(), QStringLiteral("0"));
    // The format has two parts separated by a semicolon; the second is for negative amounts, which
    // appear in parentheses.
    for (const char* ref : {"V2", "W2", "X2"})
        EXPECT_EQ(cel(p, ref, "formato").toString(), QStringLiteral("\"R$ \"#,##0.00_);(\"R$ \"#,##0.00)")) << ref;
}

}  // namespace planilhas_teste

namespace balanco_semestral_teste {

using namespace planilhas_teste;

// What an outside reader finds in the half-year workbook, as JSON.
QJsonObject lidoPorOpenpyxl(const QString& arquivo)
{
    // Loaded without data_only, so a formula cell gives its text, such as =SUM(C4:C7), and not a
    // result. The background is reported for solid fills alone and is null otherwise, which the
    // table of expectations relies on.
    static const char* script = R"(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
out = {'abas': wb.sheetnames, 'mescladas': [str(r) for r in ws.merged_cells.ranges],
       'altura1': ws.row_dimensions[1].height, 'celulas': {}}
for ref in ['A1','B1','C1','D1','E1','F1','G1','A3','A4','A7','A8','A9','A12','A13','A15','A16','B4','D4','B5','B6',
            'B7','B8','C8','E9','F10','F13','G12','B15','G15','G53','H1']:
    c = ws[ref]
    fundo = c.fill.fgColor.rgb if c.fill and c.fill.fill_type == 'solid' else None
    out['celulas'][ref] = {'v': None if c.value is None else str(c.value), 'negrito': bool(c.font.b),
                           'fundo': fundo, 'formato': c.number_format, 'borda': c.border.left.style}
print(json.dumps(out))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), arquivo});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The sales are inserted once for the suite, since its tests just read them; each test still gets
// its own folder for the workbooks it writes.
class BalancoSemestralTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = qvrtest::openConnection(QStringLiteral("balanco_semestral"));
        // The year 2031 is emptied before it is filled, so the sums below come from these twelve
        // sales alone and a second run does not double them.
        funcoes::ExecuteSQL(
            QStringLiteral(
                "DELETE FROM vendas1 WHERE emissao BETWEEN '2031-01-01' AND '2031-12-31';"
                "INSERT INTO vendas1 (numero, emissao, lancado, np, tipo, total, dinheiro, troco, cartao, tipo_cartao, "
                "tipo_cartao_credito, outros, cheque_bom, cheque_pre) VALUES "
                // January: cash less change, a sale without change, one not posted
                "(97001, '2031-01-05', 'S', 'N', 'V', 90, 100, 10, NULL, NULL, NULL, NULL, NULL, NULL),"
                "(97002, '2031-01-20', 'S', 'N', 'V', 50, 50, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                "(97003, '2031-01-21', 'N', 'N', 'V', 1000, 1000, 0, NULL, NULL, NULL, NULL, NULL, NULL),"
                // February: the three card kinds
                "(97004, '2031-02-01', 'S', 'N', 'V', 20, NULL, NULL, 20, 'D', NULL, NULL, NULL, NULL),"
                "(97005, '2031-02-02', 'S', 'N', 'V', 40, NULL, NULL, 40, 'C', 'V', NULL, NULL, NULL),"
                "(97006, '2031-02-03', 'S', 'N', 'V', 60.50, NULL, NULL, 60.50, 'C', 'P', NULL, NULL, NULL),"
                // March: change taken off here too
                "(97007, '2031-03-31', 'S', 'N', 'V', 25, 30, 5, NULL, NULL, NULL, NULL, NULL, NULL),"
                // April: store credit, part paid in cash, the rest unset
                "(97008, '2031-04-10', 'S', 'N', 'P', 200, 50, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                // May: deposits, one fiscal and one not
                "(97009, '2031-05-10', 'S', 'P', 'V', 70, NULL, NULL, NULL, NULL, NULL, 70, NULL, NULL),"
                "(97010, '2031-05-11', 'S', 'N', 'V', 30, NULL, NULL, NULL, NULL, NULL, 30, NULL, NULL),"
                // June: cheques; July: the other half
                "(97011, '2031-06-30', 'S', 'N', 'V', 33.33, NULL, NULL, NULL, NULL, NULL, NULL, 11.11, 22.22),"
                "(97012, '2031-07-01', 'S', 'N', 'V', 999, 999, 0, NULL, NULL, NULL, NULL, NULL, NULL)"),
            db);
    }
    static inline QSqlDatabase db;
    QTemporaryDir dir;
};

TEST_F(BalancoSemestralTeste, ValoresDoMesComTrocoECrediario)
{
    using exchange::FiltroCupomSemestral;
    // The months are indexed from 0 within the half asked for: meses[0] is January in the first
    // half and July in the second.
    const exchange::BalancoSemestral b = exchange::ConsultarBalancoSemestral(db, 2031, 1, FiltroCupomSemestral::Todos);
    const auto& m = b.meses;
    // January is 100 - 10 from the first sale plus 50 from the second, whose change is NULL and
    // must count as zero rather than make the sum NULL. The 1000 of the sale not posted stays out.
    EXPECT_EQ(m[0].dinheiro.toString(2), QStringLiteral("140.00"));
    // February tells the cards apart by two columns: 'D' is debit, while 'C' is split into at
    // sight with 'V' and in instalments with 'P'.
    EXPECT_EQ(m[1].debito.toString(2), QStringLiteral("20.00"));
    EXPECT_EQ(m[1].creditoVista.toString(2), QStringLiteral("40.00"));
    EXPECT_EQ(m[1].creditoPrazo.toString(2), QStringLiteral("60.50"));
    // 30 less 5 of change. The sale is dated 31 March, so it also checks that the month's last day
    // is included.
    EXPECT_EQ(m[2].dinheiro.toString(2), QStringLiteral("25.00"));
    // Store credit is what was left unpaid: the total of 200 less the 50 in cash, which is counted
    // as cash in the same month.
    EXPECT_EQ(m[3].crediario.toString(2), QStringLiteral("150.00"));
    EXPECT_EQ(m[3].dinheiro.toString(2), QStringLiteral("50.00"));
    EXPECT_EQ(m[4].outros.toString(2), QStringLiteral("100.00"));
    EXPECT_EQ(m[5].chequeVista.toString(2), QStringLiteral("11.11"));
    EXPECT_EQ(m[5].chequePre.toString(2), QStringLiteral("22.22"));
    EXPECT_EQ(exchange::ConsultarBalancoSemestral(db, 2031, 1, FiltroCupomSemestral::CupomFiscal).meses[4].outros.toString(2),
              QStringLiteral("30.00"));
    EXPECT_EQ(exchange::ConsultarBalancoSemestral(db, 2031, 1, FiltroCupomSemestral::CupomNaoFiscal).meses[4].outros.toString(2),
              QStringLiteral("70.00"));
    const exchange::BalancoSemestral s = exchange::ConsultarBalancoSemestral(db, 2031, 2, FiltroCupomSemestral::Todos);
    // The sale of 1 July appears in the second half, and that of 30 June in the first, so the
    // border between the two neither loses nor repeats a day.
    EXPECT_EQ(s.meses[0].dinheiro.toString(2), QStringLiteral("999.00"));
    // December has no sales and must give a zero, not a missing value, because the workbook writes
    // a number in that cell.
    EXPECT_TRUE(s.meses[5].dinheiro.isZero());

    // the texts the form's combo boxes may hold
    EXPECT_EQ(exchange::SemestreDoTexto(QStringLiteral("1")), 1);
    // "3" is no half of the year and falls to the second one, without an error.
    EXPECT_EQ(exchange::SemestreDoTexto(QStringLiteral("3")), 2);
    EXPECT_EQ(exchange::AnoDoTexto(QStringLiteral(" 2024 ")), 2024);
    // A year that does not parse gives an empty result, where " 2024 " is accepted once its blanks
    // are removed.
    EXPECT_FALSE(exchange::AnoDoTexto(QStringLiteral("20x4")));
    EXPECT_EQ(exchange::MesesDoSemestre(2)[0], QStringLiteral("JULHO"));
    EXPECT_EQ(exchange::MesesDoSemestre(1)[2], QStringLiteral("MARÇO"));
}

// The same for the half-year overview: the file another station is writing aside stays its own.
TEST_F(BalancoSemestralTeste, GravacaoNaoMexeNoArquivoQueOutraEstacaoGrava)
{
    const QString arquivo = dir.filePath(exchange::NomeArquivoBalancoSemestral(2031, 1));
    {
        QFile f(arquivo + QStringLiteral(".gravando"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("da outra estação");
    }
    // The target shares its folder with the other station's side file, whose name is the target's
    // plus ".gravando"; the writing must not pass through that name.
    exchange::GravarBalancoSemestral(exchange::ConsultarBalancoSemestral(db, 2031, 1, exchange::FiltroCupomSemestral::Todos), arquivo);
    QFile f(arquivo + QStringLiteral(".gravando"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("da outra estação"));
    // Two files in all: the finished workbook and the foreign side file, which means that nothing
    // of this writing was left over.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(LeitorPlanilha::Abrir(arquivo).Tipo(), QStringLiteral("xlsx"));
}

TEST_F(BalancoSemestralTeste, PlanilhaLidaPorOutroLeitor)
{
    const QString arquivo = dir.filePath(exchange::NomeArquivoBalancoSemestral(2031, 1));
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("VisaoSemestral_2031_1.xlsx")));
    exchange::GravarBalancoSemestral(exchange::ConsultarBalancoSemestral(db, 2031, 1, exchange::FiltroCupomSemestral::Todos), arquivo);
    // The complement of the previous test: with no other station around, no such side file may
    // remain beside the finished workbook.
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".gravando")));
    const QJsonObject o = lidoPorOpenpyxl(arquivo);
    EXPECT_EQ(o[QStringLiteral("abas")].toArray().at(0).toString(), QStringLiteral("VISÃO GERAL"));
    EXPECT_EQ(o[QStringLiteral("mescladas")].toArray(), QJsonArray{QStringLiteral("A16:G17")});
    EXPECT_EQ(o[QStringLiteral("altura1")].toDouble(), 51.0);
    const QJsonObject c = o[QStringLiteral("celulas")].toObject();
    // A reference absent from the JSON gives a null value, just like an empty cell, so a cell to
    // be checked as empty must also be listed in the script.
    const auto v = [&](const char* ref, const char* campo) { return c.value(QString::fromLatin1(ref)).toObject().value(QString::fromLatin1(campo)); };
    // One row for each cell checked. Values are compared as the text of Python's str(), so 140 has
    // no decimals and 22.22 has a dot; backgrounds are in ARGB, with FF in front for full opacity.
    struct Esperado {
        const char* ref;
        const char* valor;  // nullptr: empty
        bool negrito;
        const char* fundo;  // nullptr: none
    } casos[] = {
        {"A1", nullptr, true, nullptr},         {"B1", "JANEIRO", true, "FF008000"}, {"C1", "FEVEREIRO", true, "FF00FF00"},
        {"D1", "MARÇO", true, "FFFF8000"},      {"E1", "ABRIL", true, "FFFFFF00"},   {"F1", "MAIO", true, nullptr},
        {"G1", "JUNHO", false, "FFFF0000"},     {"A3", "VENDAS", true, nullptr},     {"A4", "Dinheiro", false, nullptr},
        {"A7", "Cartão de Crédito a prazo", false, nullptr},                         {"A8", "SUBTOTAL A VISTA", true, "FFAFEBB4"},
        {"A9", "Crediario", false, nullptr},    {"A12", "Cheque pre", false, nullptr}, {"A13", "SUBTOTAL A PRAZO", true, "FFAFEBB4"},
        {"A15", "TOTAL GERAL DE VENDAS", true, nullptr},                             {"A16", nullptr, false, "FF008000"},
        {"B4", "140", false, nullptr},          {"D4", "25", false, nullptr},        {"B5", "0", false, nullptr},
        {"C8", "=SUM(C4:C7)", false, "FFAFEBB4"}, {"E9", "150", false, nullptr},     {"F10", "100", false, nullptr},
        {"F13", "=SUM(F9:F12)", false, "FFAFEBB4"}, {"G12", "22.22", false, nullptr}, {"G15", "=G8+G13", false, nullptr},
        {"G53", nullptr, false, nullptr},
    };
    for (const Esperado& e : casos) {
        SCOPED_TRACE(e.ref);
        // Subtotals and the grand total are expected as formulas, such as =G8+G13, so they follow
        // when the user changes an amount in the sheet. The strings are converted to std::string
        // so that a mismatch prints readable text.
        if (e.valor) EXPECT_EQ(v(e.ref, "v").toString().toStdString(), e.valor);
        else EXPECT_TRUE(v(e.ref, "v").isNull());
        EXPECT_EQ(v(e.ref, "negrito").toBool(), e.negrito);
        if (e.fundo) EXPECT_EQ(v(e.ref, "fundo").toString().toStdString(), e.fundo);
        else EXPECT_TRUE(v(e.ref, "fundo").isNull());
        // Checked for the blank cells too, down to G53, because the grid is drawn beyond the
        // filled rows.
        EXPECT_EQ(v(e.ref, "borda").toString(), QStringLiteral("thin"));
    }
    EXPECT_EQ(v("B4", "formato").toString(), QStringLiteral("\"R$ \"#,##0.00_);(\"R$ \"#,##0.00)"));
    // The grand total must carry the same currency format as the amounts above it, whatever that
    // format is.
    EXPECT_EQ(v("B15", "formato").toString(), v("B4", "formato").toString());
    // H is the first column after June, so the absence of a border shows that the grid ends with
    // the six months.
    EXPECT_TRUE(v("H1", "borda").isNull());
}

}  // namespace balanco_semestral_teste
