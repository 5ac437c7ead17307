// Uniprime (099): slips of the fixture, the CNAB 400 remittance sliced by position (Bradesco's records
// with the bank's own positions), returns of both layouts in their variants and the refusals of a
// file that is not the beneficiary's.
#include "banking/quadro_bradesco.h"

namespace {

using UniprimeUniprime = QuadroBradesco<cobUniprime>;

// The digits follow from modulo 11 with weights 2 to 7 from the right over the carteira and the
// eleven-digit nosso número. For 2 the sum is 2x2 + 9x7 = 67, remainder 1; for 7 it is 14 + 63 =
// 77, remainder 0; for 1 it is 2 + 63 = 65, remainder 10, and 11 - 10 = 1.
TEST(UniprimeBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*UniprimeUniprime().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("uniprime"));
    UniprimeUniprime x;
    // Carteira 09: 2 leaves remainder 1 ("P"), 7 remainder 0, 1 remainder 10 (digit 1).
    const struct { const char *nn, *digito; } casos[] = {{"2", "P"}, {"7", "0"}, {"1", "1"}};
    for (const auto &c : casos) EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo(c.nn, "1.00")), QLatin1String(c.digito)) << c.nn;
    // Title 0 is the first one the loop above created, nosso número 2; reordering the cases
    // changes what is expected here.
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(*x.b.ListadeBoletos()[0]), "09/00000000002-P");
    EXPECT_EQ(x.b.Banco().Digito(), 10);
    // Twelve digits against a width of eleven: the title is refused when its number is set, before
    // any remittance is built.
    EXPECT_THROW(x.titulo("123456789012", "1.00"), Exception);
}

TEST(UniprimeRemessa, Cnab400ByPosition)
{
    UniprimeUniprime x;
    x.lote();
    // With the header at 0, the five titles after the first are at l[3], l[4], l[5], l[6] and
    // l[7]. l[2] and l[8] are the type 2 records that carry further message lines of the title
    // before them, and l[9] is the trailer.
    const QStringList l = LinhasRemessa(x.b, 17);
    ASSERT_EQ(l.size(), 10);  // header, 2 + 1 + 1 + 1 + 1 + 2 records, trailer
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        // Pos counts from 1, as the layout does, while l counts from 0: the header l[0] carries
        // 000001 in its last six positions.
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    // The beneficiary's code 987654 is padded with zeros to twenty digits, positions 27 to 46.
    EXPECT_EQ(Pos(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       00000000000000987654"));
    // Bank code, name in fifteen positions, the date 14/05/24, eight blanks, then MX and the
    // remittance number 17 in seven digits.
    EXPECT_EQ(Pos(l[0], 77, 41), QStringLiteral("099UNIPRIME       140524        MX0000017"));
    const QString &a = l[1];
    // After the blanks the digits read 0, carteira 009, agency 01234, account 0012345 and its
    // digit 6.
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("1") + QString(19, u' ') + QStringLiteral("00090123400123456"));
    EXPECT_EQ(Pos(a, 38, 25).trimmed(), "SEU-2");
    // Position 66 holds the penalty flag 2 and 67 to 70 the rate with two decimals; the nosso
    // número takes 71 to 81 and its digit P position 82.
    EXPECT_EQ(Pos(a, 63, 30), QStringLiteral("0002025000000000002P") + QString(10, u'0')) << "2.5% as 0250";
    EXPECT_EQ(Pos(a, 93, 18), QStringLiteral("2") + QString(12, u' ') + QStringLiteral("2  01"));
    // The document in ten positions, due date 10/05/24, then 150.75 as cents in thirteen digits.
    // The species is at 148 and 149.
    EXPECT_EQ(Pos(a, 111, 40), QStringLiteral("NF-2      100524000000001507500000000") + QStringLiteral("01N"));
    EXPECT_EQ(Pos(a, 150, 11), QStringLiteral("N3004240000"));
    // Interest per day in cents: 0.05 in thirteen digits.
    EXPECT_EQ(Pos(a, 161, 13), "0000000000005");
    EXPECT_EQ(Pos(a, 174, 6), "000000");
    // Kind 01 is a person: the eleven digits of the CPF are padded to the fourteen of a CNPJ. The
    // title at l[4] has 02, a company.
    EXPECT_EQ(Pos(a, 219, 16), "0100012345678909");
    EXPECT_EQ(Pos(a, 275, 40).trimmed(), "RUA DAS FLORES 10 CENTRO CAMPINAS SP");
    EXPECT_EQ(Pos(a, 315, 20), QString(12, u' ') + QStringLiteral("13010-05"));
    EXPECT_EQ(Pos(a, 335, 60).trimmed(), "PRIMEIRA LINHA");
    const QString &m = l[2];
    EXPECT_EQ(Pos(m, 1, 1), "2");
    EXPECT_EQ(Pos(m, 2, 80).trimmed(), "SEGUNDA LINHA");
    EXPECT_EQ(Pos(m, 82, 285).trimmed(), QString()) << "no more lines, and blanks where Bradesco has its discounts";
    // The type 2 record repeats the account block of its title, without the leading 0, and then
    // the nosso número with its digit, which ties the two records together.
    EXPECT_EQ(Pos(m, 367, 28), "009012340012345600000000002P");
    EXPECT_EQ(Pos(l[3], 109, 2), "02");
    EXPECT_EQ(Pos(l[3], 148, 2), "DM") << "a species the bank does not list, as given";
    const QString &d = l[4];
    // The layout takes a percentage, so the fixed amount is converted: 50 / 1000 gives 0500 after
    // the flag 2. The nosso número 1 and its digit 1 follow.
    EXPECT_EQ(Pos(d, 66, 17), "20500000000000011") << "R$ 50.00 on R$ 1000.00 is 5%";
    // Discount limit 05/05/24 followed by the amount, 12.34 in cents; the title without a discount
    // has zeros here.
    EXPECT_EQ(Pos(d, 174, 19), "0505240000000001234");
    EXPECT_EQ(Pos(d, 219, 2), "02");
    EXPECT_EQ(Pos(l[5], 157, 4), "0605") << "\"06\" and the days, whatever the first instruction";
    EXPECT_EQ(Pos(l[6], 109, 2), "31");
    EXPECT_EQ(Pos(l[6], 148, 2), "05");
    EXPECT_EQ(Pos(l[6], 157, 4), "9999");
    EXPECT_EQ(Pos(l[7], 157, 4), "0304");
    EXPECT_EQ(Pos(l[7], 335, 60).trimmed(), "LINHA 1");
    EXPECT_EQ(Pos(l[8], 2, 320), QStringLiteral("LINHA 2").leftJustified(80) + QStringLiteral("LINHA 3").leftJustified(80) +
                                     QStringLiteral("LINHA 4").leftJustified(80) + QStringLiteral("LINHA 5").leftJustified(80))
        << "lines beyond the fifth are not written";
    EXPECT_EQ(Pos(l[9], 1, 394), QStringLiteral("9") + QString(393, u' '));

    // Two runs, and a run after a failed one, give the same bytes; the titles stay as given.
    const QByteArray primeira = x.b.MontarRemessa(17);
    EXPECT_EQ(x.b.MontarRemessa(17), primeira);
    RIDOzTitulo &ruim = x.titulo("24", "1.00");
    // The helper's titles fall due on 10 May 2024; from there to 31 December are 235 days.
    ruim.setDataProtesto(Data(2024, 12, 31));  // 235 days do not fit the two digits
    // A try block instead of EXPECT_THROW, because the message is checked too: it has to name the
    // document and the number of days.
    try {
        x.b.MontarRemessa(17);
        ADD_FAILURE() << "protest of 235 days accepted";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("NF-24")) && e.Message().contains(QStringLiteral("235"))) << e.Message();
    }
    // An empty date withdraws the protest, which makes the title valid again. y holds the same
    // titles but has not been through a failed run, so equal bytes show that the failure left
    // nothing behind in x.
    ruim.setDataProtesto(TDateTime());
    UniprimeUniprime y;
    y.lote();
    y.titulo("24", "1.00");
    EXPECT_EQ(x.b.MontarRemessa(17), y.b.MontarRemessa(17));
    // Title 2 is the one written at l[4] with 5%: it still holds the amount of 50 and the flag
    // that marks it as fixed.
    EXPECT_EQ(x.b.ListadeBoletos()[2]->PercentualMulta, Decimal::fromString(u"50"));
    EXPECT_TRUE(x.b.ListadeBoletos()[2]->MultaValorFixo);

    // The bank issuing and no nosso número: eleven zeros and "0"; a CNAB 240 remittance is refused.
    UniprimeUniprime banco;
    banco.b.Cedente().ResponEmissao = tbBancoEmite;
    banco.titulo("0", "1.00");
    // Positions 71 to 82 are the nosso número and its digit. No digit is calculated for the number
    // 0 here.
    EXPECT_EQ(Pos(LinhasRemessa(banco.b)[1], 71, 12), QString(12, u'0'));
    banco.b.LayoutRemessa = c240;
    EXPECT_THROW(banco.b.MontarRemessa(1), Exception);
}

QByteArray retornoUniprime(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("uniprime"), nome)); }

// Of the odd lines in the file, the record of type 7 and the line with motive 0A add no title.
// Occurrence 77 does: it becomes the last of the six, as toRetornoOutrasOcorrencias.
TEST(UniprimeRetorno, Cnab400Fixture)
{
    ConferirVariantes<UniprimeUniprime>(retornoUniprime("retorno400.ret"),
                                        {QStringLiteral("Linha 8: ocorrência 77 desconhecida"), QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"),
                                         QStringLiteral("Linha 9: motivo \"0A\" não é um código do banco, linha ignorada")});
    UniprimeUniprime x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoUniprime("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 6);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000002");
    EXPECT_EQ(l[0]->Carteira(), "09");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    // The text of a motive depends on the occurrence: 00 reads as accepted on this confirmation
    // and as paid in cash on the settlement below.
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList{"00-Ocorrencia aceita"});
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->ValorDocumento(), Valor("150.75"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList{"00-Titulo pago com dinheiro"});
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // Codes and texts run in parallel, entry by entry. 02 has a text with its number, 45 one
    // without, and 99 gets the general text made from the code.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"02", "45", "99"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({"02-Codigo do registro detalhe invalido", "Nome cedente nao informado", "99 - Outros Motivos"}));
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoRecebimentoInstrucaoProtestar);
    // For the protest instruction the motive is a single letter and not a two-digit code.
    EXPECT_EQ(l[3]->MotivoRejeicaoComando, QStringList{"A"});
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList{"A - Aceito"});
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoDebitoTarifas);
    EXPECT_EQ(l[4]->DescricaoMotivoRejeicaoComando, QStringList{"13-Tarifa titulo pago no Uniprime"});
    EXPECT_EQ(l[4]->ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(l[5]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(l[5]->DescricaoMotivoRejeicaoComando, QStringList{"Sem Motivo"});
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.DataCreditoLanc, Data(2024, 5, 15));
    EXPECT_EQ(x.b.Banco().TamanhoMaximoNossoNum(), 11);
}

TEST(UniprimeRetorno, Cnab240Fixture)
{
    ConferirVariantes<UniprimeUniprime>(retornoUniprime("retorno240.ret"), {QStringLiteral("Linha 9: registro \"3Z\" desconhecido")});
    UniprimeUniprime x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoUniprime("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000002");
    EXPECT_EQ(l[0]->Carteira(), "09");
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-NF1");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "NF1");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"02", "45", "99"}));
    EXPECT_EQ(l[2]->ValorMoraJuros, Valor("1.00")) << "its own U, not the stray segment";
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoDebitoTarifas);
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.Banco().TamanhoMaximoNossoNum(), 11) << "the width stays the bank's after a read";
}

TEST(UniprimeRetorno, FilesOfAnotherBeneficiaryOrBank)
{
    const QByteArray r400 = retornoUniprime("retorno400.ret"), r240 = retornoUniprime("retorno240.ret");
    ConferirRecusas<UniprimeUniprime>({
        {"outro banco", Trocar(r400, 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r400, 1, 26, "0999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r400, 1, 30, "9999999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código", Trocar(r400, 0, 27, "00000000000000999999"), "Código da Empresa do arquivo inválido"},
        {"outro banco 240", Trocar(r240, 0, 1, "001"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro CNPJ 240", Trocar(r240, 0, 19, "99888777000161"), "CNPJ\\CPF do arquivo inválido"},
    });
    // With LeCedenteRetorno the mismatch 111 is no refusal: the header's code replaces it, kept
    // with its zeros in twenty digits, and a notice tells the user.
    UniprimeUniprime x;
    x.b.LeCedenteRetorno = true;
    x.b.Cedente().CodigoCedente = QStringLiteral("111");
    ASSERT_EQ(LerRetornoDe(x.b, r400), QString());
    EXPECT_EQ(x.b.Cedente().CodigoCedente, "00000000000000987654");
    EXPECT_TRUE(x.b.AvisosRetorno().join(u'\n').contains(QStringLiteral("Cedente tomado do arquivo"))) << x.b.AvisosRetorno().join(u'\n');
    UniprimeUniprime y;
    y.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(y.b, r240), QString());
    EXPECT_EQ(y.b.Cedente().Agencia(), "1234") << "the header states no agency: the configured one stays";
    EXPECT_EQ(y.b.Cedente().Convenio, "987654");
}

TEST(UniprimeCodigos, CommandsOccurrencesAndMotives)
{
    UniprimeUniprime x;
    RIDOzBanco &b = x.b.Banco();
    const RIDOzBancoClass &bc = *b.BancoClass();
    // The code lookups depend on the layout, so it has to be set before they are called.
    // Occurrence 24 is a title withdrawn from the notary's office in CNAB 240 and a rejected entry
    // for its postal code in CNAB 400.
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(20), toRetornoRecebimentoInstrucaoSustarProtesto);
    // The two directions are not inverses in CNAB 240: 20 reads as this member, but the member is
    // written as 46.
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoRecebimentoInstrucaoSustarProtesto), "46");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoSustarProtesto), QString::fromUtf8("46-Instrução para Cancelar Protesto Confirmada"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(24), toRetornoRetiradoDeCartorio);
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoRecebimentoInstrucaoSustarProtesto), "20");
    EXPECT_EQ(b.CodOcorrenciaToTipo(24), toRetornoEntradaRejeitaCEPIrregular);
    EXPECT_EQ(b.CodOcorrenciaToTipo(98), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString()) << "a member without a code has no description";
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(22), toRemessaTransfCessaoCreditoIDProd10);
    // Here too the directions differ: the code 20 reads as a registration, though changing the
    // title's value is written as 20. A command without a code of its own is written as 01.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(20), toRemessaRegistrar);
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarValorTitulo), "20");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "01");
    // The texts are compared as they stand, with their own numbers and separators: motive 77 gives
    // a text that starts with 70, and 10 one with an equals sign. An unlisted motive is padded to
    // two digits, so 5 gives 05 - Outros Motivos.
    const struct { RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
        {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Uniprime"},
        {toRetornoLiquidado, 99, "99 - Outros Motivos"},
        {toRetornoVencimentoAlterado, 5, "05 - Outros Motivos"},
    };
    for (const auto &m : motivos) EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
    // The overload that takes text accepts motives that are not numbers; letters without a meaning
    // for the occurrence give an empty text.
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, QStringLiteral("AB")), QString());
}

}  // namespace
