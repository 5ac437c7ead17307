// Banco Daycoval (707): slips of the fixture (Itaú's carteiras for the digit), Pine's records with the
// bank's positions (eight digits of the nosso número, the layout version's variant, one invoice a
// record, the protest days), what its detail cannot carry refused, its file name, and the reader.
#include "banking/familia_pine.h"

#include <QTemporaryDir>

namespace {

// The bank under test with carteira 121 in place of the base's default 112. It can be built
// without arguments and exposes b, as the shared templates require: they create a fresh one for
// each variant or refusal, so no state passes between reads.
struct DaycovalX : FamiliaPine<cobDaycoval> {
    DaycovalX() : FamiliaPine(QStringLiteral("121")) {}
    // Clears the fines and interest that lote() sets, since this bank's detail refuses both and
    // the build would throw. The fine's code and date stay set; a zero percentage is enough for
    // the writer to accept them.
    void semEncargos()
    {
        for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
            b.ListadeBoletos()[i]->PercentualMulta = Decimal();
            b.ListadeBoletos()[i]->ValorMoraJuros = Currency();
        }
    }
};

TEST(DaycovalBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*DaycovalX().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("daycoval"));
}

TEST(DaycovalRemessa, MixedBatchByPosition)
{
    DaycovalX x;
    x.lote();
    const QStringList l = [&] { x.semEncargos(); return LinhasRemessa(x.b, 3); }();
    ASSERT_EQ(l.size(), 22);
    QString tipos;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        tipos += l[i].left(1);
    }
    // Title 1 gives 124, title 2 gives 12, title 3 gives 1444, title 4 gives 12 and seven 4s,
    // title 5 gives 12, between header and trailer: 1+3+2+4+9+2+1 = 22. So l[4], l[6] and l[10]
    // are the details of titles 2, 3 and 4. Title 3's guarantor adds no record here.
    EXPECT_EQ(tipos, "0124121444124444444129") << "each invoice in a record of its own";
    EXPECT_EQ(Pos(l[0], 77, 18), QStringLiteral("707BANCO DAYCOVAL "));
    const QString &a = l[1];
    // 25 + 8 + 37 + 3 = 73 columns: the nosso número fills 63-70, 71-107 stay blank and 108-110
    // hold 601. The layout variant further down changes 71-83 and 108.
    EXPECT_EQ(Pos(a, 38, 73), QStringLiteral("SEU-1").leftJustified(25) + QStringLiteral("00000001") + QString(37, u' ') + QStringLiteral("601"));
    EXPECT_EQ(Pos(a, 111, 10), QStringLiteral("NF-1").leftJustified(10));
    EXPECT_EQ(Pos(a, 140, 34), QStringLiteral("70700000") + QStringLiteral("01N3004240000") + QString(13, u'0'));
    EXPECT_EQ(Pos(a, 193, 26), QString(26, u'0'));
    EXPECT_EQ(Pos(a, 327, 8), "13010050");
    EXPECT_EQ(Pos(a, 392, 3), "000");
    // An invoice uses the 80 columns from position 2; the rest stays blank up to the sequence
    // number, 82 + 313 = 395.
    EXPECT_EQ(Pos(l[3], 2, 80).left(15).trimmed(), "1001");
    EXPECT_EQ(Pos(l[3], 82, 313), QString(313, u' '));
    EXPECT_EQ(Pos(l[4], 109, 2), "02");
    // Six digits of date, then thirteen of cents: 050524 is 5 May 2024 and 0000000001234 is 12.34.
    EXPECT_EQ(Pos(l[6], 174, 19), "0505240000000001234");
    EXPECT_EQ(Pos(l[10], 392, 2), "05") << "the protest days";
    // Message lines are 69 columns wide from position 3, so the fourth starts at 3 + 69 * 3 = 210
    // and ends at 278. Title 4 has six lines; the blanks at 279-394 show that the last two are
    // left out without an error.
    EXPECT_EQ(Pos(l[11], 3 + 69 * 3, 69).trimmed(), "LINHA 4") << "four lines at most";
    EXPECT_EQ(Pos(l[11], 279, 116), QString(116, u' '));
    ConferirRemessaRepetida(x, 3);

    // The layout version's variant: the number again at 71-83, "4" at 108.
    DaycovalX v;
    v.b.Banco().setLayoutVersaoLote(4);
    v.titulo("123", "1.00");
    const QString d4 = LinhasRemessa(v.b, 1)[1];
    EXPECT_EQ(Pos(d4, 63, 21), "00000123" "0000000000123");
    EXPECT_EQ(Pos(d4, 108, 1), "4");

    // What the detail cannot carry is refused, naming the title and the field.
    const struct { const char *caso; std::function<void(RIDOzTitulo &)> mudar; const char *mensagem; } casos[] = {
        {"multa", [](RIDOzTitulo &t) { t.PercentualMulta = Decimal::fromString(u"2"); }, "não recebe multa"},
        {"juros", [](RIDOzTitulo &t) { t.ValorMoraJuros = Valor("0.10"); }, "não recebe juros"},
        {"IOF", [](RIDOzTitulo &t) { t.ValorIOF = Valor("0.10"); }, "não recebe IOF"},
        {"abatimento", [](RIDOzTitulo &t) { t.ValorAbatimento = Valor("0.10"); }, "não recebe abatimento"},
        {"nove dígitos", [](RIDOzTitulo &t) { t.setNossoNumero(QStringLiteral("123456789")); }, "não cabe nas 8 posições"},
    };
    // Each case spoils one field of a valid title. NumeroDocumento was set before the change, so
    // the message must name NF-1 even when the nosso número has become 123456789.
    for (const auto &c : casos) {
        DaycovalX y;
        c.mudar(y.titulo("1", "1.00"));
        try {
            y.b.MontarRemessa(1);
            ADD_FAILURE() << c.caso;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << c.caso << ": " << e.Message();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("NF-1"))) << c.caso << ": " << e.Message();
        }
    }
}

TEST(DaycovalRemessa, FileNameByDayAndCounter)
{
    QTemporaryDir dir;
    DaycovalX x;
    x.b.DirArqRemessa = dir.path();
    x.titulo("1", "1.00");
    // Empty files that occupy the first two names, so the generator has to move on to counter 3.
    for (const char *n : {"2HQ14051.txt", "2HQ14052.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(QFileInfo(x.b.GerarRemessa(1)).fileName(), "2HQ14053.txt");
    x.b.PrefixArqRemessa = QStringLiteral("ABC");
    // The counter follows the names already in the folder, not the number passed in: argument 1
    // gave 3 above, and argument 2 gives 1 here because no ABC file exists yet.
    EXPECT_EQ(QFileInfo(x.b.GerarRemessa(2)).fileName(), "ABC14051.txt");
}

QByteArray retornoDaycoval() { return LerBytes(CaminhoFixture(QStringLiteral("daycoval"), "retorno400.ret")); }

TEST(DaycovalRetorno, Cnab400FixtureAndRefusals)
{
    ConferirVariantes<DaycovalX>(retornoDaycoval(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"), QStringLiteral("Linha 6: ocorrência 77 desconhecida")});
    DaycovalX x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoDaycoval()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001") << "eight digits from 63";
    EXPECT_EQ(l[0]->CaracTitulo, tcDiretaEspecial);
    EXPECT_EQ(l[0]->NossoNumeroCorrespondente.trimmed(), "1") << "95-107, the last digit of 86-95 its first";
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->Liquidacao.Banco, 341);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"14", "A1"}));
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    DaycovalX c;
    c.b.LerNossoNumeroCompleto = true;
    ASSERT_EQ(LerRetornoDe(c.b, retornoDaycoval()), QString());
    EXPECT_EQ(c.b.ListadeBoletos()[0]->NossoNumero(), "1200000001") << "ten digits from 86";
    // Trocar counts lines from 0 and positions from 1, and overwrites in place so later columns do
    // not move. A different CNPJ in the first title alone is enough to refuse the whole file.
    ConferirRecusas<DaycovalX>({
        {"outro banco", Trocar(retornoDaycoval(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(retornoDaycoval(), 0, 27, "99999"), "Código da Empresa do arquivo inválido."},
        {"outro CNPJ", Trocar(retornoDaycoval(), 1, 4, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    // Here the CNPJ changes at every title record, so the file agrees with itself about its
    // beneficiary.
    ConferirCedenteTomado<DaycovalX>(retornoDaycoval(), {
        {"outro código", Trocar(retornoDaycoval(), 0, 27, "99999"), "99999"},
        {"outro CNPJ", TrocarNosTitulos(retornoDaycoval(), 4, "11222333000262"), "CNPJ/CPF 11.222.333/0002-62"},
    });
}

TEST(DaycovalCodigos, OccurrencesAndCommands)
{
    DaycovalX x;
    const RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(22), toRetornoAlteracaoSeuNumero);
    // The mapping is not one to one: code 22 reads as this member, but its description carries 05.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoAlteracaoSeuNumero), "05 Campo Livre Alterado");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado), "02 Entrada Confirmada");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString()) << "a member without a code of its own";
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(10), toRemessaCancelarInstrucaoProtesto);
    // Two commands share code 10, and reading 10 gives the cancelling member, not this one.
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaNaoProtestar), "10");
}

}  // namespace
