// CrediSIS (097): the fixture's slips (the number's digit, the slip's twenty-digit number and its free
// field) and code tables, its CNAB 400 remittance of layout 1.1 against the bank's model file, its
// CNAB 240 by position (P, Q, R) and the readers of both layouts (CNAB 400 in layout 1.1, read from
// the bank's model return, and in the older layout).
#include "banking/fixture_banco.h"
#include "banking/banks/bancocredisis.h"
#include "banking/core/banco.h"

namespace {

// Tests the CrediSIS bank class through its code tables, its remittances and its returns, with the
// bank's own model files as reference for CNAB 400 layout 1.1. The struct owns a RIDOzBoleto with
// a configured beneficiary; titulo() adds titles, LinhasRemessa and MontarRemessa write them, and
// LerRetornoDe reads a return into the same list. The boleto's LayoutRemessa selects the tables
// and the record form, so it is assigned before each lookup or build that depends on it. Later
// tests alter single columns of a good file to show what the reader refuses and what it merely
// notes.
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
    // The payer is the same for every title, a person in Porto Velho, so tests that need a company
    // or a short CEP change the returned title afterwards. Carteira 17 is the default.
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
    // Each row is followed in both directions: the code gives the type, and the type must give
    // back the code and its text. The same number differs by layout: 2 is a liquidation in CNAB
    // 400 and a confirmed entry in CNAB 240. An unknown code gives toRetornoOutrasOcorrencias,
    // which has neither code nor text.
    struct Ocorrencia { RIDOzLayoutRemessa layout; int codigo; RIDOzTipoOcorrencia tipo; const char *devolvido; const char *texto; } ocorrencias[] = {
        // CNAB 400 of layout 1.1: each operation its own code and text
        {c400, 1, toRetornoRegistroConfirmado, "01", "01-Inclusão de boleto Confirmada"},
        {c400, 2, toRetornoLiquidado, "02", "02-Liquidação"},
        {c400, 3, toRetornoBaixaManualConfirmada, "03", "03-Baixa manual"},
        {c400, 4, toRetornoBaixado, "04", "04-Cancelamento do título"},
        {c400, 5, toRetornoTituloDescontado, "05", "05-Boleto Descontado na Cooperativa"},
        {c400, 6, toRetornoRegistroRecusado, "06", "06-Inclusão do Boleto Rejeitado"},
        {c400, 8, toRetornoAlteracaoDadosRejeitados, "08", "08-Alteração Rejeitada"},
        {c400, 9, toRetornoOutrasOcorrencias, "", ""},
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
    // A command that a layout lacks is handled in two ways: CNAB 240 falls back to 01, while CNAB
    // 400 gives an empty code. That empty code goes with the refusal of toRemessaProtestar in the
    // remittance test below.
    struct Comando { RIDOzLayoutRemessa layout; RIDOzTipoOcorrencia tipo; const char *codigo; } comandos[] = {
        {c400, toRemessaRegistrar, "01"}, {c400, toRemessaBaixaporPagtoDiretoCedente, "02"}, {c400, toRemessaBaixar, "03"},
        {c400, toRemessaAlterarVencimento, "04"}, {c400, toRemessaConcederDesconto, "04"}, {c400, toRemessaProtestar, ""},
        {c240, toRemessaBaixar, "50"}, {c240, toRemessaCancelarInstrucao, "51"}, {c240, toRemessaAlterarDadosEmissaoBloqueto, "31"},
        {c240, toRemessaProtestar, "01"}, {c240, toRemessaDispensarJuros, "01"},
    };
    for (const Comando &c : comandos) {
        x.b.LayoutRemessa = c.layout;
        EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(c.tipo), c.codigo) << NomeMembro(c.tipo);
    }
    // The texts are compared exactly, including the blank that ends motive 29. Some carry their
    // number in front and others do not, an unlisted motive gives an empty string, and motive 15
    // of a requested write-off reads differently in each layout.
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

QByteArray modeloCredisis(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("credisis"), nome)); }

// Every field of the layout that the bank's model file leaves blank (or fixed) is so in ours, and the
// values of our titles stand where the manual puts them.
TEST(CredisisRemessa, Cnab400Layout11AsTheBanksModel)
{
    // Latin-1 turns each byte into one character, so string positions equal file columns. Empty
    // parts are dropped because a final line break would otherwise count as a fifth record.
    const QStringList modelo = QString::fromLatin1(modeloCredisis("remessa400-v11-modelo.rem")).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(modelo.size(), 4);
    QuadroCredisis x;
    x.b.LayoutRemessa = c400;
    x.b.Cedente().setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    // The first title has nothing for the optional detail record; the second has interest, fine,
    // discount and a message, and so produces one.
    RIDOzTitulo &a = x.titulo("123", "150.00");
    a.EspecieDoc = QStringLiteral("DSI");
    a.DataLimitePagto = Data(2024, 6, 10);
    a.setDataProtesto(Data(2024, 5, 15));
    a.Sacado().Email = QStringLiteral("jose@exemplo.com.br");
    RIDOzTitulo &d = x.titulo("45", "1000.00");
    d.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    d.ValorMoraJuros = Valor("0.05");
    d.DataMoraJuros = Data(2024, 5, 11);
    d.PercentualMulta = Decimal::fromString(u"2");
    d.DataMulta = Data(2024, 5, 11);
    d.ValorDesconto = Valor("1.50");
    d.DataDesconto = Data(2024, 5, 5);
    d.Mensagem = QStringList{QStringLiteral("Não receber após 30 dias")};
    d.Sacado().Pessoa = pJuridica;
    d.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
    const QStringList l = LinhasRemessa(x.b, 9);
    ASSERT_EQ(l.size(), 1 + 1 + 2 + 1) << "the first title has no optional detail";
    for (const QString &s : l) EXPECT_EQ(s.size(), 400);

    // the model's blanks and fixed texts, record by record
    struct Faixa { int linhaModelo, linha, inicio, tamanho; } faixas[] = {
        {0, 0, 1, 26}, {0, 0, 31, 1}, {0, 0, 41, 6}, {0, 0, 77, 18}, {0, 0, 108, 293},
        {1, 1, 31, 26}, {1, 1, 85, 6}, {1, 1, 93, 2}, {1, 1, 102, 9}, {1, 1, 146, 5}, {1, 1, 157, 1}, {1, 1, 214, 25}, {1, 1, 340, 11},
        {1, 1, 394, 1}, {1, 2, 31, 26}, {2, 3, 1, 1}, {2, 3, 184, 1}, {2, 3, 284, 1}, {2, 3, 383, 12},
        {3, 4, 1, 394},
    };
    for (const Faixa &f : faixas)
        EXPECT_EQ(Pos(l[f.linha], f.inicio, f.tamanho), Pos(modelo[f.linhaModelo], f.inicio, f.tamanho)) << f.linha << " " << f.inicio;

    // The agency digit 5 is not written: the column after 1234 is blank, while the account digit 6
    // does follow the account.
    EXPECT_EQ(Pos(l[0], 27, 74), QStringLiteral("1234") + u' ' + QStringLiteral("00012345") + QStringLiteral("6") + QString(6, u' ') +
                                     QStringLiteral("PADARIA SAO JOAO LTDA").leftJustified(30) + QStringLiteral("097CENTRALCREDI   ") +
                                     QStringLiteral("140524"));
    EXPECT_EQ(Pos(l[0], 101, 7), "0000009");
    const QString &da = l[1];
    EXPECT_EQ(Pos(da, 1, 30), QStringLiteral("102") + QStringLiteral("11222333000181") + QStringLiteral("1234") + QStringLiteral("00012345") +
                                  QStringLiteral("6"));
    // The twenty-digit number is taken from the bank class itself, so this check ties the record
    // to that method. The two checks after it pin the bank code at the front and the title's own
    // six digits at the end.
    EXPECT_EQ(Pos(da, 57, 28), x.b.Banco().BancoClass() ? static_cast<const RIDOzBancoCredisis *>(x.b.Banco().BancoClass())->NossoNumero20(a) +
                                                                   QStringLiteral("01") + QStringLiteral("140524")
                                                             : QString());
    EXPECT_EQ(Pos(da, 57, 3), "097");
    EXPECT_EQ(Pos(da, 71, 6), "000123") << "the shop's number in the last six";
    // The two 05s are different things: the first is the species DSI, the second the days between
    // the due date of 10 May and the protest date of 15 May.
    EXPECT_EQ(Pos(da, 91, 11), QStringLiteral("01") + QStringLiteral("33") + QStringLiteral("05") + QStringLiteral("2") + QStringLiteral("05") +
                                   QStringLiteral("01")) << "DSI, five calendar days to the notary";
    // Dates have two-digit years here, and the amount is in cents: 150.00 is 15000. The date after
    // it is the payment limit of 10 June.
    EXPECT_EQ(Pos(da, 111, 46), QStringLiteral("NF-123").leftJustified(10) + QStringLiteral("100524") + QStringLiteral("0000000015000") +
                                    QStringLiteral("100624") + QString(5, u' ') + QStringLiteral("300424"));
    EXPECT_EQ(Pos(da, 158, 56), QStringLiteral("01") + QStringLiteral("12345678909").leftJustified(14) + QStringLiteral("JOSE DA SILVA").leftJustified(40));
    EXPECT_EQ(Pos(da, 332, 8), "76801000");
    // The e-mail address keeps its lower case, unlike the names and messages, which are put in
    // capitals.
    EXPECT_EQ(Pos(da, 351, 43), QStringLiteral("jose@exemplo.com.br").leftJustified(43));
    EXPECT_EQ(Pos(da, 395, 6), "000002");
    const QString &dd = l[2];
    EXPECT_EQ(Pos(dd, 77, 2), "03") << "a write-off request cancels the title";
    EXPECT_EQ(Pos(dd, 97, 5), QString(3, u' ') + QStringLiteral("03")) << "no protest: none";
    EXPECT_EQ(Pos(dd, 127, 13), QString(13, u' ')) << "a cancellation carries no amount";
    EXPECT_EQ(Pos(dd, 158, 16), QStringLiteral("02") + QStringLiteral("11222333000181"));
    const QString &op = l[3];
    // Besides capitals, the text loses its accents: "Não receber após" becomes NAO RECEBER APOS.
    EXPECT_EQ(Pos(op, 185, 30), QStringLiteral("NAO RECEBER APOS 30 DIAS").leftJustified(30));
    // Four decimals make the daily interest of 0.05 into 500 and the 2 per cent into 20000. F
    // marks an amount and P a rate.
    EXPECT_EQ(Pos(op, 285, 38), QStringLiteral("000000000000500") + QStringLiteral("F") + QStringLiteral("2") + QStringLiteral("00") +
                                    QStringLiteral("000000000020000") + QStringLiteral("P") + QStringLiteral("2") + QStringLiteral("00"))
        << "interest a day and a fine's rate in four places";
    // The discount has four decimals too, so 1.50 is 15000. The two discounts that are not used
    // have a blank date, zeros and the letter I.
    EXPECT_EQ(Pos(op, 323, 60), QStringLiteral("050524") + QStringLiteral("0000000015000") + QStringLiteral("F") + QString(6, u' ') +
                                    QString(13, u'0') + QStringLiteral("I") + QString(6, u' ') + QString(13, u'0') + QStringLiteral("I"));
    EXPECT_EQ(Pos(op, 395, 6), "000004");
    EXPECT_EQ(l[4], QStringLiteral("9") + QString(393, u' ') + QStringLiteral("000005"));

    // commands the layout has not are refused, naming the title; the run again gives the same bytes
    const QByteArray primeira = x.b.MontarRemessa(9);
    d.OcorrenciaOriginal.Tipo = toRemessaProtestar;
    EXPECT_TRUE(FalhaDaRemessa(x.b).contains(QStringLiteral("toRemessaProtestar não existe no CNAB 400 do CrediSIS"))) << FalhaDaRemessa(x.b);
    // The valid command is restored before the species is spoiled, so the second refusal has a
    // single cause.
    d.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    a.EspecieDoc = QStringLiteral("CH");
    EXPECT_TRUE(FalhaDaRemessa(x.b).contains(QStringLiteral("a espécie \"CH\" não é aceita pelo CrediSIS"))) << FalhaDaRemessa(x.b);
    a.EspecieDoc = QStringLiteral("DSI");
    EXPECT_EQ(x.b.MontarRemessa(9), primeira);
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
    // Two headers, P, Q and R for both titles, and two trailers. The segment R is written for the
    // second title as well, although it has no fine.
    ASSERT_EQ(l.size(), 10);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("09700000") + QString(9, u' ') + QStringLiteral("211222333000181") + QStringLiteral("123456").rightJustified(20, u'0') +
                                   QStringLiteral("01234") + u' ' + QStringLiteral("000000012345") + QStringLiteral("6") + u' ');
    EXPECT_EQ(Pos(l[0], 73, 60), QStringLiteral("PADARIA SAO JOAO LTDA").leftJustified(30) + QStringLiteral("097CENTRALCREDI").leftJustified(30));
    EXPECT_EQ(Pos(l[0], 143, 98), QStringLiteral("114052024102030000009101") + QString(56, u' ') + QStringLiteral("CSP") + QString(15, u' '));
    EXPECT_EQ(Pos(l[1], 1, 33), QStringLiteral("09700011R01  060 2011222333000181"));
    // The lot header keeps the name's accents and lower case, whereas the file header above has it
    // in plain capitals.
    EXPECT_EQ(Pos(l[1], 74, 30), QStringLiteral("Padaria São João Ltda").leftJustified(30));
    EXPECT_EQ(Pos(l[1], 184, 16), QStringLiteral("00000009") + QStringLiteral("14052024"));
    // Record numbers run on across titles while the segment letters repeat by threes. The first
    // three records carry movement 01, the other three 50, which is the write-off of this layout
    // and not the 03 of CNAB 400.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pos(l[2 + i], 1, 17), QStringLiteral("09700013") + QString::number(i + 1).rightJustified(5, u'0') + QStringLiteral("PQR").mid(i % 3, 1) +
                                            (i < 3 ? QStringLiteral(" 01") : QStringLiteral(" 50"))) << i;
    const QString &pa = l[2];
    // The twenty-digit number ends with the agency 1234, the convênio 123456 and the title as
    // 000123; segment Q repeats it after the bank code.
    EXPECT_EQ(Pos(pa, 18, 45), QStringLiteral("01234") + u' ' + QStringLiteral("000000012345") + QStringLiteral("6") + u' ' +
                                   QStringLiteral("09761234123456000123") + QStringLiteral("11") + u' ' + QStringLiteral("22"));
    EXPECT_EQ(Pos(pa, 63, 47), QStringLiteral("NF-123").leftJustified(15) + QStringLiteral("10052024") + QStringLiteral("000000000015000") +
                                   QStringLiteral("01234") + u' ' + QStringLiteral("23") + QStringLiteral("N"));
    // Read together, the last two parts before the discount are 15000, which is the interest of
    // 1.50 with four decimals. The fine in segment R and the second title's discount follow the
    // same scale.
    EXPECT_EQ(Pos(pa, 118, 48), QStringLiteral("1") + QStringLiteral("11052024") + QStringLiteral("0000000000150") + QStringLiteral("00") +
                                    QStringLiteral("0") + QStringLiteral("00000000") + QString(15, u'0'));
    EXPECT_EQ(Pos(pa, 196, 45), QStringLiteral("SEU-123").leftJustified(25) + QStringLiteral("300") + QString(4, u' ') + QStringLiteral("09") + QString(11, u' '));
    EXPECT_EQ(Pos(l[3], 129, 8), "76801000");
    EXPECT_EQ(Pos(l[3], 210, 31), QStringLiteral("097") + QStringLiteral("09761234123456000123") + QString(8, u' '));
    EXPECT_EQ(Pos(l[4], 18, 25), QStringLiteral("0") + QStringLiteral("00000000") + QString(15, u' ') + QStringLiteral("0"));
    // Code 2 is a percentage fine with its date. A title without one, as in the last segment R,
    // has code 1, a blank date and zeros.
    EXPECT_EQ(Pos(l[4], 66, 24), QStringLiteral("2") + QStringLiteral("12052024") + QStringLiteral("0000000000200") + QStringLiteral("00"));
    EXPECT_EQ(Pos(l[4], 100, 40), QStringLiteral("Protestar").leftJustified(40));
    const QString &pd = l[5];
    // The missing discount date is written as zeros while the 2.00 stays. No interest was given,
    // so its code is 3 with no date or amount.
    EXPECT_EQ(Pos(pd, 118, 48), QStringLiteral("3") + QStringLiteral("00000000") + QString(15, u'0') + QStringLiteral("3") + QStringLiteral("00000000") +
                                    QStringLiteral("0000000000200") + QStringLiteral("00")) << "a discount without its date";
    EXPECT_EQ(Pos(pd, 221, 3), "205") << "working days";
    EXPECT_EQ(Pos(l[6], 18, 1), "2");
    EXPECT_EQ(Pos(l[6], 129, 8), "76801000") << "a CEP of five: three zeros after it";
    EXPECT_EQ(Pos(l[7], 66, 24), QStringLiteral("1") + QString(8, u' ') + QString(15, u'0'));
    // The lot trailer counts its eight records, but what follows is zeros: the number of titles
    // and their total are not filled in.
    EXPECT_EQ(Pos(l[8], 1, 46), QStringLiteral("09700015") + QString(9, u' ') + QStringLiteral("000008") + QString(23, u'0'));
    EXPECT_EQ(Pos(l[9], 1, 29), QStringLiteral("09799999") + QString(9, u' ') + QStringLiteral("000001000010"));
    // NF was written as 23, and that translation must stay in the record and not reach the title.
    EXPECT_EQ(a.EspecieDoc, "NF") << "the title keeps its species";

    // A separate boleto keeps this refusal independent of the titles above. It shows that
    // pre-issue by the bank stops the remittance with the setting named in the message.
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
    // The title receives just its own six digits, not the long number of the record.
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
    // Codes and texts are parallel lists: 08 belongs to the first description and 48 to the
    // second.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"08", "48"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({QStringLiteral("Nosso numero invalido"), QStringLiteral("CEP invalido")}));
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("02-Tarifa de Manutenção de Título Vencido")}));
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    // A title that comes without a document number takes its own number in its place, so the field
    // is not left empty.
    EXPECT_EQ(l[5]->NumeroDocumento, "000006") << "no document: the number";
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));
    EXPECT_EQ(x.b.NumeroArquivo, 17);
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda")) << "the file's beneficiary kept apart";

    QuadroCredisis lido;
    lido.b.LeCedenteRetorno = true;
    // Deliberately different from the file, so that the checks below can succeed only if the
    // file's values replaced them. The account comes back with the zeros of its twelve columns.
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
    // In the older layout the number is the convênio 123456 followed by five digits.
    // NossoNumeroDoTitulo takes off that prefix, which is what allows the title to be matched with
    // the shop's own number.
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
    // Reading numbers of another length must not change the bank's profile, since later slips
    // depend on the six places.
    EXPECT_EQ(x.b.Banco().BancoClass()->Perfil().TamanhoMaximoNossoNum, 6) << "the bank keeps its width";
    EXPECT_EQ(x.b.NumeroArquivo, 17);

    QuadroCredisis s;
    // A seven-digit convênio goes with another form of the file, in which the number fills twenty
    // places. The second title is compared as an integer, so leading zeros play no part.
    s.b.Cedente().Convenio = QStringLiteral("1234567");
    ASSERT_EQ(LerRetornoDe(s.b, retornoCredisis("retorno400c7.ret")), QString());
    const TListadeBoletos &k = s.b.ListadeBoletos();
    ASSERT_EQ(k.Count(), 5);
    EXPECT_EQ(k[0]->NossoNumero(), "00000000000000000001");
    EXPECT_EQ(s.b.Banco().BancoClass()->NossoNumeroDoTitulo(k[1]->NossoNumero(), c400).toLongLong(), 2);
    EXPECT_EQ(k[0]->SeuNumero.trimmed(), "SEU-1");
    // The settlement code keeps the width found in each form: 06 here, a single 6 above.
    EXPECT_EQ(k[1]->CodigoLiquidacao, "06");

    QuadroCredisis lido;
    lido.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(lido.b, retornoCredisis("retorno400.ret")), QString());
    EXPECT_EQ(lido.b.Cedente().CodigoCedente, "123456");
}

// The account of the bank's model files.
struct Conta : QuadroCredisis {
    // The base constructor runs first and sets up the common beneficiary; these lines then replace
    // only what must match the model files, among them a person's registration instead of a
    // company's.
    Conta()
    {
        b.Cedente().setAgencia(QStringLiteral("0002"));
        b.Cedente().setConta(QStringLiteral("63291"));
        b.Cedente().ContaDigito = QStringLiteral("0");
        b.Cedente().setTipoInscricao(pFisica);
        b.Cedente().setCNPJCPF(QStringLiteral("019.009.282-30"));
    }
};

// The bank's model return of layout 1.1, and the same file with its record made a liquidation (the
// operation, the amount received, interest in four places, the tariff and the credit date put where
// the manual has them).
TEST(CredisisRetorno, Cnab400Layout11TheBanksModel)
{
    const QByteArray modelo = modeloCredisis("retorno400-v11-modelo.ret");
    Conta c;
    ASSERT_EQ(LerRetornoDe(c.b, modelo), QString());
    const TListadeBoletos &l = c.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 1);
    const RIDOzTitulo &t = *l[0];
    EXPECT_EQ(t.NossoNumero(), "09710002009871000149");
    // The received number has twenty digits, and its last six identify the title:
    // 09710002009871000149 gives 000149.
    EXPECT_EQ(c.b.Banco().BancoClass()->NossoNumeroDoTitulo(t.NossoNumero(), c400), "000149") << "the shop's number: the last six";
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(t.OcorrenciaOriginal.CodigoBanco(), "01");
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), QString::fromUtf8("01-Inclusão de boleto Confirmada"));
    EXPECT_EQ(t.DataOcorrencia, Data(2017, 5, 26));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), "TESTE");
    EXPECT_EQ(t.Vencimento(), Data(2017, 6, 26));
    EXPECT_EQ(t.ValorDocumento(), Valor("100.00"));
    EXPECT_EQ(c.b.NumeroArquivo, 8);
    EXPECT_EQ(c.b.DataArquivo, Data(2017, 5, 26));

    // Record 1 is the detail, counted from zero, and columns count from one. Each replacement
    // keeps the length of its field, so the columns after it do not move.
    QByteArray pago = Trocar(modelo, 1, 77, "02");
    pago = Trocar(pago, 1, 166, "0000000250");
    pago = Trocar(pago, 1, 176, "290517");
    // The three amounts look alike but differ in scale. The discount here and the interest in
    // column 267 have four decimals, so 10000 is 1.00 and 15000 is 1.50; the amount received
    // between them is in cents, so 10050 is 100.50.
    pago = Trocar(pago, 1, 241, "0000000010000");
    pago = Trocar(pago, 1, 254, "0000000010050");
    pago = Trocar(pago, 1, 267, "0000000015000");
    Conta p;
    ASSERT_EQ(LerRetornoDe(p.b, pago), QString());
    const RIDOzTitulo &q = *p.b.ListadeBoletos()[0];
    EXPECT_EQ(q.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(q.OcorrenciaOriginal.CodigoBanco(), "02");
    EXPECT_EQ(q.OcorrenciaOriginal.Descricao(), QString::fromUtf8("02-Liquidação"));
    EXPECT_EQ(q.ValorRecebido, Valor("100.50"));
    EXPECT_EQ(q.ValorPago, Valor("100.50"));
    EXPECT_EQ(q.ValorMoraJuros, Valor("1.50"));
    EXPECT_EQ(q.ValorDesconto, Valor("1.00"));
    EXPECT_EQ(q.ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(q.DataCredito, Data(2017, 5, 29));

    // an operation the layout has not: noted, and read as another occurrence
    Conta o;
    // An unknown operation does not make the file fail: the return value stays empty and the title
    // is kept.
    ASSERT_EQ(LerRetornoDe(o.b, Trocar(modelo, 1, 77, "77")), QString());
    EXPECT_EQ(o.b.ListadeBoletos()[0]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    // The account is altered in the header but the registration in the detail record, so the
    // reader has to compare both records with the beneficiary.
    ConferirRecusas<Conta>({
        {"outra conta", Trocar(modelo, 0, 32, "00099999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro CNPJ", Trocar(modelo, 1, 4, "11222333000181"), "CNPJ\\CPF do arquivo inválido"},
    });
}

TEST(CredisisRetorno, FilesOfAnotherBankInscriptionOrAccount)
{
    const QByteArray r240 = retornoCredisis("retorno240.ret"), r400 = retornoCredisis("retorno400.ret");
    // Each case changes one field of an otherwise readable file, so the message can have no other
    // cause. The first column gives the layout, because bank, registration and account stand at
    // different positions in the two headers. The doubled backslash in the source is a single one
    // in the message.
    ConferirRecusas<QuadroCredisis>({
        {"240: outro banco", Trocar(r240, 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"240: outro CNPJ", Trocar(r240, 0, 19, "99888777000161"), "CNPJ\\CPF do arquivo inválido"},
        {"240: outra conta", Trocar(r240, 0, 59, "000000099999"), "do arquivo não correspondem aos dados do Cedente"},
        {"400: outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"400: outra agência", Trocar(r400, 0, 27, "9999"), "do arquivo não correspondem aos dados do Cedente"},
    });
}

}  // namespace
