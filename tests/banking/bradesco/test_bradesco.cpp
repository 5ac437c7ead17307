// Bradesco: slips of the fixture, CNAB 400 and 240 remittances sliced by position, returns of both
// layouts in the variants real files come in, and the refusals of a file that is not the
// beneficiary's.
#include "banking/fixture_banco.h"
#include "banking/banks/bancobradesco.h"

namespace {

// The quadro owns the boleto, so references obtained from it end with it. Agency and account are
// within the bank's widths of 4 and 7 digits, which lets a test break one of them at a time.
struct BradescoBradesco {
    RIDOzBoleto b;
    BradescoBradesco()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobBradesco);
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QStringLiteral("4455667");
        c.Convenio = QStringLiteral("4455667");
        c.Cidade = QStringLiteral("SAO PAULO");
        c.CEP = QStringLiteral("01310-100");
    }
    // Appends a title with valid defaults and returns a reference for the test to adjust. The
    // number also names the document, so "2" becomes NF-2, which is the name the refusal messages
    // are expected to quote.
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("09"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF-") + QString::fromLatin1(nn);
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Complemento = QStringLiteral("ap 3");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("Campinas");
        t.Sacado().UF = QStringLiteral("SP");
        t.Sacado().CEP = QStringLiteral("13010-050");
        return t;
    }
    // A mixed batch: registration with messages and an NF-e key, write-off, discount, fines, interest, protest.
    void lote()
    {
        RIDOzTitulo &a = titulo("2", "150.75");
        // The second line of text does not fit the first record of the CNAB 400 and brings a
        // second record for this title. The title with one message, at the end of the batch, gets
        // none.
        a.Mensagem = {QStringLiteral("primeira linha"), QStringLiteral("segunda linha ã")};
        // The key has 44 digits and goes after position 400, so this record alone is longer than
        // the others.
        a.CriarNFeNaLista()->ChaveNFe = QStringLiteral("35240511222333000181550010000001231000001234");
        a.PercentualMulta = Decimal::fromString(u"2");
        a.ValorMoraJuros = Valor("0.05");
        a.DataMoraJuros = Data(2024, 5, 11);
        RIDOzTitulo &w = titulo("10", "80.00");
        w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        RIDOzTitulo &d = titulo("11", "1000.00");
        d.ValorDesconto = Valor("12.34");
        d.DataDesconto = Data(2024, 5, 5);
        // The second discount has no place in the P segment of the CNAB 240 and is expected in an
        // R. In the CNAB 400 this title still takes one line.
        d.TipoDesconto2 = tdValorFixoAteDataInformada;
        d.ValorDesconto2 = Valor("5.00");
        d.DataDesconto2 = Data(2024, 5, 8);
        // The 50 is an amount of money. The two layouts are expected to differ on it: the CNAB 400
        // carries the percentage and the CNAB 240 the 50 as held.
        d.MultaValorFixo = true;
        d.PercentualMulta = Decimal::fromString(u"50");
        RIDOzTitulo &p = titulo("12", "300.00");
        p.setDiasDeProtesto(5);
        p.Mensagem = {QStringLiteral("só uma")};
    }
};

TEST(BradescoBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*BradescoBradesco().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("bradesco"));

    BradescoBradesco x;
    // The sum runs over the carteira 09 and eleven digits, with weights 2 to 7 repeated from the
    // right, and the digit is 11 less the remainder by 11. The 9 adds 63. For "2" the sum is 67,
    // remainder 1, and the result of 10 is written P. For "12345678901" it is 275, remainder 0,
    // digit 0. For "0" it is 63, remainder 8, digit 3. For "1" it is 65, remainder 10, digit 1.
    struct Caso { const char *nn; const char *digito; } casos[] = {{"2", "P"}, {"0", "3"}, {"12345678901", "0"}, {"1", "1"}};
    for (const Caso &c : casos) {
        RIDOzTitulo &t = x.titulo(c.nn, "1.00");
        EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(t), QLatin1String(c.digito)) << c.nn;
    }
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(*x.b.ListadeBoletos()[0]), "09/00000000002-P");

    // An account held longer than the bank's 7 digits gives its last 7 to the free field.
    RIDOzBoleto longa;
    // The account is set before the bank is chosen, and all ten digits are to reach the call
    // below.
    longa.Cedente().setConta(QStringLiteral("9912345678"));
    longa.Cedente().setAgencia(QStringLiteral("12"));
    longa.Banco().setTipoCobranca(cobBradesco);
    RIDOzTitulo &t = *longa.CriarTituloNaLista();
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("5"));
    // The parts are 0012, 09, 00000000005, 2345678 and 0, which make 25 digits. The function is
    // called directly here. Through MontarCodigoBarras an account that is too long is refused, as
    // the next test expects.
    EXPECT_EQ(longa.Banco().BancoClass()->DefineCampoLivreCodigoBarras(t), "0012090000000000523456780");

    // The fine of an amount as a percentage of the document.
    const auto &banco = static_cast<const RIDOzBancoBradesco &>(*x.b.Banco().BancoClass());
    RIDOzTitulo &m = x.titulo("3", "1000.00");
    m.MultaValorFixo = true;
    m.PercentualMulta = Decimal::fromString(u"50");
    EXPECT_EQ(banco.ConverterMultaPercentual(m), Decimal::fromString(u"5"));
    // With a document of zero there is nothing to take a percentage of, and the result is zero
    // instead of a division by zero.
    m.setValorDocumento(Currency());
    EXPECT_EQ(banco.ConverterMultaPercentual(m), Decimal());
}

// An agency or account longer than the bank's width is kept as typed and refused, naming the title
// and the field, in the slip and in both remittance layouts: never cut.
TEST(BradescoRemessa, OverlongAgencyOrAccountRefused)
{
    // One field is too long in each entry, so the message can be tied to it. The expected text
    // holds the value in quotes, exactly as typed.
    const struct { const char *agencia, *conta, *campo; } casos[] = {
        {"12345", "12345", "\"12345\" do campo agência"}, {"1234", "12345678", "\"12345678\" do campo conta"}};
    for (const auto &c : casos) {
        for (const RIDOzLayoutRemessa layout : {c400, c240}) {
            BradescoBradesco x;
            x.b.Cedente().setAgencia(QString::fromLatin1(c.agencia));
            x.b.Cedente().setConta(QString::fromLatin1(c.conta));
            // The account is filled to 7 digits but not shortened: 12345 reads back as 0012345,
            // while 12345678 stays at eight because rightJustified does not cut by default. The
            // agency is not filled at all.
            EXPECT_EQ(x.b.Cedente().Agencia() + u'/' + x.b.Cedente().Conta(),
                      QString::fromLatin1(c.agencia) + u'/' + QString::fromLatin1(c.conta).rightJustified(7, u'0'));
            x.b.LayoutRemessa = layout;
            RIDOzTitulo &t = x.titulo("2", "1.00");
            for (const bool remessa : {true, false}) {
                try {
                    // Both calls are cast to void so that the two branches of the conditional have
                    // the same type. The next line is reached only when neither refuses.
                    remessa ? (void)x.b.MontarRemessa(1) : (void)x.b.Banco().MontarCodigoBarras(t);
                    ADD_FAILURE() << c.agencia << "/" << c.conta << " aceito";
                } catch (const Exception &e) {
                    // The title is named by its place in the list, counted from 1, and by its
                    // document number, so a user can find it in a batch.
                    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Título 1 (documento NF-2): o valor ")) &&
                                e.Message().contains(QString::fromUtf8(c.campo)))
                        << e.Message();
                }
            }
        }
    }
}

TEST(BradescoCodigos, CommandsOccurrencesAndMotives)
{
    BradescoBradesco x;
    RIDOzBanco &b = x.b.Banco();
    // The layout must be set before the codes are asked for, because the tables differ: 15 means
    // one kind of write-off here and a payment at the notary under c400, and the discount command
    // is "07" here and "01" there.
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "07");
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), toRetornoBaixadoFrancoPagamento);
    EXPECT_EQ(b.CodOcorrenciaToTipo(20), toRetornoRecebimentoInstrucaoSustarProtesto);
    // The code does not survive the way back: 20 is read as this type, and the type is written as
    // "46".
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoRecebimentoInstrucaoSustarProtesto), "46");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoSustarProtesto), QString::fromUtf8("46-Instrução para Cancelar Protesto Confirmada"));
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "01");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCancelarInstrucaoProtesto), "19");
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(22), toRemessaTransfCessaoCreditoIDProd10);
    // An unknown command falls back to registration, and an unknown occurrence, such as 98 below,
    // to toRetornoOutrasOcorrencias.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(b.CodOcorrenciaToTipo(6), toRetornoLiquidado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(98), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidado), QString::fromUtf8("06-Liquidação Normal"));
    const RIDOzBancoClass &bc = *b.BancoClass();
    // The motive is passed as text because some codes contain letters. It has a meaning only
    // together with the occurrence: P3 is known for a confirmed registration and becomes a generic
    // text for a payment.
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, QStringLiteral("P3")), QString::fromUtf8("P3-Chave Pix Inválida"));
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, QStringLiteral("P3")), "P3 - Outros Motivos");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, QStringLiteral("AB")), "AB - Outros Motivos");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoBaixadoViaArquivo, QStringLiteral("10")), "10=Baixa comandada pelo cliente");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoLiquidadoEmCartorio, QStringLiteral("15")), "15-Pago com cheque");
}

TEST(BradescoRemessa, Cnab400ByPosition)
{
    BradescoBradesco x;
    x.lote();
    const QStringList l = LinhasRemessa(x.b, 17);
    ASSERT_EQ(l.size(), 7);  // header, 2 records of the first title, one of each other, trailer
    // mid counts from 0, so an index here is one less than the position in the record: mid(76)
    // starts at position 77.
    EXPECT_EQ(l[0].mid(76, 18), "237BRADESCO       ");
    EXPECT_EQ(l[0].mid(107, 10), " MX0000017");
    // The sequence number stays at positions 395 to 400 in this longer record too, as the loop
    // below checks, and the key follows it.
    EXPECT_EQ(l[1].size(), 444);
    EXPECT_EQ(l[1].mid(400), "35240511222333000181550010000001231000001234");
    for (int i : {0, 2, 3, 4, 5, 6}) EXPECT_EQ(l[i].size(), 400) << i;
    for (int i = 0; i < l.size(); ++i) EXPECT_EQ(l[i].mid(394, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;

    const QString &a = l[1];
    // After the leading 1 and twenty zeros come the carteira in three digits, the agency in five,
    // the account in seven and its digit: 009, 01234, 0012345, 6.
    EXPECT_EQ(a.mid(0, 37), "1000000000000000000000090123400123456");
    // The first character tells that there is a fine, and the other four are the rate with two
    // decimals: 2% is 0200.
    EXPECT_EQ(a.mid(65, 5), "20200");
    EXPECT_EQ(a.mid(70, 12), "00000000002P");
    EXPECT_EQ(a.mid(92, 1), "2");
    EXPECT_EQ(a.mid(105, 1), "2");
    EXPECT_EQ(a.mid(108, 2), "01");
    EXPECT_EQ(a.mid(110, 10), "NF-2      ");
    EXPECT_EQ(a.mid(120, 19), "1005240000000015075");
    EXPECT_EQ(a.mid(147, 3), "01N");
    EXPECT_EQ(a.mid(150, 6), "300424");
    EXPECT_EQ(a.mid(160, 13), "0000000000005");
    EXPECT_EQ(a.mid(173, 6), "000000");
    EXPECT_EQ(a.mid(218, 16), "0100012345678909");
    EXPECT_EQ(a.mid(234, 40).trimmed(), QString::fromUtf8("JOSé DA SILVA")) << "a to z only";
    EXPECT_EQ(a.mid(274, 40).trimmed(), "RUA DAS FLORES 10 AP 3");
    EXPECT_EQ(a.mid(326, 8), "13010-05");
    // The first message goes into the title's own record. The second is expected in the record "2"
    // that follows.
    EXPECT_EQ(a.mid(334, 60).trimmed(), "PRIMEIRA LINHA");
    const QString &m = l[2];
    EXPECT_EQ(m.left(1), "2");
    EXPECT_EQ(m.mid(1, 80).trimmed(), QString::fromUtf8("SEGUNDA LINHA ã"));
    EXPECT_EQ(m.mid(81, 240).trimmed(), QString());
    EXPECT_EQ(m.mid(321, 38), QStringLiteral("000000") + QString(13, u'0') + QStringLiteral("000000") + QString(13, u'0'));
    // The record "2" repeats the carteira, agency, account and nosso número with its digit, which
    // ties it to the title of the line before.
    EXPECT_EQ(m.mid(366, 28), "009012340012345600000000002P");

    EXPECT_EQ(l[3].mid(108, 2), "02");
    // The first title takes l[1] and l[2], so the third title is at l[4] and not at l[3].
    const QString &d = l[4];
    EXPECT_EQ(d.mid(65, 5), "20500") << "R$ 50.00 on R$ 1000.00 is 5%";
    EXPECT_EQ(d.mid(173, 19), "0505240000000001234");
    EXPECT_EQ(l[5].mid(156, 4), "0605");
    EXPECT_EQ(l[6].left(1), "9");

    // A second run, and a run after a failed one, give the same bytes; titles stay as given.
    const QByteArray primeira = x.b.MontarRemessa(17);
    EXPECT_EQ(x.b.MontarRemessa(17), primeira);
    RIDOzTitulo &ruim = x.titulo("13", "1.00");
    // This amount makes the run fail. It is cleared afterwards, so that x holds the same titles as
    // the new quadro y, and equal bytes then show that the failed run left nothing behind.
    ruim.ValorDescontoAntDia = Valor("999999999.99");
    EXPECT_THROW(x.b.MontarRemessa(17), Exception);
    ruim.ValorDescontoAntDia = Currency();
    BradescoBradesco y;
    y.lote();
    y.titulo("13", "1.00");
    EXPECT_EQ(x.b.MontarRemessa(17), y.b.MontarRemessa(17));
    // Building the file must read the titles without using them up: both messages are still there,
    // and the fine is still the 50 given and not the 5% computed for the record.
    EXPECT_EQ(y.b.ListadeBoletos()[0]->Mensagem.size(), 2);
    EXPECT_EQ(y.b.ListadeBoletos()[2]->PercentualMulta, Decimal::fromString(u"50"));
    EXPECT_EQ(y.b.ListadeBoletos()[0]->NossoNumero(), "00000000002");
}

TEST(BradescoRemessa, BankIssuesTheNossoNumero)
{
    BradescoBradesco x;
    x.b.Cedente().ResponEmissao = tbBancoEmite;
    x.titulo("0", "10.00");
    x.titulo("2", "10.00");
    const QStringList l = LinhasRemessa(x.b);
    // A number of zero is sent as twelve zeros, without the digit 3 that the calculation gives for
    // it, since the bank is to supply the number. A title that already has one keeps it, with its
    // digit.
    EXPECT_EQ(l[1].mid(70, 12), "000000000000");
    EXPECT_EQ(l[2].mid(70, 12), "00000000002P");
    EXPECT_EQ(l[1].mid(92, 1), "1");
}

TEST(BradescoRemessa, Cnab240ByPosition)
{
    BradescoBradesco x;
    x.b.LayoutRemessa = c240;
    // The version has to be chosen before the file is built. It is expected as 089 in the file
    // header, with 042 in the lot header.
    x.b.Banco().setLayoutVersaoArquivo(89);
    x.lote();
    const QStringList l = LinhasRemessa(x.b, 3);
    // header, lot header, P Q R, P Q, P Q R, P Q, lot trailer, file trailer
    ASSERT_EQ(l.size(), 14);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(l[0].mid(163, 8), "08906250");
    EXPECT_EQ(l[1].mid(13, 3), "042");
    // An R follows just for the first and third titles, the ones with a fine. The titles therefore
    // start at l[2], l[5], l[7] and l[10]. The numbering of the segments begins at 1 and leaves
    // out the lot header.
    const QString letras = QStringLiteral("PQRPQPQRPQ");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(l[2 + i].mid(13, 1), letras.mid(i, 1)) << i;
        EXPECT_EQ(l[2 + i].mid(8, 5), QString::number(i + 1).rightJustified(5, u'0')) << i;
    }
    const QString &p = l[2];
    EXPECT_EQ(p.mid(0, 17), "2370001300001P 01");
    // Agency 01234 and digit 5, then the account filled to twelve digits and its digit 6.
    EXPECT_EQ(p.mid(17, 19), "0123450000000123456");
    // The carteira in three digits, five zeros and the eleven digits of the number. The check
    // digit P opens the next slice.
    EXPECT_EQ(p.mid(37, 19), "0090000000000000002");
    EXPECT_EQ(p.mid(56, 6), "P11122");
    EXPECT_EQ(p.mid(77, 23), "10052024000000000015075");
    EXPECT_EQ(p.mid(106, 11), "02N30042024");
    EXPECT_EQ(p.mid(117, 24), "111052024000000000000005");
    EXPECT_EQ(p.mid(195, 25).trimmed(), "NF-2");
    // A leading 3 is expected when no protest is asked. The fourth title, with 5 days, has 1 and
    // 05 in the same place.
    EXPECT_EQ(p.mid(220, 7), "3002000");
    EXPECT_EQ(p.mid(227, 2), "09");
    const QString &q = l[3];
    EXPECT_EQ(q.mid(17, 16), "1000012345678909");
    EXPECT_EQ(q.mid(33, 40).trimmed(), QString::fromUtf8("José da Silva"));
    EXPECT_EQ(q.mid(128, 8), "13010050");
    const QString &r = l[4];
    EXPECT_EQ(r.mid(17, 1), "0");
    EXPECT_EQ(r.mid(65, 24), "211052024000000000000200");
    EXPECT_EQ(r.mid(230, 1), "3");
    EXPECT_EQ(l[5].mid(15, 2), "02");
    // The first discount stays in the P segment; the second, of 5.00 on 8 May, opens the R of the
    // same title.
    EXPECT_EQ(l[7].mid(141, 24), QStringLiteral("105052024") + QStringLiteral("000000000001234"));
    const QString &r2 = l[9];
    EXPECT_EQ(r2.mid(17, 24), "108052024000000000000500");
    EXPECT_EQ(r2.mid(65, 24), "211052024000000000005000") << "the fine as held";
    EXPECT_EQ(l[10].mid(220, 3), "105");
    // Lot trailer: records of the lot, titles and their total; file trailer: records of the file.
    EXPECT_EQ(l[12].mid(17, 29), QStringLiteral("000012") + QStringLiteral("000004") + QStringLiteral("00000000000153075"));
    EXPECT_EQ(l[13].mid(23, 6), "000014");
    EXPECT_EQ(x.b.MontarRemessa(3), x.b.MontarRemessa(3));
}

// Takes the name of the file within the bank's folder, so both layouts share it, and reads the
// bytes anew on each call.
QByteArray retornoBradesco(const char *nome)
{
    return LerBytes(PastaFixture(QStringLiteral("bradesco")) + u'/' + QLatin1String(nome));
}

TEST(BradescoRetorno, Cnab400Fixture)
{
    ConferirVariantes<BradescoBradesco>(retornoBradesco("retorno400.ret"),
                             {QStringLiteral("Linha 6: registro tipo 4 (PIX) do título 00000000011 ignorado: URL e TXID"), QStringLiteral("Linha 8: ocorrência 99 desconhecida")});
    BradescoBradesco x;
    // An empty string means the file was read. Without this stop the list could be shorter than
    // the indexes used below.
    ASSERT_EQ(LerRetornoDe(x.b, retornoBradesco("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    EXPECT_EQ(l[0]->NossoNumero(), "00000000002");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[0]->MotivoRejeicaoComando, QStringList({"00", "P1"}));
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando.value(1), "P1-Registrado com QR CODE PIX");
    // The QR code's data end up on the title itself. The emv text is expected to begin as a Pix
    // payload does and to contain the address of the charge.
    EXPECT_EQ(l[0]->QrCode().txId, "TXID0123456789ABCDEFGHIJKLMNOPQRS");
    EXPECT_TRUE(l[0]->QrCode().emv.startsWith(QStringLiteral("000201"))) << l[0]->QrCode().emv;
    EXPECT_TRUE(l[0]->QrCode().emv.contains(QStringLiteral("qr.exemplo.com.br/pix/v2/cob/TXID0123"))) << l[0]->QrCode().emv;
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(l[1]->Liquidacao.Banco, 237);
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando.value(0), "00-Titulo pago com dinheiro");
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"02", "63", "AB"}));
    // The texts follow the codes one to one. A known code may have a text without its number, as
    // 63 does, and an unknown one such as AB still takes a place, with the generic text, so the
    // two lists stay aligned.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({"02-Codigo do registro detalhe invalido", "Entrada para titulo ja cadastrado", "AB - Outros Motivos"}));
    EXPECT_TRUE(l[2]->QrCode().emv.isEmpty());
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoDebitoTarifas);
    // The same code 02 has another text here than for the refused title above, because the
    // occurrence selects the table.
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando.value(0), QString::fromUtf8("02-Tarifa de permanência título cadastrado"));
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.NumeroArquivo, 42);
}

TEST(BradescoRetorno, Cnab240Fixture)
{
    ConferirVariantes<BradescoBradesco>(retornoBradesco("retorno240.ret"),
                             {QStringLiteral("Linha 8: registro \"3Z\" desconhecido")});
    BradescoBradesco x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoBradesco("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    // The reader gives back the eleven digits without the check digit, the same form that titles
    // have after a remittance, so the two can be matched.
    EXPECT_EQ(l[0]->NossoNumero(), "00000000002");
    EXPECT_EQ(l[0]->Carteira(), "09");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"02", "08"}));
    EXPECT_EQ(l[2]->ValorMoraJuros, Currency()) << "the stray segment is not read as U";
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
}

TEST(BradescoRetorno, FilesOfAnotherBeneficiaryOrBank)
{
    const QByteArray r400 = retornoBradesco("retorno400.ret"), r240 = retornoBradesco("retorno240.ret");
    // Each entry overwrites one value in a file that is otherwise accepted. In the CNAB 400 the
    // company code is in the header, while agency and account are checked in the first line after
    // it. In the CNAB 240 the CNPJ of the file header is enough for a refusal.
    ConferirRecusas<BradescoBradesco>({
        {"outro banco", Trocar(r400, 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r400, 1, 25, "09999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r400, 1, 30, "0099999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código", Trocar(r400, 0, 27, "00000000000009999999"), "Código da Empresa do arquivo inválido"},
        {"outro CNPJ", Trocar(r240, 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
        {"outro banco 240", Trocar(r240, 0, 1, "001"), "Arquivo de retorno de banco diferente do Cedente"},
    });
    // Asked to, the file's beneficiary is taken and reported.
    BradescoBradesco x;
    x.b.LeCedenteRetorno = true;
    // An account other than the file's would be refused without the option above. With it, the
    // file's 0012345 replaces 777, and the exchange is reported as a notice, so that it does not
    // go unseen.
    x.b.Cedente().setConta(QStringLiteral("777"));
    ASSERT_EQ(LerRetornoDe(x.b, r400), QString());
    EXPECT_EQ(x.b.Cedente().Conta(), "0012345");
    EXPECT_TRUE(x.b.AvisosRetorno().join(u'\n').contains(QStringLiteral("Cedente tomado do arquivo"))) << x.b.AvisosRetorno().join(u'\n');
}

}  // namespace
