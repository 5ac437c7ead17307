// Banrisul: the fixture's slips through qvr-boleto, the ASBACE pair, the boxes of both layout
// versions, the CNAB 400 and 240 remittances sliced by position, both return readers and the code
// tables.
#include "banking/fixture_banco.h"
#include "banking/banks/asbace.h"
#include "banking/core/banco.h"

namespace {

// Builds a payment-slip component configured for one Banrisul beneficiary and fills it with titles
// whose dates and amounts are fixed, so the tests can compare file fields character by character.
// Tests that write take the generated remittance apart into records and compare slices of them.
// Tests that read compose return records from position and text pairs, load them through the
// component and flatten the resulting titles into strings joined by semicolons. Titles, layout and
// layout versions stay in the component between calls, so variants that must not affect one
// another start from a new instance.
struct Banrisul {
    RIDOzBoleto boleto;
    // The beneficiary code is only the nine account digits here. The CNAB 400 header and details
    // are expected to carry it behind the agency, 1102 + 900015046 = "1102900015046", so changing
    // either value breaks the expected slices and the return headers below.
    Banrisul()
    {
        RIDOzCedente &c = BoletoDoBanco(boleto, cobBanrisul);
        c.setAgencia(QStringLiteral("1102"));
        c.setConta(QStringLiteral("900015046"));
        c.ContaDigito = QStringLiteral("1");
        c.CodigoCedente = QStringLiteral("900015046");
    }
    // Appends a title to the component's list and returns a reference to it, so a test can adjust
    // the title before building the file. The due date of 10 May 2024 is the base for the day
    // counts expected later, such as protest on 20 May giving 10 days.
    RIDOzTitulo &titulo(const QString &nn, const char *valor = "100.00")
    {
        RIDOzTitulo &t = *boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.DataDocumento = Data(2024, 5, 2);
        t.setNossoNumero(nn);
        t.setVencimento(Data(2024, 5, 10));
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF") + nn;
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("529.982.247-25");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Cidade = QStringLiteral("Porto Alegre");
        t.Sacado().UF = QStringLiteral("RS");
        // The postal code is short on purpose of the padding check: "90010-0" must come out as
        // "90010000" in the remittance, without the hyphen and filled with zeros on the right.
        t.Sacado().CEP = QStringLiteral("90010-0");
        t.OcorrenciaOriginal.Tipo = toRemessaRegistrar;
        return t;
    }
    QStringList remessa()
    {
        // Latin-1 maps one byte to one character, so string positions equal file columns even with
        // accented names. The text ends in a line break, which makes split return an empty last
        // item; removing it leaves just the records. Without that final break, removeLast would
        // drop the trailer.
        QStringList l = QString::fromLatin1(boleto.MontarRemessa(1)).split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
};

TEST(Banrisul, FixtureSlipsThroughTheProgram)
{
    ConferirFixture(QStringLiteral("banrisul"));
}

TEST(Banrisul, AsbacePairAndBoxes)
{
    // 1: first digit 8; 1 x 3 + 8 x 2 = 19, remainder 8: "83". 16: 6 leaves remainder 1, so 7 and 8.
    const struct { const char *digitos, *par; } pares[] = {{"1", "83"}, {"00000001", "83"}, {"16", "78"}, {"00000016", "78"}};
    for (const auto &p : pares) EXPECT_EQ(CalculaDigitosChaveASBACE(QLatin1String(p.digitos)), QLatin1String(p.par)) << p.digitos;
    Banrisul s;
    RIDOzTitulo &t = s.titulo(QStringLiteral("16"));
    // This is a reference to the component's own bank object, so the layout version set further
    // down is visible through it.
    const RIDOzBanco &b = s.boleto.Banco();
    EXPECT_EQ(b.MontarCampoNossoNumero(t), "00000016.78");
    // The nine-digit code is printed as agency, six digits, one digit and two digits: 900015046
    // becomes 900015.0.46.
    EXPECT_EQ(b.MontarCampoCodigoCedente(t), "1102/900015.0.46");
    // With layout version 103 the code already includes the agency and is printed unchanged, so
    // the beneficiary code has to be replaced along with the version.
    s.boleto.Banco().setLayoutVersaoArquivo(103);
    s.boleto.Cedente().CodigoCedente = QStringLiteral("1102900015046");
    EXPECT_EQ(b.MontarCampoCodigoCedente(t), "1102900015046");
    // The barcode takes the last nine characters, zero-filled to 7 keeps their first seven.
    EXPECT_EQ(b.BancoClass()->DefineCampoLivreCodigoBarras(t).mid(6, 7), "9000150");
    s.boleto.Cedente().AgenciaDigito.clear();
    EXPECT_NO_THROW(s.boleto.Banco().BancoClass()->EhObrigatorioAgenciaDV());
    EXPECT_EQ(b.OrientacoesBanco().size(), 1);
}

TEST(Banrisul, EveryRecordCoversItsWidth)
{
    Banrisul s;
    // An empty string from conferir means that the declared record passed; otherwise its text
    // appears in the failure next to the record's name.
    for (const RegistroCnab *r : s.boleto.Banco().BancoClass()->RegistrosDeclarados()) EXPECT_EQ(r->conferir(), QString()) << r->nome;
}

TEST(Banrisul, Remessa400)
{
    Banrisul s;
    RIDOzTitulo &a = s.titulo(QStringLiteral("1"), "100.00");
    a.Instrucao1 = QStringLiteral("07");                   // no protest or write-off: "23" is written
    a.PercentualMulta = Decimal::fromString(u"2");
    a.Mensagem = QStringList{QStringLiteral("pagar até o vencimento")};
    RIDOzTitulo &b = s.titulo(QStringLiteral("16"), "0.50");
    b.setDataProtesto(Data(2024, 5, 20));                 // 10 days, empty instruction: "09"
    b.ValorMoraJuros = Valor("0.33");
    b.DataMoraJuros = Data(2024, 5, 12);
    b.ValorDesconto = Valor("0.10");
    b.DataDesconto = Data(2024, 5, 8);
    b.CaracTitulo = tcVinculada;
    b.OcorrenciaOriginal.Tipo = toRemessaAlterarNumeroDiasProtesto;
    const QStringList l = s.remessa();
    ASSERT_EQ(l.size(), 4);
    // Position 395 holds the record's sequence number, counted from 1 at the header, so the
    // trailer of this two-title file is 000004.
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(Pos(l[0], 1, 39), QStringLiteral("01REMESSA") + QString(17, u' ') + QStringLiteral("1102900015046"));
    // The date 14 May 2024 belongs to none of the titles, so it comes from the environment of the
    // test and not from the title data.
    EXPECT_EQ(Pos(l[0], 77, 24), "041BANRISUL       140524");
    const QString &d = l[1];
    EXPECT_EQ(Pos(d, 18, 13), "1102900015046");
    EXPECT_EQ(Pos(d, 63, 10), "0000000183");
    // Upper-casing touches only the unaccented letters: "até" becomes "ATé". The expected text
    // keeps that lower-case letter, and a Unicode-aware conversion would fail here.
    EXPECT_EQ(Pos(d, 73, 32), QString::fromUtf8("PAGAR ATé O VENCIMENTO").leftJustified(32));
    // One character for the portfolio is followed by the two-digit occurrence. A plain title in
    // portfolio 1 being registered gives "1" + "01"; the linked title below, with a change of
    // protest days, gives "C" + "16".
    EXPECT_EQ(Pos(d, 108, 3), "101");
    // Amounts are written in cents without a separator: 100.00 fills thirteen digits as
    // 0000000010000, and the bank number 041 follows directly.
    EXPECT_EQ(Pos(d, 127, 16), "0000000010000041");
    EXPECT_EQ(Pos(d, 148, 14), "08N02052423180");
    EXPECT_EQ(Pos(d, 162, 57), QString(57, u' '));        // zero values are blanks, not zeros
    // Three fields run together: the 2% fine with one decimal place as "020", "00" for the days
    // until interest, and the padded postal code "90010000".
    EXPECT_EQ(Pos(d, 322, 13), "0200090010000");
    EXPECT_EQ(Pos(d, 370, 2), "  ");
    const QString &e = l[2];
    EXPECT_EQ(Pos(e, 63, 10), "0000001678");
    EXPECT_EQ(Pos(e, 108, 3), "C16");
    EXPECT_EQ(Pos(e, 157, 4), "09  ");
    // Interest of 0.33 takes twelve digits, then come the discount date 08/05/24 and the discount
    // of 0.10 in thirteen digits. The literal is split where the discount amount begins.
    EXPECT_EQ(Pos(e, 162, 31), "000000000033080524" "0000000000010");
    // No fine leaves three blanks. Interest starting on 12 May for a title due on 10 May gives
    // "02" days.
    EXPECT_EQ(Pos(e, 322, 5), "   02");
    EXPECT_EQ(Pos(e, 370, 2), "10");
    // The trailer total is the sum of both titles in cents: 10000 + 50 = 10050.
    EXPECT_EQ(Pos(l[3], 1, 40), QStringLiteral("9") + QString(26, u' ') + QStringLiteral("0000000010050"));

    // The titles keep their instructions and code; a second file is the same.
    EXPECT_EQ(a.Instrucao1, "07");
    EXPECT_EQ(a.Instrucao2, "");
    EXPECT_EQ(a.CodigoMora(), "");
    // Building the file must not leave defaults such as the written "23" in the titles, otherwise
    // this second build would start from different data and differ.
    EXPECT_EQ(s.remessa(), l);
}

// The code at position 27 joins agency and account and is what the reader compares with the
// configured beneficiary. The default matches the fixture; other values serve the refusal cases.
QString headerBanrisul(const QString &codigo = QStringLiteral("1102900015046"))
{
    return LinhaFixa(400, {{1, QStringLiteral("02RETORNO01COBRANCA")}, {27, codigo}, {47, QStringLiteral("PADARIA SAO JOAO")},
                           {77, QStringLiteral("041BANRISUL")}, {95, QStringLiteral("130524")}, {386, QStringLiteral("000000042")},
                           {395, QStringLiteral("000001")}});
}

// Here nn is the ten-character number with its two check digits. The document number at 117 is
// therefore written with twelve characters, but the reader keeps ten: "NF0000000183" is read as
// "NF00000001". A credit date of zeros means no date.
QString detalheBanrisul(const QString &ocorrencia, const QString &nn, const QString &motivos = {},
                const QString &recebido = QStringLiteral("0000000000000"), const QString &credito = QStringLiteral("000000"))
{
    return LinhaFixa(400, {{1, QStringLiteral("1")}, {38, QStringLiteral("SEU-") + nn}, {63, nn}, {109, ocorrencia},
                           {111, QStringLiteral("140524")}, {117, QStringLiteral("NF") + nn}, {147, QStringLiteral("100524")},
                           {153, QStringLiteral("0000000010000")}, {254, recebido}, {296, credito}, {383, motivos}});
}

QStringList retornoPadraoBanrisul()
{
    return {headerBanrisul(),
            detalheBanrisul(QStringLiteral("02"), QStringLiteral("0000000183")),
            detalheBanrisul(QStringLiteral("06"), QStringLiteral("0000001678"), {}, QStringLiteral("0000000010100"), QStringLiteral("150524")),
            detalheBanrisul(QStringLiteral("03"), QStringLiteral("0000000256"), QStringLiteral("0820  XX")),
            detalheBanrisul(QStringLiteral("77"), QStringLiteral("0000000337")),
            LinhaFixa(400, {{1, QStringLiteral("9")}})};
}

// Flattens the titles held after the read into one line each. Because an absent credit date
// becomes an empty field and reasons are joined by a bar, a single comparison covers the values
// and also what has to remain empty.
QStringList lerBanrisul(Banrisul &s, const QByteArray &conteudo)
{
    LerRetornoBytes(s.boleto, conteudo);
    QStringList r;
    for (int i = 0; i < s.boleto.ListadeBoletos().Count(); ++i) {
        const RIDOzTitulo &t = *s.boleto.ListadeBoletos()[i];
        r << QStringList{t.NossoNumero(), NomeMembro(t.OcorrenciaOriginal.Tipo), t.NumeroDocumento.trimmed(), t.ValorRecebido.toString(2),
                         t.DataCredito.isZero() ? QString() : t.DataCredito.toString(QStringLiteral("yyyy-MM-dd")),
                         t.DescricaoMotivoRejeicaoComando.join(u'|')}.join(u';');
    }
    return r;
}

TEST(Banrisul, Retorno400)
{
    Banrisul s;
    const QStringList t = lerBanrisul(s, Bytes(retornoPadraoBanrisul()));
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], "0000000183;toRetornoRegistroConfirmado;NF00000001;0.00;;");
    EXPECT_EQ(t[1], "0000001678;toRetornoLiquidado;NF00000016;101.00;2024-05-15;");
    // The reason field "0820  XX" holds four two-character pairs, of which one is blank, and
    // yields three descriptions.
    EXPECT_EQ(t[2], QString::fromUtf8("0000000256;toRetornoRegistroRecusado;NF00000002;0.00;;"
                                      "08-Nosso número inválido|20-Valor do título inválido (não numérico)|00 - Outros Motivos"));
    EXPECT_EQ(t[3], "0000000337;toRetornoOutrasOcorrencias;NF00000003;0.00;;");
    EXPECT_EQ(s.boleto.NumeroArquivo, 42);
    // The file's width was for the read only; the beneficiary is the configured one.
    EXPECT_EQ(s.boleto.Banco().TamanhoMaximoNossoNum(), 8);
    // A title created after the read is again padded to eight digits, which shows that the
    // ten-character width used for reading did not stay behind.
    EXPECT_EQ(s.titulo(QStringLiteral("5")).NossoNumero(), "00000005");
    EXPECT_EQ(s.boleto.Cedente().CNPJCPF(), "11.222.333/0001-81");
    EXPECT_EQ(s.boleto.Cedente().Conta(), "000900015046");

    // Each variant must give the same four titles as the plain file. Where a variant names a
    // warning, that text must also be among the component's warnings. A new instance per variant
    // keeps titles and warnings of earlier reads out of the comparison.
    for (const VarianteRetorno &v : VariantesRetorno(retornoPadraoBanrisul(), 2, LinhaFixa(400, {{1, QStringLiteral("7")}}),
                                                     QStringLiteral("registro tipo \"7\" desconhecido"))) {
        Banrisul outro;
        EXPECT_EQ(lerBanrisul(outro, v.conteudo), t) << v.nome;
        EXPECT_TRUE(v.aviso.isEmpty() || outro.boleto.AvisosRetorno().join(u'\n').contains(v.aviso)) << v.nome;
    }
    // The first code differs only in the agency and the second only in the account, so both halves
    // are shown to be compared. After the refusal no title may remain and the number width must be
    // eight again, even though the read ended in an exception.
    for (const QString &codigo : {QStringLiteral("1103900015046"), QStringLiteral("1102900015047")}) {
        Banrisul r;
        QStringList l = retornoPadraoBanrisul();
        l[0] = headerBanrisul(codigo);
        try {
            lerBanrisul(r, Bytes(l));
            ADD_FAILURE() << codigo;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().endsWith(QString::fromUtf8("Agência\\Conta do arquivo inválido"))) << e.what();
        }
        EXPECT_EQ(r.boleto.ListadeBoletos().Count(), 0);
        EXPECT_EQ(r.boleto.Banco().TamanhoMaximoNossoNum(), 8);
    }
}

TEST(Banrisul, CodeTables)
{
    Banrisul s;
    const RIDOzBancoClass &b = *s.boleto.Banco().BancoClass();
    // The return tables depend on this setting: the same code 4 is a portfolio transfer in CNAB
    // 240 and a settlement by public notice in CNAB 400. It must be set before each group of
    // lookups.
    s.boleto.LayoutRemessa = c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(4), toRetornoTransferenciaCarteira);
    EXPECT_EQ(b.CodOcorrenciaToTipo(9), toRetornoBaixado);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoEmTransito), QString::fromUtf8("AB – Cobrança a Creditar (em trânsito)*"));
    s.boleto.LayoutRemessa = c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(4), toRetornoBaixaLiquidadoEdital);
    EXPECT_EQ(b.CodOcorrenciaToTipo(9), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoEmTransito), QString::fromUtf8("Outras ocorrências"));
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoBaixaPorProtesto), "40");
    // A reason is looked up by occurrence and code together, so "AA" means a payment write-off for
    // one occurrence and a form fee for another. Codes without an entry fall back to the code
    // followed by "Outros Motivos".
    const struct { RIDOzTipoOcorrencia tipo; const char *codigo, *texto; } motivos[] = {
        {toRetornoBaixado, "AA", "Baixa por pagamento"},
        {toRetornoBaixado, "00", "00 - Outros Motivos"},
        {toRetornoRegistroConfirmado, "A4", "Sacado DDA"},
        {toRetornoLiquidado, "99", "99 - Outros Motivos"},
        {toRetornoDebitoTarifas, "AA", "Tarifa de formulário Pré-Impresso"},
        {toRetornoTituloEmSer, "97", "Título em cartório"},
        {toRetornoProtestado, "05", "05 - Outros Motivos"},
    };
    for (const auto &m : motivos) EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, QLatin1String(m.codigo)), QString::fromUtf8(m.texto)) << m.codigo;
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(16), toRemessaAlterarNumeroDiasProtesto);
}

}  // namespace

namespace {

// CNAB 240: two titles without fine and one with each kind of fine.
QStringList remessa240Banrisul(Banrisul &s, int numero = 1)
{
    s.boleto.LayoutRemessa = c240;
    QStringList l = QString::fromLatin1(s.boleto.MontarRemessa(numero)).split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
}

TEST(Banrisul, Remessa240NumbersCountsAndFines)
{
    Banrisul s;
    s.boleto.Cedente().Convenio = QStringLiteral("123456");
    RIDOzTitulo &a = s.titulo(QStringLiteral("1"), "150.00");
    a.DataProcessamento = Data(2024, 5, 2);
    a.setDataProtesto(Data(2024, 5, 15));
    // With this field empty, the P record has to fall back to the document number, "NF1".
    a.SeuNumero.clear();
    RIDOzTitulo &b = s.titulo(QStringLiteral("16"), "150.00");
    b.PercentualMulta = Decimal::fromString(u"2");      // a rate: 2.00
    b.DataMulta = Data(2024, 5, 11);
    b.ValorMoraJuros = Valor("0.33");
    b.DataMoraJuros = Data(2024, 5, 11);
    b.ValorDesconto = Valor("1.00");
    RIDOzTitulo &c = s.titulo(QStringLiteral("22"), "150.00");
    // The two readings can be told apart by amount: 2% of 150.00 would be 3.00, written as 300,
    // while the fixed fine stays at 200.
    c.MultaValorFixo = true;                             // an amount: R$ 2.00, not 2% of the value
    c.PercentualMulta = Decimal::fromString(u"2");
    c.DataBaixa = Data(2024, 6, 9);
    c.CaracTitulo = tcDescontada;
    c.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    const QStringList l = remessa240Banrisul(s, 7);
    ASSERT_EQ(l.size(), 12);  // header, lot header, P Q, P Q R, P Q R, lot trailer, file trailer
    for (const QString &r : l) EXPECT_EQ(r.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("04100000") + QString(9, u' ') + QStringLiteral("211222333000181") + QStringLiteral("0000000123456") +
                                    QString(7, u' ') + QStringLiteral("01102 0009000150461 "));
    EXPECT_EQ(Pos(l[0], 103, 30).trimmed(), "BANRISUL");
    // Read in order, this is the file code 1, the date 14/05/2024, the time 10:20:30, file number
    // 000007, layout version 040 and five zeros.
    EXPECT_EQ(Pos(l[0], 143, 29), "11405202410203000000704000000");
    EXPECT_EQ(Pos(l[1], 1, 17), "04100011R0100020 ");
    EXPECT_EQ(Pos(l[1], 74, 30), QStringLiteral("Padaria São João Ltda").rightJustified(30));
    EXPECT_EQ(Pos(l[1], 184, 24), "0000000714052024" "00000000");
    // The R record appears only for titles with a fine, so the first title has just P and Q.
    // Numbering runs on across titles and does not restart at each P.
    const QString letras = QStringLiteral("PQPQRPQR");
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(Pos(l[2 + i], 14, 1), letras.mid(i, 1)) << i;
        EXPECT_EQ(Pos(l[2 + i], 9, 5), QString::number(i + 1).rightJustified(5, u'0')) << "running numbers " << i;
    }
    const QString &p = l[2];
    EXPECT_EQ(Pos(p, 1, 17), "0410001300001P 01");
    EXPECT_EQ(Pos(p, 18, 30), QStringLiteral("01102 0009000150461 ") + QStringLiteral("0000000183"));
    EXPECT_EQ(Pos(p, 58, 5), "11020");
    EXPECT_EQ(Pos(p, 78, 40), QStringLiteral("10052024") + QStringLiteral("000000000015000") + QStringLiteral("00000002N02052024"));
    EXPECT_EQ(Pos(p, 118, 33), QString(24, u'0') + QStringLiteral("000000000"));
    EXPECT_EQ(Pos(p, 196, 25).trimmed(), "NF1") << "no seu número: the document number";
    // Protest on 15 May is 5 days after the due date, giving "1" + "05". The four write-off
    // positions stay blank.
    EXPECT_EQ(Pos(p, 221, 19), "105    090000000000") << "protest in 5 days; no write-off";
    const QString &pb = l[4];
    // Interest is code 1, its start date and 0.33 in fifteen digits. The discount has code 3 and a
    // date of zeros, since no discount date was set, followed by 1.00.
    EXPECT_EQ(Pos(pb, 118, 48), QStringLiteral("111052024000000000000033") + QStringLiteral("300000000") + QStringLiteral("000000000000100"));
    EXPECT_EQ(Pos(pb, 221, 3), "000");
    // Code 2 marks the fine as a rate and its 2.00 is written as 200. The fixed fine below writes
    // the same digits, so only code 1 or 2 tells the two apart.
    EXPECT_EQ(Pos(l[6], 66, 24), QStringLiteral("211052024") + QStringLiteral("000000000000200"));
    const QString &pc = l[7];
    EXPECT_EQ(Pos(pc, 16, 2), "02");
    EXPECT_EQ(Pos(pc, 58, 1), "4");
    // From 10 May to 9 June is 30 days, written as code 1 and "030".
    EXPECT_EQ(Pos(pc, 224, 4), "1030") << "write-off 30 days after the due date";
    EXPECT_EQ(Pos(l[9], 66, 24), QStringLiteral("100000000") + QStringLiteral("000000000000200")) << "the fixed R$ 2.00 as held";
    EXPECT_EQ(Pos(l[9], 180, 28), QString(28, u'0'));
    // Batch: 2 x 4 entries + 2 R = 10 records, 3 titles, R$ 450.00; file: 12 records.
    EXPECT_EQ(Pos(l[10], 1, 46), QStringLiteral("04100015") + QString(9, u' ') + QStringLiteral("000010") + QStringLiteral("000003") +
                                     QStringLiteral("00000000000045000"));
    EXPECT_EQ(Pos(l[10], 47, 77), QString(77, u'0'));
    EXPECT_EQ(Pos(l[11], 1, 35), QStringLiteral("04199999") + QString(9, u' ') + QStringLiteral("000001") + QStringLiteral("000012") + QStringLiteral("000000"));

    // The titles stay as given: a second file is the same, with the blank write-off code kept.
    EXPECT_EQ(a.Instrucao2, QString());
    EXPECT_EQ(remessa240Banrisul(s, 7), l);
    a.Instrucao2 = QStringLiteral(" ");
    EXPECT_EQ(remessa240Banrisul(s, 7), l) << "a blank write-off code is no code";
    // This case comes last because the rejected code stays in the title and would make later
    // builds fail as well.
    a.Instrucao2 = QStringLiteral("7");
    try {
        remessa240Banrisul(s, 7);
        ADD_FAILURE() << "write-off code 7";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("Código de Baixa/Devolução informado incorretamente!"))) << e.what();
    }
}

TEST(Banrisul, Remessa240LotTrailerAndVersion103)
{
    Banrisul s;
    s.titulo(QStringLiteral("1"), "150.00").CodigoNegativacao = cnNaoProtestar;
    // The two version settings go to different records: 103 to the file header and 60, padded to
    // "060", to the lot header. Version 103 also changes alignment and filler, such as the name
    // aligned to the left and blanks in place of zeros.
    s.boleto.Banco().setLayoutVersaoArquivo(103);
    s.boleto.Banco().setLayoutVersaoLote(60);
    const QStringList l = remessa240Banrisul(s);
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(Pos(l[0], 164, 3), "103");
    EXPECT_EQ(Pos(l[1], 12, 5), "  060");
    EXPECT_EQ(Pos(l[1], 74, 30), QStringLiteral("Padaria São João Ltda").leftJustified(30));
    EXPECT_EQ(Pos(l[1], 200, 8), QString(8, u' '));
    EXPECT_EQ(Pos(l[2], 59, 4), "1122");
    // A title marked as not to be protested gets code 3 with "00" days, unlike the "000" written
    // when nothing is said about protest.
    EXPECT_EQ(Pos(l[2], 221, 20), "300    0900008050761");
    // The lot counts its own header, P, Q and trailer, which makes 4 records for one title. The
    // file trailer adds the two file records and reaches 6.
    EXPECT_EQ(Pos(l[4], 18, 29), QStringLiteral("000004") + QStringLiteral("000001") + QStringLiteral("00000000000015000"));
    EXPECT_EQ(Pos(l[4], 47, 77), QString(69, u'0') + QString(8, u' '));
    EXPECT_EQ(Pos(l[5], 24, 6), "000006");
}

QString header240Banrisul(const QString &agencia = QStringLiteral("01102"), const QString &cnpj = QStringLiteral("11222333000181"))
{
    return LinhaFixa(240, {{1, QStringLiteral("04100000")}, {18, QStringLiteral("2")}, {19, cnpj}, {73, QStringLiteral("PADARIA SAO JOAO")},
                           {143, QStringLiteral("2")}, {144, QStringLiteral("13052024")}, {158, QStringLiteral("000042")},
                           {54, agencia}});
}

// The agency, account and CNPJ in the lot header are parameters so that each can be made to
// disagree with the beneficiary separately.
QString lote240Banrisul(const QString &agencia = QStringLiteral("01102"), const QString &conta = QStringLiteral("000900015046"),
                const QString &cnpj = QStringLiteral("11222333000181"))
{
    return LinhaFixa(240, {{1, QStringLiteral("04100011T01")}, {20, cnpj}, {34, QStringLiteral("0000000123456")}, {54, agencia},
                           {60, conta}, {72, QStringLiteral("1")}, {200, QStringLiteral("15052024")}});
}

// The T record identifies the title: occurrence, number, document, due date, payer and reasons.
// Unlike in CNAB 400, the number has eight digits without check digits.
QString t240Banrisul(const QString &ocorrencia, const QString &nn, const QString &motivos = {})
{
    return LinhaFixa(240, {{1, QStringLiteral("04100013")}, {14, QStringLiteral("T")}, {16, ocorrencia}, {38, nn}, {58, QStringLiteral("1")},
                           {59, QStringLiteral("NF") + nn}, {74, QStringLiteral("10052024")}, {82, QStringLiteral("000000000010000")},
                           {133, QStringLiteral("1")}, {138, QStringLiteral("52998224725")}, {149, QStringLiteral("JOSE DA SILVA")},
                           {199, QStringLiteral("000000000000250")}, {214, motivos}});
}

// The U record carries no title number, so its amounts belong to the title of the T record before
// it. The 1.00 at position 18 is read as interest, which is why each expected title shows it.
QString u240Banrisul(const QString &recebido = QStringLiteral("000000000000000"), const QString &credito = QStringLiteral("00000000"))
{
    return LinhaFixa(240, {{1, QStringLiteral("04100013")}, {14, QStringLiteral("U")}, {18, QStringLiteral("000000000000100")},
                           {93, recebido}, {138, QStringLiteral("14052024")}, {146, credito}});
}

QStringList retorno240Banrisul(const QString &h = header240Banrisul(), const QString &lote = lote240Banrisul())
{
    return {h, lote,
            t240Banrisul(QStringLiteral("02"), QStringLiteral("00000001")), u240Banrisul(),
            t240Banrisul(QStringLiteral("06"), QStringLiteral("00000016")), u240Banrisul(QStringLiteral("000000000010100"), QStringLiteral("15052024")),
            t240Banrisul(QStringLiteral("03"), QStringLiteral("00000025"), QStringLiteral("0820  XX")), u240Banrisul(),
            t240Banrisul(QStringLiteral("AB"), QStringLiteral("00000033")), u240Banrisul(),
            LinhaFixa(240, {{1, QStringLiteral("04100015")}}), LinhaFixa(240, {{1, QStringLiteral("04199999")}})};
}

QStringList ler240Banrisul(Banrisul &s, const QByteArray &conteudo)
{
    LerRetornoBytes(s.boleto, conteudo);
    QStringList r;
    for (int i = 0; i < s.boleto.ListadeBoletos().Count(); ++i) {
        const RIDOzTitulo &t = *s.boleto.ListadeBoletos()[i];
        r << QStringList{t.NossoNumero(), NomeMembro(t.OcorrenciaOriginal.Tipo), t.NumeroDocumento, t.SeuNumero, t.ValorRecebido.toString(2),
                         t.ValorMoraJuros.toString(2), t.DataCredito.isZero() ? QString() : t.DataCredito.toString(QStringLiteral("yyyy-MM-dd")),
                         t.Sacado().CNPJCPF, t.DescricaoMotivoRejeicaoComando.join(u'|')}.join(u';');
    }
    return r;
}

TEST(Banrisul, Retorno240)
{
    Banrisul s;
    const QStringList t = ler240Banrisul(s, Bytes(retorno240Banrisul()));
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], "00000001;toRetornoRegistroConfirmado;NF00000001;NF00000001;0.00;1.00;;52998224725;");
    EXPECT_EQ(t[1], "00000016;toRetornoLiquidado;NF00000016;NF00000016;101.00;1.00;2024-05-15;52998224725;");
    EXPECT_EQ(t[2], QString::fromUtf8("00000025;toRetornoRegistroRecusado;NF00000025;NF00000025;0.00;1.00;;52998224725;"
                                      "08-Nosso número inválido|20-Valor do título inválido (não numérico)|00 - Outros Motivos"));
    // The occurrence "AB" is not numeric, so the reader cannot rely on a number conversion alone
    // to find its type.
    EXPECT_EQ(t[3], "00000033;toRetornoEmTransito;NF00000033;NF00000033;0.00;1.00;;52998224725;");
    EXPECT_EQ(s.boleto.NumeroArquivo, 42);
    EXPECT_EQ(s.boleto.Banco().TamanhoMaximoNossoNum(), 8);
    EXPECT_EQ(s.boleto.Cedente().Conta(), "000900015046");

    for (const VarianteRetorno &v : VariantesRetorno(retorno240Banrisul(), 6, LinhaFixa(240, {{1, QStringLiteral("04100013")}, {14, QStringLiteral("Z")}}),
                                                     QStringLiteral("registro \"3Z\" desconhecido"))) {
        Banrisul outro;
        EXPECT_EQ(ler240Banrisul(outro, v.conteudo), t) << v.nome;
        EXPECT_TRUE(v.aviso.isEmpty() || outro.boleto.AvisosRetorno().join(u'\n').contains(v.aviso)) << v.nome;
    }
    // One value differs in each row. The plural message belongs to agency and account and the
    // singular one to the CNPJ; neither text contains the other, so a refusal by the wrong check
    // is noticed.
    const struct { const char *nome; QStringList linhas; const char *mensagem; } recusas[] = {
        {"outra agência", retorno240Banrisul(header240Banrisul(), lote240Banrisul(QStringLiteral("01103"))), "não correspondem aos dados do Cedente"},
        {"outra conta", retorno240Banrisul(header240Banrisul(), lote240Banrisul(QStringLiteral("01102"), QStringLiteral("000900015047"))), "não correspondem aos dados do Cedente"},
        {"outro CNPJ", retorno240Banrisul(header240Banrisul(), lote240Banrisul(QStringLiteral("01102"), QStringLiteral("000900015046"), QStringLiteral("99888777000161"))),
         "não corresponde aos dados do Cedente"},
    };
    for (const auto &r : recusas) {
        Banrisul b;
        try {
            ler240Banrisul(b, Bytes(r.linhas));
            ADD_FAILURE() << r.nome;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(r.mensagem))) << r.nome << ": " << e.what();
        }
        // A refused file must leave no titles behind and must not replace the configured
        // beneficiary with the one it names.
        EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0) << r.nome;
        EXPECT_EQ(b.boleto.Cedente().CNPJCPF(), "11.222.333/0001-81") << r.nome;
    }
}

// A title whose due date is not a date fails alone: the others are read, its U fills nothing, and
// the read then fails naming the failed title's line pair.
TEST(Banrisul, Retorno240FalhaPorTitulo)
{
    QStringList linhas = retorno240Banrisul();
    // The offset counts from zero, so 73 is file position 74, the due date. The first value has
    // valid digits but names 31 February, and the second is not numeric, covering both ways a date
    // can fail.
    linhas[4].replace(73, 8, QStringLiteral("31022024"));   // second title
    linhas[8].replace(73, 8, QStringLiteral("AB052024"));   // fourth title
    Banrisul s;
    s.boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    QStringList t;
    try {
        ler240Banrisul(s, Bytes(linhas));
        ADD_FAILURE() << "sem falha";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("No arquivo de retorno \"ret.txt\", não foi possível realizar a leitura do(s) "
                                                 "seguinte(s) título(s):\r\n - Linhas 4 e 5\r\n - Linhas 8 e 9"));
    }
    // The titles that could be read stay in the list although the call ended in an exception. The
    // second entry is number 25, which shows that reading went on after the first failure.
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 2);
    EXPECT_EQ(s.boleto.ListadeBoletos()[0]->NossoNumero(), "00000001");
    EXPECT_EQ(s.boleto.ListadeBoletos()[1]->NossoNumero(), "00000025");
    EXPECT_EQ(s.boleto.ListadeBoletos()[0]->ValorRecebido.toString(2), "0.00") << "the failed title's U fills no other title";
    EXPECT_TRUE(s.boleto.ListadeBoletos()[0]->DataCredito.isZero());
    EXPECT_EQ(s.boleto.NumeroArquivo, 42);

    linhas = retorno240Banrisul();
    linhas[2].replace(73, 8, QStringLiteral("00000000"));   // no due date is no failure
    Banrisul z;
    ASSERT_EQ(ler240Banrisul(z, Bytes(linhas)).size(), 4);
    EXPECT_TRUE(z.boleto.ListadeBoletos()[0]->Vencimento().isZero());
}

}  // namespace
