// Bradesco for Sicoob (237 on the slip, 756 as correspondent): slips of the fixture, the remittance by
// position (message record only from two lines), returns carrying 756 with the family's motive rules,
// and the codes where they differ from Bic's.
#include "banking/quadro_bradesco.h"

#include "banking/banks/bancobradescosicoob.h"

namespace {

// The base supplies the boleto b and titulo(); this type adds the Convenio that goes into the
// nosso número. "12" is filled to three digits, so the numbers expected below carry "012" right
// after the year.
struct BradescoSicoob : QuadroBradesco<cobBradescoSICOOB> {
    BradescoSicoob() { b.Cedente().Convenio = QStringLiteral("12"); }
};

TEST(BradescoSicoobBoleto, FixtureAndNossoNumero)
{
    // The temporary lives until the end of the full expression, so the reference to its bank class
    // stays valid for the whole call. Keeping that reference for a later statement would leave it
    // dangling.
    ConferirRegistrosDeclarados(*BradescoSicoob().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("bradescosicoob"));
    BradescoSicoob x;
    RIDOzTitulo &t = x.titulo("42", "1.00");
    t.DataDocumento = Data(2024, 3, 1);
    // Eleven digits: the last two of the document year, three of Convenio and six of the title's
    // number. 1 March 2024, "12" and "42" give 24 + 012 + 000042, which is why DataDocumento is
    // set before formatting.
    EXPECT_EQ(RIDOzBancoBradescoSICOOB::FormataNossoNumero(t, x.b.Cedente()), "24012000042");
    const QString barras = x.b.Banco().MontarCodigoBarras(t);
    // mid counts from 0, so offset 25 is position 26 of the bar code. The same eleven digits must
    // stand there, without their check digit.
    EXPECT_EQ(barras.mid(25, 11), "24012000042");
    // The printed field appends the check digit with no separator. The digit comes from the class
    // itself, so this line proves the composition and not the digit's value.
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(t), QStringLiteral("24012000042") + x.b.Banco().BancoClass()->CalcularDigitoVerificador(t));
}

// Pos counts from 1, as the layout does. The four titles differ on purpose so that one file covers
// message records, write-off, protest and the fallback values; the indices of l below depend on
// the order in which they are created.
TEST(BradescoSicoobRemessa, Cnab400ByPosition)
{
    BradescoSicoob x;
    x.b.Cedente().CodigoCedente = QStringLiteral("4321");
    RIDOzTitulo &a = x.titulo("2", "150.75");  // three message lines, a guarantor company, a discount per day
    a.Mensagem = {QStringLiteral("primeira"), QStringLiteral("segunda"), QStringLiteral("terceira")};
    a.ValorDescontoAntDia = Valor("0.50");
    a.ValorMoraJuros = Valor("0.05");
    a.Sacado().SacadoAvalista.Pessoa = pJuridica;
    a.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("99.888.777/0001-61");
    a.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista Ltda");
    RIDOzTitulo &w = x.titulo("7", "80.00");  // write-off, one message line, a species coded by the bank
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    w.Mensagem = {QStringLiteral("so uma")};
    // The blanks around the code must not stop the lookup: the record is expected to carry "99" at
    // 148.
    w.EspecieDoc = QStringLiteral(" OU ");
    w.ValorDesconto = Valor("1.00");
    w.DataDesconto = Data(1999, 12, 31);
    RIDOzTitulo &p = x.titulo("10", "300.00");  // protest in 5 days
    // Five days after the due date of 10 May. Positions 157 to 160 then read 06 and 05, and the
    // "1" in Instrucao1 does not show.
    p.setDataProtesto(Data(2024, 5, 15));
    p.Instrucao1 = QStringLiteral("1");
    RIDOzTitulo &o = x.titulo("15", "20.00");  // command 31, a species kept as held (cut), no inscription
    o.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    o.EspecieDoc = QStringLiteral("RCX");
    o.Sacado().Pessoa = pOutras;
    o.Instrucao1 = QStringLiteral("3");
    // The second argument is the file number, which comes back in the header as SX0000042.
    const QStringList l = LinhasRemessa(x.b, 42);
    // Header, detail and message record of the first title, one detail for each of the other
    // three, trailer. A single message line fits in the detail, so the write-off adds no second
    // record.
    ASSERT_EQ(l.size(), 1 + 2 + 1 + 1 + 1 + 1);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        // The sequence number counts physical lines, message record included, so the second
        // title's detail is number 4 and not 3.
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    // The correspondent's number 756 stands at 77 to 79, where the return reader also looks for
    // it. Upper-casing leaves accented letters alone, hence the small "ã" in the expected name.
    EXPECT_EQ(Pos(l[0], 1, 117), QStringLiteral("01REMESSA01COBRANCA       ") + QStringLiteral("0000000012345") + QStringLiteral("0004321") +
                                     QStringLiteral("PADARIA SãO JOãO LTDA").leftJustified(30) + QStringLiteral("756BANCOOB        140524") +
                                     QString(8, u' ') + QStringLiteral("SX0000042"));
    const QString &a1 = l[1];
    // Nosso número at 71 to 81, its check digit at 82, then the discount per day in ten digits of
    // cents: 0.50 becomes 0000000050. The "2" at 93 is the issue condition, which turns to "1" in
    // the last case of this test.
    EXPECT_EQ(Pos(a1, 1, 94), u'1' + QString(19, u'0') + QStringLiteral("0000012345") + QStringLiteral("0004321") +
                                  QStringLiteral("SEU-2").leftJustified(25) + QString(8, u'0') + QStringLiteral("24012000002") +
                                  x.b.Banco().BancoClass()->CalcularDigitoVerificador(a) + QStringLiteral("0000000050") + QStringLiteral("2N"));
    // Dates have six digits, ddmmyy, and amounts have no decimal point: 150.75 is written as
    // 0000000015075 at 127 to 139.
    EXPECT_EQ(Pos(a1, 95, 66), QString(14, u' ') + QStringLiteral("01") + QStringLiteral("NF-2").leftJustified(10) + QStringLiteral("100524") +
                                   QStringLiteral("0000000015075") + QString(8, u'0') + QStringLiteral("01N300424") + QStringLiteral("0000"));
    // Interest of 0.05 at 161 to 173. With no dated discount, the date at 174 and the three
    // amounts after it are filled with zeros, not blanks.
    EXPECT_EQ(Pos(a1, 161, 58), QStringLiteral("0000000000005") + QStringLiteral("000000") + QString(39, u'0'));
    // Documents lose their punctuation and are filled to fourteen digits. The first message line
    // sits at 315 in only twelve characters, and the guarantor's "02" at 350 marks a company,
    // where the payer's "01" at 219 marks a person.
    EXPECT_EQ(Pos(a1, 219, 176), QStringLiteral("0100012345678909") + QStringLiteral("JOSé DA SILVA").leftJustified(40) +
                                     QStringLiteral("RUA DAS FLORES 10 CENTRO CAMPINAS SP").leftJustified(40) + QStringLiteral("PRIMEIRA    ") +
                                     QStringLiteral("13010050") + u' ' + QStringLiteral("99888777000161") + QStringLiteral("02") +
                                     QStringLiteral("AVALISTA LTDA").leftJustified(43));
    // The first message is already in the detail, so this record starts with the second. Its four
    // slots of 80 end at 321; the two unused ones stay blank so that the fields after them keep
    // their positions.
    EXPECT_EQ(l[2], u'2' + QStringLiteral("SEGUNDA").leftJustified(80) + QStringLiteral("TERCEIRA").leftJustified(80) + QString(160, u' ') +
                        QString(45, u' ') + QStringLiteral("009") + QString(25, u'0') + QStringLiteral("000003"));
    EXPECT_EQ(Pos(l[3], 109, 2), "02");
    EXPECT_EQ(Pos(l[3], 148, 2), "99");
    // The date falls back to zeros, but the 1.00 discount is still written after it, as 100 cents.
    EXPECT_EQ(Pos(l[3], 174, 19), QStringLiteral("000000") + QStringLiteral("0000000000100")) << "a discount dated before 2000";
    EXPECT_EQ(Pos(l[3], 315, 12), QStringLiteral("SO UMA").leftJustified(12));
    EXPECT_EQ(Pos(l[4], 157, 4), "0605");
    EXPECT_EQ(Pos(l[5], 109, 2), "31");
    // A species without a code of the bank is passed on as it is, cut to the two positions of the
    // field. Without the cut, "RCX" would shift the rest of the line.
    EXPECT_EQ(Pos(l[5], 148, 2), "RC");
    // Instrucao1 "3" without a protest date gives 9999, while the first title, which sets neither
    // here, gives 0000.
    EXPECT_EQ(Pos(l[5], 157, 4), "9999");
    EXPECT_EQ(Pos(l[5], 219, 2), "00");
    EXPECT_EQ(l[6], u'9' + QString(393, u' ') + QStringLiteral("000007"));
    // six message lines: the second record holds lines two to five
    BradescoSicoob m;
    RIDOzTitulo &seis = m.titulo("5", "10.00");
    for (int i = 1; i <= 6; ++i) seis.Mensagem << QStringLiteral("linha %1").arg(i);
    const QStringList lm = LinhasRemessa(m.b, 1);
    // Header, detail, one message record and trailer. The sixth line does not open another record.
    ASSERT_EQ(lm.size(), 4);
    EXPECT_EQ(Pos(lm[1], 315, 12), QStringLiteral("LINHA 1").leftJustified(12));
    EXPECT_EQ(Pos(lm[2], 2, 320), QStringLiteral("LINHA 2").leftJustified(80) + QStringLiteral("LINHA 3").leftJustified(80) +
                                      QStringLiteral("LINHA 4").leftJustified(80) + QStringLiteral("LINHA 5").leftJustified(80));
    // the bank issues the slips: issue condition "1"
    BradescoSicoob y;
    y.b.Cedente().ResponEmissao = tbBancoEmite;
    y.titulo("3", "10.00");
    EXPECT_EQ(Pos(LinhasRemessa(y.b, 1)[1], 93, 1), "1");
}

// Hand-written: registration, settlement with value and credit date, rejections with and without a
// motive, 19 with "A", a code 29 it has no longer, a write-off with two motives.
QByteArray retornoSicoob() { return LerBytes(CaminhoFixture(QStringLiteral("bradescosicoob"), "retorno400.ret")); }

TEST(BradescoSicoobRetorno, Cnab400Carrying756)
{
    ConferirVariantes<BradescoSicoob>(retornoSicoob(), {QString::fromUtf8("Linha 7: ocorrência 29 desconhecida do banco")});
    BradescoSicoob x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoSicoob()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    // ASSERT rather than EXPECT, because the lines below index the list up to 6.
    ASSERT_EQ(l.Count(), 7);
    // Just the six digits of the title's own number are held, without the year and Convenio that
    // FormataNossoNumero puts before them.
    EXPECT_EQ(l[0]->NossoNumero(), "000002");
    EXPECT_EQ(l[0]->Carteira(), "09");
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-2");
    EXPECT_EQ(l[0]->MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Ocorrencia aceita")});
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    // The same motive 00 reads differently by occurrence: accepted on a registration, the general
    // text on a settlement. Motives with a text use "00-", the general answer uses "00 - ".
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00 - Outros Motivos")});
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("02-Codigo do registro detalhe invalido")});
    EXPECT_EQ(l[3]->MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    // A rejection without a motive still gets one entry in each list, so the two lists stay
    // paired.
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Sem Motivo")});
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoRecebimentoInstrucaoProtestar);
    EXPECT_EQ(l[4]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(l[5]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(l[6]->MotivoRejeicaoComando, (QStringList{QStringLiteral("00"), QStringLiteral("13")}));
    // value(0) gives an empty string if the list is empty, so a failure here is reported instead
    // of stopping the program.
    EXPECT_EQ(l[6]->DescricaoMotivoRejeicaoComando.value(0), "00-Baixa Comandada");
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
    // the file must carry the correspondent, not Bradesco's number; the beneficiary must match
    ConferirRecusas<BradescoSicoob>({
        {"número do Bradesco", Trocar(retornoSicoob(), 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(retornoSicoob(), 0, 101, "4321"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(retornoSicoob(), 0, 106, "0054321"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro CNPJ", Trocar(retornoSicoob(), 1, 4, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
}

TEST(BradescoSicoobCodigos, DifferencesFromBic)
{
    BradescoSicoob x;
    const RIDOzBancoClass &bc = *x.b.Banco().BancoClass();
    EXPECT_EQ(bc.CodOcorrenciaToTipo(29), toRetornoOutrasOcorrencias);
    // a member without a code of its own answers "02" but has no text of it
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(bc.TipoOcorrenciaToCod(toRetornoOcorrenciasDoSacado), "02");
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado), "02-Entrada Confirmada");
    EXPECT_EQ(bc.TipoOcorrenciaToCod(toRetornoRegistroRecusado), "03");
    // Code and type do not round-trip: 99 reads as refused, but refused is written as "03".
    EXPECT_EQ(bc.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    // Remittance codes have a lookup of their own; the return lookups above say nothing about
    // them.
    EXPECT_EQ(bc.CodOcorrenciaToTipoRemessa(18), toRemessaCancelarInstrucaoProtestoBaixa);
    // The text depends on the pair of occurrence and motive. Motive 0 has a text for
    // toRetornoBaixadoInstAgencia but falls to the general answer for toRetornoBaixadoViaArquivo,
    // and within one occurrence 14 is known while 16 is not.
    const struct { RIDOzTipoOcorrencia tipo; int motivo; const char *texto; } casos[] = {
        {toRetornoLiquidado, 0, "00 - Outros Motivos"},
        {toRetornoBaixadoInstAgencia, 0, "00-Baixa Comandada"},
        {toRetornoBaixadoInstAgencia, 16, "16 - Outros Motivos"},
        {toRetornoBaixadoInstAgencia, 14, "14-Titulo protestado"},
        {toRetornoDebitoTarifas, 4, "04-Tarifa de protesto"},
        {toRetornoDebitoTarifas, 13, "13 - Outros Motivos"},
        {toRetornoBaixadoViaArquivo, 0, "00 - Outros Motivos"},
        {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {toRetornoRegistroConfirmado, 1, "01 - Outros Motivos"},
        {toRetornoRegistroConfirmado, 48, "48-CEP invalido"},
        {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
        {toRetornoOcorrenciasDoSacado, 78, "78 - Outros Motivos"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto)) << NomeMembro(c.tipo).toStdString() << " " << c.motivo;
}

}  // namespace
