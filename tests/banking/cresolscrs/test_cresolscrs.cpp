// Cresol SC/RS (237, correspondent 133): slips of the fixture, the CNAB 400 remittance on Bradesco's
// records with its own blanks, species and commands, the refused CNAB 240 remittance, returns checked
// against the convênio with motives keyed by their text.
#include "banking/quadro_bradesco.h"

namespace {

using CresolscrsCresolscrs = QuadroBradesco<cobBancoCresolSCRS>;

TEST(CresolSCRSBoleto, FixtureAndBoxes)
{
    ConferirRegistrosDeclarados(*CresolscrsCresolscrs().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("cresolscrs"));
    CresolscrsCresolscrs x;
    RIDOzTitulo &t = x.titulo("2", "1.00");
    EXPECT_EQ(x.b.Cedente().Agencia(), "01234");
    // P fits modulus 11 over carteira and number with weights 2 to 7 from the right: 9 * 7 + 2 * 2
    // = 67, remainder 1, and 11 - 1 = 10 does not fit one digit, so a letter stands for it.
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(t), "09/00000000002-P");
    // An agency typed with its digit reads as its digits, not as 0.
    x.b.Cedente().setAgencia(QStringLiteral("123-4"));
    // The free field opens with four agency digits, 1234, followed by carteira 09.
    EXPECT_EQ(x.b.Banco().BancoClass()->DefineCampoLivreCodigoBarras(t).left(6), "123409");
    EXPECT_EQ(x.b.Banco().BancoClass()->MontarCampoCodigoCedente(t), "1234-5/0012345-6");
}

TEST(CresolSCRSRemessa, Cnab400ByPositionAnd240Refused)
{
    CresolscrsCresolscrs x;
    x.lote();
    x.b.ListadeBoletos()[0]->EspecieDoc = QStringLiteral("CH");
    // This fifth title comes out at l[6], not l[5], because the first title also writes a type 2
    // record at l[2].
    x.b.ListadeBoletos()[4]->OcorrenciaOriginal.Tipo = toRemessaCancelarInstrucaoProtesto;
    const QStringList l = LinhasRemessa(x.b, 17);
    ASSERT_EQ(l.size(), 10);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(Pos(l[0], 27, 20), "00000000000000987654");
    // rightJustified puts the padding on the left, so the name ends at position 76. The ã stays
    // lower case among capitals, and the comparison is exact on both points.
    EXPECT_EQ(Pos(l[0], 47, 30), QStringLiteral("PADARIA SãO JOãO LTDA").rightJustified(30));
    // The header carries Bradesco's number and name, not 133, and ends with the remittance number
    // 17 passed to LinhasRemessa, padded to seven digits.
    EXPECT_EQ(Pos(l[0], 77, 41), QStringLiteral("237BRADESCO       140524          0000017"));
    const QString &a = l[1];
    // From position 21 the digits are a zero, carteira 009, agency 01234, account 0012345 and its
    // digit 6.
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("1") + QString(19, u' ') + QStringLiteral("00090123400123456"));
    // Position 66 holds the fine's marker 2 and 67-70 its rate with two decimals, so 0250 is
    // 2.50%.
    EXPECT_EQ(Pos(a, 63, 30), QStringLiteral("   20250") + QStringLiteral("00000000002P") + QString(10, u' '));
    EXPECT_EQ(Pos(a, 140, 21), QString(8, u' ') + QStringLiteral("01 300424") + QString(4, u' ')) << "species CH, blanks for N and the instructions";
    EXPECT_EQ(Pos(a, 335, 60), QString(60, u' '));
    EXPECT_EQ(Pos(l[2], 1, 14), "2SEGUNDA LINHA");
    EXPECT_EQ(Pos(l[2], 322, 45), QString(38, u'0') + QString(7, u' '));
    // The field has two positions, so DMI is cut to DM. A title whose species really is DM gets
    // the code 02 instead, as the next line shows.
    EXPECT_EQ(Pos(l[3], 148, 2), "DM") << "DMI, which it does not list, as given";
    EXPECT_EQ(Pos(l[4], 148, 2), "02") << "DM";
    EXPECT_EQ(Pos(l[4], 66, 5), "20500") << "R$ 50.00 on R$ 1000.00 is 5%";
    // 11 is the command written for the toRemessaCancelarInstrucaoProtesto set on this title
    // above.
    EXPECT_EQ(Pos(l[6], 109, 2), "11");
    EXPECT_EQ(Pos(l[6], 148, 2), "RE") << "a species it does not list, as given";

    CresolscrsCresolscrs y;
    y.titulo("2", "1.00");
    y.b.LayoutRemessa = c240;
    try {
        y.b.MontarRemessa(1);
        ADD_FAILURE() << "CNAB 240 aceito";
    } catch (const Exception &e) {
        // The whole message is compared, so a refusal for some other reason does not pass.
        EXPECT_EQ(e.Message(), QString::fromUtf8("CNAB 240 não implementado para esse Banco!"));
    }
}

QByteArray retornoCresolscrs(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("cresolscrs"), nome)); }

TEST(CresolSCRSRetorno, FixturesAndMotivesByText)
{
    ConferirVariantes<CresolscrsCresolscrs>(retornoCresolscrs("retorno400.ret"), {QStringLiteral("Linha 8: ocorrência 77 desconhecida")});
    CresolscrsCresolscrs x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoCresolscrs("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 7) << "letters are motives of this bank";
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList{QString::fromUtf8("00-Ocorrência aceita, entrada confirmada")});
    // The same motive 00 has another text here than on the first title: the description depends on
    // the occurrence as well as on the code.
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList{QString::fromUtf8("00-Ocorrência aceita, liquidação normal")});
    // Codes 02 and 45 get the general text, written with spaces around the hyphen, while 99 has
    // its own entry, written without them.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({"02 - Outros Motivos", "45 - Outros Motivos", QString::fromUtf8("99-Rejeição da alteração do número do título dado pelo cedente")}));
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList{"A - Aceito"});
    // Motives are kept as text, since a code such as 0A would not survive conversion to a number.
    EXPECT_EQ(l[6]->MotivoRejeicaoComando, QStringList{"0A"});

    ConferirVariantes<CresolscrsCresolscrs>(retornoCresolscrs("retorno240.ret"), {QStringLiteral("Linha 9: registro \"3Z\" desconhecido")});
    CresolscrsCresolscrs y;
    ASSERT_EQ(LerRetornoDe(y.b, retornoCresolscrs("retorno240.ret")), QString());
    ASSERT_EQ(y.b.ListadeBoletos().Count(), 5);
    EXPECT_EQ(y.b.ListadeBoletos()[2]->DescricaoMotivoRejeicaoComando.value(0), "02 - Outros Motivos") << "CNAB 240 described from the text table";

    const QByteArray r400 = retornoCresolscrs("retorno400.ret");
    // The first row puts 133, the correspondent's number, where the header must have 237, and the
    // file is refused. The agency is changed in the second line, at 25, where the remittance's
    // title record has it too.
    ConferirRecusas<CresolscrsCresolscrs>({
        {"banco correspondente", Trocar(r400, 0, 77, "133"), "não é um arquivo de retorno do Bradesco"},
        {"outra agência", Trocar(r400, 1, 25, "09999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro convênio", Trocar(r400, 0, 27, "00000000000000999999"), "Código da Empresa do arquivo inválido"},
    });

    // bc refers to the class held through x, so x has to outlive the checks below.
    const RIDOzBancoClass &bc = *x.b.Banco().BancoClass();
    // The rows take different paths: A5 and M2 have entries of their own, 05 under
    // toRetornoTituloEmSer gets the text for unidentified motives, 20 under toRetornoLiquidado
    // falls to "Outros Motivos", and a lone 5 is padded to 05 before it finds its entry.
    const struct { RIDOzTipoOcorrencia tipo; const char *codigo, *texto; } motivos[] = {
        {toRetornoRegistroConfirmado, "A5", "A5-Registro Rejeitado - Título já Liquidado"},
        {toRetornoTituloEmSer, "05", "05 - Motivos não identificados"},
        {toRetornoLiquidado, "20", "20 - Outros Motivos"},
        {toRetornoLiquidado, "5", "05-Compensação Convencional"},
        {toRetornoOcorrenciasDoSacado, "M2", "M2-Não reconhecimento da dívida pelo sacado"},
    };
    for (const auto &m : motivos) EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(m.tipo, QLatin1String(m.codigo)), QString::fromUtf8(m.texto)) << m.codigo;
    // CodOcorrenciaToTipoRemessa receives just the number, so the layout is fixed on x before the
    // lookups.
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(x.b.Banco().CodOcorrenciaToTipoRemessa(10), toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(x.b.Banco().CodOcorrenciaToTipoRemessa(18), toRemessaRegistrar);
}

}  // namespace
