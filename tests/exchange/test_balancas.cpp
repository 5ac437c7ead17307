// The scale files: each line by position, the two promotion rules, the recipes' numbering, the
// products that do not fit, and the products read from the rows.
#include "exchange/balancas/balancas.h"
#include "platform/cp1252.h"
#include "platform/exception.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace balancas_teste {

using namespace exchange;

// Prices are passed as text, so a value such as 0.999 reaches Decimal without first becoming a
// binary double.
Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// Base product for the tests: the shelf life is 5 days, which the lines print as "005", and the
// recipe and promotion fields stay as the struct leaves them. A test that needs them sets them
// afterwards. The name is read as UTF-8 because several names here carry accents.
ProdutoBalanca produto(qint64 codigo, const char* nome, const char* un, const char* preco)
{
    ProdutoBalanca p;
    p.codigo = codigo;
    p.nome = QString::fromUtf8(nome);
    p.un = QString::fromLatin1(un);
    p.precoVista = dec(preco);
    p.validade = 5;
    return p;
}

TEST(Balancas, LinhasPorPosicao)
{
    // The blanks around the name and the lower-case "kg " are deliberate input. The Filizola line
    // is expected to drop the leading blanks while the Toledo line keeps them, and the unit must
    // still be taken as sold by weight.
    ProdutoBalanca queijo = produto(123, "  QUEIJO MUSSARELA FATIADO ESPECIAL  ", "kg ", "12.50");
    queijo.receita = QStringLiteral("LEITE, SAL");
    // 0.999 exercises the rounding to cents: the price field must read 0000100, that is 1.00, and
    // not 0000099.
    ProdutoBalanca pao = produto(7, "PÃO DE QUEIJO RECHEADO COM CATUPIRY", "UN", "0.999");
    pao.validade = 120;
    const std::vector<ProdutoBalanca> ps{queijo, pao};
    const QDate hoje(2026, 12, 5);

    const QStringList cad = LinhasCadtxt(ps, hoje);
    ASSERT_EQ(cad.size(), 2);
    // Widths are 6 for the code, 1 for the unit letter (P for kg, U for UN), 22 for the name, 7
    // for the price in cents and 3 for the shelf life, 39 in all. The name is cut at 22, so
    // "FATIADO" ends as "FATIA".
    EXPECT_EQ(cad[0].toStdString(), "000123P" "QUEIJO MUSSARELA FATIA" "0001250" "005");
    EXPECT_EQ(cad[1].toStdString(), QStringLiteral("000007UPÃO DE QUEIJO RECHEADO0000100120").toStdString());
    for (const QString& l : cad) EXPECT_EQ(l.size(), 39);

    const QStringList set = LinhasSetortxt(ps);
    EXPECT_EQ(set[0].toStdString(), "GERAL       " "000123" "0000" "000");

    const QStringList tol = LinhasTxitens(ps, hoje, false);
    // The fixed part is 4 + 1 + 6 + 6 + 3 = 20 positions, then two name fields of 25 and the
    // closing "0001", 74 in all. The price has 6 digits here against 7 in the Filizola line. The
    // recipe follows unpadded, so only a product without one gives a line of exactly 74.
    EXPECT_EQ(tol[0].toStdString(), "0100" "0" "000123" "001250" "005" "  QUEIJO MUSSARELA FATIAD" "O ESPECIAL               " "0001"
                                    "LEITE, SAL");
    // a name of over 25 characters: the rest in the second field, blank-filled
    EXPECT_EQ(tol[1].mid(20, 25), QStringLiteral("PÃO DE QUEIJO RECHEADO CO"));
    EXPECT_EQ(tol[1].mid(45, 25), QStringLiteral("M CATUPIRY               "));
    EXPECT_EQ(tol[1].mid(4, 1), QStringLiteral("1"));
    EXPECT_EQ(tol[1].size(), 74);
}

TEST(Balancas, ReceitasNumeradasSoEntreAsQueTem)
{
    std::vector<ProdutoBalanca> ps;
    for (int i = 1; i <= 5; ++i) {
        ProdutoBalanca p = produto(i, "P", "KG", "1");
        // Products 2 and 3 have no recipe, so code and recipe number drift apart: product 5 is the
        // third with a recipe and must get 000003. Numbering by place in the product list would
        // give 000005.
        if (i != 2 && i != 3) p.receita = QStringLiteral(" receita %1").arg(i);
        ps.push_back(p);
    }
    const QStringList r = LinhasRecAss(ps);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].toStdString(), "            000001000001 receita 1@");
    EXPECT_EQ(r[2].toStdString(), "            000005000003 receita 5@");
}

TEST(Balancas, PromocoesDeCadaBalanca)
{
    ProdutoBalanca p = produto(1, "P", "KG", "10");
    p.precoPromocao = dec("8");
    p.inicioPromocao = QDate(2026, 12, 1);
    p.fimPromocao = QDate(2026, 12, 10);
    struct Caso {
        QDate dia;
        bool amanha;
        const char* filizola;
        const char* toledo;
    };
    // The promotion runs from 1 to 10 December with both ends included. With the tomorrow flag, 30
    // November is judged as 1 December and Toledo already gives 8. PrecoFilizola takes no such
    // flag, so it still gives 10 that day.
    const Caso casos[] = {
        {QDate(2026, 12, 5), false, "8", "8"},
        {QDate(2026, 12, 11), false, "10", "10"},
        {QDate(2026, 11, 30), false, "10", "10"},
        {QDate(2026, 11, 30), true, "10", "8"},   // the Toledo file for tomorrow's prices
        {QDate(2026, 12, 10), false, "8", "8"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(PrecoFilizola(p, c.dia), dec(c.filizola)) << c.dia.toString().toStdString();
        EXPECT_EQ(PrecoToledo(p, c.dia, c.amanha), dec(c.toledo)) << c.dia.toString().toStdString() << c.amanha;
    }
    // no end date: no promotion on either; no start: Toledo counts it as long begun
    p.fimPromocao = QDate();
    EXPECT_EQ(PrecoFilizola(p, QDate(2026, 12, 5)), dec("10"));
    EXPECT_EQ(PrecoToledo(p, QDate(2026, 12, 5), false), dec("10"));
    // With the end date back and the start removed, the two rules part: Filizola needs both dates
    // and stays at 10, while Toledo needs only the end and gives 8.
    p.fimPromocao = QDate(2026, 12, 10);
    p.inicioPromocao = QDate();
    EXPECT_EQ(PrecoFilizola(p, QDate(2026, 12, 5)), dec("10"));
    EXPECT_EQ(PrecoToledo(p, QDate(2026, 12, 5), false), dec("8"));
}

TEST(Balancas, ArquivosInteirosOuNenhum)
{
    QTemporaryDir tmp;
    // The valid product comes first, so an exporter that wrote lines as it went would already have
    // output when it met the seven-digit code.
    std::vector<ProdutoBalanca> ps{produto(1, "ARROZ", "KG", "5"), produto(1234567, "FEIJÃO", "KG", "7")};
    for (bool toledo : {false, true}) {
        try {
            if (toledo) ExportarToledo(ps, tmp.path(), QDate(2026, 12, 5), false);
            else ExportarFilizola(ps, tmp.path(), QDate(2026, 12, 5));
            ADD_FAILURE() << "um código de 7 dígitos foi aceito";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("1234567 - FEIJÃO: o código tem mais de 6 dígitos"))) << e.Message().toStdString();
        }
    }
    // Checked after both exporters have failed in the same folder: neither may leave a file, not
    // even one holding just the valid product.
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
    // a missing folder is named
    try {
        ExportarToledo({}, tmp.filePath(QStringLiteral("Toledo")), QDate(2026, 12, 5), false);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), MensagemPastaBalanca(tmp.filePath(QStringLiteral("Toledo"))));
    }
    // no scale products: empty files all the same
    ExportarFilizola({}, tmp.path(), QDate(2026, 12, 5));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 3);
    // Drops the seven-digit product; the remaining one has no recipe, so its record is the bare 74
    // bytes plus CR LF.
    ps.pop_back();
    ExportarToledo(ps, tmp.path(), QDate(2026, 12, 5), false);
    QFile f(tmp.filePath(QStringLiteral("TXITENS.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.endsWith("0001\r\n"));
    EXPECT_EQ(b.size(), 74 + 2);
}

// The shelf life takes three positions of both files: one of four digits, or negative, would move
// every field after it (the Toledo name, the recipe) and the scale would read another product.
TEST(Balancas, ValidadeQueNaoCabeNaoGeraArquivo)
{
    struct Caso {
        int validade;
        bool cabe;
    };
    // The limits of a three-digit field: 0 and 999 are the last values that fit, 1000 and -1 the
    // first that do not.
    const Caso casos[] = {{0, true}, {999, true}, {1000, false}, {1095, false}, {-1, false}};
    for (const Caso& c : casos)
        for (bool toledo : {false, true}) {
            // A new folder for each combination, since a file left by an earlier accepted case
            // would break the check that a refused export writes nothing.
            QTemporaryDir tmp;
            ProdutoBalanca p = produto(42, "MEL", "KG", "5");
            p.validade = c.validade;
            const std::vector<ProdutoBalanca> ps{produto(1, "ARROZ", "KG", "5"), p};
            try {
                if (toledo) ExportarToledo(ps, tmp.path(), QDate(2026, 12, 5), false);
                else ExportarFilizola(ps, tmp.path(), QDate(2026, 12, 5));
                EXPECT_TRUE(c.cabe) << c.validade << " aceita, toledo=" << toledo;
                QFile f(tmp.filePath(toledo ? QStringLiteral("TXITENS.TXT") : QStringLiteral("CADTXT.TXT")));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                // Splitting at the line feed leaves the carriage return on each piece, hence the +
                // 1, and an empty last piece, which is skipped.
                for (const QByteArray& l : f.readAll().split('\n'))
                    if (!l.isEmpty()) EXPECT_EQ(l.size(), toledo ? 74 + 1 : 39 + 1) << l.toStdString();
            } catch (const Exception& e) {
                EXPECT_FALSE(c.cabe) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QStringLiteral("42 - MEL: a validade (%1 dias) não cabe no arquivo da balança")
                                                     .arg(c.validade)))
                    << e.Message().toStdString();
                EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
            }
        }
}

// The three Filizola files are one set the scale's software reads together: one that cannot be
// written (its name taken by a folder here) leaves the earlier set whole, none of it replaced.
TEST(Balancas, ConjuntoFilizolaInteiroOuOAnterior)
{
    QTemporaryDir tmp;
    const std::vector<ProdutoBalanca> antes{produto(1, "ARROZ", "KG", "5")};
    ExportarFilizola(antes, tmp.path(), QDate(2026, 12, 5));
    // A file that cannot be opened yields a marker text, so a file lost in the failed export
    // compares as different from its earlier content.
    const auto ler = [&](const char* nome) {
        QFile f(tmp.filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    };
    const QByteArray cadAntes = ler("CADTXT.TXT"), setorAntes = ler("SETORTXT.TXT");
    ASSERT_TRUE(QFile::remove(tmp.filePath(QStringLiteral("REC_ASS.TXT"))));
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("REC_ASS.TXT")));
    // The new price and the second product would change both surviving files, so equal content
    // afterwards proves that neither was replaced.
    const std::vector<ProdutoBalanca> depois{produto(1, "ARROZ", "KG", "6"), produto(2, "FEIJAO", "KG", "7")};
    EXPECT_THROW(ExportarFilizola(depois, tmp.path(), QDate(2026, 12, 5)), Exception);
    EXPECT_EQ(ler("CADTXT.TXT"), cadAntes);
    EXPECT_EQ(ler("SETORTXT.TXT"), setorAntes);
    // The folder named REC_ASS.TXT is not counted by QDir::Files, which leaves CADTXT.TXT and
    // SETORTXT.TXT.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 2);  // no temporary left behind
}

// A CR LF, a TAB or a NUL typed into a name or a recipe never starts a false record: every file of
// both scales holds one line per record, each of its layout's width.
TEST(Balancas, ControlesNaoQuebramRegistros)
{
    ProdutoBalanca pao = produto(7, "PAO\r\nFRANCES", "KG", "12.5");
    pao.receita = QStringLiteral("FARINHA\r\nAGUA\tSAL") + QChar(0) + QStringLiteral("FERMENTO");
    ProdutoBalanca queijo = produto(8, "QUEIJO\nMINAS", "KG", "30");
    const std::vector<ProdutoBalanca> ps{pao, queijo};
    QTemporaryDir tmp;
    ExportarFilizola(ps, tmp.path(), QDate(2026, 12, 5));
    // Both exports can share the folder because their file names differ.
    ExportarToledo(ps, tmp.path(), QDate(2026, 12, 5), false);
    struct Caso {
        const char* arquivo;
        int linhas;
    };
    // REC_ASS.TXT expects a single line because only the first product has a recipe; the other
    // files have one line per product.
    for (const Caso& c : {Caso{"CADTXT.TXT", 2}, Caso{"REC_ASS.TXT", 1}, Caso{"SETORTXT.TXT", 2}, Caso{"TXITENS.TXT", 2}}) {
        SCOPED_TRACE(c.arquivo);
        QFile f(tmp.filePath(QString::fromLatin1(c.arquivo)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        const QList<QByteArray> linhas = b.split('\n');
        ASSERT_EQ(linhas.size(), c.linhas + 1);  // the last CR LF ends the file
        for (int i = 0; i < c.linhas; ++i) {
            EXPECT_TRUE(linhas[i].endsWith('\r'));
            // The cast matters where char is signed: a byte above 0x7F, such as an accented letter
            // in the code page, would be negative and fail the comparison. The closing carriage
            // return is chopped off first, being itself below 0x20.
            for (char ch : linhas[i].chopped(1)) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << linhas[i].toStdString();
        }
    }
}

// A symbol beyond the code page in a product's name takes one position, also where the name is cut
// between two fields: every record keeps its layout's width in bytes.
TEST(Balancas, SimboloForaDoCodigoNaoDesalinha)
{
    // Each symbol is two UTF-16 units in a QString. In the second name 24 letters come before it,
    // so the pair sits exactly across the Toledo cut at 25.
    const std::vector<ProdutoBalanca> ps{produto(7, "BOLO \U0001F382 FESTA", "KG", "12.5"),
                                         produto(8, "ABCDEFGHIJKLMNOPQRSTUVWX\U0001F9C0YZ", "KG", "30")};
    QTemporaryDir tmp;
    ExportarFilizola(ps, tmp.path(), QDate(2026, 12, 5));
    ExportarToledo(ps, tmp.path(), QDate(2026, 12, 5), false);
    const auto linhas = [&](const char* nome) {
        QFile f(tmp.filePath(QString::fromLatin1(nome)));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns
        // the lines.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> l = f.readAll().split('\n');
        l.removeLast();
        return l;
    };
    const QList<QByteArray> cad = linhas("CADTXT.TXT");
    ASSERT_EQ(cad.size(), 2);
    for (const QByteArray& l : cad) EXPECT_EQ(l.size(), 39 + 1) << l.toStdString();
    // The symbol becomes one blank between the two blanks already in the name: 4 + 3 + 5
    // characters, then 10 of filling to reach 22.
    EXPECT_EQ(cad[0].mid(7, 22), QByteArray("BOLO   FESTA          "));
    const QList<QByteArray> tol = linhas("TXITENS.TXT");
    ASSERT_EQ(tol.size(), 2);
    for (const QByteArray& l : tol) EXPECT_EQ(l.size(), 74 + 1) << l.toStdString();
    // The cut falls inside the pair, and a blank is expected on each side of it: the first field
    // ends in one after the 24 letters, and the second starts with one before YZ.
    EXPECT_EQ(tol[1].mid(20, 25), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWX "));
    EXPECT_EQ(tol[1].mid(45, 3), QByteArray(" YZ"));
}

TEST(Balancas, SoOsAtivosDeBalanca)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("balancas"));
    // The delete lets the test run again on the same database. Code 9302 is inserted before 9301,
    // so the ascending order expected below does not simply repeat the insertion order. 9303 is
    // inactive and 9304 is not a scale product, so both must be left out.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo BETWEEN 9301 AND 9304;"
                                       "INSERT INTO produtos (codigo, nome, un, preco_vista, balanca, ativo, validade, receita) VALUES "
                                       "(9302, 'BANANA', 'KG', 3.99, 'S', true, 3, NULL), (9301, 'ABACATE', 'KG', 9.5, 'S', true, 4, 'X'),"
                                       "(9303, 'INATIVO', 'KG', 1, 'S', false, 1, NULL), (9304, 'LATA', 'UN', 1, 'N', true, 1, NULL)"),
                        {}, db);
    std::vector<ProdutoBalanca> ps = ProdutosBalanca(db);
    std::vector<qint64> codigos;
    for (const ProdutoBalanca& p : ps)
        if (p.codigo >= 9301 && p.codigo <= 9304) codigos.push_back(p.codigo);
    EXPECT_EQ(codigos, (std::vector<qint64>{9301, 9302}));
    ps = ProdutosBalanca(db, true);
    // This looks at the head of the whole list, without the code filter, so it holds only while no
    // other product in the database is listed ahead of ABACATE.
    EXPECT_EQ(ps.front().nome, QStringLiteral("ABACATE"));
}

}  // namespace balancas_teste
