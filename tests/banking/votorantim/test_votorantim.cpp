// Banco Votorantim (655): slips of the fixture (the agreement code and the nosso número in nine digits
// in the barcode, the digit's remainders 0 and 1), the CNAB 400 remittance sliced by position, what
// does not fit refused, CNAB 240 refused, and the return reader with its beneficiary checks, reasons
// and codes.
#include "banking/familia_pine.h"

namespace {

// The beneficiary the tests share. The agreement code fills the ten digits the bank accepts, so
// one more digit is enough to be refused, and the return file is checked against these values.
struct VotorantimX : FamiliaPine<cobBancoVotorantim> {
    VotorantimX() : FamiliaPine(QStringLiteral("1"))
    {
        b.Cedente().setAgencia(QStringLiteral("00001"));
        b.Cedente().setConta(QStringLiteral("1234567"));
        b.Cedente().ContaDigito = QStringLiteral("8");
        b.Cedente().Convenio = QStringLiteral("1234567890");
    }
};

// The digits agree with modulo 11 and weights from 2 upwards, from the right: 14 gives 4x2 + 1x3 =
// 11, remainder 0, digit 1; 6 gives 12, remainder 1, digit 0; 1 gives 2, and 11 - 2 = 9.
TEST(VotorantimBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*VotorantimX().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("votorantim"));
    VotorantimX x;
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo("14", "1.00")), "1") << "remainder 0";
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo("6", "1.00")), "0") << "remainder 1";
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo("1", "1.00")), "9");
    EXPECT_EQ(x.b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do Banco Votorantim");
    // Creating the title succeeds, since the nosso número may have ten digits in the files; the
    // limit of nine applies when the barcode or the printed number is made.
    RIDOzTitulo &dez = x.titulo("1234567890", "1.00");
    EXPECT_THROW(x.b.Banco().MontarCodigoBarras(dez), Exception) << "ten digits do not fit the barcode's nine";
    EXPECT_THROW(x.b.Banco().MontarCampoNossoNumero(dez), Exception);
}

TEST(VotorantimRemessa, MixedBatchByPosition)
{
    VotorantimX x;
    x.lote();
    x.b.Cedente().setTipoInscricao(pJuridica);
    // The batch is altered before it is written to reach branches it does not cover by itself.
    // Each title takes one record after the header, so title 3 is checked at l[4], title 4 at l[5]
    // and title 1 at l[2].
    x.b.ListadeBoletos()[3]->setDiasDeProtesto(5);
    x.b.ListadeBoletos()[4]->EspecieDoc = QStringLiteral("DMI");
    x.b.ListadeBoletos()[1]->Sacado().Pessoa = pOutras;
    const QStringList l = LinhasRemessa(x.b, 7);
    ASSERT_EQ(l.size(), 7);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    // The name is put in capitals but ã stays as it was, and the field is filled with blanks to
    // thirty positions.
    EXPECT_EQ(Pos(l[0], 1, 76), QStringLiteral("01REMESSA01COBRANCA       ") + QString(20, u' ') + QString::fromUtf8("PADARIA SãO JOãO LTDA").leftJustified(30));
    EXPECT_EQ(Pos(l[0], 77, 29), QStringLiteral("655BANCO VOTORANTIM S/A140524"));
    EXPECT_EQ(Pos(l[0], 106, 284), QString(284, u' '));
    // The remittance number has three digits after CL, which is why 1000 is refused further down.
    EXPECT_EQ(Pos(l[0], 390, 5), "CL007");
    const QString &a = l[1];
    // Record type 1, kind 02 with the CNPJ, then the agreement code padded from ten to twelve
    // digits.
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("10211222333000181001234567890") + QString(8, u' '));
    EXPECT_EQ(Pos(a, 38, 25), QStringLiteral("NF-1").rightJustified(25));
    // The nosso número in ten digits, 001, the command 01 at position 76, and the document padded
    // with zeros on the left, NF-1 becoming 000000NF-1.
    EXPECT_EQ(Pos(a, 63, 25), QStringLiteral("000000000100101000000NF-1"));
    // Due date, 150.75 in cents over thirteen digits, bank 655 and 00001; the species is at 115,
    // followed by N and the issue date 30/04/24.
    EXPECT_EQ(Pos(a, 88, 36), QStringLiteral("100524000000001507565500001") + QStringLiteral("01N300424"));
    EXPECT_EQ(Pos(a, 124, 14), QStringLiteral("0000") + QString(10, u' '));
    // Interest of 0.05 a day, then no discount date and three amounts of thirteen digits, zero on
    // this title.
    EXPECT_EQ(Pos(a, 138, 58), QStringLiteral("0000000000005") + QStringLiteral("000000") + QString(39, u'0'));
    EXPECT_EQ(Pos(a, 196, 16), "0100012345678909");
    EXPECT_EQ(Pos(a, 212, 40).trimmed(), QString::fromUtf8("José da Silva"));
    EXPECT_EQ(Pos(a, 252, 40), QStringLiteral("Rua das Flores 10").leftJustified(40));
    EXPECT_EQ(Pos(a, 292, 37), QStringLiteral("Centro      13010050Campinas       SP"));
    // Blanks where a guarantor would be named, the date 10/05/24 at 369, and the protest days from
    // 375, zero for this title.
    EXPECT_EQ(Pos(a, 329, 66), QString(40, u' ') + QStringLiteral("100524") + QStringLiteral("000") + QString(17, u' '));
    EXPECT_EQ(Pos(l[2], 76, 2), "02") << "write-off";
    EXPECT_EQ(Pos(l[2], 196, 2), "03") << "a payer of another kind";
    const QString &d = l[3];
    // Discount limit 05/05/24 and the amount of 12.34 in cents.
    EXPECT_EQ(Pos(d, 151, 19), "0505240000000001234");
    EXPECT_EQ(Pos(d, 196, 16), "0211222333000181");
    EXPECT_EQ(Pos(d, 329, 40).trimmed(), "Avalista Ltda");
    EXPECT_EQ(Pos(l[4], 375, 2), "05");
    // DMI falls back to 01, the code DM has on the first title; Uniprime writes an unlisted
    // species as given instead.
    EXPECT_EQ(Pos(l[5], 115, 2), "01") << "a species it does not list";
    EXPECT_EQ(Pos(l[5], 124, 4), "9400");
    EXPECT_EQ(Pos(l[6], 1, 394), QStringLiteral("9") + QString(393, u' '));
    ConferirRemessaRepetida(x, 7);
}

// Each case builds its own batch with a single fault, so the exception cannot come from an earlier
// case.
TEST(VotorantimRemessa, WhatDoesNotFitRefused)
{
    {
        VotorantimX x;
        x.titulo("1", "1.00");
        EXPECT_THROW(x.b.MontarRemessa(1000), Exception) << "a remittance number past three digits";
        // The same object is used after the refusal: 999 is the last number that fits, and the
        // failed attempt does not block it.
        EXPECT_NO_THROW(x.b.MontarRemessa(999));
    }
    {
        VotorantimX x;
        x.titulo("1", "1.00").setDiasDeProtesto(100);
        EXPECT_THROW(x.b.MontarRemessa(1), Exception) << "a day count over 99";
    }
    {
        VotorantimX x;
        // pNenhum is refused, whereas pOutras is a kind the layout knows and writes as 03.
        x.titulo("1", "1.00").Sacado().Pessoa = pNenhum;
        EXPECT_THROW(x.b.MontarRemessa(1), Exception) << "a payer of no kind";
    }
    {
        VotorantimX x;
        // Eleven digits would fit the twelve positions of the record, yet they are refused: the
        // limit is that of the code and not of the field.
        x.b.Cedente().Convenio = QStringLiteral("12345678901");
        x.titulo("1", "1.00");
        EXPECT_THROW(x.b.MontarRemessa(1), Exception) << "an agreement code past ten digits";
    }
    {
        VotorantimX x;
        x.titulo("1", "1.00");
        x.b.LayoutRemessa = c240;
        // The message is compared, so that an exception raised for some other reason does not pass
        // for the refusal of the layout.
        try {
            x.b.MontarRemessa(1);
            ADD_FAILURE() << "CNAB 240 aceito";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("CNAB 240 não implementado."));
        }
    }
}

QByteArray retornoVotorantim() { return LerBytes(CaminhoFixture(QStringLiteral("votorantim"), "retorno400.ret")); }

TEST(VotorantimRetorno, Cnab400FixtureAndRefusals)
{
    ConferirVariantes<VotorantimX>(retornoVotorantim(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"), QStringLiteral("Linha 7: ocorrência 77 desconhecida")});
    VotorantimX x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoVotorantim()), QString());
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
    const TListadeBoletos &l = x.b.ListadeBoletos();
    // The record of type 7 adds no title, while the unknown occurrence 77 does and is the last of
    // the five.
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001");
    EXPECT_EQ(l[0]->SeuNumero, "SEU-1");
    EXPECT_EQ(l[0]->NumeroDocumento, "NF-1");
    EXPECT_EQ(l[0]->Carteira(), "1") << "01 through the setter, one position";
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_EQ(l[0]->Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(l[0]->DataOcorrencia, Data(2024, 5, 14));
    EXPECT_EQ(l[0]->ValorDocumento(), Valor("100.00"));
    EXPECT_EQ(l[0]->ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(l[0]->ValorOutrasDespesas, Valor("1.00"));
    EXPECT_EQ(l[0]->ValorMoraJuros, Valor("1.50"));
    // A confirmation brings no credit date, and the field stays at the zero date instead of an
    // invented day.
    EXPECT_TRUE(l[0]->DataCredito.isZero());
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorPago, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[1]->EspecieDoc, "DS");
    EXPECT_TRUE(l[1]->MotivoRejeicaoComando.isEmpty()) << "a settlement keeps no reasons";
    EXPECT_EQ(l[2]->EspecieDoc, "CC");
    // The codes keep the two digits of the file, but the descriptions are numbered with three: 05
    // becomes 005.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, (QStringList{"05", "12"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, (QStringList{QString::fromUtf8("005-CEP NÃO NUMÉRICO OU INVALIDO"),
                                                                   QString::fromUtf8("012-DATA DE MULTA INVALIDA/INFERIOR AO VENCIMENTO DO TÍTULO")}));
    EXPECT_EQ(l[3]->EspecieDoc, "99");
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoInstrucaoRejeitada);
    // 99 is not among the listed reasons and gets the general text, also with three digits.
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, (QStringList{QString::fromUtf8("036-ABATIMENTO: VALOR DE ABATIMENTO INVÁLIDO"),
                                                                   QStringLiteral("099 - Outros Motivos")}));
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    ConferirRecusas<VotorantimX>({
        {"outro banco", Trocar(retornoVotorantim(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(retornoVotorantim(), 0, 27, "0000099999"), "Código do Cedente do arquivo inválido 0000099999"},
        {"outro CNPJ", Trocar(retornoVotorantim(), 1, 4, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    // The file x refused for its code is accepted here because LeCedenteRetorno is on, and the
    // code it states can be read from CedenteDoArquivo.
    VotorantimX y;
    y.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(retornoVotorantim(), 0, 27, "0000099999")), QString());
    EXPECT_EQ(y.b.CedenteDoArquivo().CodigoCedente, "0000099999");
    VotorantimX z;
    const QByteArray r = retornoVotorantim();
    // Keeps the header up to its line feed and joins the trailer with the CRLF before it, so an
    // empty line remains between them. The reader accepts the file and gives a notice instead of
    // an error.
    const QByteArray soCabecalho = r.left(r.indexOf('\n') + 1) + r.mid(r.lastIndexOf("\r\n9"));
    ASSERT_EQ(LerRetornoDe(z.b, soCabecalho), QString());
    EXPECT_EQ(z.b.ListadeBoletos().Count(), 0);
    EXPECT_TRUE(z.b.AvisosRetorno().join(u'\n').contains(QString::fromUtf8("arquivo sem títulos")));
    VotorantimX w;
    // Lines of 240 positions: 8 + 134 put the 2 at position 143, where CNAB 240 marks a return
    // file, and 97 blanks complete the line. The length makes the reader take it as CNAB 240,
    // which this bank refuses on reading as well.
    const QByteArray r240 = (QByteArray("65500000") + QByteArray(134, ' ') + "2" + QByteArray(97, ' ') + "\r\n").repeated(3);
    const QString erro240 = LerRetornoDe(w.b, r240);
    EXPECT_TRUE(erro240.contains(QString::fromUtf8("CNAB 240 não implementado."))) << erro240.toStdString();
}

TEST(VotorantimCodigos, OccurrencesCommandsAndReasons)
{
    VotorantimX x;
    const RIDOzBanco &b = x.b.Banco();
    // Two codes lead to one member, so the way back cannot restore both; 18 is also the code
    // written for the similar member checked below.
    EXPECT_EQ(b.CodOcorrenciaToTipo(18), toRetornoConfAlteracaoDiasBaixaAutomatica);
    EXPECT_EQ(b.CodOcorrenciaToTipo(24), toRetornoConfAlteracaoDiasBaixaAutomatica);
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica), "18");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidado), QString::fromUtf8("06-LIQUIDAÇÃO NORMAL"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString()) << "no code of its own, no text";
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(6), toRemessaAlterarVencimento);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(8), toRemessaAlterarVencimento);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(7), toRemessaAlterarExclusivoCliente);
    // An unknown command code is read as a registration.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 1), "001-VALOR DO ABATIMENTO INVÁLIDO");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 60), "060 - Outros Motivos");
    // This overload takes the reason as the text found in the file. It has to be numeric to be
    // looked up: 52 finds its entry and A1 gives an empty text.
    EXPECT_EQ(b.BancoClass()->CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, QStringLiteral("52")),
              QString::fromUtf8("052-QUANTIDADE DE PARCELAS INVÁLIDA: QUANTIDADE DE PARCELAS INVÁLIDA"));
    EXPECT_EQ(b.BancoClass()->CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, QStringLiteral("A1")), QString()) << "not digits";
    // Reasons have texts for refused registrations and rejected instructions; on a settlement even
    // the listed number 1 gives none.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 1), QString()) << "a member of neither group";
}

}  // namespace
