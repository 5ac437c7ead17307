// The registry form's pure rules: search keys by kind, LIKE escaping, the statements by kind, the
// masks, the photo sizes, and the credit analysis with a fixed clock.
#include "registries/clientes/analise_credito.h"
#include "registries/consulta.h"
#include "registries/foto.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace registries;

// A key is judged by the kind of column it searches. Integer keys may carry surrounding blanks or
// be blank altogether, but a sign or a thousands dot fails; numeric keys take one decimal point,
// never a comma; dates must exist in the calendar, so 31/02/2025 fails. Text passes even with
// quotes and wildcards, because the statement binds and escapes it.
TEST(Pesquisa, KeysByKind)
{
    struct Caso { TipoCampo tipo; const char* chave; bool valida; } casos[] = {
        {TipoCampo::Inteiro, "123", true},     {TipoCampo::Inteiro, " 123 ", true},  {TipoCampo::Inteiro, "1.234", false},
        {TipoCampo::Inteiro, "-1", false},     {TipoCampo::Inteiro, "12a", false},   {TipoCampo::Inteiro, "'; --", false},
        {TipoCampo::Numero, "12.5", true},     {TipoCampo::Numero, "12,5", false},   {TipoCampo::Numero, "-12", false},
        {TipoCampo::Numero, "1.2.3", false},   {TipoCampo::Numero, ".", false},      {TipoCampo::Numero, "007", true},
        {TipoCampo::Data, "31/12/2025", true}, {TipoCampo::Data, "31/02/2025", false}, {TipoCampo::Data, "2025-12-31", false},
        {TipoCampo::Texto, "'%_\\;--", true},  {TipoCampo::Desconhecido, "x", true}, {TipoCampo::Inteiro, "   ", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaChave(c.tipo, QString::fromUtf8(c.chave)), c.valida) << NomeTipoCampo(c.tipo).toStdString() << " " << c.chave;
}

TEST(Pesquisa, CatalogKinds)
{
    // Size matters for character types: a varying column of 60 is searchable text, while sizes 0
    // and 10485760 fall back to Desconhecido. bigint goes to Numero rather than Inteiro, and a
    // timestamp shares Data with a plain date.
    struct Caso { const char* tipo; int tamanho; TipoCampo esperado; } casos[] = {
        {"character varying", 60, TipoCampo::Texto},   {"character", 1, TipoCampo::Texto},
        {"character varying", 0, TipoCampo::Desconhecido}, {"character varying", 10485760, TipoCampo::Desconhecido},
        {"text", 0, TipoCampo::Desconhecido},          {"integer", 0, TipoCampo::Inteiro},
        {"smallint", 0, TipoCampo::Inteiro},           {"bigint", 0, TipoCampo::Numero},
        {"numeric", 0, TipoCampo::Numero},             {"double precision", 0, TipoCampo::Numero},
        {"date", 0, TipoCampo::Data},                  {"timestamp without time zone", 0, TipoCampo::Data},
        {"boolean", 0, TipoCampo::Desconhecido},       {"bytea", 0, TipoCampo::Desconhecido},
    };
    for (const auto& c : casos) EXPECT_EQ(TipoDoCatalogo(QString::fromLatin1(c.tipo), c.tamanho), c.esperado) << c.tipo;
}

TEST(Pesquisa, StatementsBindTheKey)
{
    ColunaInfo texto{QStringLiteral("nome"), QStringLiteral("character varying"), TipoCampo::Texto, 60};
    auto c = MontaPesquisa(QStringLiteral("medicos"), QStringLiteral("codigo"), texto, QStringLiteral("A%B_C\\ "));
    // The ESCAPE character has to be the one put in front of the wildcards, otherwise a typed %
    // would match anything.
    EXPECT_EQ(c.sql, QStringLiteral("SELECT * FROM medicos WHERE \"nome\" LIKE :nvalor ESCAPE '\\' "));
    // ASSERT rather than EXPECT, since the next check indexes the first parameter.
    ASSERT_EQ(c.parametros.size(), 1u);
    EXPECT_EQ(c.parametros[0].second.toString(), QStringLiteral("A\\%B\\_C\\\\ %"));  // trailing blank kept

    ColunaInfo inteiro{QStringLiteral("crm"), QStringLiteral("integer"), TipoCampo::Inteiro};
    // The blanks that validation tolerates are trimmed before binding, so " 42 " is bound as 42.
    c = MontaPesquisa(QStringLiteral("medicos"), QStringLiteral("codigo"), inteiro, QStringLiteral(" 42 "));
    EXPECT_TRUE(c.sql.contains(QLatin1String("CAST(:nvalor AS NUMERIC)")));
    EXPECT_EQ(c.parametros[0].second.toString(), QStringLiteral("42"));

    ColunaInfo logico{QStringLiteral("ativo"), QStringLiteral("boolean"), TipoCampo::Desconhecido};
    // With an unknown kind the typed key is dropped: the condition moves from ativo to the key
    // column NOME, tests for null and binds nothing. The double blank belongs to the exact text
    // compared.
    c = MontaPesquisa(QStringLiteral("NOME_TABELA_PRECO"), QStringLiteral("NOME"), logico, QStringLiteral("x"));
    EXPECT_EQ(c.sql, QStringLiteral("SELECT * FROM NOME_TABELA_PRECO WHERE NOME IS  Null"));
    EXPECT_TRUE(c.parametros.empty());
}

TEST(Pesquisa, GenericMasksOnlyDateAndCep)
{
    // Any name containing cep gets the postal mask, but cargo, which contains rg, must stay free.
    // The document and phone columns also get no generic mask.
    struct Caso { const char* nome; const char* tipo; QString mascara; } casos[] = {
        {"nascimento", "date", kMascaraData},
        {"cep", "character varying", kMascaraCEP},
        {"cep_entrega", "character varying", kMascaraCEP},
        {"cargo", "character varying", QString()},      // no RG mask by substring
        {"cnpj", "character varying", QString()},
        {"cpf_rg", "character varying", QString()},
        {"TELEFONE", "character varying", QString()},
        {"data_hora", "timestamp without time zone", QString()},
    };
    for (const auto& c : casos) {
        ColunaInfo col;
        col.nome = QString::fromLatin1(c.nome);
        col.tipoSql = QString::fromLatin1(c.tipo);
        // Only a plain date sets this flag, which keeps data_hora without a date mask that would
        // have no room for the time.
        col.dataSemHora = col.tipoSql == QLatin1String("date");
        EXPECT_EQ(MascaraGenerica(col), c.mascara) << c.nome;
    }
    EXPECT_EQ(kMascaraCNPJ, QStringLiteral("99.999.999/9999-99;1; "));
    EXPECT_EQ(kMascaraCPF, QStringLiteral("999.999.999-99;1; "));
}

TEST(Pesquisa, CnpjKeyInTheStoredShape)
{
    // Punctuation is rebuilt from the digits alone, so formatting an already formatted key changes
    // nothing. A partial key gets only the separators it reaches: 11%2 loses its wildcard and
    // becomes 11.2.
    EXPECT_EQ(FormataCNPJ(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(FormataCNPJ(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(FormataCNPJ(QStringLiteral("11%2")), QStringLiteral("11.2"));
}

TEST(Foto, SizesFitTheBox)
{
    // The tighter side of the box sets the scale and the other side follows the proportion.
    // 300x400 at height 157 gives width 117.75, stored as 118, yet 300x600 gives 78.5, stored as
    // 78; plain truncation or rounding halves up would each break a row.
    struct Caso { int w, h; QSize caixa; QSize esperado; } casos[] = {
        {1000, 500, kCaixaFoto, {206, 103}}, {300, 600, kCaixaFoto, {78, 157}}, {640, 480, kCaixaFoto, {206, 154}},
        {300, 400, kCaixaFoto, {118, 157}},  {4000, 3000, kCaixaFoto, {206, 154}}, {206, 157, kCaixaFoto, {206, 157}},
        {1000, 500, kCaixaFotoProduto, {206, 103}}, {300, 600, kCaixaFotoProduto, {83, 166}},
    };
    for (const auto& c : casos) EXPECT_EQ(TamanhoFoto({c.w, c.h}, c.caixa), c.esperado) << c.w << "x" << c.h;
}

TEST(Foto, LargePictureIsFittedWhole)
{
    // Four coloured quadrants: the fitted photo shows all four corners, not the top-left part.
    QImage img(4000, 3000, QImage::Format_RGB32);
    img.fill(Qt::black);
    const QColor cores[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // q / 2 picks the row and q % 2 the column, so q = 2 paints the bottom left quadrant blue.
    for (int q = 0; q < 4; ++q)
        for (int y = (q / 2) * 1500; y < (q / 2 + 1) * 1500; ++y)
            for (int x = (q % 2) * 2000; x < (q % 2 + 1) * 2000; ++x) img.setPixel(x, y, cores[q].rgb());
    QImage r;
    // The resized photo comes back as encoded JPG bytes; decoding must succeed before any pixel is
    // read.
    ASSERT_TRUE(r.loadFromData(RedimensionaFoto(img), "JPG"));
    EXPECT_EQ(r.size(), QSize(206, 154));
    // Same order as cores, and a few pixels in from the edges.
    const QPoint cantos[4] = {{3, 3}, {r.width() - 4, 3}, {3, r.height() - 4}, {r.width() - 4, r.height() - 4}};
    for (int q = 0; q < 4; ++q) {
        const QColor c = r.pixelColor(cantos[q]);
        // JPG is lossy, so the channel differences are summed and allowed a small margin. Any two
        // of the four colours differ by at least 255, so a wrong quadrant cannot pass.
        EXPECT_LT(std::abs(c.red() - cores[q].red()) + std::abs(c.green() - cores[q].green()) + std::abs(c.blue() - cores[q].blue()), 60)
            << "canto " << q;
    }
}

namespace {

// Every payment and open title is dated relative to this day, so the class boundaries don't shift
// with the day the tests run.
const QDate kHojeRegras(2026, 6, 30);

// The due date is counted back from the receipt: pago("500", 100, 45) was received on 22/03/2026
// and due on 05/02/2026. A negative atraso puts the due date after the receipt, meaning paid
// early.
PagamentoRecebido pago(const char* valor, int diasAtras, int atraso)
{
    const QDate receb = kHojeRegras.addDays(-diasAtras);
    return {Currency::fromString(QString::fromLatin1(valor)), receb, receb.addDays(-atraso)};
}

}  // namespace

TEST(AnaliseCredito, ClassesLimitsAndTexts)
{
    // The worst delay sets the class: up to 30 days A, 60 B, 90 C, 180 D, then O. Delays of 5 and
    // 45 days give B, where an average would give A. The limit is the paid total times 3, 2, 1,
    // 0.1 or 0.5 respectively, so 800 in class B yields 1600.
    struct Caso {
        const char* nome;
        QList<PagamentoRecebido> pagos;
        // Due dates of unpaid titles. One 200 days overdue pulls a punctual customer down to O,
        // while one not yet due adds no delay.
        QList<QDate> abertos;
        const char* limite;
        // Uses recent payments when there are any, otherwise it takes the twelve-month class. Past
        // 360 days the recent class stays O but the yearly one is empty, which is why the two 361
        // rows differ.
        const char* classe6;
        const char* classe12;
        // Limit without separators plus classe6; class D also appends ENT.
        const char* situacao;
        // Year's total, classe12 and half that total as a whole number, 501 giving 250. A payment
        // 366 days old no longer counts, leaving the customer as N.
        const char* informacao;
    } casos[] = {
        {"sem pagamentos", {}, {}, "0", "N", "N", "0(N)", "0,00 (N) 0"},
        {"so antigos, 10 dias", {pago("500", 250, 10)}, {}, "1500", "A", "A", "1500(A)", "500,00 (A) 250"},
        {"180 dias, 45 atraso", {pago("300", 10, 5), pago("500", 100, 45)}, {}, "1600", "B", "B", "1600(B)", "800,00 (B) 400"},
        {"30 dias e A", {pago("100", 5, 30)}, {}, "300", "A", "A", "300(A)", "100,00 (A) 50"},
        {"31 dias e B", {pago("100", 5, 31)}, {}, "200", "B", "B", "200(B)", "100,00 (B) 50"},
        {"60/61", {pago("100", 5, 61)}, {}, "100", "C", "C", "100(C)", "100,00 (C) 50"},
        {"90/91", {pago("1000", 5, 91)}, {}, "100", "D", "D", "100(D) ENT", "1.000,00 (D) 500"},
        {"180 e D", {pago("1000", 5, 180)}, {}, "100", "D", "D", "100(D) ENT", "1.000,00 (D) 500"},
        {"181 e O", {pago("1000", 5, 181)}, {}, "500", "O", "O", "500(O)", "1.000,00 (O) 500"},
        {"360 ano O", {pago("1000", 200, 360)}, {}, "500", "O", "O", "500(O)", "1.000,00 (O) 500"},
        {"361 ano sem classe", {pago("1000", 200, 361)}, {}, "0", "", "", "0()", "1.000,00 () 500"},
        {"361 meio ano O", {pago("1000", 5, 361)}, {}, "500", "O", "", "500(O)", "1.000,00 () 500"},
        {"pagamento antecipado", {pago("100", 5, -20)}, {}, "300", "A", "A", "300(A)", "100,00 (A) 50"},
        {"titulo aberto 200 dias", {pago("100", 5, 0)}, {kHojeRegras.addDays(-200)}, "50", "O", "O", "50(O)", "100,00 (O) 50"},
        {"titulo a vencer", {pago("100", 5, 0)}, {kHojeRegras.addDays(10)}, "300", "A", "A", "300(A)", "100,00 (A) 50"},
        {"ano acima de mil", {pago("1500", 5, 0)}, {}, "4500", "A", "A", "4500(A)", "1.500,00 (A) 750"},
        {"metade par", {pago("501", 5, 0)}, {}, "1503", "A", "A", "1503(A)", "501,00 (A) 250"},
        {"fora do ano", {pago("900", 366, 0)}, {}, "0", "N", "N", "0(N)", "0,00 (N) 0"},
    };
    for (const auto& c : casos) {
        const AnaliseCredito a = CalculaAnaliseCredito(c.pagos, c.abertos, kHojeRegras);
        EXPECT_EQ(a.limite, Currency::fromString(QString::fromLatin1(c.limite))) << c.nome;
        EXPECT_EQ(a.classe6, QString::fromLatin1(c.classe6)) << c.nome;
        EXPECT_EQ(a.classe12, QString::fromLatin1(c.classe12)) << c.nome;
        EXPECT_EQ(a.Situacao(), QString::fromLatin1(c.situacao)) << c.nome;
        EXPECT_EQ(a.Informacao(), QString::fromLatin1(c.informacao)) << c.nome;
    }
    // The same 4500 limit is shown with separators in the limit text but bare in the situation
    // text.
    const AnaliseCredito a = CalculaAnaliseCredito({pago("1500", 5, 0)}, {}, kHojeRegras);
    EXPECT_EQ(a.TextoLimite(), QStringLiteral("Limite Compra : 4.500,00"));
    EXPECT_EQ(a.TextoSituacao(), QStringLiteral("Situação : 4500(A)"));
    EXPECT_EQ(a.TextoInformacao(), QStringLiteral("informação : 1.500,00 (A) 750"));
}
