// Sicredi: the fixture's slips through qvr-boleto, the CNAB 400 remittance sliced by position, the
// file names of a day, the return reader with the variants files come in, and the code tables.
#include "banking/fixture_banco.h"
#include "banking/core/banco.h"


namespace {

// Each test builds its own instance, so titles, layout and warnings set in one test do not reach
// another. The suite name in TEST(Sicredi, ...) is merely pasted into generated class names, so it
// does not clash with this struct.
struct Sicredi {
    RIDOzBoleto boleto;
    explicit Sicredi(int mes = 5, int dia = 14)
    {
        // The clock is pinned so that dates, times and file names in the expected text stay
        // constant. The month and day are captured by value because the lambda outlives the
        // constructor's arguments. The default gives "20240514" in the CNAB 400 header, and
        // "102030" as the time in the CNAB 240 one.
        boleto.Relogio = [mes, dia] { return TDateTime::encodeDateTime(2024, mes, dia, 10, 20, 30); };
        boleto.Banco().setTipoCobranca(cobSicred);
        RIDOzCedente &c = boleto.Cedente();
        c.Nome = QStringLiteral("Padaria São João Ltda");
        // The tax number and the postcode are given with punctuation on purpose: the records are
        // expected to hold digits alone, here "11222333000181".
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.setAgencia(QStringLiteral("0710"));
        c.AgenciaDigito = QStringLiteral("02");
        c.setConta(QStringLiteral("45678"));
        c.ContaDigito = QStringLiteral("9");
        c.CodigoCedente = QStringLiteral("12345");
        c.Cidade = QStringLiteral("Porto Alegre");
        c.CEP = QStringLiteral("90010-000");
    }
    // Appends a title to the batch and returns a reference into the list kept by boleto. The tests
    // go on changing earlier titles after adding later ones, so these references have to stay
    // valid while the list grows.
    RIDOzTitulo &titulo(const QString &nn, const char *valor = "150.75")
    {
        RIDOzTitulo &t = *boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.DataDocumento = Data(2024, 5, 2);
        t.setNossoNumero(nn);
        t.setVencimento(Data(2024, 5, 10));
        t.setValorDocumento(Valor(valor));
        // Built from the argument as typed, not from the padded number: "123" gives the document
        // "NF123" while NossoNumero() reads "00123".
        t.NumeroDocumento = QStringLiteral("NF") + nn;
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().CNPJCPF = QStringLiteral("529.982.247-25");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("Porto Alegre");
        t.Sacado().UF = QStringLiteral("RS");
        t.Sacado().CEP = QStringLiteral("90010-000");
        t.OcorrenciaOriginal.Tipo = toRemessaRegistrar;
        return t;
    }
    // Builds the file in memory and returns its records without line ends. Decoding as Latin-1
    // gives one character per byte, so the sizes and columns checked by the callers are byte
    // counts, even where a record holds accented letters.
    QStringList remessa(int numero = 7)
    {
        const QByteArray bytes = boleto.MontarRemessa(numero);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        // The text ends in CR LF, so the split leaves an empty last item. Left in, it would count
        // as one more record and break the size checks.
        l.removeLast();
        return l;
    }
};


TEST(Sicredi, FixtureSlipsThroughTheProgram)
{
    ConferirFixture(QStringLiteral("sicredi"));
}

TEST(Sicredi, SlipBoxesAndDigit)
{
    Sicredi s;
    // The document date and the pinned clock both fall in 2024, so the "24" expected in the slip's
    // number agrees with either of them and does not tell which one is used.
    RIDOzTitulo &t = s.titulo(QStringLiteral("123"));
    const RIDOzBanco &b = s.boleto.Banco();
    EXPECT_EQ(t.NossoNumero(), "00123");
    // 0710 02 12345 24 2 00123 -> modulo 11, weights 2..9 from the right: 9.
    EXPECT_EQ(b.MontarCampoNossoNumero(t), "24/200123-9");
    EXPECT_EQ(b.MontarCampoCodigoCedente(t), "0710.02.12345");
    EXPECT_EQ(t.LocalPagamento, QString::fromUtf8("Pagável preferencialmente nas cooperativas de crédito do Sicredi"));
    // Number zero combined with issue by the bank: there is no number to print yet, so the whole
    // field is expected empty rather than "24/200000" with a digit.
    s.boleto.Cedente().ResponEmissao = tbBancoEmite;
    t.setNossoNumero(QStringLiteral("0"));
    EXPECT_EQ(b.MontarCampoNossoNumero(t), "");
    // The layout decides the discount kind.
    RIDOzBancoClass &banco = *s.boleto.Banco().BancoClass();
    // The layout is read when the conversion is called, not when the bank object is obtained, so
    // the same reference answers "A" here and "4" once the layout is switched.
    s.boleto.LayoutRemessa = c400;
    EXPECT_EQ(banco.TipoDescontoToString(tdValorAntecipacaoDiaUtil), "A");
    EXPECT_EQ(banco.TipoDescontoToString(tdPercentualSobreValorNominalDiaUtil), "B");
    s.boleto.LayoutRemessa = c240;
    EXPECT_EQ(banco.TipoDescontoToString(tdValorAntecipacaoDiaUtil), "4");
    // Both refusals come from the setters themselves, before a file is built, and are checked
    // while c240 is still the layout in force.
    EXPECT_THROW(t.setCodigoGeracao(QStringLiteral("1")), Exception);
    EXPECT_THROW(t.setCodigoMora(QStringLiteral("C")), Exception);
}

TEST(Sicredi, EveryRecordCoversItsWidth)
{
    Sicredi s;
    const auto registros = s.boleto.Banco().BancoClass()->RegistrosDeclarados();
    // Guards the loop that follows: with an empty list of records it would check nothing and still
    // pass.
    EXPECT_GE(registros.size(), 9);
    // conferir() answers with an empty string when the record is well formed. Otherwise its text
    // shows up in the failure message, next to the record's name.
    for (const RegistroCnab *r : registros) EXPECT_EQ(r->conferir(), QString()) << r->nome;
}

TEST(Sicredi, Remessa400MixedBatch)
{
    Sicredi s;
    // With a key set here, the records of type 8 are expected after the titles, including the
    // write-off and the "other" instruction further down.
    s.boleto.Cedente().PIX.Chave = QStringLiteral("pix@padaria.com.br");
    RIDOzTitulo &a = s.titulo(QStringLiteral("123"));
    a.EspecieDoc = QStringLiteral("DR");
    a.Mensagem = QStringList{QStringLiteral("Não receber após o vencimento")};
    a.setDataProtesto(Data(2024, 5, 13));            // 3 days: instruction 06, 03 days
    a.ValorDesconto = Valor("5.00");
    a.DataDesconto = Data(2024, 5, 5);
    a.TipoDesconto = tdValorFixoAteDataInformada;
    a.ValorMoraJuros = Valor("0.15");
    // Percentages are written with two implied decimals, so 2.5 becomes "0250" at column 93.
    a.PercentualMulta = Decimal::fromString(u"2.5");
    a.QrCode().txId = QStringLiteral("TX123");
    RIDOzTitulo &b = s.titulo(QStringLiteral("124"), "99.99");
    b.EspecieDoc = QStringLiteral("XX");
    b.setDataProtesto(Data(2024, 5, 12));            // 2 days: no instruction
    // Seven lines against four slots per type 5 record, so the title needs two of them: i1 to i4
    // go in the first, i5 to i7 in the second, and slot 08 is numbered but blank.
    b.Informativo = QStringList{QStringLiteral("i1"), QStringLiteral("i2"), QStringLiteral("i3"), QStringLiteral("i4"),
                                QStringLiteral("i5"), QStringLiteral("i6"), QStringLiteral("i7")};
    // Resets the whole guarantor first, so that the fields not assigned below hold their defaults.
    b.Sacado().SacadoAvalista = {};
    b.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista Ltda");
    b.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    b.Sacado().SacadoAvalista.Logradouro = QStringLiteral("Av. Brasil");
    b.Sacado().SacadoAvalista.CEP = QStringLiteral("90000000");
    b.Sacado().SacadoAvalista.UF = QStringLiteral("RS");
    b.Sacado().SacadoAvalista.Cidade = QStringLiteral("Canoas");
    // The title carries a second discount as well as a guarantor, and its type 7 record is checked
    // for both: the guarantor's tax number, then "060524" and 2.00 as "0000000000200".
    b.ValorDesconto2 = Valor("2.00");
    b.DataDesconto2 = Data(2024, 5, 6);
    RIDOzTitulo &c = s.titulo(QStringLiteral("125"), "10.00");
    // A write-off keeps its message on the title but must not produce a type 2 record. The list of
    // expected types below proves it, going straight from 1 to 8 for this title.
    c.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    c.Mensagem = QStringList{QStringLiteral("not written on a write-off")};
    c.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
    RIDOzTitulo &d = s.titulo(QStringLiteral("126"), "10.00");
    d.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    // This complement is what turns into the "F" at column 71, beside instruction code "31".
    d.OcorrenciaOriginal.ComplementoOutrosDados = TCompCarteiraCobranca;

    const QStringList l = s.remessa(7);
    // header; a: 1, 2, 8; b: 1, 5E, 5E, 6, 7, 8; c: 1, 8; d: 1, 8; trailer
    const QStringList tipos = {"0", "1", "2", "8", "1", "5", "5", "6", "7", "8", "1", "8", "1", "8", "9"};
    // Fatal on purpose: the checks below index up to l[14], which would run past the end of a
    // shorter file.
    ASSERT_EQ(l.size(), tipos.size());
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(l[i].left(1), tipos[i]) << i;
        // The last six columns number the records, not the titles, starting from 1 at the header.
        // The second title's main record is l[4], so it carries "000005".
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    const QString &h = l[0];
    // Pos takes a 1-based column and a length, as bank layouts are written. The literal adds up as
    // 19 characters of fixed text, 7 blanks and the beneficiary code from column 27, ending at
    // column 31.
    EXPECT_EQ(Pos(h, 1, 31), "01REMESSA01COBRANCA       12345");
    EXPECT_EQ(Pos(h, 32, 14), "11222333000181");
    EXPECT_EQ(Pos(h, 77, 18), "748SICREDI        ");
    EXPECT_EQ(Pos(h, 95, 8), "20240514");
    EXPECT_EQ(Pos(h, 111, 7), "0000007");
    EXPECT_EQ(Pos(h, 391, 4), "2.00");

    const QString &t1 = l[1];
    EXPECT_EQ(Pos(t1, 1, 6), "1AAA H");
    EXPECT_EQ(Pos(t1, 17, 3), "AAA");                      // currency, discount in value, interest kind forced to A
    // The number printed as "24/200123-9" on the slip is stored here without separators, check
    // digit included.
    EXPECT_EQ(Pos(t1, 48, 9), "242001239");
    EXPECT_EQ(Pos(t1, 63, 8), "20240514");
    EXPECT_EQ(Pos(t1, 71, 4), " N B");
    // The fine is a rate, while the amounts further on are values in cents: 150.75 becomes
    // "0000000015075" in 13 columns.
    EXPECT_EQ(Pos(t1, 93, 4), "0250");
    EXPECT_EQ(Pos(t1, 109, 2), "01");
    EXPECT_EQ(Pos(t1, 111, 10), "NF123     ");
    // Due date as ddMMyy, whereas the date at column 63 is yyyyMMdd. Both forms occur in the same
    // record, so a column's format cannot be carried over to its neighbours.
    EXPECT_EQ(Pos(t1, 121, 6), "100524");
    EXPECT_EQ(Pos(t1, 127, 13), "0000000015075");
    EXPECT_EQ(Pos(t1, 149, 2), "BN");                      // DR -> B, not accepted
    EXPECT_EQ(Pos(t1, 151, 6), "020524");
    EXPECT_EQ(Pos(t1, 157, 4), "0603");
    EXPECT_EQ(Pos(t1, 161, 13), "0000000000015");
    EXPECT_EQ(Pos(t1, 174, 6), "050524");
    EXPECT_EQ(Pos(t1, 180, 13), "0000000000500");
    EXPECT_EQ(Pos(t1, 193, 4), "0000");
    EXPECT_EQ(Pos(t1, 197, 22), QString(22, u'0'));
    // The first digit tells a personal tax number (1) from a company one (2, as checked on the
    // third title). The 11 digits are then padded on the left with zeros.
    EXPECT_EQ(Pos(t1, 219, 16), "1000052998224725");
    // Names and addresses lose their accents here, unlike the message in the type 2 record, which
    // keeps them.
    EXPECT_EQ(Pos(t1, 235, 40), QStringLiteral("JOSE DA SILVA").leftJustified(40));
    // This address comes to exactly 40 characters, so it fills the field and left(40) cuts
    // nothing. A longer street would push the state out of the expected text.
    EXPECT_EQ(Pos(t1, 275, 40), QStringLiteral("RUA DAS FLORES,10,CENTRO,PORTO ALEGRE,RS").leftJustified(40).left(40));
    EXPECT_EQ(Pos(t1, 315, 20), "00000000000 90010000");

    EXPECT_EQ(Pos(l[2], 13, 9), "242001239");
    // Upper-casing touches a to z only; the code page keeps the accents.
    EXPECT_EQ(Pos(l[2], 22, 30), QString::fromUtf8("NãO RECEBER APóS O VENCIMENTO").leftJustified(30));
    EXPECT_EQ(Pos(l[2], 342, 10), "NF123     ");
    EXPECT_EQ(Pos(l[3], 1, 18), "8242001239       H");
    // The transaction id is aligned to the right of its 35 columns, against the left alignment of
    // the document number and the names.
    EXPECT_EQ(Pos(l[3], 41, 35), QStringLiteral("TX123").rightJustified(35));

    const QString &t2 = l[4];
    EXPECT_EQ(Pos(t2, 149, 1), "A");                       // an unknown species is written "A"
    EXPECT_EQ(Pos(t2, 157, 4), "0000");
    // Five zeros and the 14-digit tax number take 19 columns, and the guarantor's name gets the
    // other 41, ending at column 394 just before the record number.
    EXPECT_EQ(Pos(t2, 335, 60), QStringLiteral("0000011444777000161AVALISTA LTDA").leftJustified(60));
    EXPECT_EQ(Pos(l[5], 1, 19), "5E12345NF124      A");
    EXPECT_EQ(Pos(l[5], 20, 4), "01I1");
    // Slots are 82 columns wide, two for the slot number and 80 for the text. Slot 01 starts at
    // column 20, so slot 04 starts at 20 + 3 * 82 = 266.
    EXPECT_EQ(Pos(l[5], 266, 4), "04I4");
    EXPECT_EQ(Pos(l[6], 19, 5), "A05I5");
    EXPECT_EQ(Pos(l[6], 266, 82), QStringLiteral("08") + QString(80, u' '));
    // The bank's number is right-aligned in 15 columns here, though other records write it from
    // the left.
    EXPECT_EQ(Pos(l[7], 1, 31), QStringLiteral("6") + QStringLiteral("242001247").rightJustified(15) + QStringLiteral("NF124     00000"));
    EXPECT_EQ(Pos(l[7], 32, 14), "11444777000161");
    EXPECT_EQ(Pos(l[7], 152, 10), "90000000RS");
    EXPECT_EQ(Pos(l[8], 27, 28), "00052998224725" "11444777000161");
    EXPECT_EQ(Pos(l[8], 55, 19), "060524" "0000000000200");
    EXPECT_EQ(Pos(l[10], 109, 2), "02");
    EXPECT_EQ(Pos(l[10], 219, 1), "2");
    EXPECT_EQ(Pos(l[12], 109, 2), "31");
    EXPECT_EQ(Pos(l[12], 71, 1), "F");
    EXPECT_EQ(Pos(l[14], 1, 10), "9174812345");

    // Titles stay as given, and a second run is the same file.
    EXPECT_EQ(a.EspecieDoc, "DR");
    // The file says "A" for the interest kind, but that choice must stay in the file. If it were
    // stored on the title, it would look like a setting made by the caller.
    EXPECT_EQ(a.CodigoMora(), "");
    EXPECT_EQ(b.EspecieDoc, "XX");
    EXPECT_EQ(s.remessa(7), l);
    // A protest term that does not fit is refused, and the run after it is the same file again.
    a.setDataProtesto(Data(2024, 9, 10));
    // 10 September is 123 days after the due date, which cannot go into the two digits kept for
    // the days, as in the "03" of "0603". The exception interrupts the run halfway, so the
    // comparison afterwards also proves that it left nothing behind in the titles or the batch.
    EXPECT_THROW(s.boleto.MontarRemessa(7), Exception);
    a.setDataProtesto(Data(2024, 5, 13));
    EXPECT_EQ(s.remessa(7), l);
}

TEST(Sicredi, Remessa400KindC)
{
    Sicredi s;
    // This setting is what selects the "C" expected in column 2. The rest of the test lists where
    // such a record differs from the "A" record of the mixed batch.
    s.boleto.Cedente().Modalidade = QStringLiteral("3");
    RIDOzTitulo &t = s.titulo(QStringLiteral("10"));
    // Ten days after the due date, a term that would fit an "A" record. Here the instruction
    // columns 157 to 160 are expected blank all the same.
    t.setDataProtesto(Data(2024, 5, 20));
    t.setCodigoMora(QStringLiteral("B"));
    const QStringList l = s.remessa();
    // The title has no message, guarantor, second discount or PIX key, so one record between
    // header and trailer is all it takes.
    ASSERT_EQ(l.size(), 3);
    const QString &d = l[1];
    EXPECT_EQ(Pos(d, 1, 4), "1C A");
    EXPECT_EQ(Pos(d, 19, 1), "B");
    // Covers columns 57 to 78. The date an "A" record writes from column 63 is blank here, and the
    // "N" stays at column 72.
    EXPECT_EQ(Pos(d, 57, 22), QStringLiteral(" B") + QString(13, u' ') + QStringLiteral("N") + QString(6, u' '));
    EXPECT_EQ(Pos(d, 150, 1), " ");
    EXPECT_EQ(Pos(d, 157, 4), "    ");
    EXPECT_EQ(Pos(d, 193, 4), "    ");
    EXPECT_EQ(Pos(d, 197, 22), QString(22, u'0'));
    EXPECT_EQ(Pos(d, 220, 1), " ");
    // City and state are left out of the address because this kind has its own columns for them:
    // 25 for the city from column 335, then the state. An "A" record joins them all in the
    // address.
    EXPECT_EQ(Pos(d, 275, 40), QStringLiteral("RUA DAS FLORES,10,CENTRO").leftJustified(40));
    EXPECT_EQ(Pos(d, 335, 32), QStringLiteral("PORTO ALEGRE").leftJustified(25) + QStringLiteral("RS00000"));
    EXPECT_EQ(Pos(d, 367, 28), QString(28, u' '));
}

TEST(Sicredi, FileNamesOfADay)
{
    // Starts empty and is removed when the test ends, so names depend on the files this test
    // writes and not on an earlier run.
    QTemporaryDir dir;
    Sicredi s(10, 14);
    s.boleto.DirArqRemessa = dir.path();
    s.titulo(QStringLiteral("1"));
    // Beneficiary code, one character for the month and the day: October is written "O", so 14
    // October gives "12345O14".
    const QString base = dir.filePath(QStringLiteral("12345O14"));
    QStringList nomes;
    // The same remittance number is used ten times, so it is the extension that has to move on:
    // crm first, then rm2 to rm9, and rm0 for the tenth file.
    for (int i = 0; i < 10; ++i) nomes << QFileInfo(s.boleto.GerarRemessa(1)).fileName();
    EXPECT_EQ(nomes, (QStringList{"12345O14.crm", "12345O14.rm2", "12345O14.rm3", "12345O14.rm4", "12345O14.rm5",
                                  "12345O14.rm6", "12345O14.rm7", "12345O14.rm8", "12345O14.rm9", "12345O14.rm0"}));
    try {
        // With the ten names taken, the next call must throw. The file count that follows proves
        // that the refused call neither added a file nor left one half written.
        s.boleto.GerarRemessa(1);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Número máximo de 10 arquivos de remessa alcançado"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 10);
    // The file of the first name is the remittance itself.
    EXPECT_EQ(LerBytes(base + QStringLiteral(".crm")), s.boleto.MontarRemessa(1));
}

// ---------------------------------------------------------------------------------------------------
// Return

QString header(const QString &codigo = QStringLiteral("12345"), const QString &cnpj = QStringLiteral("11222333000181"),
               const QString &banco = QStringLiteral("748"))
{
    // LinhaFixa takes pairs of 1-based column and text and builds a line of the given width. The
    // parameters are the fields a test falsifies to get a file that belongs to someone else; the
    // defaults match the beneficiary in Sicredi.
    return LinhaFixa(400, {{1, QStringLiteral("02RETORNO01COBRANCA")}, {27, codigo}, {32, cnpj}, {77, banco},
                  {80, QStringLiteral("SICREDI")}, {95, QStringLiteral("20240513")}, {111, QStringLiteral("0000042")},
                  {395, QStringLiteral("000001")}});
}

// One title line of the return, not to be confused with Sicredi::titulo, which adds a title to the
// batch. The document is cut from the number: mid(5, 3) of "242001239" is "123", giving "NF123".
// The reasons at column 319 come as pairs of characters, so "0816ZZ" holds three.
QString titulo(const QString &ocorrencia, const QString &nn, const QString &motivos = QStringLiteral("00"),
               const QString &recebido = QStringLiteral("0000000000000"), const QString &credito = QStringLiteral("00000000"))
{
    return LinhaFixa(400, {{1, QStringLiteral("1")}, {14, QStringLiteral("1")}, {48, nn}, {109, ocorrencia},
                  {111, QStringLiteral("130524")}, {117, QStringLiteral("NF") + nn.mid(5, 3)}, {147, QStringLiteral("100524")},
                  {153, QStringLiteral("0000000015075")}, {175, QStringLiteral("B")}, {176, QStringLiteral("0000000000250")},
                  {254, recebido}, {319, motivos}, {329, credito}});
}

// The reader ties this record to the title before it, so its place in the file matters. The
// transaction id sits at column 21 here, not at column 41 as in the remittance.
QString pixSicredi(const QString &txid, const QString &url)
{
    return LinhaFixa(400, {{1, QStringLiteral("8")}, {21, txid}, {57, url}});
}

// The check digits are real ones. For number 123 the weighted sum is 167, which leaves 2 modulo
// 11, so the digit is 11 - 2 = 9. Each further number adds 2 to the sum, hence 7, 5, 3 and 1.
// Tests insert lines by index (header 0, titles at 1, 3, 4, 5 and 6, PIX at 2), so reordering this
// list changes what they prove.
QStringList retornoPadraoSicredi()
{
    return {header(),
            titulo(QStringLiteral("02"), QStringLiteral("242001239")),
            pixSicredi(QStringLiteral("TXID0001"), QStringLiteral("pix.sicredi.com.br/qr/v2/cobv/abc")),
            titulo(QStringLiteral("06"), QStringLiteral("242001247"), QStringLiteral("00"), QStringLiteral("0000000015175"),
                   QStringLiteral("20240514")),
            titulo(QStringLiteral("03"), QStringLiteral("242001255"), QStringLiteral("0816ZZ")),
            titulo(QStringLiteral("28"), QStringLiteral("242001263"), QStringLiteral("B1")),
            titulo(QStringLiteral("99"), QStringLiteral("242001271")),
            LinhaFixa(400, {{1, QStringLiteral("9")}})};
}

// Reads a return file and flattens each title into one line of text, so that two readings can be
// compared whole. A field that is not in this list is not covered by the variants below.
QStringList lerSicredi(Sicredi &s, const QByteArray &conteudo)
{
    LerRetornoBytes(s.boleto, conteudo);
    QStringList r;
    for (int i = 0; i < s.boleto.ListadeBoletos().Count(); ++i) {
        RIDOzTitulo &t = *s.boleto.ListadeBoletos()[i];
        r << QStringList{t.NossoNumero(), NomeMembro(t.OcorrenciaOriginal.Tipo), t.SeuNumero.trimmed(), t.EspecieDoc,
                         t.ValorDocumento().toString(2), t.ValorRecebido.toString(2), t.ValorDespesaCobranca.toString(2),
                         t.DataCredito.isZero() ? QString() : t.DataCredito.toString(QStringLiteral("yyyy-MM-dd")),
                         t.MotivoRejeicaoComando.join(u','), t.DescricaoMotivoRejeicaoComando.join(u'|'), t.QrCode().txId}
                 .join(u';');
    }
    return r;
}

TEST(Sicredi, Retorno400)
{
    Sicredi s;
    // The numbers come back with year and check digit, nine characters, although the bank's own
    // width is five. That width is checked again below because reading must not leave it widened
    // for later slips.
    const QStringList t = lerSicredi(s, Bytes(retornoPadraoSicredi()));
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t[0], QString::fromUtf8("242001239;toRetornoRegistroConfirmado;NF123;DR;150.75;0.00;2.50;;00;00-Ocorrência aceita, entrada confirmada;TXID0001"));
    EXPECT_EQ(t[1], QString::fromUtf8("242001247;toRetornoLiquidado;NF124;DR;150.75;151.75;2.50;2024-05-14;00;00-Ocorrência aceita, liquidação normal;"));
    EXPECT_EQ(t[2], QString::fromUtf8("242001255;toRetornoRegistroRecusado;NF125;DR;150.75;0.00;2.50;;08,16,ZZ;"
                                      "08-Nosso número inválido|16-Data de vencimento inválida|ZZ - Outros Motivos;"));
    EXPECT_EQ(t[3], QString::fromUtf8("242001263;toRetornoDebitoTarifas;NF126;DR;150.75;0.00;2.50;;B1;B1-Tarifa de baixa da carteira;"));
    EXPECT_EQ(t[4], QString::fromUtf8("242001271;toRetornoOutrasOcorrencias;NF127;DR;150.75;0.00;2.50;;00;00 - Motivos não identificados;"));
    const QString avisos = s.boleto.AvisosRetorno().join(u'\n');
    // An unknown occurrence does not stop the reading: the title is kept under
    // toRetornoOutrasOcorrencias and the code is reported as a warning.
    EXPECT_TRUE(avisos.contains(QStringLiteral("ocorrência 99 desconhecida"))) << avisos;
    EXPECT_EQ(s.boleto.NumeroArquivo, 42);
    EXPECT_EQ(s.boleto.DataArquivo, Data(2024, 5, 13));
    // The PIX payload comes from the validated builder, over the file's url.
    EXPECT_TRUE(s.boleto.ListadeBoletos()[0]->QrCode().emv.contains(QStringLiteral("pix.sicredi.com.br/qr/v2/cobv/abc")));
    // The bank's width and the configured beneficiary are untouched.
    EXPECT_EQ(s.boleto.Banco().TamanhoMaximoNossoNum(), 5);
    EXPECT_EQ(s.boleto.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda"));
    EXPECT_EQ(s.boleto.Cedente().Agencia(), "0710");
    EXPECT_EQ(s.boleto.Cedente().Conta(), "45678");

    // The same titles from the variants files come in.
    QStringList aparadas, comSegmento = retornoPadraoSicredi();
    // Some files arrive without the blanks that fill each line. The reader has to complete the
    // lines before slicing them by column, and says so in a warning.
    for (const QString &l : retornoPadraoSicredi()) aparadas << QString(l).replace(QRegularExpression(QStringLiteral(" +$")), QString());
    // Index 4 falls between the second and third titles, so the unknown record must be skipped
    // without disturbing either of them.
    comSegmento.insert(4, LinhaFixa(400, {{1, QStringLiteral("5")}}));
    QStringList pixAntes = retornoPadraoSicredi();
    pixAntes.insert(1, pixSicredi(QStringLiteral("TXID0000"), QStringLiteral("pix.sicredi.com.br/x")));
    QStringList pixIncompleto = retornoPadraoSicredi();
    // Placed right after the second title, which has no PIX data of its own. If the incomplete
    // record were accepted, that title's line would change and the comparison would fail.
    pixIncompleto.insert(4, pixSicredi(QString(), QStringLiteral("pix.sicredi.com.br/x")));
    // A null aviso means the warnings of that variant are not examined, not that there must be
    // none.
    const struct { const char *nome; QByteArray conteudo; const char *aviso; } variantes[] = {
        {"aparadas", Bytes(aparadas), "completadas com brancos"},
        {"LF", Bytes(retornoPadraoSicredi(), "\n"), nullptr},
        {"BOM", "\xEF\xBB\xBF" + Bytes(retornoPadraoSicredi()), "UTF-8"},
        {"linha em branco no fim", Bytes(retornoPadraoSicredi()) + "   \r\n", nullptr},
        {"registro avulso", Bytes(comSegmento), "registro tipo \"5\" desconhecido"},
        {"PIX antes de um título", Bytes(pixAntes), "tipo 8 (PIX) antes de qualquer título"},
        {"PIX sem txid", Bytes(pixIncompleto), "sem url ou txid"},
    };
    for (const auto &v : variantes) {
        // A new instance per variant keeps the warnings of one file from satisfying the check of
        // the next.
        Sicredi outro;
        EXPECT_EQ(lerSicredi(outro, v.conteudo), t) << v.nome;
        if (v.aviso) {
            EXPECT_TRUE(outro.boleto.AvisosRetorno().join(u'\n').contains(QString::fromUtf8(v.aviso)))
                << v.nome << ": " << outro.boleto.AvisosRetorno().join(u'\n');
        }
    }
}

TEST(Sicredi, Retorno400RefusesAnotherBeneficiary)
{
    // Each header departs from the configured beneficiary in a single field, so the message tells
    // which of the three checks refused it.
    const struct { const char *nome; QString header; const char *mensagem; } casos[] = {
        {"outro banco", header(QStringLiteral("12345"), QStringLiteral("11222333000181"), QStringLiteral("756")),
         "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", header(QStringLiteral("54321")), "Agencia\\Conta do arquivo inválido"},
        {"outro CNPJ", header(QStringLiteral("12345"), QStringLiteral("11444777000161")), "do arquivo não corresponde aos dados do Cedente"},
    };
    for (const auto &c : casos) {
        Sicredi s;
        // Gives the batch a title beforehand, so the count of zero expected below shows that a
        // refused file leaves the list empty and not merely unextended.
        s.titulo(QStringLiteral("1"));
        QStringList l = retornoPadraoSicredi();
        l[0] = c.header;
        try {
            lerSicredi(s, Bytes(l));
            // Records the failure and goes on, so the remaining cases still run. FAIL() would
            // leave the test here.
            ADD_FAILURE() << c.nome;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << e.what();
        }
        EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 0) << c.nome;
        EXPECT_EQ(s.boleto.Cedente().CodigoCedente, "12345");
        EXPECT_EQ(s.boleto.Banco().TamanhoMaximoNossoNum(), 5);
    }
    // With LeCedenteRetorno the file's beneficiary is reported, its name left empty.
    Sicredi s;
    // The code and tax number below differ from the configured ones and would be refused without
    // this flag. The three leading zeros of "00052998224725" are dropped, which leaves the 11
    // digits of a person and so pFisica.
    s.boleto.LeCedenteRetorno = true;
    QStringList l = retornoPadraoSicredi();
    l[0] = header(QStringLiteral("54321"), QStringLiteral("00052998224725"));
    EXPECT_EQ(lerSicredi(s, Bytes(l)).size(), 5);
    const CedenteArquivo &ca = s.boleto.CedenteDoArquivo();
    EXPECT_EQ(ca.CodigoCedente, "54321");
    EXPECT_EQ(ca.CNPJCPF, "52998224725");
    EXPECT_EQ(ca.TipoInscricao, pFisica);
}

TEST(Sicredi, CodeTables)
{
    Sicredi s;
    const RIDOzBancoClass &b = *s.boleto.Banco().BancoClass();
    // The same number can mean different things in the two layouts: 7 is a discount instruction in
    // c240 and an intention to pay in c400. The layout therefore has to be set before each lookup.
    const struct { RIDOzLayoutRemessa layout; int codigo; RIDOzTipoOcorrencia tipo; } codigos[] = {
        {c240, 7, toRetornoRecebimentoInstrucaoConcederDesconto}, {c400, 7, toRetornoIntensaoPagamento},
        {c240, 99, toRetornoOutrasOcorrencias}, {c400, 99, toRetornoOutrasOcorrencias},
        {c400, 10, toRetornoBaixadoInstAgencia}, {c240, 10, toRetornoBaixadoInstAgencia}, {c240, 36, toRetornoBaixaRejeitada},
    };
    for (const auto &c : codigos) {
        s.boleto.LayoutRemessa = c.layout;
        EXPECT_EQ(b.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
    }
    // The tables do not always round-trip. In c240 code 10 is read as toRetornoBaixadoInstAgencia,
    // yet that type is written back as "02" with no description. The intention to pay is "91" in
    // c240 but its description still starts with 07.
    const struct { RIDOzLayoutRemessa layout; RIDOzTipoOcorrencia tipo; const char *cod, *texto; } textos[] = {
        {c400, toRetornoIntensaoPagamento, "07", "07-Intenção de pagamento"},
        {c240, toRetornoIntensaoPagamento, "91", "07-Intenção de pagamento"},
        {c400, toRetornoBaixadoInstAgencia, "10", "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
        {c240, toRetornoBaixadoInstAgencia, "02", ""},  // no code of its own in this layout
        {c240, toRetornoBaixado, "09", "09-Baixa"},
    };
    for (const auto &c : textos) {
        s.boleto.LayoutRemessa = c.layout;
        EXPECT_EQ(b.TipoOcorrenciaToCod(c.tipo), QLatin1String(c.cod)) << NomeMembro(c.tipo);
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << NomeMembro(c.tipo);
    }
    // One-digit reasons are padded, so "7" is looked up as "07", while a letter such as "A" stays
    // as it is. The wording for an unknown reason depends on both type and layout. Double and
    // trailing blanks in these texts are part of what is compared.
    const struct { RIDOzLayoutRemessa layout; RIDOzTipoOcorrencia tipo; const char *motivo, *texto; } motivos[] = {
        {c400, toRetornoBaixaRejeitada, "7", "07-Agência\\Conta\\dígito inválidos"},
        {c400, toRetornoBaixaRejeitada, "ZZ", "ZZ - Outros Motivos"},
        {c400, toRetornoEntradaNegativacaoRejeitada, "ZZ", "ZZ - Motivos não identificados"},
        {c400, toRetornoAlteracaoUsoCedente, "5", "05 - Motivos não identificados"},
        {c240, toRetornoAlteracaoUsoCedente, "5", "05 - Outros motivos"},
        {c240, toRetornoBaixado, "01", "01 - Por saldo"},
        {c240, toRetornoBaixado, "10", "10 - Comandada cliente arquivo"},
        {c240, toRetornoLiquidado, "61", "61 - Liquidação PIX "},
        {c240, toRetornoRegistroRecusado, "P1", "P1 -  Confirmado COM QrCode"},
        {c400, toRetornoRecebimentoInstrucaoProtestar, "A", "A-Aceito"},
        {c400, toRetornoEntradaEmCartorio, "G4", "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
    };
    for (const auto &c : motivos) {
        s.boleto.LayoutRemessa = c.layout;
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(c.tipo, QString::fromLatin1(c.motivo)), QString::fromUtf8(c.texto)) << c.motivo;
    }
    // Set again so that the checks below do not depend on which layout the last row of the table
    // happened to use.
    s.boleto.LayoutRemessa = c400;
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), toRemessaOutrasOcorrencias);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(45), toRemessaRegistrar);
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaExcluirNegativacaoSerasaBaixar), "76");
    EXPECT_EQ(b.CompOcorrenciaOutrosDadosToCodigo(TCompCancelaNegativacaoAutomatica), "G");
    EXPECT_EQ(b.CompOcorrenciaOutrosDadosToDescricao(TCompDescontoDiasAntecipacao), QString::fromUtf8("Desconto por dia de antecipação "));
}

TEST(Sicredi, Remessa240)
{
    // The batch is built without and with a PIX key. The key adds a Y segment per title and also
    // leaves names and messages in the case they were typed, where they are otherwise upper-cased.
    // Inside the loop the flag hides the helper function of the same name.
    for (const bool pixSicredi : {false, true}) {
        Sicredi s;
        s.boleto.LayoutRemessa = c240;
        if (pixSicredi) s.boleto.Cedente().PIX.Chave = QStringLiteral("pix@padaria.com.br");
        RIDOzTitulo &a = s.titulo(QStringLiteral("123"));
        a.setDataProtesto(Data(2024, 5, 15));          // 5 days
        a.ValorMoraJuros = Valor("0.15");
        // A date without an amount must not reach the file: columns 18 to 26 of the R segment are
        // expected to be all zeros.
        a.ValorDesconto2 = Valor("0");
        a.DataDesconto2 = Data(2024, 5, 5);             // no second discount: no date
        a.PercentualMulta = Decimal::fromString(u"2");
        a.DataMulta = Data(2024, 5, 11);
        a.Mensagem = QStringList{QStringLiteral("mensagem um"), QStringLiteral("mensagem dois")};
        a.QrCode().txId = QStringLiteral("TxId42");
        RIDOzTitulo &b = s.titulo(QStringLiteral("124"), "99.99");
        b.setDataNegativacao(Data(2024, 5, 15));        // 5 days
        b.EspecieDoc = QStringLiteral("NP");
        RIDOzTitulo &c = s.titulo(QStringLiteral("125"), "10.00");
        c.OcorrenciaOriginal.Tipo = toRemessaExcluirNegativacaoSerasa;
        const QStringList l = s.remessa(3);
        const int porTitulo = pixSicredi ? 4 : 3;
        // Two headers, the segments of three titles and two trailers: 2 + 9 + 2 = 13 lines without
        // the key and 2 + 12 + 2 = 16 with it.
        ASSERT_EQ(l.size(), 2 + 3 * porTitulo + 2) << pixSicredi;
        for (int i = 0; i < l.size(); ++i) EXPECT_EQ(l[i].size(), 240) << i;
        EXPECT_EQ(Pos(l[0], 1, 8), "74800000");
        EXPECT_EQ(Pos(l[0], 18, 15), "211222333000181");
        // Agency in five digits, a blank, the account in twelve, its digit and another blank. The
        // agency's own second part, "02", does not appear in this field.
        EXPECT_EQ(Pos(l[0], 53, 20), "00710 0000000456789 ");
        // Reads as 1, the date 14052024, the time 102030, the file number 000003, then 081 and
        // 01600. Date and time come from the pinned clock.
        EXPECT_EQ(Pos(l[0], 143, 29), "114052024102030000003081" "01600");
        EXPECT_EQ(Pos(l[1], 1, 17), "74800011R01  040 ");
        EXPECT_EQ(Pos(l[1], 184, 24), "00000003" "14052024" "00000000");
        for (int k = 0; k < 3 * porTitulo; ++k) {
            const QString &seg = l[2 + k];
            // Segments are numbered through the whole lot and do not start again at each title.
            // The letter does repeat, and without the key the remainder never reaches the Y.
            EXPECT_EQ(Pos(seg, 9, 5), QString::number(k + 1).rightJustified(5, u'0')) << k;
            EXPECT_EQ(Pos(seg, 14, 1), QString(QLatin1String("PQRY").at(k % porTitulo))) << k;
        }
        const QString &p = l[2];
        EXPECT_EQ(Pos(p, 16, 2), "01");
        EXPECT_EQ(Pos(p, 18, 19), "00710 0000000456789");
        EXPECT_EQ(Pos(p, 38, 20), "24200123900000000000");
        EXPECT_EQ(Pos(p, 58, 5), "11122");
        EXPECT_EQ(Pos(p, 63, 38), QStringLiteral("NF123").leftJustified(15) + "10052024" "000000000015075");
        EXPECT_EQ(Pos(p, 107, 20), "99N02052024100000000");
        EXPECT_EQ(Pos(p, 127, 15), "000000000000015");
        // Starts with 1 and 05, the protest five days after the due date. The second title, with a
        // credit bureau date instead, has 805, and the third, with neither, has 900.
        EXPECT_EQ(Pos(p, 221, 19), "1051060090000000000");
        const QString &r = l[4];
        EXPECT_EQ(Pos(r, 18, 9), "000000000");
        // Fine code 2, its date 11052024, and the rate in 15 digits with two decimals, so 2 is
        // written as 200.
        EXPECT_EQ(Pos(r, 66, 24), "211052024000000000000200");
        EXPECT_EQ(Pos(r, 100, 80), (pixSicredi ? QStringLiteral("mensagem um") : QStringLiteral("MENSAGEM UM")).leftJustified(40) +
                                       (pixSicredi ? QStringLiteral("mensagem dois") : QStringLiteral("MENSAGEM DOIS")).leftJustified(40));
        const QString &pb = l[2 + porTitulo];
        EXPECT_EQ(Pos(pb, 107, 2), "12");
        // The second title has no interest and gets 3, where the first, with 0.15 a day, has 1.
        EXPECT_EQ(Pos(pb, 118, 1), "3");
        EXPECT_EQ(Pos(pb, 221, 3), "805");
        const QString &pc = l[2 + 2 * porTitulo];
        EXPECT_EQ(Pos(pc, 16, 2), "75");
        EXPECT_EQ(Pos(pc, 221, 3), "900");
        const QString &q = l[3];
        EXPECT_EQ(Pos(q, 18, 16), "1000052998224725");
        EXPECT_EQ(Pos(q, 129, 25), QStringLiteral("90010000") + QString::fromLatin1(pixSicredi ? "Porto Alegre" : "PORTO ALEGRE").leftJustified(15) + "RS");
        // This guard is needed because l[5] is a Y segment just when the key is set; otherwise it
        // is already the second title's P.
        if (pixSicredi) {
            EXPECT_EQ(Pos(l[5], 16, 4), "0104");
            EXPECT_EQ(Pos(l[5], 82, 77), QStringLiteral("pix@padaria.com.br").leftJustified(77));
            EXPECT_EQ(Pos(l[5], 159, 35), QStringLiteral("TxId42").leftJustified(35));
        }
        const int n = 3 * porTitulo;
        // The lot counts its own header and trailer, so 9 segments give 11. The file's trailer
        // adds the two outer records to that, 13, which is the number of lines in the file.
        EXPECT_EQ(Pos(l[l.size() - 2], 1, 23), QStringLiteral("74800015") + QString(9, u' ') + QString::number(n + 2).rightJustified(6, u'0'));
        EXPECT_EQ(Pos(l[l.size() - 2], 24, 92), QString(92, u'0'));
        EXPECT_EQ(Pos(l[l.size() - 1], 1, 29), QStringLiteral("74899999") + QString(9, u' ') + "000001" + QString::number(n + 4).rightJustified(6, u'0'));
        EXPECT_EQ(s.remessa(3), l);
        // The species was written as "99", but the title still holds its default: the conversion
        // stays in the file here too.
        EXPECT_EQ(a.EspecieDoc, "DM");
    }
}

QStringList retorno240Sicredi()
{
    const QString h = LinhaFixa(240, {{1, QStringLiteral("74800000")}, {18, QStringLiteral("211222333000181")}, {33, QStringLiteral("12345")},
                                {54, QStringLiteral("0710")}, {59, QStringLiteral("000000045678")}, {71, QStringLiteral("9")},
                                {73, QStringLiteral("PADARIA SAO JOAO")}, {143, QStringLiteral("213052024")}, {158, QStringLiteral("000042")}});
    const QString lote = LinhaFixa(240, {{1, QStringLiteral("74800011T01")}, {200, QStringLiteral("14052024")}});
    // The T segment identifies the title and gives its reasons, two characters each from column
    // 214. A blank pair is passed over, so "0809  P3" yields three reasons and not four.
    const auto t = [](const QString &oc, const QString &nn, const QString &motivos) {
        return LinhaFixa(240, {{1, QStringLiteral("74800013")}, {14, QStringLiteral("T")}, {16, oc}, {38, nn}, {58, QStringLiteral("1NF") + nn.mid(5, 3)},
                         {74, QStringLiteral("10052024000000000015075")}, {106, QStringLiteral("SEU") + nn.mid(5, 3)},
                         {133, QStringLiteral("1000052998224725JOSE DA SILVA")}, {199, QStringLiteral("000000000000250")}, {214, motivos}});
    };
    // The U segment completes the T before it with the amount received and the dates. An empty
    // credito leaves its columns blank, and the title is then expected to take the date at column
    // 138, 13 May, as its credit date.
    const auto u = [](const QString &recebido, const QString &credito) {
        return LinhaFixa(240, {{1, QStringLiteral("74800013")}, {14, QStringLiteral("U")}, {93, recebido}, {138, QStringLiteral("13052024")}, {146, credito}});
    };
    // The Y segment follows the first title's pair and belongs to it. As in the CNAB 400 list, the
    // indices matter: the pairs start at 2, 5, 7 and 9, and the tests insert lines between them.
    return {h, lote,
            t(QStringLiteral("02"), QStringLiteral("242001239"), QStringLiteral("00")), u(QStringLiteral("000000000000000"), QString()),
            LinhaFixa(240, {{1, QStringLiteral("74800013")}, {14, QStringLiteral("Y")}, {82, QStringLiteral("pix.sicredi.com.br/qr/v2/abc")}, {159, QStringLiteral("TXID9")}}),
            t(QStringLiteral("06"), QStringLiteral("242001247"), QStringLiteral("01")), u(QStringLiteral("000000000015175"), QStringLiteral("14052024")),
            t(QStringLiteral("03"), QStringLiteral("242001255"), QStringLiteral("0809  P3")), u(QStringLiteral("000000000000000"), QString()),
            t(QStringLiteral("77"), QStringLiteral("242001263"), QString()), u(QStringLiteral("000000000000000"), QString()),
            LinhaFixa(240, {{1, QStringLiteral("74800015")}}), LinhaFixa(240, {{1, QStringLiteral("74899999")}})};
}

TEST(Sicredi, Retorno240)
{
    // Sets the layout before reading, then gives one line per title like lerSicredi, with the
    // document and payer's tax number added. The credit date is printed without a test for zero
    // because the titles here all end up with one.
    const auto resumo = [](Sicredi &s, const QByteArray &conteudo) {
        s.boleto.LayoutRemessa = c240;
        LerRetornoBytes(s.boleto, conteudo);
        QStringList r;
        for (int i = 0; i < s.boleto.ListadeBoletos().Count(); ++i) {
            RIDOzTitulo &t = *s.boleto.ListadeBoletos()[i];
            r << QStringList{t.NossoNumero(), NomeMembro(t.OcorrenciaOriginal.Tipo), t.NumeroDocumento, t.SeuNumero,
                             t.Sacado().CNPJCPF, t.ValorRecebido.toString(2),
                             t.DataCredito.toString(QStringLiteral("yyyy-MM-dd")), t.DescricaoMotivoRejeicaoComando.join(u'|'),
                             t.QrCode().txId}.join(u';');
        }
        return r;
    };
    Sicredi s;
    const QStringList t = resumo(s, Bytes(retorno240Sicredi()));
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], QString::fromUtf8("242001239;toRetornoRegistroConfirmado;NF123;SEU123;52998224725;0.00;2024-05-13;00 - Outros motivos;TXID9"));
    EXPECT_EQ(t[1], QString::fromUtf8("242001247;toRetornoLiquidado;NF124;SEU124;52998224725;151.75;2024-05-14;01 - Por saldo;"));
    EXPECT_EQ(t[2], QString::fromUtf8("242001255;toRetornoRegistroRecusado;NF125;SEU125;52998224725;0.00;2024-05-13;"
                                      "08 - Nosso número inválido|09 - Nosso número duplicado|P3 -  Chave Inválida;"));
    EXPECT_EQ(t[3], QString::fromUtf8("242001263;toRetornoOutrasOcorrencias;NF126;SEU126;52998224725;0.00;2024-05-13;;"));
    EXPECT_EQ(s.boleto.NumeroArquivo, 42);
    // This date comes from the lot header, column 200, and not from a title: the first title's own
    // credit date is 13 May.
    EXPECT_EQ(s.boleto.DataCreditoLanc, Data(2024, 5, 14));
    EXPECT_TRUE(s.boleto.AvisosRetorno().join(u'\n').contains(QStringLiteral("ocorrência 77 desconhecida")));
    Sicredi completo;
    // The flag must not change the result here, since the number is already read in full without
    // it.
    completo.boleto.LerNossoNumeroCompleto = true;
    EXPECT_TRUE(resumo(completo, Bytes(retorno240Sicredi()))[0].startsWith(QStringLiteral("242001239;")));
    // The same titles read from the CNAB 400 return carry the same nosso número, check digit included.
    Sicredi de400;
    const QStringList t400 = lerSicredi(de400, Bytes(retornoPadraoSicredi()));
    // Compares the first field of each line, the bank's number. The CNAB 400 file has a fifth
    // title with no counterpart, so the loop runs over the shorter list.
    for (int i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].section(u';', 0, 0), t400[i].section(u';', 0, 0)) << i;

    QStringList avulso = retorno240Sicredi(), uAntes = retorno240Sicredi();
    avulso.insert(5, LinhaFixa(240, {{1, QStringLiteral("74800013")}, {14, QStringLiteral("X")}}));
    // Copies the first title's U to a place before its T. With no title open yet, it has to be
    // reported and dropped, and not stored up for the title that follows.
    uAntes.insert(2, uAntes[3]);
    QStringList aparadas;
    for (const QString &l : retorno240Sicredi()) aparadas << QString(l).replace(QRegularExpression(QStringLiteral(" +$")), QString());
    const struct { const char *nome; QByteArray conteudo; const char *aviso; } variantes[] = {
        {"aparadas", Bytes(aparadas), nullptr},
        {"LF", Bytes(retorno240Sicredi(), "\n"), nullptr},
        {"BOM", "\xEF\xBB\xBF" + Bytes(retorno240Sicredi()), nullptr},
        {"linha em branco no fim", Bytes(retorno240Sicredi()) + "  \r\n", nullptr},
        {"segmento avulso", Bytes(avulso), "registro \"3X\" desconhecido"},
        {"U antes de um T", Bytes(uAntes), "segmento U sem o seu segmento T"},
    };
    for (const auto &v : variantes) {
        Sicredi outro;
        EXPECT_EQ(resumo(outro, v.conteudo), t) << v.nome;
        if (v.aviso) {
            EXPECT_TRUE(outro.boleto.AvisosRetorno().join(u'\n').contains(QString::fromUtf8(v.aviso)))
                << v.nome << ": " << outro.boleto.AvisosRetorno().join(u'\n');
        }
    }

    const struct { const char *nome; int posicao; const char *texto; const char *mensagem; } recusas[] = {
        {"outra agência", 54, "0711", "não correspondem aos dados do Cedente"},
        {"outro código", 33, "54321", "não correspondem aos dados do Cedente"},
        {"outro CNPJ", 19, "11444777000161", "do arquivo não corresponde aos dados do Cedente"},
    };
    for (const auto &c : recusas) {
        Sicredi r;
        QStringList l = retorno240Sicredi();
        // Columns count from 1 and QString from 0, hence the minus one. Each replacement is as
        // long as the text it covers, so the fields after it keep their columns.
        l[0].replace(c.posicao - 1, static_cast<int>(strlen(c.texto)), QLatin1String(c.texto));
        try {
            resumo(r, Bytes(l));
            ADD_FAILURE() << c.nome;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << e.what();
        }
        EXPECT_EQ(r.boleto.ListadeBoletos().Count(), 0);
        EXPECT_EQ(r.boleto.Cedente().Agencia(), "0710");
    }
}

}  // namespace
