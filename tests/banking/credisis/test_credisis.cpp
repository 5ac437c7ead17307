// CrediSIS (097): the fixture's slips (the number's digit, the slip's twenty-digit number and its free
// field) and code tables, its CNAB 400 remittance in both convênio forms with the fine record, its
// CNAB 240 by position (P, Q, R) and the readers of both layouts.
#include "banking/fixture_banco.h"
#include "banking/banks/bancocredisis.h"
#include "banking/core/banco.h"

namespace {

struct QuadroCredisis {
    RIDOzBoleto b;
    QuadroCredisis()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobCrediSIS);
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.Convenio = QStringLiteral("123456");
        c.Modalidade = QStringLiteral("19");
    }
    RIDOzTitulo &titulo(const char *nn, const char *valor, const char *carteira = "17")
    {
        return TituloDoPagador(b, carteira, nn, valor, QStringLiteral("Jose da Silva"), QStringLiteral("Porto Velho"), QStringLiteral("RO"),
                               QStringLiteral("76801-000"));
    }
};

TEST(CredisisBoleto, FixtureWorkedExamplesAndTables)
{
    ConferirRegistrosDeclarados(*QuadroCredisis().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("credisis"));
    QuadroCredisis x;
    RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.CalcularTamMaximoNossoNumero(QStringLiteral("17"), QString(), QString()), 6);
    struct Ocorrencia { RIDOzLayoutRemessa layout; int codigo; RIDOzTipoOcorrencia tipo; const char *devolvido; const char *texto; } ocorrencias[] = {
        {c400, 3, toRetornoComandoRecusado, "02", "02-Confirmação de Entrada de Título"},
        {c400, 7, toRetornoLiquidadoPorConta, "08", "08-Liquidação por Saldo"},
        {c400, 9, toRetornoBaixaAutomatica, "02", "02-Confirmação de Entrada de Título"},
        {c400, 97, toRetornoProtestoSustado, "24", "24-Sustar Protesto"},
        {c400, 4, toRetornoOutrasOcorrencias, "02", "02-Confirmação de Entrada de Título"},
        {c240, 2, toRetornoRegistroConfirmado, "02", "02 – Entrada confirmada"},
        {c240, 9, toRetornoBaixaAutomatica, "09", "09 – Baixa"},
        {c240, 50, toRetornoChequePendenteCompensacao, "50", "50 – Título pago com cheque pendente de compensação"},
    };
    for (const Ocorrencia &o : ocorrencias) {
        x.b.LayoutRemessa = o.layout;
        EXPECT_EQ(b.CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
        EXPECT_EQ(b.TipoOcorrenciaToCod(o.tipo), o.devolvido) << o.codigo;
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(o.tipo), QString::fromUtf8(o.texto)) << o.codigo;
    }
    struct Comando { RIDOzLayoutRemessa layout; RIDOzTipoOcorrencia tipo; const char *codigo; } comandos[] = {
        {c400, toRemessaAlterarModalidade, "40"}, {c400, toRemessaCancelarInstrucaoProtesto, "10"}, {c400, toRemessaConcederDesconto, "01"},
        {c240, toRemessaBaixar, "50"}, {c240, toRemessaCancelarInstrucao, "51"}, {c240, toRemessaAlterarDadosEmissaoBloqueto, "31"},
        {c240, toRemessaProtestar, "01"}, {c240, toRemessaDispensarJuros, "01"},
    };
    for (const Comando &c : comandos) {
        x.b.LayoutRemessa = c.layout;
        EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(c.tipo), c.codigo) << NomeMembro(c.tipo);
    }
    struct Motivo { RIDOzLayoutRemessa layout; RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {c240, toRetornoRegistroRecusado, 19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
        {c240, toRetornoRegistroRecusado, 29, "Valor do desconto maior ou igual ao valor do titulo "},
        {c240, toRetornoRegistroRecusado, 68, ""},
        {c240, toRetornoLiquidado, 30, "Liquidação no Guichê de Caixa em cheque"},
        {c240, toRetornoBaixaAutomatica, 1, "Por saldo"},
        {c240, toRetornoBaixaAutomatica, 90, "90-Baixa automática"},
        {c240, toRetornoBaixaSolicitada, 15, "15-Título Excluído"},
        {c240, toRetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
        {c240, toRetornoRegistroConfirmado, 17, "17-Por alteração da variação"},
        {c400, toRetornoBaixaSolicitada, 15, "15-Protestado"},
        {c400, toRetornoComandoRecusado, 99, "99-Outros motivos"},
        {c400, toRetornoComandoRecusado, 78, ""},
        {c400, toRetornoTipoCobrancaAlterado, 52, "52-Reembolso de título vendor ou descontado"},
    };
    for (const Motivo &m : motivos) {
        x.b.LayoutRemessa = m.layout;
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << NomeMembro(m.tipo) << " " << m.codigo;
    }
}

TEST(CredisisRemessa, Cnab400BothConvenioForms)
{
    QuadroCredisis x;
    x.b.LayoutRemessa = c400;
    RIDOzTitulo &a = x.titulo("123", "150.00");
    a.ValorMoraJuros = Valor("0.05");
    a.PercentualMulta = Decimal::fromString(u"2");
    a.DataMulta = Data(2024, 5, 11);
    a.DataMoraJuros = Data(2024, 5, 20);
    a.ValorDesconto = Valor("1.50");
    a.DataDesconto = Data(2024, 5, 5);
    a.Instrucao2 = QStringLiteral("3");
    a.Mensagem = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("outra")};
    RIDOzTitulo &d = x.titulo("45", "1000.00", "11");
    d.OcorrenciaOriginal.Tipo = toRemessaAlterarModalidade;
    d.MultaValorFixo = true;
    d.PercentualMulta = Decimal::fromString(u"12.5");
    d.setDataProtesto(Data(2024, 5, 20));
    d.EspecieDoc = QStringLiteral("DMI");
    d.Aceite = atSim;
    d.Sacado().Pessoa = pJuridica;
    d.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
    RIDOzTitulo &p = x.titulo("7", "10.00");
    p.setDataProtesto(Data(2024, 5, 14));
    RIDOzTitulo &o = x.titulo("8", "10.00");
    o.setDataProtesto(Data(2024, 5, 20));
    o.Instrucao1 = QStringLiteral("09");
    const QStringList l = LinhasRemessa(x.b, 9);
    ASSERT_EQ(l.size(), 1 + 4 * 2 + 1);
    for (const QString &s : l) EXPECT_EQ(s.size(), 400);
    EXPECT_EQ(Pos(l[0], 1, 107), QStringLiteral("01REMESSA01") + QStringLiteral("COBRANCA").leftJustified(15) + QStringLiteral("1234") + QStringLiteral("5") +
                                     QStringLiteral("00012345") + QStringLiteral("6") + QStringLiteral("123456") +
                                     QStringLiteral("PADARIA SãO JOãO LTDA").leftJustified(30) + QStringLiteral("097") +
                                     QStringLiteral("097CENTRALCRED").leftJustified(15) + QStringLiteral("140524") + QStringLiteral("0000009"));
    EXPECT_EQ(Pos(l[0], 108, 293), QString(287, u' ') + QStringLiteral("000001"));
    const QString &da = l[1];
    EXPECT_EQ(Pos(da, 1, 37), QStringLiteral("1") + QStringLiteral("02") + QStringLiteral("11222333000181") + QStringLiteral("1234") + QStringLiteral("5") +
                                  QStringLiteral("00012345") + QStringLiteral("6") + QStringLiteral("123456"));
    EXPECT_EQ(Pos(da, 38, 64), QStringLiteral("SEU-123").leftJustified(25) + QStringLiteral("12345600123") + QStringLiteral("6") + QStringLiteral("0000") +
                                   QString(7, u' ') + QStringLiteral("019") + QString(13, u'0')) << "convênio of six: the number's last five";
    EXPECT_EQ(Pos(da, 102, 59), QString(5, u' ') + QStringLiteral("17") + QStringLiteral("01") + QStringLiteral("NF-123").leftJustified(10) +
                                    QStringLiteral("100524") + QStringLiteral("0000000015000") + QStringLiteral("0010000") + u' ' + QStringLiteral("DM") +
                                    QStringLiteral("N") + QStringLiteral("300424") + QStringLiteral("0703")) << "no protest: 07";
    EXPECT_EQ(Pos(da, 161, 32), QStringLiteral("0000000000005") + QStringLiteral("050524") + QStringLiteral("0000000000150"));
    EXPECT_EQ(Pos(da, 219, 53), QStringLiteral("01") + QStringLiteral("00012345678909") + QStringLiteral("JOSE DA SILVA").leftJustified(37));
    EXPECT_EQ(Pos(da, 275, 77), QStringLiteral("RUA DAS FLORES, 10, AP 3").leftJustified(40) + QStringLiteral("CENTRO").leftJustified(12) + QStringLiteral("76801000") +
                                    QStringLiteral("PORTO VELHO").leftJustified(15) + QStringLiteral("RO"));
    EXPECT_EQ(Pos(da, 352, 49), QStringLiteral("NãO RECEBER APóS 30 DIAS").leftJustified(40) + QStringLiteral("  ") + u' ' + QStringLiteral("000002"));
    EXPECT_EQ(Pos(l[2], 1, 22), QStringLiteral("5992") + QStringLiteral("110524") + QStringLiteral("000000000200")) << "a rate, dated by the fine's date";
    EXPECT_EQ(Pos(l[2], 395, 6), "000003");
    const QString &dd = l[3];
    EXPECT_EQ(Pos(dd, 63, 12), QString(11, u'0') + u' ') << "carteira 11: numbered by the bank";
    EXPECT_EQ(Pos(dd, 102, 9), QString(5, u' ') + QStringLiteral("11") + QStringLiteral("40"));
    EXPECT_EQ(Pos(dd, 148, 13), QStringLiteral("03") + QStringLiteral("A") + QStringLiteral("300424") + QStringLiteral("0600"));
    EXPECT_EQ(Pos(dd, 219, 2), "02");
    EXPECT_EQ(Pos(dd, 392, 2), "10") << "ten days of protest: 06 and the days";
    EXPECT_EQ(Pos(l[4], 1, 22), QStringLiteral("5991") + QStringLiteral("000000") + QStringLiteral("000000001250")) << "an amount under its code";
    EXPECT_EQ(Pos(l[5], 157, 4), "0400") << "four days: their own code";
    EXPECT_EQ(Pos(l[5], 392, 2), "  ");
    EXPECT_EQ(Pos(l[7], 157, 4), "0900") << "another instruction of the title kept";
    EXPECT_EQ(Pos(l[7], 392, 2), "  ");
    EXPECT_EQ(Pos(l[8], 1, 4), "5999");
    EXPECT_EQ(l[9], QStringLiteral("9") + QString(393, u' ') + QStringLiteral("000010"));
    EXPECT_EQ(a.Instrucao1, QString()) << "the title is not written into";
    EXPECT_EQ(d.EspecieDoc, "DMI");

    // the same run again, and after a failed one, byte for byte
    const QByteArray primeira = x.b.MontarRemessa(9);
    p.setCarteira(QStringLiteral("AB"));
    EXPECT_TRUE(FalhaDaRemessa(x.b).contains(QStringLiteral("a carteira \"AB\" não é um número"))) << FalhaDaRemessa(x.b);
    p.setCarteira(QStringLiteral("17"));
    EXPECT_EQ(x.b.MontarRemessa(9), primeira);

    QuadroCredisis s;
    s.b.LayoutRemessa = c400;
    s.b.Cedente().Convenio = QStringLiteral("1234567");
    s.titulo("123", "1.00");
    const QStringList ls = LinhasRemessa(s.b);
    EXPECT_EQ(Pos(ls[0], 41, 6), "000000");
    EXPECT_EQ(Pos(ls[0], 108, 37), QString(22, u' ') + QStringLiteral("1234567") + QString(8, u' '));
    EXPECT_EQ(Pos(ls[1], 1, 1), "7");
    EXPECT_EQ(Pos(ls[1], 32, 70), QStringLiteral("1234567") + QStringLiteral("SEU-123").leftJustified(25) + QStringLiteral("12345670000000123") +
                                      QStringLiteral("0000") + QString(7, u' ') + QStringLiteral("019") + QString(7, u'0'));
    QuadroCredisis c;
    c.b.LayoutRemessa = c400;
    c.b.Cedente().Convenio = QStringLiteral("12345");
    c.titulo("123456", "1.00");
    EXPECT_TRUE(FalhaDaRemessa(c.b).contains(QStringLiteral("não cabe nos 5 dígitos"))) << FalhaDaRemessa(c.b);
    c.b.ListadeBoletos()[0]->setNossoNumero(QStringLiteral("023456"));
    EXPECT_EQ(Pos(LinhasRemessa(c.b)[1], 63, 11), QStringLiteral("01234523456")) << "a convênio of five in six, the number's last five";
}

TEST(CredisisRemessa, Cnab240ByPosition)
{
    QuadroCredisis x;
    x.b.LayoutRemessa = c240;
    RIDOzTitulo &a = x.titulo("123", "150.00");
    a.ValorMoraJuros = Valor("1.50");
    a.DataMoraJuros = Data(2024, 5, 11);
    a.PercentualMulta = Decimal::fromString(u"2");
    a.DataMulta = Data(2024, 5, 12);
    a.EspecieDoc = QStringLiteral("NF");
    a.Instrucao1 = QStringLiteral("Protestar");
    RIDOzTitulo &d = x.titulo("45", "1000.00");
    d.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    d.setTipoDiasProtesto(diUteis);
    d.setDataProtesto(Data(2024, 5, 15));
    d.ValorDesconto = Valor("2.00");
    d.Sacado().CEP = QStringLiteral("76801");
    d.Sacado().Pessoa = pJuridica;
    d.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
    const QStringList l = LinhasRemessa(x.b, 9);
    ASSERT_EQ(l.size(), 10);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("09700000") + QString(9, u' ') + QStringLiteral("211222333000181") + QStringLiteral("123456").rightJustified(20, u'0') +
                                   QStringLiteral("01234") + u' ' + QStringLiteral("000000012345") + QStringLiteral("6") + u' ');
    EXPECT_EQ(Pos(l[0], 73, 60), QStringLiteral("PADARIA SAO JOAO LTDA").leftJustified(30) + QStringLiteral("097CENTRALCREDI").leftJustified(30));
    EXPECT_EQ(Pos(l[0], 143, 98), QStringLiteral("114052024102030000009101") + QString(56, u' ') + QStringLiteral("CSP") + QString(15, u' '));
    EXPECT_EQ(Pos(l[1], 1, 33), QStringLiteral("09700011R01  060 2011222333000181"));
    EXPECT_EQ(Pos(l[1], 74, 30), QStringLiteral("Padaria São João Ltda").leftJustified(30));
    EXPECT_EQ(Pos(l[1], 184, 16), QStringLiteral("00000009") + QStringLiteral("14052024"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pos(l[2 + i], 1, 17), QStringLiteral("09700013") + QString::number(i + 1).rightJustified(5, u'0') + QStringLiteral("PQR").mid(i % 3, 1) +
                                            (i < 3 ? QStringLiteral(" 01") : QStringLiteral(" 50"))) << i;
    const QString &pa = l[2];
    EXPECT_EQ(Pos(pa, 18, 45), QStringLiteral("01234") + u' ' + QStringLiteral("000000012345") + QStringLiteral("6") + u' ' +
                                   QStringLiteral("09761234123456000123") + QStringLiteral("11") + u' ' + QStringLiteral("22"));
    EXPECT_EQ(Pos(pa, 63, 47), QStringLiteral("NF-123").leftJustified(15) + QStringLiteral("10052024") + QStringLiteral("000000000015000") +
                                   QStringLiteral("01234") + u' ' + QStringLiteral("23") + QStringLiteral("N"));
    EXPECT_EQ(Pos(pa, 118, 48), QStringLiteral("1") + QStringLiteral("11052024") + QStringLiteral("0000000000150") + QStringLiteral("00") +
                                    QStringLiteral("0") + QStringLiteral("00000000") + QString(15, u'0'));
    EXPECT_EQ(Pos(pa, 196, 45), QStringLiteral("SEU-123").leftJustified(25) + QStringLiteral("300") + QString(4, u' ') + QStringLiteral("09") + QString(11, u' '));
    EXPECT_EQ(Pos(l[3], 129, 8), "76801000");
    EXPECT_EQ(Pos(l[3], 210, 31), QStringLiteral("097") + QStringLiteral("09761234123456000123") + QString(8, u' '));
    EXPECT_EQ(Pos(l[4], 18, 25), QStringLiteral("0") + QStringLiteral("00000000") + QString(15, u' ') + QStringLiteral("0"));
    EXPECT_EQ(Pos(l[4], 66, 24), QStringLiteral("2") + QStringLiteral("12052024") + QStringLiteral("0000000000200") + QStringLiteral("00"));
    EXPECT_EQ(Pos(l[4], 100, 40), QStringLiteral("Protestar").leftJustified(40));
    const QString &pd = l[5];
    EXPECT_EQ(Pos(pd, 118, 48), QStringLiteral("3") + QStringLiteral("00000000") + QString(15, u'0') + QStringLiteral("3") + QStringLiteral("00000000") +
                                    QStringLiteral("0000000000200") + QStringLiteral("00")) << "a discount without its date";
    EXPECT_EQ(Pos(pd, 221, 3), "205") << "working days";
    EXPECT_EQ(Pos(l[6], 18, 1), "2");
    EXPECT_EQ(Pos(l[6], 129, 8), "76801000") << "a CEP of five: three zeros after it";
    EXPECT_EQ(Pos(l[7], 66, 24), QStringLiteral("1") + QString(8, u' ') + QString(15, u'0'));
    EXPECT_EQ(Pos(l[8], 1, 46), QStringLiteral("09700015") + QString(9, u' ') + QStringLiteral("000008") + QString(23, u'0'));
    EXPECT_EQ(Pos(l[9], 1, 29), QStringLiteral("09799999") + QString(9, u' ') + QStringLiteral("000001000010"));
    EXPECT_EQ(a.EspecieDoc, "NF") << "the title keeps its species";

    QuadroCredisis e;
    e.b.LayoutRemessa = c240;
    e.b.Cedente().ResponEmissao = tbBancoPreEmite;
    e.titulo("1", "1.00");
    EXPECT_TRUE(FalhaDaRemessa(e.b).contains(QStringLiteral("tbBancoPreEmite"))) << FalhaDaRemessa(e.b);
}

QByteArray retornoCredisis(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("credisis"), nome)); }

TEST(CredisisRetorno, Cnab240Fixture)
{
    ConferirVariantes<QuadroCredisis>(retornoCredisis("retorno240.ret"), {QStringLiteral("ocorrência 77 desconhecida")});
    QuadroCredisis x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoCredisis("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 6) << "a U before any T leaves no title";
    EXPECT_EQ(l[0]->NossoNumero(), "000001");
    EXPECT_EQ(l[0]->Carteira(), "01");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "DOC-1");
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("00-Por meio magnético")}));
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList({QStringLiteral("No proprio banco")}));
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorPago, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("1.00"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"08", "48"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({QStringLiteral("Nosso numero invalido"), QStringLiteral("CEP invalido")}));
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("02-Tarifa de Manutenção de Título Vencido")}));
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(l[5]->NumeroDocumento, "000006") << "no document: the number";
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));
    EXPECT_EQ(x.b.NumeroArquivo, 17);
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda")) << "the file's beneficiary kept apart";

    QuadroCredisis lido;
    lido.b.LeCedenteRetorno = true;
    lido.b.Cedente().Convenio = QStringLiteral("9");
    lido.b.Cedente().setConta(QStringLiteral("99"));
    ASSERT_EQ(LerRetornoDe(lido.b, retornoCredisis("retorno240.ret")), QString());
    EXPECT_EQ(lido.b.Cedente().Convenio, "123456");
    EXPECT_EQ(lido.b.Cedente().Conta(), "000000012345");
    EXPECT_EQ(lido.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
}

TEST(CredisisRetorno, Cnab400BothForms)
{
    ConferirVariantes<QuadroCredisis>(retornoCredisis("retorno400.ret"), {QStringLiteral("ocorrência 77 desconhecida")});
    QuadroCredisis x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoCredisis("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "12345600001");
    EXPECT_EQ(x.b.Banco().BancoClass()->NossoNumeroDoTitulo(l[0]->NossoNumero(), c400), "00001") << "the title's number after the convênio";
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->Carteira(), "17");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("1.00"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[1]->CodigoLiquidacao, "6");
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoComandoRecusado);
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("63-DV do nosso número inválido")}));
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoBaixaAutomatica);
    EXPECT_EQ(x.b.Banco().BancoClass()->Perfil().TamanhoMaximoNossoNum, 6) << "the bank keeps its width";
    EXPECT_EQ(x.b.NumeroArquivo, 17);

    QuadroCredisis s;
    s.b.Cedente().Convenio = QStringLiteral("1234567");
    ASSERT_EQ(LerRetornoDe(s.b, retornoCredisis("retorno400c7.ret")), QString());
    const TListadeBoletos &k = s.b.ListadeBoletos();
    ASSERT_EQ(k.Count(), 5);
    EXPECT_EQ(k[0]->NossoNumero(), "00000000000000000001");
    EXPECT_EQ(s.b.Banco().BancoClass()->NossoNumeroDoTitulo(k[1]->NossoNumero(), c400).toLongLong(), 2);
    EXPECT_EQ(k[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(k[1]->CodigoLiquidacao, "06");

    QuadroCredisis lido;
    lido.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(lido.b, retornoCredisis("retorno400.ret")), QString());
    EXPECT_EQ(lido.b.Cedente().CodigoCedente, "123456");
}

TEST(CredisisRetorno, FilesOfAnotherBankInscriptionOrAccount)
{
    const QByteArray r240 = retornoCredisis("retorno240.ret"), r400 = retornoCredisis("retorno400.ret");
    ConferirRecusas<QuadroCredisis>({
        {"240: outro banco", Trocar(r240, 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"240: outro CNPJ", Trocar(r240, 0, 19, "99888777000161"), "CNPJ\\CPF do arquivo inválido"},
        {"240: outra conta", Trocar(r240, 0, 59, "000000099999"), "do arquivo não correspondem aos dados do Cedente"},
        {"400: outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"400: outra agência", Trocar(r400, 0, 27, "9999"), "do arquivo não correspondem aos dados do Cedente"},
    });
}

}  // namespace
