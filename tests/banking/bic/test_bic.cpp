// Bic (237 on the slip, 320 in its files): slips of the fixture with the worked example, the file
// digit's remainders, the CNAB 400 remittance by position (records "1" and "2" per title, trailer
// counting the lines), values that would change a record's width refused, CNAB 240 refused, and
// returns carrying 320 read by the base reader with Bic's codes.
#include "banking/quadro_bradesco.h"

#include "banking/banks/bancobic.h"

namespace {

// The base quadro supplies the boleto and the function that adds titles. The constructor adds the
// two values that Bic's files need: the code of ten digits and the modality both appear in the
// header, and the modality also enters the file digit and the slip's number.
struct BicBic : QuadroBradesco<cobBicBanco> {
    BicBic()
    {
        b.Cedente().CodigoTransmissao = QStringLiteral("1234567890");
        b.Cedente().Modalidade = QStringLiteral("012");
    }
};

// Returns the text of the refusal, or an empty string when the remittance was built, so a caller
// can tell the two apart without a try block of its own.
QString falhaBic(RIDOzBoleto &b)
{
    try {
        b.MontarRemessa(1);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

TEST(BicBoleto, FixtureAndDigits)
{
    ConferirRegistrosDeclarados(*BicBic().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("bic"));
    BicBic x;
    // The code is part of the number on the slip: 12 from the modality 012, then 345, then the
    // title's 000042 make the eleven digits 12345000042.
    x.b.Cedente().CodigoCedente = QStringLiteral("345");
    RIDOzTitulo &t = x.titulo("42", "1.00");
    EXPECT_EQ(t.NossoNumero(), "000042");
    // With weights 2 to 7 repeated from the right over 09 and 12345000042 the sum is 129. Divided
    // by 11 it leaves 8, and 11 - 8 gives the digit 3.
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(t), "09/12345000042-3");
    const auto &bic = static_cast<const RIDOzBancoBic &>(*x.b.Banco().BancoClass());
    // the file's digit over the modality 012 and the nosso número: remainders 0, 1, 10 and 2
    const struct { const char *nn, *digito; } casos[] = {{"4", "1"}, {"13", "0"}, {"9", "1"}, {"5", "9"}};
    // The weights run from 2 to 9 from the right over 012 and six digits of nosso número, so the
    // modality always adds 2 x 8 + 1 x 9 = 25. For "4" the sum is 8 + 25 = 33, remainder 0, digit
    // 1. For "13" it is 34, remainder 1, digit 0. Other remainders are taken from 11: "5" gives
    // 35, remainder 2, digit 9.
    for (const auto &c : casos) {
        t.setNossoNumero(QString::fromLatin1(c.nn));
        EXPECT_EQ(bic.CalcularDigitoVerificadorArquivo(t), c.digito) << c.nn;
    }
    // The free field takes its 25 positions: a shorter code is zero-filled, a longer one refused
    // naming Bic (not the Bradesco of its slip).
    x.b.Cedente().CodigoCedente = QStringLiteral("45");
    t.setNossoNumero(QStringLiteral("42"));
    // The free field starts after the first 19 digits of the bar code. Its parts are 4 + 2 + 11 +
    // 7 + 1 = 25 digits, and the code 45 sits inside the eleven as 045.
    EXPECT_EQ(x.b.Banco().MontarCodigoBarras(t).mid(19), QStringLiteral("1234") + QStringLiteral("09") + QStringLiteral("12045000042") +
                                                             QStringLiteral("0012345") + u'0');
    x.b.Cedente().CodigoCedente = QStringLiteral("987654");
    // The failure is added inside the try block, so it is reached only when the call returns
    // normally. A refusal goes to the catch, where the wording is checked.
    try {
        x.b.Banco().MontarCodigoBarras(t);
        ADD_FAILURE() << "a code of six digits";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("não cabe nas 3 posições numéricas do boleto do banco Bic"))) << e.Message();
    }
}

TEST(BicRemessa, Cnab400ByPosition)
{
    BicBic x;
    RIDOzTitulo &a = x.titulo("2", "150.75");  // registration, a fine, interest, a company guarantor
    a.PercentualMulta = Decimal::fromString(u"2.5");
    a.ValorMoraJuros = Valor("0.05");
    a.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("99.888.777/0001-61");
    RIDOzTitulo &w = x.titulo("7", "80.00");  // write-off, a discount dated before 2000
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    // The spaces around the species are ignored: the record is expected to carry the code 02.
    w.EspecieDoc = QStringLiteral(" NP ");
    w.ValorDesconto = Valor("1.00");
    w.DataDesconto = Data(1999, 12, 31);
    RIDOzTitulo &d = x.titulo("1", "1000.00");  // a fine held as an amount, a discount, a person guarantor
    // With this flag the 50 set next is an amount. The record holds a percentage, so 50.00 on
    // 1000.00 is expected as 5.00, written 500.
    d.MultaValorFixo = true;
    d.PercentualMulta = Decimal::fromString(u"50");
    d.ValorDesconto = Valor("12.34");
    d.DataDesconto = Data(2024, 5, 5);
    d.Sacado().Pessoa = pJuridica;
    d.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
    RIDOzTitulo &p = x.titulo("10", "300.00");  // protest in 5 days
    // The days of protest are counted from the due date: 15 May less 10 May is 5, found as "05" at
    // position 392.
    p.setDataProtesto(Data(2024, 5, 15));
    p.Instrucao1 = QStringLiteral("1");
    RIDOzTitulo &o = x.titulo("15", "20.00");  // command 31, a species kept as held
    o.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    o.EspecieDoc = QStringLiteral("RC");
    o.Sacado().Pessoa = pOutras;
    const QStringList l = LinhasRemessa(x.b, 42);
    // Two records for each title between header and trailer. The title at index k has its record
    // "1" at l[1 + 2k] and its record "2" at l[2 + 2k], so l[9] is the fifth title.
    ASSERT_EQ(l.size(), 1 + 5 * 2 + 1);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    // Capitals are made from the letters a to z alone, which is why the "ã" stays small among
    // them.
    EXPECT_EQ(Pos(l[0], 1, 115), QStringLiteral("01REMESSA02COBRANCA       1234567890       012") + QStringLiteral("PADARIA SãO JOãO LTDA").leftJustified(30) +
                                     QStringLiteral("320BICBANCO       ") +
                                     QStringLiteral("14052401600BPI0000042"));
    const QString &a1 = l[1], &a2 = l[2];
    // Both records of a title open with this run from position 2, so it is built once and compared
    // in a1 and a2.
    const QString inicio = QStringLiteral("02") + QStringLiteral("011222333000181") + QStringLiteral("1234567890") + QString(34, u' ') + u'0';
    // Here the file digit is appended to the nosso número: for 000002 the sum is 2 x 2 + 25 = 29,
    // remainder 7, digit 4.
    EXPECT_EQ(Pos(a1, 2, 69), inicio + QStringLiteral("0000024"));
    EXPECT_EQ(Pos(a1, 108, 53), QStringLiteral("401SEU-2     1005240000000015075320009000") + QStringLiteral("1N3004240000"));
    EXPECT_EQ(Pos(a1, 161, 58), QStringLiteral("0000000000005") + QStringLiteral("000000") + QStringLiteral("0000000000000") + QString(26, u'0'));
    EXPECT_EQ(Pos(a1, 219, 134), QStringLiteral("01000012345678909") + QStringLiteral("JOSé DA SILVA").leftJustified(40) +
                                     QStringLiteral("RUA DAS FLORES10").leftJustified(40) + QStringLiteral("CENTRO      13010050CAMPINAS       SP"));
    // The fine is dated 11 May, the day after the due date, and 2.5% is written with two decimals
    // as 250. The leading digit is 2 with a fine and 3 without one.
    EXPECT_EQ(Pos(a1, 353, 42), QStringLiteral("2110524") + QStringLiteral("0000000000250") + QString(21, u' ') + u'9');
    EXPECT_EQ(Pos(a2, 1, 70), u'2' + inicio + QStringLiteral("0000024"));
    // The test gives the guarantor just a document number, and the type before it matches its
    // length: 14 digits have 02, 11 digits have 01, and a title without guarantor has blanks.
    EXPECT_EQ(Pos(a2, 108, 57), QStringLiteral("JOSé DA SILVA").leftJustified(40) + QStringLiteral("02099888777000161"));
    EXPECT_EQ(Pos(l[3], 108, 3), "402");
    EXPECT_EQ(Pos(l[3], 148, 2), "02");
    // The date is replaced by zeros but the amount is kept, so a title with an old discount date
    // still sends its discount of 1.00.
    EXPECT_EQ(Pos(l[3], 174, 19), QStringLiteral("000000") + QStringLiteral("0000000000100")) << "a discount dated before 2000";
    EXPECT_EQ(Pos(l[3], 353, 20), QStringLiteral("3110524") + QString(13, u'0')) << "no fine still writes its date";
    EXPECT_EQ(Pos(l[4], 148, 2), "  ") << "no guarantor";
    EXPECT_EQ(Pos(l[5], 174, 19), QStringLiteral("050524") + QStringLiteral("0000000001234"));
    EXPECT_EQ(Pos(l[5], 219, 2), "02");
    EXPECT_EQ(Pos(l[5], 353, 20), QStringLiteral("2110524") + QStringLiteral("0000000000500")) << "50.00 of 1000.00 is 5%";
    EXPECT_EQ(Pos(l[6], 148, 17), QStringLiteral("01") + QStringLiteral("000012345678909"));
    // The instruction field carries 0700 for a protest. The "1" placed in Instrucao1 does not
    // appear in it.
    EXPECT_EQ(Pos(l[7], 157, 4), "0700");
    EXPECT_EQ(Pos(l[7], 392, 3), "059");
    EXPECT_EQ(Pos(l[9], 108, 3), "431");
    EXPECT_EQ(Pos(l[9], 148, 2), "RC");
    EXPECT_EQ(Pos(l[9], 157, 4), "9999");
    EXPECT_EQ(Pos(l[9], 219, 2), "99");
    EXPECT_EQ(Pos(l[9], 392, 3), "  9");
    // One character, 393 blanks and the six digits of the line number make 400. Twelve counts the
    // header and the trailer itself.
    EXPECT_EQ(l[11], u'9' + QString(393, u' ') + QStringLiteral("000012"));
    EXPECT_EQ(x.b.MontarRemessa(42), x.b.MontarRemessa(42));

    // what would move the record's later fields is refused, naming the field; a failed run leaves
    // nothing behind
    const struct { const char *campo; std::function<void(BicBic &)> mudar; } recusas[] = {
        {"carteira", [](BicBic &y) { y.b.ListadeBoletos()[0]->setCarteira(QStringLiteral("01")); }},
        {"espécie", [](BicBic &y) { y.b.ListadeBoletos()[0]->EspecieDoc = QStringLiteral("DMI"); }},
        {"código de transmissão", [](BicBic &y) { y.b.Cedente().CodigoTransmissao = QStringLiteral("12345678901"); }},
        {"dias de protesto", [](BicBic &y) { y.b.ListadeBoletos()[0]->setDataProtesto(Data(2024, 9, 7)); }},
    };
    for (const auto &r : recusas) {
        BicBic y;
        y.titulo("3", "10.00");
        // The good file is built before the other quadro fails and again after it. Since the two
        // share no boleto, a difference would mean that the failed run left something in common
        // state.
        const QByteArray certo = y.b.MontarRemessa(1);
        BicBic z;
        z.titulo("3", "10.00");
        r.mudar(z);
        EXPECT_TRUE(falhaBic(z.b).contains(QString::fromUtf8(r.campo))) << r.campo << ": " << falhaBic(z.b).toStdString();
        EXPECT_EQ(y.b.MontarRemessa(1), certo);
    }
    BicBic s;
    s.titulo("3", "10.00");
    s.b.LayoutRemessa = c240;
    EXPECT_FALSE(falhaBic(s.b).isEmpty());
}

QByteArray retornoBic() { return LerBytes(CaminhoFixture(QStringLiteral("bic"), "retorno400.ret")); }

TEST(BicRetorno, Cnab400Carrying320)
{
    ConferirVariantes<BicBic>(retornoBic(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"),
                                             QString::fromUtf8("Linha 8: ocorrência 77 desconhecida do banco")});
    BicBic x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoBic()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    // A fatal check, since the lines below index the list directly.
    ASSERT_EQ(l.Count(), 7);
    EXPECT_EQ(l[0]->NossoNumero(), "000002");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // value(0) gives an empty string when the list is empty, so a missing motive shows as a failed
    // comparison rather than as an access out of range.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando.value(0), "02-Codigo do registro detalhe invalido");
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoRecebimentoInstrucaoProtestar);
    EXPECT_EQ(l[4]->DescricaoMotivoRejeicaoComando.value(0), "13-Tarifa titulo pago no Bradesco");
    EXPECT_EQ(l[5]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    // the same file under Bradesco's number reads too; another bank's is refused
    BicBic y;
    // The bank code at position 77 of the first line is overwritten. The summary of the titles
    // must then equal that of the untouched file, so the code decides whether the file is accepted
    // but not how it is read.
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(retornoBic(), 0, 77, "237")), QString());
    EXPECT_EQ(ResumoTitulos(y.b), ResumoTitulos(x.b));
    // The bank and the company code are changed in the header and the agency in the line after it.
    // A good file with one value replaced ties each message to its cause.
    ConferirRecusas<BicBic>({
        {"outro banco", Trocar(retornoBic(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(retornoBic(), 1, 26, "4321"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código", Trocar(retornoBic(), 0, 27, "00000000000000111111"), "Código da Empresa do arquivo inválido"},
    });
}

TEST(BicCodigos, OccurrencesAndMotives)
{
    BicBic x;
    const RIDOzBanco &b = x.b.Banco();
    const RIDOzBancoClass &bc = *b.BancoClass();
    // Several codes can lead to one type: 99 and 3 are both read as a refused registration, which
    // is written back as "03". Going from code to type and back can therefore change the code.
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(3), toRetornoRegistroRecusado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(77), toRetornoOutrasOcorrencias);
    EXPECT_EQ(bc.TipoOcorrenciaToCod(toRetornoRegistroRecusado), "03");
    EXPECT_EQ(bc.TipoOcorrenciaToCod(toRetornoLiquidadoPorConta), "01");
    // A type can have a code and still no description: this one is written as "01" but its text is
    // empty.
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoLiquidadoPorConta), QString());
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoDesagendamentoDebitoAutomatico), QString::fromUtf8("35-Desagendamento do débito automático"));
    EXPECT_EQ(bc.CodOcorrenciaToTipoRemessa(18), toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(bc.CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
    // A motive without a text for its occurrence falls back to a generic one that starts with the
    // code in two digits, as 7 does here.
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 7), "07 - Outros Motivos");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoProtestado, 5), "05 - Outros Motivos");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 200), "20 - Outros Motivos");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 110), "110-Tarifa reg/pagto Bradesco Expresso");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 77), "70-Transferencia para desconto nao permitido para a carteira");
    // The doubled backslashes are C++ escapes; the text itself has single ones. This description
    // carries no number in front.
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 7), "Agencia\\Conta\\Digito invalido");
}

}  // namespace
