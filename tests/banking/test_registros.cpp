// Slip records and their setters, enumerations, the bank registry, PIX payload and standard messages.
#include "bancoteste.h"

#include "banking/core/modelo/pix.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// The lookup ignores case, since the all-capitals name still finds 344, and gives -1 for an
// unknown or an empty name.
TEST(Enumeracoes, NamesAndOrdinals)
{
    // The totals are pinned because ordinals are used as plain numbers elsewhere, as in
    // setTipoCobranca(i). A member added in the middle would shift the ones after it; the last
    // ordinal below, 344, is the total less one.
    EXPECT_EQ(NomesEnum<RIDOzTipoOcorrencia>::total, 345);
    EXPECT_EQ(NomesEnum<RIDOzTipoCobranca>::total, 54);
    struct Caso { const char *nome; int ordinal; } casos[] = {
        {"toRemessaRegistrar", 0}, {"toRemessaHibrido", 90}, {"toRetornoAbatimentoCancelado", 91},
        {"toTipoOcorrenciaNenhum", 302}, {"TORETORNOALTERACAOQUANTIDADEPARCELA", 344},
        {"toRemessaPedidoDesagendamentoDebietoAutom", 63}, {"toRetornoIntensaoPagamento", 321},
        {"toRetornoExcusaoNegativacaoOutrosMotivos", 309}, {"naoExiste", -1}, {"", -1},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MembroPorNome<RIDOzTipoOcorrencia>(QString::fromLatin1(c.nome)), c.ordinal) << c.nome;
    EXPECT_EQ(NomeMembro(toRetornoLiquidado), "toRetornoLiquidado");
    EXPECT_EQ(static_cast<int>(toRetornoLiquidado), 205);
    EXPECT_EQ(MembroPorNome<RIDOzTipoCobranca>(u"cobBancoPine"), 32);
    EXPECT_EQ(MembroPorNome<RIDOzTipoCobranca>(u"cobbancoob"), 9);
    // The blank makes this another name: the lookup forgives case but not spacing.
    EXPECT_EQ(MembroPorNome<RIDOzTipoCobranca>(u"cobBanco Pine"), -1);
    // A value outside the enumeration gives an empty name, so the -1 of a failed lookup can be
    // passed back in without a check.
    EXPECT_EQ(NomeMembro(static_cast<RIDOzTipoCobranca>(-1)), "");
    EXPECT_EQ(DescricaoComandoRemessa(toRemessaNegativacaoSerasa), "Remessa Negativacao Serasa");
    // "SeuNumero" stays in one piece, so the text is not simply the member name broken at each
    // capital.
    EXPECT_EQ(DescricaoComandoRemessa(toRemessaAlterarSeuNumero), "Remessa Alterar SeuNumero");
}

// Walks the registry by position and compares what the facade reports after each switch with the
// row itself. That proves only agreement, so a second table repeats some rows as literals to catch
// a wrong value in the registry.
TEST(Registro, EveryMemberItsClassAndIdentity)
{
    const auto &reg = RegistroBancos();
    ASSERT_EQ(reg.size(), 54);
    RIDOzBoleto b;
    for (int i = 0; i < reg.size(); ++i) {
        const LinhaRegistroBanco &l = reg[i];
        // Position and ordinal must agree, because the loop index is handed to setTipoCobranca as
        // the member. This is an ASSERT since the comparisons after it would mean nothing on a
        // shifted row.
        ASSERT_EQ(static_cast<int>(l.membro), i);
        b.Banco().setTipoCobranca(i);
        // Fetched again in each round, after the switch: a change of member brings another bank
        // object, and a reference from an earlier round must not be used.
        const RIDOzBancoClass &banco = *b.Banco().BancoClass();
        EXPECT_EQ(banco.Perfil().Classe, QLatin1String(l.classe)) << i;
        EXPECT_EQ(b.Banco().Numero(), l.numero) << l.classe;
        EXPECT_EQ(b.Banco().Nome(), QString::fromUtf8(l.nome)) << l.classe;
        EXPECT_EQ(b.Banco().NumeroCorrespondente(), l.correspondente) << l.classe;
        EXPECT_EQ(b.Banco().TipoCobranca(), i);
    }
    // Both the bank's own number and the correspondent's are here, with 0 meaning no
    // correspondent. One row has a check digit of 10, so Digito is a number and cannot be assumed
    // to fill a single position.
    struct Caso { RIDOzTipoCobranca m; const char *classe; int numero, digito; const char *nome; int corr; } casos[] = {
        {cobNenhum, "RIDOzBancoClass", 0, 0, "Não definido", 0},
        {cobItau, "RIDOzBancoItau", 341, 7, "BANCO ITAU SA", 0},
        {cobBancoDaAmazonia, "RIDOzBancoAmazonia", 3, 5, "Banco da Amazônia", 0},
        {cobBradescoSICOOB, "RIDOzBancoBradescoSICOOB", 237, 2, "Bradesco", 756},
        {cobUniprime, "RIDOzUniprime", 99, 10, "Uniprime", 0},
        {cobBancoDoBrasilWS, "RIDOzBancoBrasil", 1, 9, "Banco do Brasil", 0},
        {cobBancoCresol, "RIDOzBancoCresol", 133, 3, "Cresol", 0},
        {cobBancoSofisaItau, "RIDOzBancoSofisaItau", 341, 7, "BANCO SOFISA SA", 637},
        {cobBancoAthenaBradesco, "RIDOzBancoAthenaBradesco", 237, 2, "BRADESCO", 0},
    };
    for (const Caso &c : casos) {
        b.Banco().setTipoCobranca(c.m);
        EXPECT_EQ(b.Banco().BancoClass()->Perfil().Classe, QLatin1String(c.classe));
        EXPECT_EQ(b.Banco().Numero(), c.numero) << c.classe;
        EXPECT_EQ(b.Banco().Digito(), c.digito) << c.classe;
        EXPECT_EQ(b.Banco().Nome(), QString::fromUtf8(c.nome)) << c.classe;
        EXPECT_EQ(b.Banco().NumeroCorrespondente(), c.corr) << c.classe;
    }
    // An unknown name gives -1: the bare class, read back as -1.
    b.Banco().setTipoCobranca(MembroPorNome<RIDOzTipoCobranca>(u"cobBancoQueNaoExiste"));
    // The value read back stays -1 and is not turned into an ordinal of the registry, so a caller
    // can still see that the lookup failed.
    EXPECT_EQ(b.Banco().TipoCobranca(), -1);
    EXPECT_EQ(b.Banco().Numero(), 0);
    EXPECT_EQ(b.Banco().BancoClass()->Perfil().Classe, "RIDOzBancoClass");
}

// Values set through the facade are kept in the current bank object and go when the member
// changes. LocalPagamento behaves differently: its default follows the bank's name, while a text
// set by hand survives the switch.
TEST(Registro, FacadeValuesLiveWithTheBankObject)
{
    RIDOzBoleto b;
    b.Banco().setTipoCobranca(cobBancoDoBrasil);
    // Kept to compare addresses while the member stays the same; it is not used after the switch
    // to another member.
    const RIDOzBancoClass *antes = b.Banco().BancoClass();
    b.Banco().setLayoutVersaoArquivo(87);
    b.Banco().setTipoCobranca(cobBancoDoBrasil);  // the same member: nothing happens
    EXPECT_EQ(b.Banco().BancoClass(), antes);
    EXPECT_EQ(b.Banco().LayoutVersaoArquivo(), 87);
    b.Banco().setTipoCobranca(cobBancoDoBrasilAPI);
    // Back to 0 although both members are served for the same bank number: the 87 belonged to the
    // object that was replaced.
    EXPECT_EQ(b.Banco().LayoutVersaoArquivo(), 0);
    EXPECT_EQ(b.Banco().Nome(), "Banco do Brasil");

    b.Banco().setTipoCobranca(cobItau);
    // No text has been set yet, so the default is built from the name of the bank now selected and
    // changes again with the next switch.
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do BANCO ITAU SA");
    b.Banco().setTipoCobranca(cobBradesco);
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do BRADESCO");
    b.Banco().setLocalPagamento(QStringLiteral("Em qualquer banco   "));
    b.Banco().setTipoCobranca(cobItau);
    // The trailing blanks are trimmed when the text is set, and the new bank's default does not
    // replace it.
    EXPECT_EQ(b.Banco().LocalPagamento(), "Em qualquer banco");
}

// Most of these numbers are looked up with an empty carteira, but 637 and 643 stand for more than
// one member and need the carteira to choose between them.
TEST(Registro, BankNumberToMember)
{
    // For 643, " 9" and "10" lead to different members, and the leading blank does not stop the
    // conversion to a number. Three numbers, 8, 33 and 353, lead to one member.
    struct Caso { int numero; const char *carteira; RIDOzTipoCobranca m; } casos[] = {
        {1, "", cobBancoDoBrasil}, {8, "", cobSantander}, {33, "", cobSantander}, {353, "", cobSantander},
        {77, "", cobBancoInter}, {104, "", cobCaixaEconomica}, {237, "", cobBradesco}, {341, "", cobItau},
        {637, "109", cobBancoSofisaItau}, {637, "110", cobBancoSofisaSantander}, {643, " 9", cobBancoPineBradesco},
        {643, "10", cobBancoPine}, {748, "", cobSicred}, {756, "", cobBancoob}, {4, "", cobBancoDoNordeste},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RIDOzBoleto::GetTipoCobranca(c.numero, QString::fromLatin1(c.carteira)), c.m) << c.numero;
    // For such a number an empty or non-numeric carteira is an error of conversion; no member is
    // picked by default.
    EXPECT_THROW(RIDOzBoleto::GetTipoCobranca(643, QString()), EConvertError);
    EXPECT_THROW(RIDOzBoleto::GetTipoCobranca(637, QStringLiteral("AB")), EConvertError);
    try {
        RIDOzBoleto::GetTipoCobranca(999);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 999"));
    }
}

// The setters normalise what they are given to the bank's widths, and a value they refuse leaves
// the earlier one in place. The bank comes from the fixture, with a nosso número of 8 digits and a
// carteira of 2.
TEST(Titulo, SettersKeepTheModel)
{
    BoletoTeste bt;
    RIDOzTitulo &t = *bt.boleto.CriarTituloNaLista();
    EXPECT_EQ(t.EspecieDoc, "DM");
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRemessaRegistrar);
    EXPECT_EQ(t.CodigoGeracao(), "2");
    EXPECT_EQ(t.LocalPagamento, "Pagar preferencialmente nas agencias do Banco Teste");
    // Comparing with a literal works because the fixture runs on a fixed clock, 14 May 2024 at
    // 10:20:30.
    EXPECT_EQ(t.DataProcessamento, TDateTime::encodeDateTime(2024, 5, 14, 10, 20, 30));

    t.setNossoNumero(QStringLiteral("12.345"));
    // The point is dropped before padding: "12.345" becomes 12345 and then 00012345.
    EXPECT_EQ(t.NossoNumero(), "00012345");
    EXPECT_THROW(t.setNossoNumero(QStringLiteral("123456789")), Exception);
    // Nine digits do not fit in eight. The setter must throw before it stores, so the number from
    // the earlier call is still there.
    EXPECT_EQ(t.NossoNumero(), "00012345");
    t.setNossoNumero(QString());
    // An empty number is not refused; it is padded like any other and gives eight zeros.
    EXPECT_EQ(t.NossoNumero(), "00000000");

    // A numeric carteira is cut to its first two digits or padded to two, so "109" gives "10" and
    // " 9" gives "09". Text such as "1A" is kept, and "0" and the empty string are left without
    // padding.
    struct Carteira { const char *em, *sai; } carteiras[] = {{"109", "10"}, {" 9", "09"}, {"1A", "1A"}, {"0", "0"}, {"", ""}};
    for (const Carteira &c : carteiras) {
        t.setCarteira(QString::fromLatin1(c.em));
        EXPECT_EQ(t.Carteira(), QLatin1String(c.sai)) << c.em;
    }
    t.setCodigoMora(QStringLiteral("1"));
    EXPECT_THROW(t.setCodigoMora(QStringLiteral("3")), Exception);
    EXPECT_THROW(t.setCodigoMora(QString()), Exception);
    // Neither refused value, not even the empty one, has cleared the code set first.
    EXPECT_EQ(t.CodigoMora(), "1");
    EXPECT_THROW(t.setCodigoGeracao(QStringLiteral("A")), Exception);
    EXPECT_EQ(t.CodigoGeracao(), "2");

    // An exact half goes to the even cent: 10.005 falls to 10.00 and 10.015 rises to 10.02.
    // Anything past the half goes up, as 10.0051 does to 10.01.
    struct Abnt { const char *em, *sai; } abnt[] = {{"10.005", "10.00"}, {"10.015", "10.02"}, {"10.0051", "10.01"}, {"0.125", "0.12"}};
    for (const Abnt &a : abnt) {
        t.setValorDocumento(Valor(a.em));
        // Four decimals are printed so that the "00" at the end proves the value was rounded when
        // stored, not just when shown.
        EXPECT_EQ(t.ValorDocumento().toString(4), QString::fromLatin1(a.sai) + QStringLiteral("00")) << a.em;
    }

    // The bare class has carteira width 0: a numeric carteira becomes empty.
    RIDOzBoleto nu;
    RIDOzTitulo &t2 = *nu.CriarTituloNaLista();
    t2.setCarteira(QStringLiteral("109"));
    EXPECT_EQ(t2.Carteira(), "");
}

// Days and date are two views of one deadline. Setting the days moves the date, setting the date
// recounts the days, and a change of day type or due date recalculates whichever of the two
// depends on it.
TEST(Titulo, ProtestOverWorkingDays)
{
    BoletoTeste bt;
    RIDOzTitulo &t = *bt.boleto.CriarTituloNaLista();
    t.setVencimento(Data(2024, 3, 1));  // a Friday
    t.setTipoDiasProtesto(diUteis);
    t.setDiasDeProtesto(3);
    // Saturday and Sunday are skipped: the three working days after Friday the 1st are the 4th,
    // 5th and 6th.
    EXPECT_EQ(t.DataProtesto(), Data(2024, 3, 6));
    t.setTipoDiasProtesto(diCorridos);
    // Only the type has changed; the 3 days are kept and now counted straight through the weekend,
    // which gives the 4th.
    EXPECT_EQ(t.DataProtesto(), Data(2024, 3, 4));
    t.setTipoDiasProtesto(diUteis);
    t.setDataProtesto(Data(2024, 3, 9));  // Saturday -> Monday the 11th, 6 working days after the 1st
    EXPECT_EQ(t.DataProtesto(), Data(2024, 3, 11));
    EXPECT_EQ(t.DiasDeProtesto(), 6);

    // Set before the due date: filled in when the due date comes.
    RIDOzTitulo &u = *bt.boleto.CriarTituloNaLista();
    u.setDiasDeNegativacao(10);
    // Without a due date there is nothing to count from, so the date stays zero while the 10 days
    // are remembered.
    EXPECT_TRUE(u.DataNegativacao().isZero());
    u.setVencimento(Data(2024, 3, 1));
    EXPECT_EQ(u.DataNegativacao(), Data(2024, 3, 11));
    u.setVencimento(Data(2024, 3, 5));
    // Once the date exists, it is the fixed side. Moving the due date to the 5th leaves the 11th
    // in place and shortens the count from 10 days to 6.
    EXPECT_EQ(u.DiasDeNegativacao(), 6);
}

// Adds nothing to its base; it is there to give the boleto an engine whose LayOut the instalment
// setters can read.
class MotorImpressaoNuloRegistros : public RIDOzBoletoFCClass {};

// Under lCarne the instalment may never exceed the total, and both setters guard this from their
// own side. Other layouts, here lPadrao, do not have the rule.
TEST(Titulo, InstalmentsOfABooklet)
{
    BoletoTeste bt;
    MotorImpressaoNuloRegistros motor;
    motor.LayOut = lCarne;
    bt.boleto.setVIRaBoletoFC(&motor);
    RIDOzTitulo &t = *bt.boleto.CriarTituloNaLista();
    // The total goes first, because the instalment is checked against it.
    t.setTotalParcelas(3);
    t.setParcela(3);
    EXPECT_THROW(t.setParcela(4), Exception);
    EXPECT_EQ(t.Parcela(), 3);
    // A total of 2 would fall below the current instalment 3, so it is refused just like an
    // instalment above the total.
    EXPECT_THROW(t.setTotalParcelas(2), Exception);
    motor.LayOut = lPadrao;
    t.setParcela(9);
    EXPECT_EQ(t.Parcela(), 9);
}

// A wrong document is refused at once, but an account that is too long is kept until the
// remittance is written. Padding to the bank's widths, 4 for the agency and 8 for the account,
// applies to values that fit.
TEST(Cedente, DocumentAgencyAccount)
{
    BoletoTeste bt;
    RIDOzCedente &c = bt.boleto.Cedente();
    EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");
    EXPECT_EQ(c.Agencia(), "0123");
    EXPECT_EQ(c.Conta(), "00004567");
    // Only the last check digit differs from the valid number, so this exercises the checksum and
    // not the length.
    EXPECT_THROW(c.setCNPJCPF(QStringLiteral("11.222.333/0001-82")), Exception);
    EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");
    // Set before the number, since a CPF has 11 digits and its own check digits, unlike the 14 of
    // a CNPJ.
    c.setTipoInscricao(pFisica);
    c.setCNPJCPF(QStringLiteral("529.982.247-25"));
    EXPECT_EQ(c.CNPJCPF(), "529.982.247-25");
    c.setCNPJCPF(QString());
    EXPECT_EQ(c.CNPJCPF(), "");
    // An account longer than the bank's width is kept as typed and refused where it is written.
    c.setConta(QStringLiteral("123456789012"));
    EXPECT_EQ(c.Conta(), "123456789012");
    // A remittance without titles is refused for that reason alone, so one is needed to reach the
    // account check.
    bt.titulo();
    try {
        bt.boleto.MontarRemessa(1);
        ADD_FAILURE() << "remessa aceita";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("\"123456789012\" do campo conta do beneficiário não cabe nas 8 posições")))
            << e.Message();
    }
    c.setConta(QStringLiteral("00012345678"));
    // Only leading zeros are dropped to make the account fit: eleven characters become the eight
    // significant digits. "123456789012" has no zeros to give up and stays whole.
    EXPECT_EQ(c.Conta(), "12345678");
    c.setAgencia(QStringLiteral("AG-1"));
    EXPECT_EQ(c.Agencia(), "AG-1");
}

TEST(Titulo, WebReturnAndQrCode)
{
    BoletoTeste bt;
    RIDOzTitulo &t = *bt.boleto.CriarTituloNaLista();
    EXPECT_TRUE(t.RetornoWeb().DadosRet.TituloRet.emv.isEmpty());
    EXPECT_TRUE(t.QrCode().emv.isEmpty());
    // The title alone accounts for this 1. The record created next goes to another list, which is
    // why ListaConsultaRetornoWeb then holds 1 and not 2.
    EXPECT_EQ(bt.boleto.TotalListaRetornoWeb(), 1);
    bt.boleto.CriarRetornoWebNaLista();
    EXPECT_EQ(bt.boleto.ListaConsultaRetornoWeb().Count(), 1);
}

// The payload is a run of fields, each a two-digit tag, a two-digit length and the value, closed
// by a CRC over all that precedes it. The CRC is compared with one calculated by Python, so an
// error shared by builder and test cannot hide.
TEST(Pix, PayloadAndCrcAgainstPython)
{
    BoletoTeste bt;
    bt.boleto.Cedente().Cidade = QStringLiteral("São Paulo");
    bt.boleto.Cedente().CEP = QStringLiteral("01310-100");
    RIDOzTitulo &t = bt.titulo();
    EXPECT_THROW(t.QrCode().PIXQRCodeDinamico(QString(), QStringLiteral("tx"), t), Exception);
    t.QrCode().PIXQRCodeDinamico(QStringLiteral("https://pix.banco.com.br/qr/v2/abc123"), QStringLiteral("TX1"), t);
    const QString emv = t.QrCode().emv;
    EXPECT_TRUE(emv.startsWith("000201010212")) << emv;
    EXPECT_TRUE(emv.contains("2550pix.banco.com.br/qr/v2/abc123") || emv.contains("pix.banco.com.br/qr/v2/abc123")) << emv;
    // Tag 59, length 21, then the name with its accents removed. The length must be that of the
    // text as written, or a reader would look for the next tag in the wrong place.
    EXPECT_TRUE(emv.contains("5921Padaria Sao Joao Ltda")) << emv;
    EXPECT_TRUE(emv.contains("6009Sao Paulo")) << emv;
    // Tag 61, length 08: the hyphen of 01310-100 is taken out before the length is counted.
    EXPECT_TRUE(emv.contains("610801310100")) << emv;
    EXPECT_EQ(t.QrCode().txId, "TX1");

    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // GTEST_SKIP returns from the test at once, so without python3 the assertions above have
    // counted and those below do not run.
    if (python.isEmpty()) GTEST_SKIP() << "python3 ausente";
    // The last four characters are the CRC itself. Its tag and length, just before them, belong to
    // the data it covers and stay in.
    const QByteArray corpo = emv.left(emv.size() - 4).toLatin1();
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import binascii,sys; print('%04X' % binascii.crc_hqx(sys.stdin.buffer.read(), 0xFFFF))")});
    p.write(corpo);
    // Python reads to the end of its input; unless the channel is closed it waits for more and
    // waitForFinished times out.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), emv.right(4));
    // The usual check value of this CRC, polynomial 0x1021 starting from 0xFFFF, for the digits 1
    // to 9.
    EXPECT_EQ(CrcBRCode("123456789"), 0x29B1);

    // The builder refuses invalid data instead of writing it.
    bt.boleto.Cedente().Nome = QStringLiteral("Um nome de beneficiário comprido demais");
    // The name has 39 characters, past the 25 of the EMV merchant name field. The call must throw
    // and not cut it.
    EXPECT_THROW(t.QrCode().PIXQRCodeDinamico(QStringLiteral("a.b/c"), QStringLiteral("x"), t), Exception);
    bt.boleto.Cedente().Nome.clear();
    EXPECT_THROW(t.QrCode().PIXQRCodeDinamico(QStringLiteral("a.b/c"), QStringLiteral("x"), t), Exception);
}

// The texts depend on how each date stands to the due date, 10 May 2024 in the fixture, and on
// flags that decide whether a number is an amount or a percentage. Steps reuse one title, so a
// field set early still holds further down.
TEST(Mensagens, StandardTexts)
{
    BoletoTeste bt;
    RIDOzBoleto &b = bt.boleto;
    RIDOzTitulo &t = bt.titulo();
    t.ValorMoraJuros = Valor("0.50");
    t.DataMoraJuros = t.Vencimento();
    EXPECT_EQ(b.GerarMensagemPadraoJuros(t), QString::fromUtf8("Cobrar juros de R$ 0,50 por dia de atraso para pagamento após o vencimento."));
    // A zero date gives the same words as a date equal to the due date; only a later one is
    // printed, as with the 15th below.
    t.DataMoraJuros = TDateTime();
    EXPECT_EQ(b.GerarMensagemPadraoJuros(t), QString::fromUtf8("Cobrar juros de R$ 0,50 por dia de atraso para pagamento após o vencimento."));
    t.DataMoraJuros = Data(2024, 5, 15);
    // The code changes how the same field is read: 2.5 is now a monthly percentage and is printed
    // without R$.
    t.CodigoMoraJuros = cjTaxaMensal;
    t.ValorMoraJuros = Valor("2.5");
    EXPECT_EQ(b.GerarMensagemPadraoJuros(t), QString::fromUtf8("Cobrar juros de 2,5% ao mês de atraso para pagamento a partir de 15/05/2024."));

    t.DataLimitePagto = Data(2024, 5, 20);
    // The limit is told as a number of days from the due date, the 20th less the 10th. When the
    // two are equal the count would be 0, and the wording changes.
    EXPECT_EQ(b.GerarMensagemPadraoDataLimitePagamento(t), QString::fromUtf8("Não Receber após 10 dias"));
    t.DataLimitePagto = Data(2024, 5, 10);
    EXPECT_EQ(b.GerarMensagemPadraoDataLimitePagamento(t), QString::fromUtf8("Não Receber após o Vencimento"));

    t.PercentualMulta = Decimal::fromString(u"2");
    // Here 2 is a percentage, and the text shows the amount it makes of the title's value.
    EXPECT_EQ(b.GerarMensagemPadraoMulta(t), QString::fromUtf8("Cobrar multa de R$3,02 para pagamento após o vencimento."));
    // From here PercentualMulta is read as an amount in reais, so 1234.5 is printed as it is, with
    // the Brazilian separators.
    t.MultaValorFixo = true;
    t.PercentualMulta = Decimal::fromString(u"1234.5");
    t.DataMulta = Data(2024, 5, 12);
    EXPECT_EQ(b.GerarMensagemPadraoMulta(t), QString::fromUtf8("Cobrar multa de R$1.234,50 para pagamento a partir de 12/05/2024."));

    // The 10 is a percentage because of the discount type; the text shows the amount it comes to.
    EXPECT_EQ(b.GerarMensagemPadraoDesconto(tdPercentualAteDataInformada, t, Valor("10"), Data(2024, 5, 5)),
              QString::fromUtf8("Conceder desconto de R$ 15,08 para pagamento até 05/05/2024"));
    EXPECT_EQ(b.GerarMensagemPadraoDesconto(tdValorAntecipacaoDiaUtil, t, Valor("1"), TDateTime()),
              QString::fromUtf8("Conceder desconto de R$ 1,00 por dia de antecipaçao útil."));
    t.ValorAbatimento = Valor("1234.5");
    EXPECT_EQ(b.GerarMensagemPadraoAbatimento(t), "Conceder abatimento de R$ 1.234,50");

    t.setTipoDiasProtesto(diUteis);
    t.setDiasDeProtesto(0);
    // With zero days the text speaks of the first working day after the due date instead of
    // printing a 0.
    EXPECT_EQ(b.GerarMensagemPadraoProtesto(t), QString::fromUtf8("Protestar no 1º dia útil após o vencimento"));
    t.setTipoDiasNegativacao(diCorridos);
    t.setDiasDeNegativacao(30);
    EXPECT_EQ(b.GerarMensagemPadraoNegativacao(t), QString::fromUtf8("Negativar em 30 dias corridos após o vencimento"));

    RIDOzTitulo &u = bt.titulo(QStringLiteral("5"));
    u.ValorDesconto = Valor("5");
    u.TipoDesconto = tdValorFixoAteDataInformada;
    QStringList linhas;
    b.AdicionarMensagensPadroes(u, linhas);
    EXPECT_EQ(linhas, QStringList{QString()});
    b.ImprimirMensagemPadrao = false;
    // Emptied so that the blank line left by the first call cannot be taken for output of the
    // second. With the flag off not even that line is added.
    linhas.clear();
    b.AdicionarMensagensPadroes(u, linhas);
    EXPECT_TRUE(linhas.isEmpty());
}

TEST(Base, CodesOfTheBareClass)
{
    BoletoTeste bt;
    RIDOzBoleto nu;
    const RIDOzBancoClass &base = *nu.Banco().BancoClass();
    EXPECT_EQ(base.TipoOcorrenciaToCodRemessa(toRemessaBaixar), "01");
    EXPECT_EQ(base.CodOcorrenciaToTipo(6), toRemessaRegistrar);
    RIDOzTitulo &t = *nu.CriarTituloNaLista();
    t.setVencimento(Data(2024, 1, 10));
    t.setDataProtesto(Data(2024, 1, 15));
    // No instruction is typed, so the code is 06, followed by the days from the 10th to the 15th
    // as two digits.
    EXPECT_EQ(base.InstrucoesProtesto(t), "0605");
    t.setDataProtesto(TDateTime());
    t.Instrucao1 = QStringLiteral("9");
    t.Instrucao2 = QStringLiteral("1");
    // Without a protest date the two typed instructions are used, each padded to two digits.
    EXPECT_EQ(base.InstrucoesProtesto(t), "0901");
    t.setDataProtesto(Data(2024, 4, 18));
    // With a date again, the typed 9 takes the place of the 06 and the days that of the second
    // instruction. From 10 January to 18 April 2024 there are 99 days, the most that two digits
    // hold.
    EXPECT_EQ(base.InstrucoesProtesto(t), "0999");
    t.setDataProtesto(Data(2024, 5, 19));  // 130 days do not fit the two digits: refused, not "13"
    try {
        base.InstrucoesProtesto(t);
        FAIL();
    } catch (const ERegistroCnab &e) {
        EXPECT_TRUE(e.Message().contains("130 dias")) << e.what();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("Título 1"))) << e.what();
    }

    t.EspecieDoc = QStringLiteral("dm");
    // The kind is recognised in lower case too. Its code depends on the layout: 01 here, 02 once
    // c240 is set.
    EXPECT_EQ(base.DefineEspecieDoc(t), "01");
    nu.LayoutRemessa = c240;
    EXPECT_EQ(base.DefineEspecieDoc(t), "02");
    t.EspecieDoc = QStringLiteral("XYZ");
    // An unknown kind becomes 99 in c240, while c400 passes on the text as typed.
    EXPECT_EQ(base.DefineEspecieDoc(t), "99");
    nu.LayoutRemessa = c400;
    EXPECT_EQ(base.DefineEspecieDoc(t), "XYZ");

    t.ValorMoraJuros = Valor("1.2349");
    EXPECT_EQ(base.FormatarMoraJurosRemessa(13, t), "0000000000123");
    t.PercentualMulta = Decimal::fromString(u"2");
    // There is a fine but no date for it, so the day after the due date of 10 January is used.
    EXPECT_EQ(base.DefineDataMulta(t, QStringLiteral("ddmmyyyy")), "11012024");
    t.PercentualMulta = Decimal();
    // Without a fine the field is filled with zeros, as many as the date mask has letters.
    EXPECT_EQ(base.DefineDataMulta(t, QStringLiteral("ddmmyy")), "000000");
    EXPECT_EQ(base.MontaInstrucoesCNAB400(t, 1), "");
    nu.Cedente().ContaDigito = QStringLiteral("1X");
    EXPECT_EQ(base.DefineCampoDigitoConta(), "1");
    EXPECT_EQ(base.DefineCampoDigitoAgenciaConta(), "X");
    // The two characters of ContaDigito are split when asked for, into "1" and "X". The result
    // must not be written back to the beneficiary, or writing a remittance would alter its input.
    EXPECT_EQ(nu.Cedente().DigitoVerificadorAgenciaConta, "");
}

}  // namespace
