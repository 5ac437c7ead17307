// Pefisa (174): slips of the fixture (C6's digit, the nosso número and carteira zero-filled in the
// free field), the CNAB 400 remittance on C6's records with the bank's positions and accents removed
// before upper-casing, CNAB 240 refused, and the family's title lines after the bank's header with
// its beneficiary checks, reasons and notices.
#include "banking/familia_pine.h"

namespace {

// Adds to the shared family fixture what this bank needs: an account, a transmission code and a
// city. The transmission code is the account 1234567 followed by 7. The remittance detail carries
// it, and the return is checked against it.
struct PefisaX : FamiliaPine<cobBancoPefisa> {
    PefisaX() : FamiliaPine(QStringLiteral("01"))
    {
        RIDOzCedente &c = b.Cedente();
        c.setConta(QStringLiteral("1234567"));
        c.CodigoTransmissao = QStringLiteral("12345677");
        // The accent is deliberate input, since this bank's records must come out with plain
        // letters.
        c.Cidade = QStringLiteral("São Paulo");
    }
};

TEST(PefisaBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*PefisaX().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("pefisa"));
    PefisaX x;
    EXPECT_EQ(x.b.Banco().LocalPagamento(), "Pagavel em toda rede bancaria");
    RIDOzTitulo &t = x.titulo("2", "1.00");
    // Carteira 001 on three digits, the number on ten, then a blank and the check digit 1.
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(t), "0010000000002 1");
}

TEST(PefisaRemessa, MixedBatchByPosition)
{
    PefisaX x;
    x.lote();
    x.b.Cedente().setTipoInscricao(pJuridica);
    x.b.ListadeBoletos()[0]->Sacado().Cidade = QStringLiteral("São Paulo");
    // Three species cases share this batch: the lower-case "dm" must be recognised and become 01,
    // the unlisted "XY" goes through unchanged, and a three-letter one is refused further down
    // because the field has two columns.
    x.b.ListadeBoletos()[2]->EspecieDoc = QStringLiteral("dm");
    x.b.ListadeBoletos()[4]->EspecieDoc = QStringLiteral("XY");
    x.b.ListadeBoletos()[1]->Aceite = atSim;
    const QStringList l = LinhasRemessa(x.b, 7);
    ASSERT_EQ(l.size(), 10);
    QString tipos;
    for (int i = 0; i < l.size(); ++i) {
        // Only title records are 710 wide, the others stay at 400. The sequence number keeps
        // columns 395 to 400 in both, so in a title record it is in the middle of the line.
        EXPECT_EQ(l[i].size(), l[i].startsWith(u'1') ? 710 : 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        tipos += l[i].left(1);
    }
    // The types fix the indexes used below: titles at 1, 2, 4, 5 and 7, with message records at 3,
    // 6 and 8 after the second, fourth and fifth titles.
    EXPECT_EQ(tipos, "0112112129") << "a message record for a title of more than one line";
    // The bank's number 174 is followed by fifteen blanks where a bank name would go, and then by
    // the file date.
    EXPECT_EQ(Pos(l[0], 1, 100), QStringLiteral("01REMESSA01COBRANCA       000000012345        ") + QStringLiteral("PADARIA SAO JOAO LTDA").leftJustified(30) +
                                     QStringLiteral("174") + QString(15, u' ') + QStringLiteral("140524"));
    EXPECT_EQ(Pos(l[0], 101, 20), QString(20, u' '));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("10211222333000181") + QStringLiteral("12345677").leftJustified(20));
    EXPECT_EQ(Pos(a, 63, 12), "000000000013") << "0, nosso número and digit";
    EXPECT_EQ(Pos(a, 75, 32), QString(32, u' '));
    EXPECT_EQ(Pos(a, 107, 4), "0101");
    EXPECT_EQ(Pos(a, 148, 3), "01N");
    // The order matters because upper-casing alone could leave an accented letter in lower case.
    // "São Paulo" must give SAO PAULO.
    EXPECT_EQ(Pos(a, 335, 15), QStringLiteral("SAO PAULO").leftJustified(15)) << "accents removed before upper-casing";
    EXPECT_EQ(Pos(a, 352, 30), QString(30, u' ')) << "no message text in the detail";
    EXPECT_EQ(Pos(a, 382, 3), "202");
    // This city field lies beyond column 400, in the part that only the wider title record has.
    EXPECT_EQ(Pos(a, 497, 15), QStringLiteral("SAO PAULO").leftJustified(15));
    EXPECT_EQ(Pos(l[2], 109, 2), "02");
    EXPECT_EQ(Pos(l[2], 150, 1), "A");
    // A type 2 record has four slots of 80 columns, from 2 to 321. The title's first line is not
    // among them: a title with two lines fills one slot and leaves 240 blanks.
    EXPECT_EQ(Pos(l[3], 1, 81), QStringLiteral("2") + QStringLiteral("DOIS").leftJustified(80)) << "from the second line";
    EXPECT_EQ(Pos(l[3], 82, 240), QString(240, u' '));
    EXPECT_EQ(Pos(l[4], 148, 2), "01") << "a species in lower case";
    EXPECT_EQ(Pos(l[6], 2, 320), QStringLiteral("LINHA 2").leftJustified(80) + QStringLiteral("LINHA 3").leftJustified(80) +
                                     QStringLiteral("LINHA 4").leftJustified(80) + QStringLiteral("LINHA 5").leftJustified(80));
    EXPECT_EQ(Pos(l[7], 148, 2), "XY") << "a species it does not list, as given";
    EXPECT_EQ(Pos(l[8], 2, 160), QStringLiteral("SEGUNDA").leftJustified(80) + QStringLiteral("TERCEIRA").leftJustified(80));
    ConferirRemessaRepetida(x, 7);
    PefisaX y;
    y.titulo("1", "1.00").EspecieDoc = QStringLiteral("ABC");
    EXPECT_THROW(y.b.MontarRemessa(1), Exception) << "a species not of two characters";
    PefisaX z;
    z.titulo("1", "1.00");
    // The layout is refused when the file is assembled, not when it is set, so the exception is
    // expected from MontarRemessa.
    z.b.LayoutRemessa = c240;
    try {
        z.b.MontarRemessa(1);
        ADD_FAILURE() << "CNAB 240 aceito";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Não implementado CNAB240");
    }
}

QByteArray retornoPefisa() { return LerBytes(CaminhoFixture(QStringLiteral("pefisa"), "retorno400.ret")); }

TEST(PefisaRetorno, Cnab400FixtureAndRefusals)
{
    // The notices have different effects. A line with a motive that is not a code of the bank is
    // dropped, while the line with occurrence 77 is kept and shows up as the fifth title, under
    // toRetornoOutrasOcorrencias.
    ConferirVariantes<PefisaX>(retornoPefisa(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"),
                                                 QString::fromUtf8("Linha 7: motivo \"X1\" não é um código do banco, linha ignorada"),
                                                 QStringLiteral("Linha 8: ocorrência 77 desconhecida")});
    PefisaX x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoPefisa()), QString());
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
    EXPECT_EQ(x.b.DataCreditoLanc, Data(2024, 5, 15));
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001");
    EXPECT_EQ(l[0]->Liquidacao.Banco, 341);
    EXPECT_EQ(l[0]->Liquidacao.Agencia, "1234");
    EXPECT_EQ(l[0]->MotivoRejeicaoComando, QStringList{"00"});
    // One empty text, not an empty list. Codes and descriptions stay paired by index even when a
    // code has no text for that occurrence.
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList{QString()});
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->ValorPago, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, (QStringList{"00", "05"}));
    // Here 00 does have a text, "Sem Motivo", while for the first title the same code has none:
    // the occurrence decides.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("Sem Motivo"), QString()}));
    EXPECT_EQ(l[3]->MotivoRejeicaoComando, QStringList{"A"});
    // A motive may be a single letter, so neither the reader nor its callers may assume digits.
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    ConferirRecusas<PefisaX>({
        {"outro banco", Trocar(retornoPefisa(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra conta", Trocar(retornoPefisa(), 0, 27, "000012345688"), "Código da Empresa do arquivo inválido"},
        {"outro CNPJ", Trocar(retornoPefisa(), 1, 4, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    PefisaX w;
    w.b.Cedente().CodigoTransmissao = QStringLiteral("99999999");
    // The check uses endsWith because the returned message may have text before the reason.
    EXPECT_TRUE(LerRetornoDe(w.b, retornoPefisa()).endsWith(QString::fromUtf8("Código da Empresa do arquivo inválido"))) << "the account alone is not enough";
    PefisaX y;
    y.b.LeCedenteRetorno = true;
    // The field is split into eleven digits of account and one check digit: 000099999992 gives
    // 00009999999 and 2. The bank and CNPJ in the file are left as they were.
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(retornoPefisa(), 0, 27, "000099999992")), QString());
    EXPECT_EQ(y.b.CedenteDoArquivo().CodigoCedente, "12345");
    EXPECT_EQ(y.b.CedenteDoArquivo().Conta, "00009999999");
    EXPECT_TRUE(y.b.CedenteDoArquivo().Nome.isEmpty());
}

TEST(PefisaCodigos, OccurrencesCommandsAndReasons)
{
    PefisaX x;
    const RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(72), toRetornoBaixaAutomatica);
    // A code can be recognised and still have no description, so callers must cope with an empty
    // text here.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaAutomatica), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipo(21), toRetornoConfInstrucaoNaoProtestar);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoConfInstrucaoNaoProtestar), QString::fromUtf8("21-Confirma instrução de não protestar"));
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoRecebimentoInstrucaoNaoProtestar), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), toRemessaOutrasAlteracoes);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(10), toRemessaRegistrar);
    // Motives can have four digits, and the code is printed in front of the text as it stands.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 9999), "9999-Cep do sacado inválido");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 1234), QString()) << "in neither list";
}

}  // namespace
