// Check digits, due-date factor, barcode and digitable line.
#include "bancoteste.h"
#include "banking/banks/bancocredisis.h"

#include <QRandomGenerator>

namespace {

TEST(CalcDigito, CasesOfTheEngine)
{
    struct Caso { const char *doc; int ini, fim, atual; RIDOzCalcDigFormula f; int soma, resto, digito; } casos[] = {
        {"", 2, 9, 0, frModulo11, 0, 0, 0},
        {"", 2, 9, 0, frModulo10PIS, 0, 0, 0},
        {"", 1, 2, 2, frModulo10, 0, 0, 0},
        {"123", 2, 9, 0, frModulo11, 16, 5, 6},
        {"1A3", 2, 9, 0, frModulo11, 10, 10, 1},
        {"7", 1, 2, 2, frModulo10, 5, 5, 5},
        {"123", 9, 2, 0, frModulo11, 50, 6, 5},
        {"123", 9, 2, 5, frModulo11, 50, 6, 5},     // descending: the current weight never applies
        {"6", 2, 9, 0, frModulo11, 12, 1, 0},       // remainder 1 gives 0, kept apart from remainder 0
        {"6", 2, 9, 0, frModulo10PIS, 12, 1, 0},
        {"123", 2, 9, 12, frModulo11, 16, 5, 6},    // current weight outside the cycle is ignored
        {"123", 2, 9, 4, frModulo11, 3 * 4 + 2 * 5 + 1 * 6, 6, 5},
        {"99999999", 2, 9, 0, frModulo11, 9 * 44, 0, 0},
        {"55", 1, 2, 2, frModulo10, 1 + 5, 6, 4},
    };
    for (const Caso &c : casos) {
        RIDOzCalcDigito m;
        m.CalculoPadrao();
        m.MultiplicadorInicial = c.ini;
        m.MultiplicadorFinal = c.fim;
        m.MultiplicadorAtual = c.atual;
        m.FormulaDigito = c.f;
        m.Documento = QString::fromLatin1(c.doc);
        m.Calcular();
        EXPECT_EQ(m.SomaDigitos(), c.soma) << c.doc;
        EXPECT_EQ(m.ModuloFinal(), c.resto) << c.doc;
        EXPECT_EQ(m.DigitoFinal(), c.digito) << c.doc;
    }
    // Results never leak into the next calculation; CalculoPadrao resets only the configuration.
    RIDOzCalcDigito m;
    m.Documento = QStringLiteral("123");
    m.Calcular();
    m.Documento.clear();
    m.MultiplicadorFinal = 4;
    m.CalculoPadrao();
    EXPECT_EQ(m.MultiplicadorFinal, 9);
    EXPECT_EQ(m.DigitoFinal(), 6);
    m.Calcular();
    EXPECT_EQ(m.DigitoFinal(), 0);
}

TEST(CalcDigito, RulesAsData)
{
    RegraDigito bradesco;
    bradesco.final = 7;
    bradesco.porResto = {{1, QStringLiteral("P")}, {0, QStringLiteral("0")}};
    // 0 + 6 weights ... a document whose remainder is 1 gets "P".
    EXPECT_EQ(bradesco.digito(u"6"), "P");
    EXPECT_EQ(bradesco.digito(u"123"), "6");
    RegraDigito fixos;
    fixos.pesosFixos = QStringLiteral("3298765432");
    // Weights aligned on the right: 1*3 ... the last digit takes 2.
    const ResultadoDigito r = fixos.calcular(u"0000000011");
    EXPECT_EQ(r.soma, 3 + 2);
    RegraDigito x;
    x.porResto = {{1, QStringLiteral("X")}};
    EXPECT_EQ(x.digito(u"6"), "X");
    RegraDigito somando;
    somando.formula = frModulo11;
    somando.somaAlgarismos = 1;
    EXPECT_EQ(somando.calcular(u"9").soma, 9);  // 9 * 2 = 18 -> 1 + 8
}

TEST(Barcode, DueDateFactor)
{
    RIDOzBoleto b;
    const RIDOzBancoClass &banco = *b.Banco().BancoClass();
    struct Caso { TDateTime d; const char *fator; } casos[] = {
        {TDateTime(), "0000"}, {Data(1990, 1, 1), "0000"}, {Data(1997, 10, 7), "0000"}, {Data(1997, 10, 8), "0001"},
        {Data(2000, 7, 2), "0999"}, {Data(2000, 7, 3), "1000"}, {Data(2024, 5, 10), "9712"},
        {Data(2025, 2, 21), "9999"}, {Data(2025, 2, 22), "1000"}, {TDateTime::encodeDateTime(2025, 2, 22, 23, 59), "1000"},
    };
    for (const Caso &c : casos) EXPECT_EQ(banco.CalcularFatorVencimento(c.d), QLatin1String(c.fator)) << c.d.toString("yyyy-MM-dd");
}

TEST(Barcode, GeneralDigitIsNeverZero)
{
    RIDOzBoleto b;
    const RIDOzBancoClass &banco = *b.Banco().BancoClass();
    EXPECT_EQ(banco.CalcularDigitoCodigoBarras(QString(43, u'0')), "1");  // remainder 0
    EXPECT_EQ(banco.CalcularDigitoCodigoBarras(QString(42, u'0') + u'6'), "1");  // remainder 1
    QRandomGenerator g(42);
    for (int i = 0; i < 2000; ++i) {
        QString s;
        for (int k = 0; k < 43; ++k) s += QChar(u'0' + g.bounded(10));
        EXPECT_NE(banco.CalcularDigitoCodigoBarras(s), "0") << s.toStdString();
    }
}

TEST(Barcode, WorkedExampleAndLine)
{
    auto d = std::make_shared<DeclaracaoBanco>(*DeclaracaoTeste(104));
    d->campoLivre = [](const RIDOzBancoClass &, const RIDOzTitulo *) { return QStringLiteral("1234567890123456789012345"); };
    RIDOzBoleto b;
    b.Banco().setBancoClass(std::make_unique<RIDOzBancoClass>(&b.Banco(), d), 900);
    RIDOzTitulo &t = *b.CriarTituloNaLista();
    t.setVencimento(Data(2024, 5, 10));
    t.setValorDocumento(Valor("150.75"));
    const QString cb = b.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(cb, "10497971200000150751234567890123456789012345");
    EXPECT_EQ(b.Banco().MontarLinhaDigitavel(cb, &t), "10491.23456 67890.123457 67890.123457 7 97120000015075");
    EXPECT_EQ(b.Banco().ConverterCodigoBarrasITF25ParaLinhaDigitavel(cb), "10491234566789012345767890123457797120000015075");
    t.setVencimento(TDateTime());
    EXPECT_EQ(b.Banco().MontarCodigoBarras(t).mid(5, 4), "0000");
}

// Only a whole barcode becomes a digitable line: each malformed one is refused saying why.
TEST(Barcode, MalformedBarcodesRefused)
{
    RIDOzBoleto b;
    const QString bom = QStringLiteral("10497971200000150751234567890123456789012345");
    EXPECT_EQ(b.Banco().ConverterCodigoBarrasITF25ParaLinhaDigitavel(bom).size(), 47);
    const struct { QString codigo; const char *motivo; } casos[] = {
        {QString(), "vazio"},
        {bom.left(43), "43 dígitos em vez de 44"},
        {bom + u'1', "45 dígitos em vez de 44"},
        {QString(bom).replace(20, 1, u'A'), "não é dígito"},
        {QString(bom).replace(10, 1, u' '), "não é dígito"},
        {QString(bom).replace(4, 1, u'8'), "dígito verificador 8 (posição 5); o calculado é 7"},
    };
    for (const auto &c : casos) {
        for (const bool linha : {true, false}) {
            try {
                if (linha)
                    b.Banco().ConverterCodigoBarrasITF25ParaLinhaDigitavel(c.codigo);
                else
                    b.Banco().MontarLinhaDigitavel(c.codigo, nullptr);
                ADD_FAILURE() << "aceito: " << c.codigo;
            } catch (const Exception &e) {
                EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.motivo))) << c.codigo << ": " << e.Message();
            }
        }
    }
}

// The line gives the barcode back, and its three field digits check.
TEST(Barcode, LineAndBarcodeAgreeOnRandomBarcodes)
{
    RIDOzBoleto b;
    const RIDOzBancoClass &banco = *b.Banco().BancoClass();
    QRandomGenerator g(7);
    for (int i = 0; i < 500; ++i) {
        QString cb;
        for (int k = 0; k < 44; ++k) cb += QChar(u'0' + g.bounded(10));
        cb[3] = u'9';
        cb[4] = banco.CalcularDigitoCodigoBarras(cb.left(4) + cb.mid(5))[0];
        const QString l = banco.MontarLinhaDigitavel(cb, nullptr);
        ASSERT_EQ(l.size(), 54);
        const QString d = QString(l).remove(u'.').remove(u' ');
        ASSERT_EQ(d.size(), 47);
        const QString volta = d.mid(0, 4) + d.mid(32, 1) + d.mid(33, 14) + d.mid(4, 5) + d.mid(10, 10) + d.mid(21, 10);
        EXPECT_EQ(volta, cb);
        for (const auto &[ini, tam] : {std::pair{0, 9}, {10, 10}, {21, 10}})
            EXPECT_EQ(CalcularDigito(d.mid(ini, tam), 1, 2, 2, frModulo10).digito, d.mid(ini + tam, 1).toInt()) << l.toStdString();
    }
}

TEST(Barcode, RefusesWhatDoesNotFit)
{
    BoletoTeste bt;
    RIDOzTitulo &t = bt.titulo();
    EXPECT_EQ(bt.boleto.Banco().MontarCodigoBarras(t).size(), 44);
    t.setValorDocumento(Valor("99999999.99"));
    EXPECT_EQ(bt.boleto.Banco().MontarCodigoBarras(t).mid(9, 10), "9999999999");
    t.setValorDocumento(Valor("100000000.00"));
    try {
        bt.boleto.Banco().MontarCodigoBarras(t);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains("não cabe no código de barras")) << e.what();
        EXPECT_TRUE(e.Message().contains("100.000.000,00")) << e.what();
    }
    // No free field (the bare class) is refused instead of a 19-digit barcode.
    RIDOzBoleto nu;
    RIDOzTitulo &t2 = *nu.CriarTituloNaLista();
    t2.setValorDocumento(Valor("10"));
    EXPECT_THROW(nu.Banco().MontarCodigoBarras(t2), Exception);
    // A registry member whose layouts are not built refuses, naming itself.
    const MembroNaoConstruido naoConstruido(cobCrediSIS, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoCredisis>(b); });
    nu.Banco().setTipoCobranca(cobCrediSIS);
    try {
        nu.Banco().MontarCodigoBarras(t2);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains("CrediSIS")) << e.what();
        EXPECT_TRUE(e.Message().contains("RIDOzBancoCredisis")) << e.what();
    }
}

TEST(Barcode, NossoNumeroDigitByDeclaration)
{
    BoletoTeste bt;
    RIDOzTitulo &t = bt.titulo(QStringLiteral("123"));
    // Carteira 09 + 00000123, weights 2..7: the declared rule, "P" for remainder 1.
    const ResultadoDigito r = CalcularDigito(u"0900000123", 2, 7, 0, frModulo11);
    const QString esperado = r.resto == 1 ? QStringLiteral("P") : QString::number(r.digito);
    EXPECT_EQ(bt.boleto.Banco().CalcularDigitoVerificador(t), esperado);
    QString nn, dv;
    bt.boleto.Banco().BancoClass()->ValidaNossoNumeroResponsavel(nn, dv, t);
    EXPECT_EQ(nn, "00000123");
    EXPECT_EQ(dv, esperado);
    bt.boleto.Cedente().ResponEmissao = tbBancoEmite;
    bt.boleto.Banco().BancoClass()->ValidaNossoNumeroResponsavel(nn, dv, t);
    EXPECT_EQ(nn, "00000000");
    EXPECT_EQ(dv, "0");
}

}  // namespace
