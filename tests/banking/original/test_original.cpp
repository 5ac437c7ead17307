// Banco Original (212): slips of the fixture, Pine's records with the bank's positions (the fine in
// cents, the registration its only command, the message record from the informative lines), and
// Pine's reader with the operação and CNPJ of the file compared and motives read as text codes.
#include "banking/familia_pine.h"

namespace {

using OriginalX = FamiliaPine<cobBancoOriginal>;

TEST(OriginalBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*OriginalX().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("original"));
    OriginalX x;
    EXPECT_EQ(x.b.Banco().LocalPagamento(), QString::fromUtf8("Pagavel em qualquer banco até o vencimento."));
}

TEST(OriginalRemessa, MixedBatchByPosition)
{
    OriginalX x;
    x.lote();
    // lote() includes a write-off, which this layout has no command for. The whole file must be
    // refused, with the command and the document number in the message so the user can find the
    // title.
    try {
        x.b.MontarRemessa(3);
        // ADD_FAILURE records the failure without leaving the test, so the checks by position
        // below still run.
        ADD_FAILURE() << "a write-off written as a registration";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("toRemessaBaixar"))) << e.Message();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("NF-2"))) << e.Message();
    }
    RIDOzTitulo &w = *x.b.ListadeBoletos()[1];
    // Once the write-off becomes a registration the same batch is accepted. The fixed fine set
    // next is used for the comparison of fine codes.
    w.OcorrenciaOriginal.Tipo = toRemessaRegistrar;
    w.MultaValorFixo = true;
    x.b.ListadeBoletos()[0]->Informativo = {QString::fromUtf8("informação única")};
    // Six lines on the fourth title. They still produce a single message record, as the sequence
    // of record types shows.
    for (int i = 1; i <= 6; ++i) x.b.ListadeBoletos()[3]->Informativo << QStringLiteral("info %1").arg(i);
    const QStringList l = LinhasRemessa(x.b, 3);
    ASSERT_EQ(l.size(), 9);
    QString tipos;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        tipos += l[i].left(1);
    }
    // The types give the indexes used below: the first title is 1 with its messages at 2, the
    // second and third are 3 and 4, the fourth is 5 with its messages at 6, the fifth is 7.
    EXPECT_EQ(tipos, "012111219") << "messages from the informative lines only; no guarantor or invoice records";
    // Upper-casing the header name touches only the plain letters, so "ã" stays in lower case. The
    // payer's name and the message lines, by contrast, lose their accents.
    EXPECT_EQ(Pos(l[0], 27, 68), QStringLiteral("090000151234567").leftJustified(20) + QStringLiteral("PADARIA S") +
                                     QString::fromUtf8("ãO JOãO LTDA").leftJustified(21) + QStringLiteral("212BANCO ORIGINAL "));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("10211222333000181") + QStringLiteral("090000151234567").leftJustified(20));
    // The number takes ten digits and its check digit one: 0000000001 and 0. The sixteen columns
    // after them are blank.
    EXPECT_EQ(Pos(a, 38, 52), QStringLiteral("SEU-1").leftJustified(25) + QStringLiteral("00000000010") + QString(16, u' '));
    EXPECT_EQ(Pos(a, 90, 21), "2000000000025001  D01") << "a rate with two decimals";
    // The run holds the title's own number in ten columns, the due date 10/05/24, 150.75 in cents,
    // bank 212, species 01, acceptance N and the issue date 30/04/24, then the instructions 10 and
    // 00.
    EXPECT_EQ(Pos(a, 111, 50), QStringLiteral("SEU-1     1005240000000015075212000000") + QStringLiteral("1N3004241000"));
    EXPECT_EQ(Pos(a, 174, 45), QStringLiteral("000000") + QString(39, u'0'));
    EXPECT_EQ(Pos(a, 235, 30).trimmed(), "JOSE DA SILVA");
    EXPECT_EQ(Pos(a, 327, 8), "13010050");
    EXPECT_EQ(Pos(a, 352, 43), QString(40, u' ') + QStringLiteral("000"));
    EXPECT_EQ(Pos(l[2], 1, 71), QStringLiteral("20") + QStringLiteral("INFORMACAO UNICA").leftJustified(69));
    // The digits 250 are the same as in the first title. Only the leading code separates them: 2
    // for a rate of 2.50%, 1 for an amount of R$ 2.50.
    EXPECT_EQ(Pos(l[3], 90, 16), "1000000000025001") << "a fixed fine of 2.50: its cents";
    // The discount date 05/05/24 and the amount 12.34 in cents. A title without a discount has
    // zeros here.
    EXPECT_EQ(Pos(l[4], 174, 19), "0505240000000001234");
    EXPECT_EQ(Pos(l[4], 352, 40), QString(40, u' ')) << "no guarantor in this layout";
    EXPECT_EQ(Pos(l[5], 157, 4), "0000");
    EXPECT_EQ(Pos(l[5], 392, 2), "05");
    // Text slots are 69 columns wide and start at column 3, so the fifth begins at 3 + 69 x 4 =
    // 279.
    EXPECT_EQ(Pos(l[6], 3 + 69 * 4, 69).trimmed(), "INFO 5");
    EXPECT_EQ(Pos(l[7], 1, 1), "1");
    ConferirRemessaRepetida(x, 3);
}

QByteArray retornoOriginal() { return LerBytes(CaminhoFixture(QStringLiteral("original"), "retorno400.ret")); }

TEST(OriginalRetorno, Cnab400FixtureAndRefusals)
{
    // These notices do not refuse the file: the same bytes are accepted just below with an empty
    // message.
    ConferirVariantes<OriginalX>(retornoOriginal(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"),
                                                     QString::fromUtf8("Linha 6: característica \"X\""),
                                                     QStringLiteral("Linha 7: ocorrência 77 desconhecida")});
    OriginalX x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoOriginal()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "NF-1");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    // Motives stay as text because a code can be letters, such as AB. A conversion to a number
    // would lose it.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"14", "AB"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({QStringLiteral("14 - Registro em duplicidade"), QString::fromUtf8("AB - Serviço de \"0\" ou \"5\" e banco cobrador <> zeros")}));
    // The last title stays in the list although its occurrence could not be resolved, so callers
    // must expect a title without a type.
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toTipoOcorrenciaNenhum);
    EXPECT_EQ(x.b.Cedente().Operacao, "1234567") << "the beneficiary kept apart";

    ConferirRecusas<OriginalX>({
        {"outro banco", Trocar(retornoOriginal(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra operação", Trocar(retornoOriginal(), 1, 26, "000009999999"), "Código da Empresa do arquivo inválido"},
        {"outro CNPJ", Trocar(retornoOriginal(), 1, 4, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    OriginalX y;
    // With this flag on, the file with the other operation, refused above, is accepted and its
    // code is put in CedenteDoArquivo.
    y.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(retornoOriginal(), 1, 26, "000009999999")), QString());
    EXPECT_EQ(y.b.CedenteDoArquivo().CodigoCedente, "000009999999");
    // A file of a header and a trailer: no titles, noted.
    const QList<QByteArray> linhas = retornoOriginal().split('\n');
    OriginalX z;
    // Index 7 is the trailer of the fixture. Adding or removing lines in that file moves it, and
    // this index has to follow.
    ASSERT_EQ(LerRetornoDe(z.b, linhas[0] + "\n" + linhas[7] + "\n"), QString());
    EXPECT_EQ(z.b.ListadeBoletos().Count(), 0);
    EXPECT_TRUE(z.b.AvisosRetorno().join(u'\n').contains(QString::fromUtf8("arquivo sem títulos"))) << z.b.AvisosRetorno().join(u'\n');
}

TEST(OriginalCodigos, OccurrencesAndReasons)
{
    OriginalX x;
    const RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(20), toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente);
    // The two directions are not mirror images: code 20 maps to this type, but the type is
    // described with code 19.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente), "19-Confirma Recebimento de Ordem de Protesto");
    // The expected text has an en dash after 02, not a hyphen, and the comparison is exact.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado), QString::fromUtf8("02–Entrada Confirmada"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente), QString::fromUtf8("Outras ocorrências"));
    const RIDOzBancoClass &c = *b.BancoClass();
    EXPECT_EQ(c.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, QStringLiteral("07")), "07 - Outros motivos");
    EXPECT_EQ(c.CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, QStringLiteral("04")), QString::fromUtf8("04 - Data de vencimento não numérica ou inválida"));
    // The same code 04 has another meaning here than under toRetornoInstrucaoRejeitada, so the
    // occurrence must be known before a motive is described.
    EXPECT_EQ(c.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, QStringLiteral("04")), QString::fromUtf8("04 - Sigla do Estado inválida"));
    EXPECT_EQ(c.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, QStringLiteral("57")).right(1), ".");
    EXPECT_EQ(c.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, QStringLiteral("04")), QString());
}

}  // namespace
