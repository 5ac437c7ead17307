// Banco Mercantil: the fixture's slips through qvr-boleto, the CNAB 400 remittance of remessa.tsv
// against the records its script worked out, the refusals, the command table both ways and a
// return file read by the generic reader.
#include "banking/fixture_banco.h"
#include "banking/banks/bancomercantil.h"
#include "banking/core/banco.h"

namespace {

struct MercantilCenario {
    RIDOzBoleto boleto;
    MercantilCenario()
    {
        RIDOzCedente &c = BoletoDoBanco(boleto, cobBancoMercantil);
        boleto.Relogio = [] { return TDateTime::encodeDateTime(2024, 5, 2, 10, 0, 0); };
        c.Nome = QStringLiteral("Loja Modelo Ltda");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.CodigoCedente = QStringLiteral("123456789");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
    }
    const RIDOzBancoMercantil &banco() const { return static_cast<const RIDOzBancoMercantil &>(*boleto.Banco().BancoClass()); }
};

TDateTime dataIso(const QString &s)
{
    return s.isEmpty() ? TDateTime() : TDateTime::fromQDate(QDate::fromString(s, Qt::ISODate));
}

// The titles of remessa.tsv (the columns its script reads).
void titulosDaTabelaMercantil(RIDOzBoleto &b)
{
    const QStringList linhas = QString::fromUtf8(LerBytes(CaminhoFixture(QStringLiteral("mercantil"), "remessa.tsv"))).split(u'\n', Qt::SkipEmptyParts);
    const QStringList cols = linhas[0].split(u'\t');
    for (int i = 1; i < linhas.size(); ++i) {
        const QStringList l = linhas[i].split(u'\t');
        const auto v = [&](const char *c) { return l.value(cols.indexOf(QLatin1String(c))); };
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(v("Carteira"));
        t.setNossoNumero(v("NossoNumero"));
        t.setVencimento(dataIso(v("Vencimento")));
        t.setValorDocumento(Currency::fromString(v("ValorDocumento")));
        t.NumeroDocumento = v("NumeroDocumento");
        t.SeuNumero = v("SeuNumero");
        t.PercentualMulta = Decimal::fromString(v("PercentualMulta").isEmpty() ? QStringLiteral("0") : v("PercentualMulta"));
        t.ValorDesconto = Currency::fromString(v("ValorDesconto").isEmpty() ? QStringLiteral("0") : v("ValorDesconto"));
        t.DataDesconto = dataIso(v("DataDesconto"));
        t.ValorMoraJuros = Currency::fromString(v("ValorMoraJuros").isEmpty() ? QStringLiteral("0") : v("ValorMoraJuros"));
        t.Instrucao1 = v("Instrucao1");
        t.Instrucao2 = v("Instrucao2");
        t.Aceite = v("Aceite") == QLatin1String("atSim") ? atSim : atNao;
        t.DataDocumento = dataIso(v("DataDocumento"));
        t.Sacado().Pessoa = static_cast<RIDOzPessoa>(MembroPorNome<RIDOzPessoa>(v("Pessoa")));
        t.Sacado().CNPJCPF = v("SacadoCNPJCPF");
        t.Sacado().NomeSacado = v("NomeSacado");
        t.Sacado().Logradouro = v("Logradouro");
        t.Sacado().Numero = v("Numero");
        t.Sacado().Bairro = v("Bairro");
        t.Sacado().CEP = v("CEP");
        t.Sacado().Cidade = v("Cidade");
        t.Sacado().UF = v("UF");
        t.Sacado().SacadoAvalista.NomeAvalista = v("Avalista");
        t.OcorrenciaOriginal.Tipo = static_cast<RIDOzTipoOcorrencia>(MembroPorNome<RIDOzTipoOcorrencia>(v("Ocorrencia")));
    }
}

TEST(MercantilBoleto, FixtureSlipsAndBoxes)
{
    ConferirCalculoDoFixture(QStringLiteral("mercantil"));
    MercantilCenario s;
    ConferirRegistrosDeclarados(*s.boleto.Banco().BancoClass());
    EXPECT_EQ(s.boleto.Banco().Numero(), 389);
    EXPECT_EQ(s.boleto.Banco().Digito(), 1);
    EXPECT_EQ(s.boleto.Banco().Nome(), "Banco Mercantil");
    RIDOzTitulo &t = *s.boleto.CriarTituloNaLista();
    t.setCarteira(QStringLiteral("1"));
    t.setNossoNumero(QStringLiteral("123"));
    t.setVencimento(Data(2024, 5, 10));
    t.setValorDocumento(Valor("150.75"));
    EXPECT_EQ(s.banco().FormataNossoNumero(t), "123422010001234");
    for (const char *m : {"", "123", " 7 "}) {
        s.boleto.Cedente().Modalidade = QString::fromLatin1(m);
        EXPECT_EQ(s.banco().Modalidade(), "22") << m;
    }
    // A discount turns the barcode's last digit to 0.
    EXPECT_TRUE(s.boleto.Banco().MontarCodigoBarras(t).endsWith(u'2'));
    t.ValorDesconto = Valor("1.00");
    EXPECT_TRUE(s.boleto.Banco().MontarCodigoBarras(t).endsWith(u'0'));
    // A beneficiary code or agency that is not whole is refused, naming the beneficiary.
    for (const auto &[agencia, codigo] : {std::pair{"12a4", "123456789"}, std::pair{"1234", "1234567890"}, std::pair{"1234", "12345"}}) {
        s.boleto.Cedente().setAgencia(QString::fromLatin1(agencia));
        s.boleto.Cedente().CodigoCedente = QString::fromLatin1(codigo);
        try {
            s.boleto.Banco().MontarCodigoBarras(t);
            ADD_FAILURE() << agencia << "/" << codigo;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\"Loja Modelo Ltda\""))) << e.Message().toStdString();
        }
        try {
            s.boleto.MontarRemessa(1);
            ADD_FAILURE() << agencia << "/" << codigo;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\"Loja Modelo Ltda\""))) << e.Message().toStdString();
        }
    }
}

TEST(MercantilRemessa, RecordsOfTheScript)
{
    MercantilCenario s;
    titulosDaTabelaMercantil(s.boleto);
    const QStringList obtido = Cp1252::decode(s.boleto.MontarRemessa(7)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList esperado = QString::fromUtf8(LerBytes(CaminhoFixture(QStringLiteral("mercantil"), "remessa-esperada.txt")))
                                     .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(obtido.size(), s.boleto.ListadeBoletos().Count() + 2);
    ASSERT_EQ(obtido.size(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i) {
        EXPECT_EQ(obtido[i].size(), 400) << i;
        EXPECT_EQ(Pos(obtido[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0'));
        for (int p = 0; p < 400; p += 10)
            EXPECT_EQ(Pos(obtido[i], p + 1, 10), Pos(esperado[i], p + 1, 10)) << "registro " << i + 1 << ", posição " << p + 1;
    }
    EXPECT_EQ(Pos(obtido[1], 157, 4), "0901");  // instruction "9" is 09
}

// The header carries the remittance number in five digits: the last that fits is written whole, the
// next is refused (its first five digits would name an earlier remittance, which the bank refuses or
// takes for it).
TEST(MercantilRemessa, RemittanceNumberPastFiveDigitsIsRefused)
{
    {
        MercantilCenario s;
        titulosDaTabelaMercantil(s.boleto);
        const QStringList linhas = Cp1252::decode(s.boleto.MontarRemessa(99999)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(linhas.isEmpty());
        EXPECT_EQ(Pos(linhas[0], 390, 5), "99999");
    }
    MercantilCenario s;
    titulosDaTabelaMercantil(s.boleto);
    try {
        s.boleto.MontarRemessa(123456);
        ADD_FAILURE() << "remittance 123456 written in five digits";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("número da remessa"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("123456"))) << e.Message().toStdString();
    }
}

TEST(MercantilCodigos, CommandsBothWays)
{
    MercantilCenario s;
    const RIDOzBanco &b = s.boleto.Banco();
    const std::pair<RIDOzTipoOcorrencia, const char *> tabela[] = {
        {toRemessaBaixar, "02"}, {toRemessaConcederAbatimento, "04"}, {toRemessaCancelarAbatimento, "05"},
        {toRemessaAlterarVencimento, "06"}, {toRemessaAlterarNumeroControle, "08"}, {toRemessaProtestar, "09"},
        {toRemessaCancelarInstrucaoProtestoBaixa, "18"}, {toRemessaCancelarInstrucaoProtesto, "19"},
        {toRemessaOutrasOcorrencias, "31"}, {toRemessaRegistrar, "01"}};
    for (const auto &[tipo, codigo] : tabela) {
        EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(tipo), codigo);
        EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(QString::fromLatin1(codigo).toInt()), tipo);
    }
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarDesconto), "01");
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);
}

TEST(MercantilRetorno, GenericReaderOfTheScriptsFile)
{
    MercantilCenario s;
    s.boleto.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(s.boleto, LerBytes(CaminhoFixture(QStringLiteral("mercantil"), "retorno400.ret"))), QString());
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 3);
    const RIDOzTitulo &a = *s.boleto.ListadeBoletos()[0], &b = *s.boleto.ListadeBoletos()[1], &c = *s.boleto.ListadeBoletos()[2];
    // The occurrences as the CNAB 400 banks write them: a registration and a liquidation; a code the
    // bank's table lacks is noted and read as a registration, never as paid.
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(b.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(c.OcorrenciaOriginal.Tipo, toRemessaRegistrar);
    EXPECT_EQ(s.boleto.AvisosRetorno().value(0), QString::fromUtf8("Linha 4: ocorrência 77 desconhecida do banco, lida como \"Remessa: registrar\""));
    EXPECT_EQ(a.NossoNumero(), "000123");
    EXPECT_EQ(a.NumeroDocumento.trimmed(), "NF-123");
    EXPECT_EQ(a.ValorDocumento(), Valor("150.75"));
    EXPECT_EQ(a.Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(b.NossoNumero(), "000007");
    EXPECT_EQ(b.ValorRecebido, Valor("1234.56"));
    EXPECT_EQ(b.DataCredito, Data(2024, 5, 16));
    EXPECT_EQ(s.boleto.Banco().Numero(), 389);
}

}  // namespace
