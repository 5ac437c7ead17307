// Banco da Amazônia (003): the fixture's slips (width by carteira and convênio, the digit with "X",
// both free fields) and code tables, its CNAB 240 by position (P, Q, R), the CNAB 400 remittance
// refused, and the readers of both layouts (CNAB 400 in its two forms).
#include "banking/fixture_banco.h"
#include "banking/banks/bancoamazonia.h"
#include "banking/core/banco.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Each instance owns its boleto, so a test can change the beneficiary or the layout without
// touching another. The shared checks take this type as a template argument, as the Alfa tests do
// with theirs.
struct QuadroAmazonia {
    RIDOzBoleto b;
    QuadroAmazonia()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobBancoDaAmazonia);
        // Agency and account are given shorter than their fields, so the remittance shows the
        // padding: 123 is written as 00123 and 0012345 as 000000012345.
        c.setAgencia(QStringLiteral("123"));
        c.AgenciaDigito = QStringLiteral("4");
        c.setConta(QStringLiteral("0012345"));
        c.ContaDigito = QStringLiteral("6");
        c.Convenio = QStringLiteral("1234");
        // This code reappears in the remittance file name, padded to ten digits as 0000778899.
        c.CodigoCedente = QStringLiteral("778899");
    }
    // Adds a title to the list and returns a reference for the test to adjust. The number given is
    // repeated in the NF- and SEU- fields, so a value found in a line can be traced to its title.
    // The accents in the payer's data matter: the remittance is expected without them.
    RIDOzTitulo &titulo(const char *nn, const char *valor, const char *carteira = "002")
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QString::fromLatin1(carteira));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF-") + QString::fromLatin1(nn);
        t.SeuNumero = QStringLiteral("SEU-") + QString::fromLatin1(nn);
        t.EspecieDoc = QStringLiteral("DM");
        t.Sacado().NomeSacado = QStringLiteral("José da Conceição");
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Complemento = QStringLiteral("ap 3");
        t.Sacado().Bairro = QStringLiteral("Umarizal");
        t.Sacado().Cidade = QStringLiteral("Belém");
        t.Sacado().UF = QStringLiteral("PA");
        t.Sacado().CEP = QStringLiteral("66055-000");
        return t;
    }
};

// Turns a refused remittance into its message, and gives an empty string when the build succeeds.
// Only Exception is caught; anything else ends the test. The layout has to be set by the caller
// beforehand.
QString falhaAmazonia(RIDOzBoleto &b)
{
    try {
        b.MontarRemessa(1);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

TEST(AmazoniaBoleto, FixtureWorkedExamplesAndTables)
{
    ConferirRegistrosDeclarados(*QuadroAmazonia().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("amazonia"));
    QuadroAmazonia x;
    RIDOzBanco &b = x.b.Banco();
    // The width depends on the carteira passed in and on the convênio held by the beneficiary at
    // the moment of the call. With 1234, carteira 002 takes 16 digits and 001 takes 20; with seven
    // digits, 002 drops to 10; with no convênio there is no width to give and the call throws.
    EXPECT_EQ(b.CalcularTamMaximoNossoNumero(QStringLiteral("002"), QString(), QString()), 16);
    EXPECT_EQ(b.CalcularTamMaximoNossoNumero(QStringLiteral("001"), QString(), QString()), 20);
    x.b.Cedente().Convenio = QStringLiteral("1234567");
    EXPECT_EQ(b.CalcularTamMaximoNossoNumero(QStringLiteral("002"), QString(), QString()), 10);
    x.b.Cedente().Convenio.clear();
    EXPECT_THROW(b.CalcularTamMaximoNossoNumero(QStringLiteral("002"), QString(), QString()), Exception);
    // Worked from the right with weights 9 and 8: 2 × 9 + 1 × 8 = 26, which leaves 4 when divided
    // by 11.
    EXPECT_EQ(RIDOzBancoAmazonia::Modulo11BB(QStringLiteral("00000000012")), 4);
    EXPECT_EQ(RIDOzBancoAmazonia::Modulo11BB(QStringLiteral("8 ")), 1);

    // The code tables follow the layout in force, so it is set before the lookups. Code 4 falls to
    // the general member here and means a transfer under CNAB 240; reason 15 of a write-off reads
    // "Protestado" here and "Título Excluído" there.
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(7), toRetornoLiquidadoPorConta);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoPorConta), QString::fromUtf8("08-Liquidação por Saldo")) << "07 described as 08";
    // Code to member and member to code are separate lookups and need not mirror each other: 97
    // gives one member, while another member gives 97 back. Neither direction can be derived from
    // the other.
    EXPECT_EQ(b.CodOcorrenciaToTipo(97), toRetornoProtestoSustado);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(b.CodOcorrenciaToTipo(97)), "24-Sustar Protesto");
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoDespesasSustacaoProtesto), "97");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado), QString::fromUtf8("02-Confirmação de Entrada de Título"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(4), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixado, 15), "15-Protestado");
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(4), toRetornoTransferenciaCarteiraEntrada);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado), QString::fromUtf8("02 – Entrada confirmada"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoChequePendenteCompensacao), QString::fromUtf8("50 – Título pago com cheque pendente de compensação"));
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoProtestado), "02") << "a member found in neither table";
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixado, 15), QString::fromUtf8("15-Título Excluído"));
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaDispensarJuros), "31");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarNomeEnderecoSacado), "12");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaNaoProtestar), "01");
    // Reasons under CNAB 240, which is still in force from above. The occurrence picks the table
    // and the number picks the text, written with two digits, so 5 gives "05-". An empty text
    // stands for a pair with no description, such as 78 under a refused command.
    struct Motivo { RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {toRetornoDebitoEmConta, 90, "90-Baixa automática"},
        {toRetornoComandoRecusado, 63, "63-DV do nosso número inválido"},
        {toRetornoComandoRecusado, 99, "99-Outros motivos"},
        {toRetornoComandoRecusado, 78, ""},
        {toRetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
        {toRetornoTituloPagoEmCheque, 5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
        {toRetornoRegistroConfirmado, 17, "17-Por alteração da variação"},
        {toRetornoTipoCobrancaAlterado, 52, "52-Reembolso de título vendor ou descontado"},
        {toRetornoTituloEmSer, 1, ""},
    };
    for (const Motivo &m : motivos)
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << NomeMembro(m.tipo) << " " << m.codigo;
}

TEST(AmazoniaRemessa, Cnab240ByPosition)
{
    QuadroAmazonia x;
    x.b.LayoutRemessa = c240;
    // This reference is still used after the second title is added, so the list must not move its
    // titles when it grows.
    RIDOzTitulo &a = x.titulo("1234567", "150.75");
    a.ValorMoraJuros = Valor("0.05");
    a.DataMoraJuros = Data(2024, 5, 11);
    a.PercentualMulta = Decimal::fromString(u"2");
    a.DataMulta = Data(2024, 5, 12);
    a.ValorDesconto = Valor("12.34");
    a.setDataProtesto(Data(2024, 5, 20));
    RIDOzTitulo &d = x.titulo("8", "1000.00", "001");
    d.ValorDesconto = Valor("1.00");
    d.setDataProtesto(Data(2024, 5, 13));
    // 9 June is 30 days after the due date of 10 May, and 13 May is 3 days after it; both counts
    // are read back from columns 221 to 227.
    d.DataBaixa = Data(2024, 6, 9);
    d.Aceite = atSim;
    d.EspecieDoc = QStringLiteral("XY");
    d.Sacado().Pessoa = pJuridica;
    d.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
    d.OcorrenciaOriginal.Tipo = toRemessaDispensarJuros;
    d.MultaValorFixo = true;
    d.PercentualMulta = Decimal::fromString(u"50");
    const QStringList l = LinhasRemessa(x.b, 9);
    // File header, batch header, three segments for each of the two titles, batch trailer and file
    // trailer. The first title is therefore l[2] to l[4] and the second l[5] to l[7].
    ASSERT_EQ(l.size(), 2 + 2 * 3 + 2);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 71), QStringLiteral("00300000") + QString(9, u' ') + QStringLiteral("211222333000181") + QStringLiteral("1234").leftJustified(20) +
                                   QStringLiteral("00123") + QStringLiteral("4") + QStringLiteral("000000012345") + QStringLiteral("6"));
    EXPECT_EQ(Pos(l[0], 73, 60), QStringLiteral("Padaria Sao Joao Ltda").leftJustified(30) + QStringLiteral("BANCO DA AMAZONIA").leftJustified(30));
    // The date and time of generation, 14 May 2024 at 10:20:30, come before the remittance number
    // 9 in six digits. The test relies on that moment being fixed.
    EXPECT_EQ(Pos(l[0], 143, 29), QStringLiteral("114052024102030000009") + QStringLiteral("09000000"));
    EXPECT_EQ(Pos(l[0], 192, 20), QStringLiteral("REMESSA-PRODUCAO").leftJustified(20));
    EXPECT_EQ(Pos(l[1], 1, 33), QStringLiteral("00300011R01  047 2011222333000181"));
    EXPECT_EQ(Pos(l[1], 184, 24), QStringLiteral("00000009") + QStringLiteral("14052024") + QString(8, u'0'));
    // The sequence runs on through the batch and does not restart with a title: i = 4 is l[6], the
    // Q of the second title, numbered 00005.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pos(l[2 + i], 1, 14), QStringLiteral("00300013") + QString::number(i + 1).rightJustified(5, u'0') + QStringLiteral("PQR").mid(i % 3, 1)) << i;
    const QString &pa = l[2];
    EXPECT_EQ(Pos(pa, 15, 23), QStringLiteral(" 01") + QStringLiteral("00123") + QStringLiteral("4") + QStringLiteral("000000012345") + QStringLiteral("6 "));
    // The number is followed directly by its digit, 1234567 and 7, and then padded with blanks to
    // 20 columns. The first column after it is 2 for carteira 002 and 1 for carteira 001.
    EXPECT_EQ(Pos(pa, 38, 25), QStringLiteral("12345677").leftJustified(20) + QStringLiteral("2") + QStringLiteral("1") + QStringLiteral("1") + QStringLiteral("22"));
    EXPECT_EQ(Pos(pa, 63, 47), QStringLiteral("NF-1234567").leftJustified(15) + QStringLiteral("10052024") + QStringLiteral("000000000015075") +
                                   QStringLiteral("00123") + QStringLiteral("4") + QStringLiteral("02") + QStringLiteral("N"));
    // Amounts carry two implied decimals, so 0.05 of interest ends in 005 and 12.34 of discount in
    // 1234. Interest has code 1 and its own date.
    EXPECT_EQ(Pos(pa, 110, 56), QStringLiteral("30042024") + QStringLiteral("1") + QStringLiteral("11052024") + QStringLiteral("000000000000005") +
                                    QStringLiteral("3") + QStringLiteral("00000000") + QStringLiteral("000000000001234")) << "a discount without date";
    // After the title's own number, 1 and 10 give the protest: 20 May less the due date of 10 May
    // is 10 days. No write-off date was set, so its days are 000.
    EXPECT_EQ(Pos(pa, 196, 45), QStringLiteral("SEU-1234567").leftJustified(25) + QStringLiteral("1102000") + QStringLiteral("09") + QString(10, u'0') + u' ');
    const QString &qa = l[3];
    EXPECT_EQ(Pos(qa, 18, 56), QStringLiteral("1") + QStringLiteral("000012345678909") + QStringLiteral("Jose da Conceicao").leftJustified(40));
    EXPECT_EQ(Pos(qa, 74, 80), QStringLiteral("Rua das Flores 10 ap 3").leftJustified(40) + QStringLiteral("Umarizal").leftJustified(15) +
                                   QStringLiteral("66055000") + QStringLiteral("Belem").leftJustified(15) + QStringLiteral("PA"));
    EXPECT_EQ(Pos(qa, 154, 16), QStringLiteral("0") + QString(15, u'0'));
    // One field carries both kinds of fine, and the code before the date tells them apart: 2 with
    // 2.00 per cent here, 1 with 50.00 in money for the second title, where MultaValorFixo is set.
    EXPECT_EQ(Pos(l[4], 66, 24), QStringLiteral("2") + QStringLiteral("12052024") + QStringLiteral("000000000000200")) << "a rate dated by the fine's date";
    EXPECT_EQ(Pos(l[4], 200, 41), QString(32, u'0') + QString(9, u' '));
    const QString &pd = l[5];
    EXPECT_EQ(Pos(pd, 16, 2), "31");
    EXPECT_EQ(Pos(pd, 38, 21), QStringLiteral("8").leftJustified(20) + QStringLiteral("1")) << "carteira 001: no digit";
    // A species that is not recognised goes out as it stands, while DM is written as 02. The A
    // after it is the acceptance.
    EXPECT_EQ(Pos(pd, 107, 3), "XYA");
    EXPECT_EQ(Pos(pd, 142, 9), QStringLiteral("3") + QStringLiteral("00000000"));
    EXPECT_EQ(Pos(pd, 221, 7), "2033030") << "protest 3 days after; write-off 30 days after under code 31";
    EXPECT_EQ(Pos(l[6], 18, 16), QStringLiteral("2011222333000181"));
    EXPECT_EQ(Pos(l[7], 66, 24), QStringLiteral("1") + QStringLiteral("00000000") + QStringLiteral("000000000005000")) << "an amount; no fine date: zeros";
    // The batch trailer counts the batch header, six segments and itself, 8 records. The file
    // trailer below counts one batch and all 10 lines.
    EXPECT_EQ(Pos(l[8], 1, 23), QStringLiteral("00300015") + QString(9, u' ') + QStringLiteral("000008"));
    EXPECT_EQ(Pos(l[9], 1, 35), QStringLiteral("00399999") + QString(9, u' ') + QStringLiteral("000001000010000003"));
    EXPECT_EQ(d.EspecieDoc, "XY");
    EXPECT_EQ(a.EspecieDoc, "DM") << "the title keeps its species";
    ConferirRepeticaoRemessa(x.b, 9);

    // a title the bank numbers; the test environment; a convênio of 7; no protest; CNAB 400
    QuadroAmazonia e;
    e.b.LayoutRemessa = c240;
    e.b.Homologacao = true;
    e.b.Cedente().ResponEmissao = tbBancoEmite;
    e.titulo("0", "1.00", "011");
    const QStringList le = LinhasRemessa(e.b);
    EXPECT_EQ(Pos(le[0], 192, 20), QStringLiteral("REMESSA-TESTE").leftJustified(20));
    // When the bank issues the slip, the number 0 goes out alone, without a digit, and the issue
    // columns hold 11 instead of 22. When the client issues it, the same 0 gains its digit and
    // becomes 00.
    EXPECT_EQ(Pos(le[2], 38, 25), QStringLiteral("0").leftJustified(20) + QStringLiteral("1") + QStringLiteral("1") + QStringLiteral("1") + QStringLiteral("11"));
    EXPECT_EQ(Pos(le[2], 221, 7), "3001000");
    EXPECT_EQ(Pos(le[6], 30, 6), QString(6, u' '));
    e.b.Cedente().ResponEmissao = tbCliEmite;
    EXPECT_EQ(Pos(LinhasRemessa(e.b)[2], 38, 20), QStringLiteral("00").leftJustified(20)) << "a number of zeros and its digit";
    e.b.Cedente().ResponEmissao = tbBancoPreEmite;
    // This form of issue has no place in the layout, and the refusal names the member that caused
    // it.
    EXPECT_TRUE(falhaAmazonia(e.b).contains(QStringLiteral("tbBancoPreEmite"))) << falhaAmazonia(e.b);
    QuadroAmazonia s;
    s.b.LayoutRemessa = c240;
    s.b.Cedente().Convenio = QStringLiteral("1234567");
    s.titulo("1234567", "1.00");
    EXPECT_EQ(Pos(LinhasRemessa(s.b)[2], 38, 20), QStringLiteral("1234567").leftJustified(20)) << "a convênio of 7: no digit";
    QuadroAmazonia q;
    q.b.LayoutRemessa = c400;
    q.titulo("1", "1.00");
    // Only the remittance is refused in this layout. Returns in CNAB 400 are read further down,
    // and the code tables answer for it too.
    EXPECT_EQ(falhaAmazonia(q.b), QString::fromUtf8("CNAB 400 não implementado."));
}

QByteArray retornoAmazonia(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("amazonia"), nome)); }

TEST(AmazoniaRetorno, Cnab240Fixture)
{
    ConferirVariantes<QuadroAmazonia>(retornoAmazonia("retorno240.ret"), {QStringLiteral("ocorrência 77 desconhecida")});
    QuadroAmazonia x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoAmazonia("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    // Five titles, since a U segment completes the title opened by the T before it and never opens
    // one itself.
    ASSERT_EQ(l.Count(), 5) << "a U before any T leaves no title";
    EXPECT_EQ(l[0]->NossoNumero(), "00000000000000000001");
    EXPECT_EQ(l[0]->Carteira(), "002");
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("00-Por meio magnético")}));
    EXPECT_EQ(l[0]->Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("01-Liquidação normal")}));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorIOF, Valor("0.10"));
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.00"));
    EXPECT_EQ(l[1]->ValorOutrasDespesas, Valor("0.30"));
    EXPECT_EQ(l[1]->ValorOutrosCreditos, Valor("0.20"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoBaixaAutomatica);
    // Two reasons on one title give two descriptions, in the order of the codes. Because the
    // occurrence is a tariff debit, they are looked up among the tariffs.
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("01-Tarifa de Extrato de Posição"), QString::fromUtf8("14-Tarifa de Registro")}));
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));
    EXPECT_EQ(x.b.NumeroArquivo, 17);
    // The number read above has 20 digits, yet the declared width is still 16 after the read: the
    // reader must not leave its own widths in the bank.
    EXPECT_EQ(x.b.Banco().BancoClass()->Perfil().TamanhoMaximoNossoNum, 16) << "the bank keeps its width";
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda")) << "the file's beneficiary kept apart";

    // under a convênio of six the number is 44-57, the carteira and document after it untouched
    QuadroAmazonia seis;
    seis.b.Cedente().Convenio = QStringLiteral("123456");
    // The nines fill columns 38 to 43 of the first title's record, just before the number. Were
    // they taken as part of it, they would show in the value checked below, which is columns 44 to
    // 57 filled with zeros to 20 digits.
    ASSERT_EQ(LerRetornoDe(seis.b, Trocar(retornoAmazonia("retorno240.ret"), 3, 38, "999999")), QString());
    EXPECT_EQ(seis.b.ListadeBoletos()[0]->NossoNumero(), "00000000000000000001");
    EXPECT_EQ(seis.b.ListadeBoletos()[0]->Carteira(), "002");
    EXPECT_EQ(seis.b.ListadeBoletos()[0]->NumeroDocumento.trimmed(), "DOC-1");

    QuadroAmazonia lido;
    // With this flag the beneficiary is taken from the file, so the convênio 9 set here is
    // replaced instead of causing a refusal. Without it, the name above keeps its accents and
    // small letters.
    lido.b.LeCedenteRetorno = true;
    lido.b.Cedente().Convenio = QStringLiteral("9");
    ASSERT_EQ(LerRetornoDe(lido.b, retornoAmazonia("retorno240.ret")), QString());
    EXPECT_EQ(lido.b.Cedente().Convenio, "1234");
    EXPECT_EQ(lido.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
}

TEST(AmazoniaRemessa, FileNameCountsTheDaysFiles)
{
    QTemporaryDir dir;
    QuadroAmazonia x;
    x.b.DirArqRemessa = dir.path();
    x.b.LayoutRemessa = c240;
    const RIDOzBancoClass &banco = *x.b.Banco().BancoClass();
    const QString primeiro = banco.CalcularNomeArquivoRemessa();
    EXPECT_EQ(primeiro, dir.path() + QStringLiteral("/VAN_AMZ202405140000778899_CNAB240REM.001"));
    // The counter looks at the files present in the directory, so the first name has to exist
    // before the second call can give 002. Opening for writing creates it empty.
    QFile f(primeiro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(banco.CalcularNomeArquivoRemessa().endsWith(QStringLiteral("_CNAB240REM.002")));
    // A name set by the caller is joined to the directory as it is, with no date, code or counter.
    x.b.NomeArqRemessa = QStringLiteral("meu.rem");
    EXPECT_EQ(banco.CalcularNomeArquivoRemessa(), dir.path() + QStringLiteral("/meu.rem"));
}

TEST(AmazoniaRetorno, Cnab400BothForms)
{
    ConferirVariantes<QuadroAmazonia>(retornoAmazonia("retorno400.ret"), {QStringLiteral("ocorrência 77 desconhecida")});
    QuadroAmazonia x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoAmazonia("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000001");
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->MotivoRejeicaoComando, QStringList({"00"}));
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("00-Por meio magnético")}));
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    // The code is kept as this form of the file brings it, one digit, and the description writes
    // it with two. The form for a convênio of seven digits gives 06, checked below.
    EXPECT_EQ(l[1]->CodigoLiquidacao, "6");
    EXPECT_EQ(l[1]->CodigoLiquidacaoDescricao, QString::fromUtf8("06-Liquidação Normal"));
    EXPECT_EQ(l[1]->ValorRecebido, Valor("150.75"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("1.00"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    // Same member as in the table test: a settlement on account is described with 08, whatever
    // code the file brought.
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoLiquidadoPorConta);
    EXPECT_EQ(l[2]->CodigoLiquidacaoDescricao, QString::fromUtf8("08-Liquidação por Saldo"));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("03-Liquidação por saldo")}));
    EXPECT_EQ(l[3]->MotivoRejeicaoComando, QStringList({"15"}));
    EXPECT_EQ(l[0]->Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(l[0]->Carteira(), "002");
    EXPECT_EQ(x.b.NumeroArquivo, 17);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));

    QuadroAmazonia s;
    // The convênio must be in place before the read, and the file has to be of the matching form:
    // seven digits go with numbers of 20 digits, against 11 in the form above.
    s.b.Cedente().Convenio = QStringLiteral("1234567");
    ASSERT_EQ(LerRetornoDe(s.b, retornoAmazonia("retorno400c7.ret")), QString());
    const TListadeBoletos &k = s.b.ListadeBoletos();
    ASSERT_EQ(k.Count(), 5) << "records of type 7 and 1";
    EXPECT_EQ(k[0]->NossoNumero(), "00000000000000000001");
    EXPECT_EQ(k[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(k[1]->CodigoLiquidacao, "06");
    EXPECT_EQ(k[3]->MotivoRejeicaoComando, QStringList({"15"}));
    EXPECT_EQ(k[3]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias) << "09 has no member in a CNAB 400 file";
    // Reason 15 is kept although the general occurrence has no text for it. One blank entry holds
    // its place, so codes and descriptions stay paired by index.
    EXPECT_EQ(k[3]->DescricaoMotivoRejeicaoComando, QStringList({QString()}));

    QuadroAmazonia lido;
    lido.b.LeCedenteRetorno = true;
    // An account that differs from the file would be refused, as the last test shows. With the
    // flag on it passes, and the beneficiary's code 778899 gives way to the file's 001234.
    lido.b.Cedente().setConta(QStringLiteral("99"));
    ASSERT_EQ(LerRetornoDe(lido.b, retornoAmazonia("retorno400.ret")), QString());
    EXPECT_EQ(lido.b.Cedente().CodigoCedente, "001234");
}

TEST(AmazoniaRetorno, FilesOfAnotherBankInscriptionOrAccount)
{
    const QByteArray r240 = retornoAmazonia("retorno240.ret"), r400 = retornoAmazonia("retorno400.ret");
    // Each row overwrites one header field and keeps the length of the line. The bank's number is
    // at column 1 in CNAB 240 and at 77 in CNAB 400; the CNPJ at 19 is where the remittance header
    // writes it too. The messages are fragments, and the double backslash is a single one in the
    // text.
    ConferirRecusas<QuadroAmazonia>({
        {"240: outro banco", Trocar(r240, 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"240: outro CNPJ", Trocar(r240, 0, 19, "99888777000161"), "CNPJ\\CPF do arquivo inválido"},
        {"400: outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"400: outra conta", Trocar(r400, 0, 32, "00099999"), "do arquivo não correspondem aos dados do Cedente"},
    });
}

}  // namespace
