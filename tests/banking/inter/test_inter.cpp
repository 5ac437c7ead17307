// Banco Inter (077): slips of the fixture, the CNAB 400 remittance sliced by position (the title's own
// command, zeros for an empty discount date, widths refused), its file name, the return reader with
// its beneficiary check and the code tables.
#include "banking/fixture_banco.h"
#include "banking/core/banco.h"

#include <QBuffer>
#include <QTemporaryDir>

namespace {


struct InterInter {
    RIDOzBoleto b;
    InterInter()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobBancoInter);
        c.setAgencia(QStringLiteral("0001"));
        c.AgenciaDigito = QStringLiteral("9");
        c.setConta(QStringLiteral("12345678"));
        c.ContaDigito = QStringLiteral("9");
        c.CodigoCedente = QStringLiteral("1234567");
    }
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("112"));
        // The number as the bank issues it: 11 digits, the check digit last.
        t.setNossoNumero(QString::fromLatin1(nn).rightJustified(11, u'0'));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF-") + QString::fromLatin1(nn);
        t.SeuNumero = QStringLiteral("SEU-") + QString::fromLatin1(nn);
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().Logradouro = QStringLiteral("Rua  das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("São Paulo");
        t.Sacado().UF = QStringLiteral("SP");
        t.Sacado().CEP = QStringLiteral("01310-100");
        return t;
    }
};

TEST(InterBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*InterInter().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("inter"));
    InterInter x;
    RIDOzTitulo &t = x.titulo("123", "1.00");
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(t), "00019/112/0000000012-3");
    EXPECT_EQ(x.b.Banco().LocalPagamento(), QString::fromUtf8("Pagavel em qualquer banco até o vencimento."));
    // A carteira that is not a number would move every later digit: the barcode is refused.
    RIDOzTitulo &letras = x.titulo("5", "1.00");
    letras.setCarteira(QStringLiteral("AB"));
    EXPECT_THROW(x.b.Banco().MontarCodigoBarras(letras), Exception);
    x.b.Cedente().CodigoCedente = QStringLiteral("123456789");
    EXPECT_THROW(x.b.Banco().MontarCodigoBarras(t), Exception);
}

// A nosso número typed without its check digit never makes a barcode: the field is named.
TEST(InterBoleto, NossoNumeroWithoutItsDigitRefused)
{
    InterInter x;
    RIDOzTitulo &t = x.titulo("123", "1.00");
    for (const char *digitado : {"123", "0000000012"}) {
        try {
            t.setNossoNumero(QString::fromLatin1(digitado));
            ADD_FAILURE() << digitado << " aceito";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nosso número \"") + QLatin1String(digitado))) << e.Message();
        }
        EXPECT_EQ(t.NossoNumero(), "00000000123") << "the title keeps its number";
    }
    t.setNossoNumero(QStringLiteral("00000000124"));
    EXPECT_EQ(x.b.Banco().MontarCodigoBarras(t).right(11), "00000000124");
}

TEST(InterRemessa, Cnab400ByPosition)
{
    InterInter x;
    RIDOzTitulo &a = x.titulo("123", "150.75");
    a.PercentualMulta = Decimal::fromString(u"2.5");
    a.DataMulta = Data(2024, 5, 11);
    a.ValorMoraJuros = Valor("0.05");
    a.DataMoraJuros = Data(2024, 5, 11);
    a.DataLimitePagto = Data(2024, 6, 9);
    a.Mensagem = {QStringLiteral("primeira"), QStringLiteral("segunda"), QStringLiteral("terceira")};
    RIDOzTitulo &w = x.titulo("6", "80.00");
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    w.MultaValorFixo = true;
    w.PercentualMulta = Decimal::fromString(u"2.5");
    w.CodigoMoraJuros = cjTaxaMensal;
    w.ValorMoraJuros = Valor("1.5");
    w.DataLimitePagto = Data(2024, 6, 24);
    RIDOzTitulo &d = x.titulo("17", "1000.00");
    d.ValorDesconto = Valor("12.34");  // no discount date: zeros, not the calendar's day zero
    d.TipoDesconto = tdPercentualAteDataInformada;
    d.EspecieDoc = QStringLiteral("NP");
    d.DataLimitePagto = Data(2024, 7, 9);
    const QStringList l = LinhasRemessa(x.b, 31);
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(Pos(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA") + QString(27, u' '));
    EXPECT_EQ(Pos(l[0], 77, 41), QStringLiteral("077INTER          140524") + QString(10, u' ') + QStringLiteral("0000031"));
    const QString &r = l[1];
    EXPECT_EQ(Pos(r, 21, 17), "11200010123456789");
    EXPECT_EQ(Pos(r, 66, 35), QStringLiteral("2") + QString(13, u'0') + QStringLiteral("0250110524") + QString(11, u'0'));
    EXPECT_EQ(Pos(r, 109, 2), "01");
    EXPECT_EQ(Pos(r, 127, 15), "000000001507530");
    EXPECT_EQ(Pos(r, 148, 2), "01");
    EXPECT_EQ(Pos(r, 160, 24), QStringLiteral("1") + QStringLiteral("0000000000005") + QStringLiteral("0000") + QStringLiteral("110524"));
    EXPECT_EQ(Pos(r, 237, 40).trimmed(), "JOSE DA SILVA");
    EXPECT_EQ(Pos(r, 277, 40).trimmed(), "RUA DAS FLORES 10 CENTRO SAO PAULO SP");
    EXPECT_EQ(Pos(r, 317, 8), "01310100");
    EXPECT_EQ(Pos(r, 325, 70).trimmed(), "PRIMEIRA SEGUNDA TERCEIRA");
    const QString &b = l[2];
    EXPECT_EQ(Pos(b, 66, 24), QStringLiteral("1") + QStringLiteral("0000000000250") + QStringLiteral("0000") + QStringLiteral("000000"));
    EXPECT_EQ(Pos(b, 109, 2), "02") << "a write-off is sent as a write-off";
    EXPECT_EQ(Pos(b, 140, 2), "00") << "45 days";
    EXPECT_EQ(Pos(b, 160, 18), QStringLiteral("2") + QString(13, u'0') + QStringLiteral("0150"));
    const QString &c = l[3];
    EXPECT_EQ(Pos(c, 140, 2), "60");
    EXPECT_EQ(Pos(c, 148, 2), "NP");
    EXPECT_EQ(Pos(c, 184, 24), QStringLiteral("4") + QStringLiteral("0000000001234") + QStringLiteral("0000") + QStringLiteral("000000"));
    EXPECT_EQ(Pos(l[4], 1, 7), "9000003");
    EXPECT_EQ(x.b.MontarRemessa(31), x.b.MontarRemessa(31));

    // An occurrence the bank has no command for is refused, and nothing is written.
    x.titulo("28", "1.00").OcorrenciaOriginal.Tipo = toRemessaConcederDesconto;
    EXPECT_THROW(x.b.MontarRemessa(31), Exception);
    // A rate of 100% or more does not fit its four digits.
    InterInter y;
    RIDOzTitulo &m = y.titulo("1", "1.00");
    m.PercentualMulta = Decimal::fromString(u"100");
    EXPECT_THROW(y.b.MontarRemessa(1), Exception);
    InterInter z;
    z.b.LayoutRemessa = c240;
    z.titulo("1", "1.00");
    try {
        z.b.MontarRemessa(1);
        ADD_FAILURE() << "CNAB 240 aceito";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Não permitido para o layout deste banco."));
    }
}

TEST(InterRemessa, FileNameByTheRemittanceNumber)
{
    QTemporaryDir dir;
    InterInter x;
    x.b.DirArqRemessa = dir.path();
    x.b.NomeArqRemessa = QStringLiteral("meu.rem");
    x.titulo("1", "1.00");
    const QString nome = x.b.GerarRemessa(42);
    EXPECT_EQ(QFileInfo(nome).fileName(), "CI400_001_0000042.rem");
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.NomeArqRemessa, "CI400_001_0000042.rem") << "the bank keeps the name it gave";
    // A number beyond the header's seven digits is refused, and the component keeps its own.
    EXPECT_THROW(x.b.GerarRemessa(12345678), Exception);
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    // The same number again is not written over the file of the first run.
    EXPECT_THROW(x.b.GerarRemessa(42), Exception);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"CI400_001_0000042.rem"}));
    // Written to a stream the name is the same, kept as well.
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(x.b.GerarRemessaStream(43, destino)).fileName(), "CI400_001_0000043.rem");
    EXPECT_EQ(x.b.NomeArqRemessa, "CI400_001_0000043.rem");
}

QByteArray retornoInter() { return LerBytes(PastaFixture(QStringLiteral("inter")) + QStringLiteral("/retorno400.ret")); }

TEST(InterRetorno, Cnab400Fixture)
{
    ConferirVariantes<InterInter>(retornoInter(), {QStringLiteral("Linha 7: ocorrência 99 desconhecida"), QStringLiteral("Linha 3: registro tipo \"7\" desconhecido")});
    InterInter x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoInter()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000123");
    EXPECT_EQ(l[0]->Carteira(), "112");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[0]->Sacado().NomeSacado.trimmed(), "JOSE DA SILVA");
    EXPECT_EQ(l[0]->Sacado().CNPJCPF, "00012345678909");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[1]->DataOcorrencia, Data(2024, 5, 14));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({"CEP INVALIDO"}));
    EXPECT_TRUE(l[2]->MotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoBaixaSimples);
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toTipoOcorrenciaNenhum);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
}

TEST(InterRetorno, FilesOfAnotherBeneficiaryOrBank)
{
    const QByteArray r = retornoInter();
    ConferirRecusas<InterInter>({
        {"outro banco", Trocar(r, 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r, 1, 24, "0002"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r, 1, 28, "0123456780"), "do arquivo não correspondem aos dados do Cedente"},
    });
    // The bank has no CNAB 240 files.
    QByteArray r240 = QByteArray("07700000").leftJustified(142, ' ') + "2";
    r240 = r240.leftJustified(240, ' ') + "\r\n" + QByteArray("07799999").leftJustified(240, ' ') + "\r\n";
    ConferirRecusas<InterInter>({{"CNAB 240", r240, "Não permitido para o layout deste banco."}});

    InterInter x;
    x.b.LeCedenteRetorno = true;
    x.b.Cedente().setConta(QStringLiteral("777"));
    ASSERT_EQ(LerRetornoDe(x.b, Trocar(r, 1, 28, "0987654321")), QString());
    EXPECT_EQ(x.b.Cedente().Conta(), "098765432");
    EXPECT_EQ(x.b.Cedente().ContaDigito, "1");
}

TEST(InterCodigos, OccurrencesAndReasons)
{
    InterInter x;
    const RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(7), toRetornoBaixaSimples);
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toTipoOcorrenciaNenhum);
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoLiquidadoParcialmente), "07");
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao), "93");
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRemessaBaixar), "02");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente), "07-Baixa Simples");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidado), QString::fromUtf8("06-Liquidação Normal"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoTituloEmSer), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(47), toRemessaCedenteSolicitaDispensaJuros);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
    const struct { RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {toRetornoAlegacaoDoSacado, 1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
        {toRetornoAlegacaoDoSacado, 1234, "1234 - Outros Motivos"},
        {toRetornoChequeDevolvido, 12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
        {toRetornoEntradaRejeitadaCarne, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
        {toRetornoRegistroRecusado, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
        {toRetornoInstrucaoRejeitada, 26, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
        {toRetornoLiquidado, 5, "05 - Outros Motivos"},
    };
    for (const auto &m : motivos) EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
    EXPECT_EQ(b.BancoClass()->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, QStringLiteral("05")), QString());
}

}  // namespace
