// Return files: recognition, bank and beneficiary checks, the generic CNAB 400 and 240 readers, the
// variants real files come in, and the code-table loader.
#include "bancoteste.h"
#include "banking/banks/bancocredisis.h"
#include "support/memoria.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A fixed-width line with texts placed at 1-based positions.
QString linhaRetorno(int largura, std::initializer_list<std::pair<int, QString>> campos)
{
    // The line starts as blanks and each text overwrites as many characters as it has, so the
    // width holds as long as the text ends inside it; one running past the end would lengthen the
    // line. Fields go in list order, a later one winning where two overlap. Position 27 is index
    // 26, and an empty text leaves its blanks.
    QString l(largura, u' ');
    for (const auto &[pos, texto] : campos) l.replace(pos - 1, texto.size(), texto);
    return l;
}

// The beneficiary code fills 27 to 46, twenty characters, right up to the name at 47; a shorter
// code would leave blanks before the name. The three dates of a file are kept apart on purpose in
// the checks: 13/05 here at 95 is the file's, 15/05 at 380 the header's credit date, and a detail
// carries 14/05 as its own.
QString header400Retorno(const QString &banco = QStringLiteral("999"), const QString &codigo = QStringLiteral("00000000000000123456"))
{
    return linhaRetorno(400, {{1, QStringLiteral("02RETORNO01COBRANCA")}, {27, codigo}, {47, QStringLiteral("PADARIA SAO JOAO")},
                       {77, banco}, {80, QStringLiteral("BANCO TESTE")}, {95, QStringLiteral("130524")},
                       {109, QStringLiteral("00042")}, {380, QStringLiteral("150524")}, {395, QStringLiteral("000001")}});
}

// Amounts are thirteen digits in cents: 0000000015075 at 153 is 150.75, 0000000015175 at 254 is
// 151.75 and 0000000000100 at 267 is 1.00. The nosso número goes in three places, at 71 alone and
// behind SEU- at 39 and DOC at 117, so a value read from the wrong field shows in its prefix. The
// default account is the one the test beneficiary has; another makes the detail be refused.
QString detalhe400Retorno(const QString &ocorrencia, const QString &nn, const QString &motivos = {},
                   const QString &conta = QStringLiteral("00004567"))
{
    return linhaRetorno(400, {{1, QStringLiteral("102")}, {4, QStringLiteral("11222333000181")}, {22, QStringLiteral("009")},
                       {26, QStringLiteral("0123")}, {30, conta}, {39, QStringLiteral("SEU-") + nn},
                       {71, nn}, {109, ocorrencia}, {111, QStringLiteral("130524")}, {117, QStringLiteral("DOC") + nn},
                       {147, QStringLiteral("100524")}, {153, QStringLiteral("0000000015075")},
                       {166, QStringLiteral("341")}, {169, QStringLiteral("0999")}, {254, QStringLiteral("0000000015175")},
                       {267, QStringLiteral("0000000000100")}, {296, QStringLiteral("140524")}, {319, motivos}});
}

// The 9 in the first column is the record type, and the rest stays blank.
QString trailer400Retorno() { return linhaRetorno(400, {{1, QStringLiteral("9")}}); }

// The 2 at 18 is the inscription type and the CNPJ follows at 19 to 32, which is why tests that
// change the CNPJ replace fourteen characters from index 18. The 2 at 143 marks a return. The date
// here has a four-digit year, unlike the six-digit dates of the 400 layout.
QString header240Retorno(const QString &banco = QStringLiteral("999"))
{
    return linhaRetorno(240, {{1, banco + QStringLiteral("00000")}, {18, QStringLiteral("211222333000181")},
                       {33, QStringLiteral("7788")}, {53, QStringLiteral("00123")}, {58, QStringLiteral("4")},
                       {59, QStringLiteral("000000004567")}, {71, QStringLiteral("8")}, {73, QStringLiteral("PADARIA")},
                       {143, QStringLiteral("2")}, {144, QStringLiteral("13052024")}, {158, QStringLiteral("000042")}});
}

// The 3 at position 8 marks a detail record and the letter at 14 its segment. T opens a title and
// carries its identification, face value, fee and motives; the U that follows completes it with
// the amount received, the interest and the two dates.
QString segmentoRetorno(const QString &letra, const QString &ocorrencia, const QString &nn, const QString &motivos = {})
{
    // Only T uses the occurrence, the number and the motives. Another letter gets the fields of a
    // U and drops those arguments, so the tests pass them empty.
    if (letra == QLatin1String("T"))
        return linhaRetorno(240, {{1, QStringLiteral("99900013")}, {14, letra}, {16, ocorrencia}, {39, QStringLiteral("09")},
                           {46, nn}, {58, QStringLiteral("1DOC") + nn}, {74, QStringLiteral("10052024")},
                           {82, QStringLiteral("000000000015075")}, {106, QStringLiteral("SEU-") + nn},
                           {199, QStringLiteral("000000000000250")}, {214, motivos}});
    return linhaRetorno(240, {{1, QStringLiteral("99900013")}, {14, letra}, {18, QStringLiteral("000000000000100")},
                       {78, QStringLiteral("000000000015175")}, {138, QStringLiteral("13052024")}, {146, QStringLiteral("14052024")}});
}

// Position 8 holds the record type here too, 9 for the end of the file.
QString trailer240Retorno() { return linhaRetorno(240, {{1, QStringLiteral("99999999")}}); }

// Latin-1 gives one byte for each character, so positions in the text are positions in the bytes;
// UTF-8 would shift the columns after an accented letter. The line end is also put after the last
// line, which a test without a final break has to chop off.
QByteArray arquivoRetorno(const QStringList &linhas, const char *fim = "\r\n")
{
    QByteArray b;
    for (const QString &l : linhas) b += l.toLatin1() + fim;
    return b;
}

// Gives the message of a refused file, or an empty text when the file was read, so that a test
// compares with QString() to demand success and sees the message when that fails. An exception of
// a type other than Exception is not caught and fails the test by itself.
QString lerRetorno(RIDOzBoleto &b, const QByteArray &bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    // The buffer is a local that outlives the call, and reading from a device leaves
    // NomeArqRetorno alone: messages that quote the name show what the test put there, or nothing.
    try {
        b.LerRetorno(&buf);
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

TEST(Retorno, Cnab400Details)
{
    BoletoTeste bt;
    RIDOzBoleto &b = bt.boleto;
    ASSERT_EQ(lerRetorno(b, arquivoRetorno({header400Retorno(), detalhe400Retorno(QStringLiteral("06"), QStringLiteral("00000123")),
                             detalhe400Retorno(QStringLiteral("03"), QStringLiteral("00000124"), QStringLiteral("0899")),
                             detalhe400Retorno(QStringLiteral("02"), QStringLiteral("00000125")),
                             detalhe400Retorno(QStringLiteral("03"), QStringLiteral("00000126"), QStringLiteral("00")),
                             detalhe400Retorno(QStringLiteral("19"), QStringLiteral("00000127")).replace(294, 1, u'A'),
                             trailer400Retorno()})), QString());
    EXPECT_EQ(b.LayoutRemessa, c400);
    // The six digits 130524 are day, month and two-digit year, read as 2024.
    EXPECT_EQ(b.DataArquivo, Data(2024, 5, 13));
    EXPECT_EQ(b.NumeroArquivo, 42);
    // This date comes from the header at 380 and belongs to the file; the title's own credit date,
    // checked below, is a day earlier.
    EXPECT_EQ(b.DataCreditoLanc, Data(2024, 5, 15));
    ASSERT_EQ(b.ListadeBoletos().Count(), 5);
    const RIDOzTitulo &t = *b.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), QString::fromUtf8("Liquidação"));
    EXPECT_EQ(t.OcorrenciaOriginal.CodigoBanco(), "06");
    EXPECT_EQ(t.NossoNumero(), "00000123");
    EXPECT_EQ(t.Carteira(), "09");
    EXPECT_EQ(t.Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(t.ValorDocumento(), Valor("150.75"));
    EXPECT_EQ(t.ValorRecebido, Valor("151.75"));
    EXPECT_EQ(t.ValorPago, Valor("151.75"));
    EXPECT_EQ(t.ValorMoraJuros, Valor("1"));
    EXPECT_EQ(t.DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(t.Liquidacao.Banco, 341);
    // The detail holds DOC00000123, eleven characters, but the field is ten wide, so the final 3
    // is cut. The 240 field is wider and keeps the whole text.
    EXPECT_EQ(t.NumeroDocumento, "DOC0000012");
    EXPECT_EQ(t.SeuNumero.trimmed(), "SEU-00000123");
    // Occurrence 06 always takes its first code: the bank's text of 00.
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Sem motivo informado")});
    const RIDOzTitulo &r = *b.ListadeBoletos()[1];
    // The motives are cut in pairs from position 319: 0899 gives 08 and 99, and the blank pairs
    // after them add nothing.
    EXPECT_EQ(r.MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("99")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, (QStringList{QString::fromUtf8("Nosso número inválido"), QStringLiteral("Outros motivos")}));
    // Occurrence 02 takes its first code even when blank: the bank's text of 00.
    const RIDOzTitulo &c = *b.ListadeBoletos()[2];
    EXPECT_EQ(c.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Sem motivo informado")});
    // For a refusal a first code of 00 has a text of its own, which differs from the table's text
    // for 00 seen above for the other occurrences.
    EXPECT_EQ(b.ListadeBoletos()[3]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Sem Motivo")});
    EXPECT_EQ(b.ListadeBoletos()[4]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    // A code absent from the bank's table does not stop the read: the title is kept under the
    // general occurrence and a notice tells the user which line and code it was.
    EXPECT_EQ(b.ListadeBoletos()[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_TRUE(b.AvisosRetorno().join(u'\n').contains(QString::fromUtf8("Linha 6: ocorrência 19 desconhecida do banco, lida como \"Outras ocorrências\"")))
        << b.AvisosRetorno().join(u'\n');
    // The beneficiary stays as configured (LeCedenteRetorno off); the file's is kept apart.
    EXPECT_EQ(b.Cedente().TipoInscricao(), pJuridica);
    // The header's code is kept as the twenty characters of the file, leading zeros included,
    // though it was accepted as matching the configured code.
    EXPECT_EQ(b.CedenteDoArquivo().CodigoCedente, "00000000000000123456");
}

// What a notice shows of an occurrence the bank gives no text for: words a user reads, never the
// program's own name of it.
TEST(Retorno, OccurrenceTextsForTheUser)
{
    // The cases take in a return the test bank has no code for, two whose names need accents and
    // an acronym in the text, a remittance occurrence and the value for none. The program's name
    // is printed only on failure, to tell which case it was.
    const struct {
        RIDOzTipoOcorrencia tipo;
        const char *texto;
    } casos[] = {
        {toRetornoOutrasOcorrencias, "Outras ocorrências"},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, "Liquidado após baixa ou não registro"},
        {toRetornoIOFInvalido, "IOF inválido"},
        {toRemessaRegistrar, "Remessa: registrar"},
        {toTipoOcorrenciaNenhum, "Nenhuma ocorrência"},
    };
    for (const auto &c : casos) EXPECT_EQ(DescricaoGeralOcorrencia(c.tipo), QString::fromUtf8(c.texto)) << NomeMembro(c.tipo).toStdString();
}

// A file with no details is a valid return with nothing in it, not an error. The second half
// follows type 4 lines, which go to the title read just before them.
TEST(Retorno, HeaderOnlyAndType4Lines)
{
    BoletoTeste bt;
    EXPECT_EQ(lerRetorno(bt.boleto, arquivoRetorno({header400Retorno(), trailer400Retorno()})), QString());
    EXPECT_EQ(bt.boleto.ListadeBoletos().Count(), 0);

    // The class overrides just the hook for type 4 lines, and so shows which title the reader
    // hands to it. Taking ten characters from index 1 drops the record type: 4PIXPAYLOAD gives
    // PIXPAYLOAD.
    class BancoCom4 : public RIDOzBancoClass {
    public:
        using RIDOzBancoClass::RIDOzBancoClass;
        void LerRetorno400Transacao4(RIDOzTitulo &t, const QString &l, LeituraRetorno &) const override
        {
            t.QrCode().emv = l.mid(1, 10);
        }
    };
    bt.boleto.Banco().setBancoClass(std::make_unique<BancoCom4>(&bt.boleto.Banco(), DeclaracaoTeste()), 903);
    const QString quatro = linhaRetorno(400, {{1, QStringLiteral("4PIXPAYLOAD")}});
    EXPECT_EQ(lerRetorno(bt.boleto, arquivoRetorno({header400Retorno(), quatro, detalhe400Retorno(QStringLiteral("02"), QStringLiteral("00000001")),
                                      quatro, linhaRetorno(400, {{1, QStringLiteral("7XYZ")}}), trailer400Retorno()})), QString());
    ASSERT_EQ(bt.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(bt.boleto.ListadeBoletos()[0]->QrCode().emv, "PIXPAYLOAD");
    const QString avisos = bt.boleto.AvisosRetorno().join(u'\n');
    EXPECT_TRUE(avisos.contains(QStringLiteral("Linha 2: registro tipo 4 antes de qualquer título"))) << avisos;
    EXPECT_TRUE(avisos.contains(QStringLiteral("Linha 5: registro tipo \"7\" desconhecido"))) << avisos;
}

TEST(Retorno, Cnab240Segments)
{
    BoletoTeste bt;
    RIDOzBoleto &b = bt.boleto;
    ASSERT_EQ(lerRetorno(b, arquivoRetorno({header240Retorno(), linhaRetorno(240, {{1, QStringLiteral("99900011")}}),
                             segmentoRetorno(QStringLiteral("U"), {}, {}),
                             segmentoRetorno(QStringLiteral("T"), QStringLiteral("06"), QStringLiteral("00000123")),
                             segmentoRetorno(QStringLiteral("U"), {}, {}),
                             segmentoRetorno(QStringLiteral("T"), QStringLiteral("03"), QStringLiteral("00000124"), QStringLiteral("08  00  99")),
                             linhaRetorno(240, {{1, QStringLiteral("99900015")}}), linhaRetorno(240, {{1, QStringLiteral("99900017")}}),
                             trailer240Retorno()})), QString());
    EXPECT_EQ(b.LayoutRemessa, c240);
    EXPECT_EQ(b.NumeroArquivo, 42);
    ASSERT_EQ(b.ListadeBoletos().Count(), 2);
    const RIDOzTitulo &t = *b.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero(), "00000123");
    // The enum comes from the 1 at position 58, the character the last case of this test turns
    // into a letter.
    EXPECT_EQ(t.CaracTitulo, tcSimples);
    EXPECT_EQ(t.ValorDocumento(), Valor("150.75"));
    EXPECT_EQ(t.ValorRecebido, Valor("151.75"));
    // The fee is in the T, at 199: 000000000000250 in cents is 2.50. The amount received and both
    // dates of the occurrence come from the U.
    EXPECT_EQ(t.ValorDespesaCobranca, Valor("2.5"));
    EXPECT_EQ(t.DataOcorrencia, Data(2024, 5, 13));
    EXPECT_EQ(t.DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), "DOC00000123");
    const RIDOzTitulo &r = *b.ListadeBoletos()[1];
    EXPECT_TRUE(r.ValorRecebido.isZero()) << "the U before the first T filled nothing";
    // The ten characters 08, blank, 00, blank, 99 are cut in pairs. Blank pairs and 00 are passed
    // over instead of ending the list, so the 99 behind them is still found.
    EXPECT_EQ(r.MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("99")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, (QStringList{QString::fromUtf8("Nosso número inválido"), QStringLiteral("Outros motivos")}));
    EXPECT_TRUE(b.AvisosRetorno().join(u'\n').contains(QStringLiteral("Linha 3: segmento U antes de qualquer segmento T")));
    EXPECT_TRUE(b.AvisosRetorno().join(u'\n').contains(QStringLiteral("Linha 8: registro \"7 \" desconhecido")))
        << b.AvisosRetorno().join(u'\n');
    // The exact count matters as much as the two texts: the batch header, the batch trailer and
    // the missing U of the second title must raise no notice.
    EXPECT_EQ(b.AvisosRetorno().size(), 2) << b.AvisosRetorno().join(u'\n');

    // Segments without any T: a payment file, refused.
    const QString j = linhaRetorno(240, {{1, QStringLiteral("99900013")}, {14, QStringLiteral("J")}});
    EXPECT_TRUE(lerRetorno(b, arquivoRetorno({header240Retorno(), j, j, trailer240Retorno()})).contains(QStringLiteral("nenhum segmento T")));
    // The object still held the two titles of the first read, so this also shows that a refused
    // file does not leave the titles of an earlier one behind.
    EXPECT_EQ(b.ListadeBoletos().Count(), 0);
    // A character that is not a digit at 58 is a conversion error naming the line.
    QString ruim = segmentoRetorno(QStringLiteral("T"), QStringLiteral("06"), QStringLiteral("1"));
    // Index 57 is position 58.
    ruim[57] = u'X';
    EXPECT_TRUE(lerRetorno(b, arquivoRetorno({header240Retorno(), ruim, trailer240Retorno()})).startsWith(QStringLiteral("Linha 2:")));
}

TEST(Retorno, RecognitionAndBank)
{
    BoletoTeste bt;
    RIDOzBoleto &b = bt.boleto;
    // The name between the line breaks is empty because the bytes came from a buffer and no file
    // name was set.
    EXPECT_EQ(lerRetorno(b, QByteArray()), QString::fromUtf8("O Arquivo de Retorno:\r\n\r\nestá vazio.\r\n Não há dados para processar"));
    QString remessa240 = header240Retorno();
    // Index 142 is position 143. The rest of the header stays that of a return, so this one digit
    // decides, and the message must quote both the digit found and the one expected.
    remessa240[142] = u'1';
    EXPECT_TRUE(lerRetorno(b, arquivoRetorno({remessa240, trailer240Retorno()}))
                    .endsWith(QString::fromUtf8("layout CNAB240: a linha 1 (cabeçalho do arquivo) traz \"1\" na posição 143, "
                                                "onde um retorno traz \"2\"")));
    QString remessa400 = header400Retorno();
    // Both texts are nine characters, so the replacement keeps the line at 400 and the later
    // fields in place; another length would make the file fail for its width instead.
    remessa400.replace(0, 9, QStringLiteral("01REMESSA"));
    EXPECT_TRUE(lerRetorno(b, arquivoRetorno({remessa400, trailer400Retorno()})).endsWith(QString::fromUtf8("layout CNAB400")));
    // A first line of 300 characters fits neither layout, so the message has to offer both.
    EXPECT_TRUE(lerRetorno(b, arquivoRetorno({QString(300, u'X')})).endsWith(QString::fromUtf8("CNAB240 ou CNAB400")));
    EXPECT_EQ(lerRetorno(b, arquivoRetorno({header400Retorno(QStringLiteral("341")), trailer400Retorno()})),
              QString::fromUtf8("Arquivo de retorno de banco diferente do Cedente: o cabeçalho é do banco 341 (BANCO ITAU SA), "
                                "o configurado é o 999 (Banco Teste)"));
    // Taking the file's bank, a bank this version does not build is named, never read as another.
    const MembroNaoConstruido naoConstruido(cobCrediSIS, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoCredisis>(b); });
    BoletoTeste leCedente;
    leCedente.boleto.LeCedenteRetorno = true;
    // Two refusals with different texts: 097 has a member in the program, so its name and class
    // are given, while 555 has none and only the number can be told.
    const struct { const char *banco; const char *mensagem; } naoSuportados[] = {
        {"097", "O arquivo de retorno é do banco 097, que esta versão não suporta: O banco CrediSIS (RIDOzBancoCredisis, número 097)"},
        {"555", "O arquivo de retorno é do banco 555, que esta versão não suporta"},
    };
    for (const auto &n : naoSuportados) {
        // Both files are read into the same object, so the second case also depends on the first
        // refusal having left bank 999 in place.
        const QString erro = lerRetorno(leCedente.boleto, arquivoRetorno({header400Retorno(QString::fromLatin1(n.banco)), detalhe400Retorno(QStringLiteral("06"), QStringLiteral("1")), trailer400Retorno()}));
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(n.mensagem))) << erro;
        EXPECT_EQ(leCedente.boleto.Banco().Numero(), 999);
        EXPECT_EQ(leCedente.boleto.ListadeBoletos().Count(), 0);
    }
    // A caller that states the file's bank keeps it: a header of another bank is refused, named.
    leCedente.boleto.TrocaBancoPeloRetorno = false;
    EXPECT_TRUE(lerRetorno(leCedente.boleto, arquivoRetorno({header240Retorno(QStringLiteral("001")), segmentoRetorno(QStringLiteral("T"), QStringLiteral("06"), QStringLiteral("1")),
                                               trailer240Retorno()})).contains(QStringLiteral("banco 001 (Banco do Brasil)")));
    EXPECT_EQ(leCedente.boleto.ListadeBoletos().Count(), 0);

    // The correspondent passes the component's check; the generic reader compares the bank number.
    BoletoTeste corr(237, 756);
    // The trailing blank is deliberate: the message below shows the name without it. The name
    // serves the message alone, as the bytes come from the buffer.
    corr.boleto.NomeArqRetorno = QStringLiteral("ret.txt ");
    EXPECT_EQ(lerRetorno(corr.boleto, arquivoRetorno({header400Retorno(QStringLiteral("756")), trailer400Retorno()})),
              QString::fromUtf8("Linha 1: ret.txt não é um arquivo de retorno do Banco Teste"));
    // The numbers a bank declares its returns may carry replace both: the component and the reader
    // take each of them, and only them.
    BoletoTeste declarados(237, 756);
    // The declaration is copied before it is changed, so that the one DeclaracaoTeste gave is not
    // altered.
    auto d = std::make_shared<DeclaracaoBanco>(*DeclaracaoTeste(237, 756));
    // 237 is in the list and stays accepted, 320 is new, and the correspondent's 756 is not in it
    // and is refused below, now already by the first check on the bank instead of by the reader.
    d->perfil.NumerosRetorno = {237, 320};
    declarados.boleto.Banco().setBancoClass(std::make_unique<RIDOzBancoClass>(&declarados.boleto.Banco(), d), 905);
    for (const char *numero : {"237", "320"})
        EXPECT_EQ(lerRetorno(declarados.boleto, arquivoRetorno({header400Retorno(QString::fromLatin1(numero)), trailer400Retorno()})), QString()) << numero;
    EXPECT_TRUE(lerRetorno(declarados.boleto, arquivoRetorno({header400Retorno(QStringLiteral("756")), trailer400Retorno()}))
                    .startsWith(QStringLiteral("Arquivo de retorno de banco diferente do Cedente")));

    RIDOzBoleto nada;
    // Without a device the name is required, and this is checked before the file is looked for.
    // The lambda turns the exception into its message so that it can be compared in one
    // expression.
    EXPECT_EQ([&] { try { nada.LerRetorno(); } catch (const Exception &e) { return e.Message(); } return QString(); }(),
              "NomeArqRetorno deve ser informado.");
    nada.NomeArqRetorno = QStringLiteral("/nao/existe.ret");
    EXPECT_TRUE([&] { try { nada.LerRetorno(); } catch (const Exception &e) { return e.Message(); } return QString(); }()
                    .startsWith(QString::fromUtf8("Arquivo não encontrado:\r\n")));
    // A file past the bound (sparse: its size is all there is of it) is refused from its size, named.
    QTemporaryDir pasta;
    QFile grande(pasta.filePath(QStringLiteral("grande.ret")));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    // Resizing sets the length without writing the contents. The file is closed afterwards so that
    // its size is settled on disk before it is read by name.
    ASSERT_TRUE(grande.resize(100 * 1024 * 1024));
    grande.close();
    nada.NomeArqRetorno = grande.fileName();
    QString recusa;
    // The peak must stay under 8 MB for a file of 100 MB, which holds only if the size is checked
    // before the contents are loaded. A check made after reading would give the same message and
    // fail here.
    EXPECT_LT(qvrtest::PicoDe("retorno de 100 MB", [&] {
                  try {
                      nada.LerRetorno();
                  } catch (const Exception &e) {
                      recusa = e.Message();
                  }
              }),
              8 * 1024)
        << "kB";
    EXPECT_EQ(recusa, QStringLiteral("O Arquivo de Retorno:\r\n%1\r\ntem %2 bytes, acima do limite de %3 bytes de um arquivo "
                                     "de retorno.")
                          .arg(grande.fileName())
                          .arg(100 * 1024 * 1024)
                          .arg(kTamanhoMaximoRetorno));
}

TEST(Retorno, TakingTheFilesBankAndBeneficiary)
{
    // A bank declared for Itaú's member (it replaces the built one), so that the switch goes to it;
    // the built banks are registered again when the test ends, for the tests that follow.
    struct RestauraBancosRetorno {
        // The work is in a destructor because a failed ASSERT returns from the test at once; a
        // call at the end would then be skipped and later tests would find the test bank
        // registered as Itaú.
        ~RestauraBancosRetorno() { RegistrarBancosConstruidos(); }
    } restaura;
    RegistrarBanco(cobItau, [](RIDOzBanco *f) {
        // The copy keeps the whole test declaration under number 341, so the file helpers still
        // fit its layouts. The name is changed to tell this bank from the built one.
        auto d = std::make_shared<DeclaracaoBanco>(*DeclaracaoTeste(341));
        d->perfil.Nome = QStringLiteral("ITAU TESTE");
        return std::make_unique<RIDOzBancoClass>(f, d);
    });
    BoletoTeste bt;
    RIDOzBoleto &b = bt.boleto;
    b.LeCedenteRetorno = true;
    QString d = detalhe400Retorno(QStringLiteral("06"), QStringLiteral("00000001"));
    // Index 1 is position 2, and 11 in the two inscription characters is what makes the
    // beneficiary a person. The CPF is then put at 7 to 17, the right end of the
    // fourteen-character field. The three digits before it remain from the CNPJ, so the expected
    // CPF also proves that the last eleven characters are the ones taken.
    d.replace(1, 2, QStringLiteral("11"));
    d.replace(6, 11, QStringLiteral("52998224725"));
    ASSERT_EQ(lerRetorno(b, arquivoRetorno({header400Retorno(QStringLiteral("341"), QStringLiteral("00000000000000999999")), d, trailer400Retorno()})), QString());
    EXPECT_EQ(b.Banco().TipoCobranca(), cobItau);
    EXPECT_EQ(b.Banco().Numero(), 341);
    // The payment place names the new bank, so the title was created after the switch; one made
    // before it would carry the configured bank's name.
    EXPECT_EQ(b.ListadeBoletos()[0]->LocalPagamento, "Pagar preferencialmente nas agencias do ITAU TESTE");
    EXPECT_EQ(b.Cedente().CodigoCedente, "00000000000000999999");
    EXPECT_EQ(b.Cedente().CNPJCPF(), "529.982.247-25");
    EXPECT_EQ(b.Cedente().TipoInscricao(), pFisica);
    EXPECT_TRUE(b.AvisosRetorno().join(u'\n').contains(QStringLiteral("Cedente tomado do arquivo"))) << b.AvisosRetorno().join(u'\n');

    // A file that fails while switching puts everything back.
    const MembroNaoConstruido naoConstruido(cobCrediSIS, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoCredisis>(b); });
    BoletoTeste outro;
    outro.boleto.LeCedenteRetorno = true;
    outro.titulo();
    // The beneficiary is noted before the read, because the switch to the file's data is on and a
    // failure halfway could have replaced it.
    const QString antes = outro.boleto.Cedente().CNPJCPF();
    EXPECT_TRUE(lerRetorno(outro.boleto, arquivoRetorno({header400Retorno(QStringLiteral("097")), detalhe400Retorno(QStringLiteral("06"), QStringLiteral("1")),
                                           trailer400Retorno()})).contains(QStringLiteral("RIDOzBancoCredisis")));
    EXPECT_EQ(outro.boleto.Banco().Numero(), 999);
    EXPECT_EQ(outro.boleto.Banco().TipoCobranca(), 900);
    EXPECT_EQ(outro.boleto.Cedente().CNPJCPF(), antes);
    EXPECT_EQ(outro.boleto.ListadeBoletos().Count(), 0);
}

TEST(Retorno, BeneficiaryChecks)
{
    BoletoTeste bt;
    RIDOzBoleto &b = bt.boleto;
    const RIDOzBancoClass &banco = *b.Banco().BancoClass();
    // The width is set before the account, which is given with that many characters. The checks
    // below pass 4567 without its zeros and must still match.
    b.Banco().BancoClass()->Perfil().TamanhoConta = 10;
    b.Cedente().setConta(QStringLiteral("0000004567"));
    // Agency and account are compared without regard to leading zeros: 4567 matches 0000004567.
    // The next two calls differ from this one by a single digit, once in the agency and once in
    // the account, so each comparison is proved by itself.
    EXPECT_TRUE(banco.ValidarDadosRetorno(QStringLiteral("0123"), QStringLiteral("4567"), false, QString()));
    EXPECT_THROW(banco.ValidarDadosRetorno(QStringLiteral("0124"), QStringLiteral("4567"), false, QString()), Exception);
    EXPECT_THROW(banco.ValidarDadosRetorno(QStringLiteral("0123"), QStringLiteral("4568"), false, QString()), Exception);
    // With the third argument true the second is compared with the beneficiary code instead of the
    // account: 123456 is the code the header helper carries, not the account 4567. The agency 123
    // matches 0123.
    EXPECT_TRUE(banco.ValidarDadosRetorno(QStringLiteral("123"), QStringLiteral("00123456"), true, QString()));
    try {
        // Empty agency and account leave the CNPJ as the one thing to compare, and the message
        // names nothing else. FAIL is needed because a call that does not throw would otherwise
        // pass unnoticed.
        banco.ValidarDadosRetorno(QString(), QString(), false, QStringLiteral("99999999000191"));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("CNPJ\\CPF: 99999999000191 do arquivo não corresponde aos dados do Cedente!"));
    }
    b.LeCedenteRetorno = true;
    // None of these values matches. When the beneficiary is to be taken from the file there is
    // nothing to compare it with, so the check lets them through.
    EXPECT_TRUE(banco.ValidarDadosRetorno(QStringLiteral("1"), QStringLiteral("2"), false, QStringLiteral("3")));
    b.LeCedenteRetorno = false;

    BoletoTeste c;
    EXPECT_EQ(lerRetorno(c.boleto, arquivoRetorno({header400Retorno(QStringLiteral("999"), QStringLiteral("00000000000000654321")),
                                    detalhe400Retorno(QStringLiteral("06"), QStringLiteral("1")), trailer400Retorno()})),
              QString::fromUtf8("Linha 1: Código da Empresa do arquivo inválido"));
    EXPECT_TRUE(lerRetorno(c.boleto, arquivoRetorno({header400Retorno(), detalhe400Retorno(QStringLiteral("06"), QStringLiteral("1"), {}, QStringLiteral("00009999")),
                                      trailer400Retorno()})).contains(QStringLiteral("do arquivo não correspondem aos dados do Cedente")));
    QString outroCnpj = header240Retorno();
    outroCnpj.replace(18, 14, QStringLiteral("99999999000191"));
    EXPECT_TRUE(lerRetorno(c.boleto, arquivoRetorno({outroCnpj, segmentoRetorno(QStringLiteral("T"), QStringLiteral("06"), QStringLiteral("1")), trailer240Retorno()}))
                    .contains(QStringLiteral("99999999000191 do arquivo")));
    EXPECT_EQ(c.boleto.ListadeBoletos().Count(), 0);
}

// Taking the file's beneficiary, an invalid CNPJ in it is a notice in both layouts: the titles are
// read and the configured CNPJ is kept.
TEST(Retorno, InvalidFileCnpjIsANoticeInBothLayouts)
{
    QString d400 = detalhe400Retorno(QStringLiteral("06"), QStringLiteral("00000001"));
    // The CNPJ starts at position 4 in a 400 detail and at 19 in a 240 header, hence the two
    // indexes. Only the last two digits change, 81 to 99: the length is right and the check digits
    // fail.
    d400.replace(3, 14, QStringLiteral("11222333000199"));
    QString h240 = header240Retorno();
    h240.replace(18, 14, QStringLiteral("11222333000199"));
    const QByteArray arquivos[] = {arquivoRetorno({header400Retorno(), d400, trailer400Retorno()}),
                                   arquivoRetorno({h240, segmentoRetorno(QStringLiteral("T"), QStringLiteral("06"), QStringLiteral("1")), trailer240Retorno()})};
    for (const QByteArray &bytes : arquivos) {
        BoletoTeste bt;
        bt.boleto.LeCedenteRetorno = true;
        // The first twenty bytes are enough to tell in the output which of the two layouts failed.
        ASSERT_EQ(lerRetorno(bt.boleto, bytes), QString()) << bytes.left(20).constData();
        EXPECT_EQ(bt.boleto.ListadeBoletos().Count(), 1);
        EXPECT_EQ(bt.boleto.Cedente().CNPJCPF(), "11.222.333/0001-81");
        EXPECT_TRUE(bt.boleto.AvisosRetorno().join(u'\n').contains(QString::fromUtf8("CNPJ/CPF do arquivo inválido (\"11222333000199\")")))
            << bt.boleto.AvisosRetorno().join(u'\n');
    }
}

// The same two titles must come out of each variant, and the notice tells the user what was
// unusual. A null notice means the test says nothing about notices for that variant.
TEST(Retorno, VariantsOfRealFiles)
{
    const QStringList base = {header400Retorno(), detalhe400Retorno(QStringLiteral("06"), QStringLiteral("00000001")),
                              detalhe400Retorno(QStringLiteral("02"), QStringLiteral("00000002")), trailer400Retorno()};
    struct Variante { const char *nome; QByteArray bytes; const char *aviso; } variantes[] = {
        {"CR LF", arquivoRetorno(base), nullptr},
        {"LF", arquivoRetorno(base, "\n"), nullptr},
        {"BOM", "\xEF\xBB\xBF" + arquivoRetorno(base), "marca de UTF-8"},
        {"right-trimmed", [&] { QStringList l; for (QString s : base) { while (s.endsWith(u' ')) s.chop(1); l << s; } return arquivoRetorno(l); }(),
         "completadas com brancos"},
        {"blanks past the width", [&] { QStringList l; for (const QString &s : base) l << s + QStringLiteral("  "); return arquivoRetorno(l); }(),
         "brancos além da posição 400"},
        {"text past the width", [&] { QStringList l = base; l.insert(2, base[1] + QStringLiteral("XX")); return arquivoRetorno(l); }(),
         "Linha 3: texto além da posição 400"},
        {"no final line break", arquivoRetorno(base).chopped(2), nullptr},
    };
    for (const Variante &v : variantes) {
        BoletoTeste bt;
        EXPECT_EQ(lerRetorno(bt.boleto, v.bytes), QString()) << v.nome;
        EXPECT_EQ(bt.boleto.ListadeBoletos().Count(), 2) << v.nome;
        EXPECT_EQ(bt.boleto.ListadeBoletos()[1]->NossoNumero(), "00000002") << v.nome;
        if (v.aviso) {
            EXPECT_TRUE(bt.boleto.AvisosRetorno().join(u'\n').contains(QString::fromUtf8(v.aviso)))
                << v.nome << ": " << bt.boleto.AvisosRetorno().join(u'\n');
        }
    }
    // A 241-character CNAB 240 first line with a trailing blank is read.
    BoletoTeste bt;
    EXPECT_EQ(lerRetorno(bt.boleto, arquivoRetorno({header240Retorno() + u' ', segmentoRetorno(QStringLiteral("T"), QStringLiteral("06"), QStringLiteral("1")),
                                      trailer240Retorno()})), QString());
    EXPECT_EQ(bt.boleto.ListadeBoletos().Count(), 1);
}

TEST(Retorno, AFailureChangesNothing)
{
    BoletoTeste bt;
    RIDOzBoleto &b = bt.boleto;
    // The header carries another date, 13/05/2024, so a file date stored before the details had
    // been read would show at the end.
    b.DataArquivo = Data(2020, 1, 1);
    QString ruim = detalhe400Retorno(QStringLiteral("06"), QStringLiteral("00000002"));
    ruim.replace(70, 8, QStringLiteral("        "));
    // A nosso número wider than the read's width: the setter's error, the line named, no title kept.
    b.Banco().BancoClass()->Perfil().TamanhoMaximoNossoNum = 8;
    // The override takes twelve characters from position 71 and ignores the declared width. For
    // the first detail these are 00000001 and four blanks, which pass; for the second they are
    // twelve digits, over the limit of eight.
    class BancoLargo : public RIDOzBancoClass {
    public:
        using RIDOzBancoClass::RIDOzBancoClass;
        QString DefineNossoNumeroRetorno(const QString &l, const LeituraRetorno &) const override { return l.mid(70, 12); }
    };
    b.Banco().setBancoClass(std::make_unique<BancoLargo>(&b.Banco(), DeclaracaoTeste()), 904);
    const QString msg = lerRetorno(b, arquivoRetorno({header400Retorno(), detalhe400Retorno(QStringLiteral("06"), QStringLiteral("00000001")),
                                        detalhe400Retorno(QStringLiteral("06"), QStringLiteral("123456789012")), trailer400Retorno()}));
    EXPECT_EQ(msg, QString::fromUtf8("Linha 3: Tamanho Máximo do Nosso Número é: 8"));
    // The first detail was read without error, and its title is dropped as well: a file gives its
    // titles whole or not at all.
    EXPECT_EQ(b.ListadeBoletos().Count(), 0);
    EXPECT_EQ(b.DataArquivo, Data(2020, 1, 1));
    EXPECT_EQ(b.LayoutRemessa, c400);
}

TEST(Retorno, FullWidthNossoNumero)
{
    // The read width is shortened to five while the bank's number keeps eight digits, so that a
    // cut number can be told from a full one.
    class BancoCurto : public RIDOzBancoClass {
    public:
        using RIDOzBancoClass::RIDOzBancoClass;
        int DefineTamanhoNossoNumeroRetorno() const override { return 5; }
    };
    BoletoTeste bt;
    bt.boleto.Banco().setBancoClass(std::make_unique<BancoCurto>(&bt.boleto.Banco(), DeclaracaoTeste()), 905);
    const QByteArray f = arquivoRetorno({header400Retorno(), detalhe400Retorno(QStringLiteral("06"), QStringLiteral("12345678")), trailer400Retorno()});
    ASSERT_EQ(lerRetorno(bt.boleto, f), QString());
    // Five characters of 12345678 give 12345, which is then filled with zeros on the left to
    // eight. With LerNossoNumeroCompleto on, the bank's short width is set aside and the eight
    // digits come through. The first title checked each time is that of the last read, since the
    // list starts over.
    EXPECT_EQ(bt.boleto.ListadeBoletos()[0]->NossoNumero(), "00012345");
    bt.boleto.LerNossoNumeroCompleto = true;
    ASSERT_EQ(lerRetorno(bt.boleto, f), QString());
    EXPECT_EQ(bt.boleto.ListadeBoletos()[0]->NossoNumero(), "12345678");
}

TEST(TabelaCodigos, LoaderAndLookups)
{
    // Gives the loader's message, or an empty text if the table was accepted, in which case the
    // contains below fails. Columns are separated by tabs and rows by line breaks.
    const auto recusa = [](const char *texto) -> QString {
        try {
            TabelaCodigos::Carregar(QStringLiteral("t"), QString::fromUtf8(texto));
        } catch (const ETabelaCodigos &e) {
            return e.Message();
        }
        return {};
    };
    EXPECT_TRUE(recusa("retorno\tcomum\t02\ttoRetornoInexistente\n").contains(QString::fromUtf8("ocorrência desconhecida"))) ;
    // 02 and 2 are the same key, so the second row is a repeat even though its text differs. The
    // message names the line where the repeat stands, not the first one.
    EXPECT_TRUE(recusa("retorno\tcomum\t02\ttoRetornoLiquidado\nretorno\tcomum\t2\ttoRetornoBaixado\n").contains("linha 2: chave repetida"));
    EXPECT_TRUE(recusa("retorno\tc500\t02\ttoRetornoLiquidado\n").contains("layout desconhecido"));
    EXPECT_TRUE(recusa("cores\tcomum\t02\tazul\n").contains("tipo de linha desconhecido"));
    // No function to find a parent is given here, so no name can be inherited.
    EXPECT_TRUE(recusa("herda\toutra\n").contains("tabela herdada desconhecida"));
    EXPECT_TRUE(recusa("retorno\tcomum\t02\n").contains("quatro colunas"));
    // A member belongs to one group at most; its place in two would leave the choice of motive
    // texts open.
    EXPECT_TRUE(recusa("grupo\tg\ttoRetornoLiquidado\ngrupo\th\ttoRetornoLiquidado\n").contains("chave repetida"));

    // The loader asks this function for the text of a table it inherits, by name. An empty answer
    // means there is no such table.
    const auto pai = [](const QString &nome) {
        return nome == QLatin1String("base") ? QString::fromUtf8(kTabelaTeste) : QString();
    };
    // The child's rows win over the inherited ones with the same key, and what it does not mention
    // stays. Here it changes the meaning of return code 06 and adds a text for 06 in one layout.
    const TabelaCodigos t = TabelaCodigos::Carregar(
        QStringLiteral("filha"),
        QStringLiteral("herda\tbase\nretorno\tcomum\t06\ttoRetornoLiquidadoParcialmente\ndescricao\tc400\t06\tPago em parte\n"), pai);
    // It starts true so that the false found after an unknown code must have been written by the
    // lookup.
    bool achou = true;
    EXPECT_EQ(t.CodOcorrenciaToTipo(c400, 6), toRetornoLiquidadoParcialmente);
    EXPECT_EQ(t.CodOcorrenciaToTipo(c400, 2), toRetornoRegistroConfirmado);
    // Code 17 exists in the 240 layout alone. The same number asked for in 400 is unknown and
    // gives the general occurrence, with the flag telling it from a code that really means that.
    EXPECT_EQ(t.CodOcorrenciaToTipo(c240, 17), toRetornoLiquidadoAposBaixaOuNaoRegistro);
    EXPECT_EQ(t.CodOcorrenciaToTipo(c400, 17, &achou), toRetornoOutrasOcorrencias);
    EXPECT_FALSE(achou);
    EXPECT_EQ(t.TipoOcorrenciaToCodRemessa(c400, toRemessaBaixar), "02");
    // Protest has a code in 240 but none in 400, where the default 01 is given. The opposite
    // direction has its default as well: the unknown code 55 reads as a registration.
    EXPECT_EQ(t.TipoOcorrenciaToCodRemessa(c400, toRemessaProtestar), "01");
    EXPECT_EQ(t.TipoOcorrenciaToCodRemessa(c240, toRemessaProtestar), "09");
    EXPECT_EQ(t.CodOcorrenciaToTipoRemessa(c400, 2), toRemessaBaixar);
    EXPECT_EQ(t.CodOcorrenciaToTipoRemessa(c400, 55), toRemessaRegistrar);
    // The text is found through the member's code. Liquidado still leads to 06, although the child
    // now reads 06 as a partial payment, and the c400 text comes first there; 240 has no text of
    // its own and keeps the inherited one.
    EXPECT_EQ(t.TipoOcorrenciaToDescricao(c400, toRetornoLiquidado), "Pago em parte");
    EXPECT_EQ(t.TipoOcorrenciaToDescricao(c240, toRetornoLiquidado), QString::fromUtf8("Liquidação"));
    // A member without a code of its own is not described by the default code's text.
    EXPECT_EQ(t.TipoOcorrenciaToDescricao(c400, toRetornoBaixado), QString());
    // A code of one digit is completed, 8 to 08. An unknown code takes the group's general text
    // when the group has one, as for refusals, and an empty text when there is none, as for
    // payments.
    EXPECT_EQ(t.Motivo(toRetornoRegistroRecusado, QStringLiteral("8")), QString::fromUtf8("Nosso número inválido"));
    EXPECT_EQ(t.Motivo(toRetornoRegistroRecusado, QStringLiteral("77")), QStringLiteral("Outros motivos"));
    EXPECT_EQ(t.Motivo(toRetornoLiquidado, QStringLiteral("77")), QString());
    EXPECT_EQ(t.Canal(c400, QStringLiteral("CX")), "Caixa");
    EXPECT_EQ(t.Canal(c400, QStringLiteral("ZZ")), QString());

    // "sem" drops an inherited row: the lookup falls to the default, and a key not inherited is refused.
    const TabelaCodigos sem = TabelaCodigos::Carregar(
        QStringLiteral("menor"), QStringLiteral("herda\tbase\nsem\tretorno\tcomum\t6\nsem\tremessa\tcomum\ttoRemessaBaixar\nsem\tmotivo\trejeicao\t8\n"), pai);
    EXPECT_EQ(sem.CodOcorrenciaToTipo(c400, 6, &achou), toRetornoOutrasOcorrencias);
    EXPECT_FALSE(achou);
    EXPECT_EQ(sem.CodOcorrenciaToTipo(c400, 2), toRetornoRegistroConfirmado);
    // With its own code gone, a write-off would be sent under the default 01 and no longer under
    // 02.
    EXPECT_EQ(sem.TipoOcorrenciaToCodRemessa(c400, toRemessaBaixar), "01");
    EXPECT_EQ(sem.Motivo(toRetornoRegistroRecusado, QStringLiteral("08")), QStringLiteral("Outros motivos"));
    // The same as recusa with the parent function passed, so that the inheritance succeeds and the
    // message comes from the row after it.
    const auto recusaHerdada = [&pai](const char *texto) -> QString {
        try {
            TabelaCodigos::Carregar(QStringLiteral("t"), QString::fromUtf8(texto), pai);
        } catch (const ETabelaCodigos &e) {
            return e.Message();
        }
        return {};
    };
    EXPECT_TRUE(recusaHerdada("herda\tbase\nsem\tretorno\tcomum\t55\n").contains(QString::fromUtf8("não herdada")));
    EXPECT_TRUE(recusaHerdada("herda\tbase\nsem\tcores\tcomum\t06\n").contains("pede tipo de linha"));
    // A member taken out of its inherited group reads the texts of a member in none; one never in a
    // group is refused.
    const TabelaCodigos semGrupo =
        TabelaCodigos::Carregar(QStringLiteral("menor"), QStringLiteral("herda\tbase\nsem\tgrupo\ttoRetornoRegistroRecusado\n"), pai);
    EXPECT_NE(semGrupo.Motivo(toRetornoRegistroRecusado, QStringLiteral("8")), t.Motivo(toRetornoRegistroRecusado, QStringLiteral("8")));
    // The member in no group is the yardstick: the next line shows that it has no group to be
    // taken from, and the removed member must now read the same text for code 8.
    EXPECT_EQ(semGrupo.Motivo(toRetornoRegistroRecusado, QStringLiteral("8")), t.Motivo(toRetornoEntradaEmCartorio, QStringLiteral("8")));
    EXPECT_TRUE(recusaHerdada("herda\tbase\nsem\tgrupo\ttoRetornoEntradaEmCartorio\n").contains("sem grupo herdado"));
}

}  // namespace

namespace {

TEST(TabelaCodigos, EveryEmbeddedTableLoads)
{
    // The tables are listed from the program's resources, so a new one is tested without being
    // named here. The check for an empty list keeps the loop from passing with nothing to load.
    const QStringList nomes = QDir(QStringLiteral(":/banking/tabelas")).entryList({QStringLiteral("*.tbl")});
    ASSERT_FALSE(nomes.isEmpty());
    // The extension is taken off because embedded tables are asked for by bare name. Loading also
    // checks the tables they inherit from.
    for (const QString &n : nomes) EXPECT_NO_THROW(TabelaCodigos::Embutida(QFileInfo(n).completeBaseName())) << n;
    EXPECT_EQ(TabelaCodigos::Base().Especie(c240, QStringLiteral("ns")), "16");
    EXPECT_THROW(TabelaCodigos::Embutida(QStringLiteral("nao-existe")), ETabelaCodigos);
}

TEST(Retorno, DeclaredSelectorFieldsAndMotives)
{
    auto d = std::make_shared<DeclaracaoBanco>(*DeclaracaoTeste());
    // The copied declaration has an entry for each layout; changing the 240 one leaves the other
    // as it was.
    for (LayoutBanco &l : d->layouts) {
        if (l.layout != c240) continue;
        // Segment Y is the bank's own and skipped; the motive codes are three characters at 214.
        l.seletor = [](const QString &linhaRetorno) {
            if (linhaRetorno.mid(13, 1) == QLatin1String("Y")) return TipoLinhaRetorno::Ignorar;
            return RIDOzBancoClass::SeletorGenerico(c240, linhaRetorno);
        };
        // Index 213 is position 214. The three characters A12 stay one code; the generic reader
        // would cut them in pairs. The hook adds code and text together, so that the two lists
        // keep the same length and order.
        l.motivos = [](const RIDOzBancoClass &, const QString &linhaRetorno, int, RIDOzTitulo &t) {
            t.MotivoRejeicaoComando << linhaRetorno.mid(213, 3);
            t.DescricaoMotivoRejeicaoComando << QStringLiteral("motivo do banco");
        };
        // Fifteen digits from position 78, in cents: 000000000015175 becomes 151.75. The value
        // goes to ValorPago, where the generic fields would also fill ValorRecebido, and that
        // difference is what the test checks.
        l.retornoComplemento = {{78, 15, LeituraCampo::Centavos, false,
                                 [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorPago = v.valor; }}};
    }
    BoletoTeste bt;
    bt.boleto.Banco().setBancoClass(std::make_unique<RIDOzBancoClass>(&bt.boleto.Banco(), d), 906);
    // The Y is placed between a T and its U, so the skipped line must not break the link: the
    // amount of the U still has to reach the title opened before it.
    const QString y = linhaRetorno(240, {{1, QStringLiteral("99900013")}, {14, QStringLiteral("Y")}, {78, QStringLiteral("999999999999999")}});
    ASSERT_EQ(lerRetorno(bt.boleto, arquivoRetorno({header240Retorno(), segmentoRetorno(QStringLiteral("T"), QStringLiteral("03"), QStringLiteral("1"), QStringLiteral("A12")),
                                      y, segmentoRetorno(QStringLiteral("U"), {}, {}), trailer240Retorno()})), QString());
    ASSERT_EQ(bt.boleto.ListadeBoletos().Count(), 1);
    const RIDOzTitulo &t = *bt.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("A12")});
    EXPECT_EQ(t.ValorPago, Valor("151.75"));
    EXPECT_TRUE(t.ValorRecebido.isZero()) << "the declared complement fields replace the generic ones";
}

}  // namespace

namespace {

TEST(Retorno, HooksDeclaredByNameAndLayout)
{
    auto d = std::make_shared<DeclaracaoBanco>(*DeclaracaoTeste());
    // The suffix limits the value to one layout. It is a position counted from 1, so 63 is index
    // 62 in the line changed below. The width after it has no suffix and applies to both layouts.
    d->inteiros.insert(QStringLiteral("DefinePosicaoNossoNumeroRetorno:c400"), 63);
    d->inteiros.insert(QStringLiteral("DefineTamanhoNossoNumeroRetorno"), 6);
    // The function takes index 199, which is position 200, where the test writes ABCDE in the 240
    // segment.
    d->provedoresLinha.insert(QStringLiteral("DefineSeuNumeroRetorno"),
                              [](const RIDOzBancoClass &, const QString &l) { return l.mid(199, 5); });
    BoletoTeste bt;
    bt.boleto.Banco().setBancoClass(std::make_unique<RIDOzBancoClass>(&bt.boleto.Banco(), d), 907);
    QString det = detalhe400Retorno(QStringLiteral("06"), QStringLiteral("00000001"));
    // The eight digits fill 63 to 70, just before the generic place at 71, which still holds
    // 00000001. A reader that ignored the declared position would return that number.
    det.replace(62, 8, QStringLiteral("12345678"));
    ASSERT_EQ(lerRetorno(bt.boleto, arquivoRetorno({header400Retorno(), det, trailer400Retorno()})), QString());
    // Six characters from 63 give 123456, filled with zeros to the bank's eight.
    EXPECT_EQ(bt.boleto.ListadeBoletos()[0]->NossoNumero(), "00123456");
    QString t = segmentoRetorno(QStringLiteral("T"), QStringLiteral("06"), QStringLiteral("87654321"));
    t.replace(199, 5, QStringLiteral("ABCDE"));
    ASSERT_EQ(lerRetorno(bt.boleto, arquivoRetorno({header240Retorno(), t, trailer240Retorno()})), QString());
    EXPECT_EQ(bt.boleto.ListadeBoletos()[0]->SeuNumero, "ABCDE");
    EXPECT_EQ(bt.boleto.ListadeBoletos()[0]->NossoNumero(), "00876543") << "46 in CNAB 240, six characters";
}

}  // namespace
