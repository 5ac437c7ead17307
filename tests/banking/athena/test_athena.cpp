// Athena issuing Bradesco's titles: Bradesco's slips and CNAB 240, its own CNAB 400 header and a
// 444-position detail with the invoice key, no message record; returns read as Bradesco's.
#include "banking/quadro_bradesco.h"

namespace {

using AthenaAthena = QuadroBradesco<cobBancoAthenaBradesco>;
using BradescoAthena = QuadroBradesco<cobBradesco>;

TEST(AthenaBoleto, FixtureAndIdentity)
{
    ConferirRegistrosDeclarados(*AthenaAthena().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("athena"));
    AthenaAthena x;
    EXPECT_EQ(x.b.Banco().Numero(), 237);
    EXPECT_EQ(x.b.Banco().Nome(), "BRADESCO");
}

TEST(AthenaRemessa, Cnab400Of444Positions)
{
    AthenaAthena x;
    BradescoAthena bradesco;
    x.lote();
    bradesco.lote();
    // The first title gets two invoices with different keys, so the check of positions 401 to 444
    // can tell which one was written.
    x.b.ListadeBoletos()[0]->CriarNFeNaLista()->ChaveNFe = QStringLiteral("35240511222333000181550010000001231000001234");
    x.b.ListadeBoletos()[0]->CriarNFeNaLista()->ChaveNFe = QStringLiteral("99999999999999999999999999999999999999999999");
    const QStringList l = LinhasRemessa(x.b, 17), b = LinhasRemessa(bradesco.b, 17);
    ASSERT_EQ(l.size(), 8) << "header, one record per title, trailer: no message record";
    // The expected text is 46 + 30 + 41 = 117 characters. Bradesco's own positions 47 to 76 sit
    // between the two literals, and the closing 0000017 is the number passed to LinhasRemessa.
    EXPECT_EQ(Pos(l[0], 1, 117), QStringLiteral("01REMESSA01COBRANCA       00000000000000987654") + Pos(b[0], 47, 30) +
                                     QStringLiteral("000ATHENABANCO    140524        MX0000017"));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(l[i].size(), 444) << i;
        EXPECT_EQ(Pos(l[i], 21, 17), QString(17, u'0')) << i;
        // The header is record 1, so the first detail carries 000002. The sequence keeps its place
        // at 395 to 400 and the invoice key follows it.
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(Pos(l[1], 401, 44), "35240511222333000181550010000001231000001234") << "the first invoice only";
    EXPECT_EQ(Pos(l[2], 401, 44), QString(44, u'0'));
    // Bradesco's detail at every other position (its record after the two of the first title).
    EXPECT_EQ(Pos(l[1], 1, 20) + Pos(l[1], 38, 357), Pos(b[1], 1, 20) + Pos(b[1], 38, 357));
    // The comparison joins 1 to 20 with 38 to 394: positions 21 to 37 are zeros here, and the
    // sequences at 395 differ because Bradesco writes more records.
    EXPECT_EQ(Pos(l[3], 1, 20) + Pos(l[3], 38, 357), Pos(b[4], 1, 20) + Pos(b[4], 38, 357));
    EXPECT_EQ(Pos(l[1], 335, 60).trimmed(), "PRIMEIRA LINHA");
    // The trailer stays at 1 + 393 + 6 = 400 characters, without the 44 extra ones of the details.
    EXPECT_EQ(l[7], QStringLiteral("9") + QString(393, u' ') + QStringLiteral("000008"));
    EXPECT_EQ(x.b.MontarRemessa(17), x.b.MontarRemessa(17));
}

TEST(AthenaRemessa, Cnab240AndReturnsAreBradescos)
{
    AthenaAthena x;
    BradescoAthena bradesco;
    x.b.LayoutRemessa = bradesco.b.LayoutRemessa = c240;
    x.lote();
    bradesco.lote();
    EXPECT_EQ(x.b.MontarRemessa(3), bradesco.b.MontarRemessa(3));
    for (const char *nome : {"retorno400.ret", "retorno240.ret"}) {
        const QByteArray r = LerBytes(CaminhoFixture(QStringLiteral("bradesco"), nome));
        RIDOzBoleto a, b;
        // Both components get the same beneficiary data and read the same bytes, so the collection
        // type is the one difference between them.
        for (RIDOzBoleto *c : {&a, &b}) {
            RIDOzCedente &ced = BoletoDoBanco(*c, c == &a ? cobBancoAthenaBradesco : cobBradesco);
            ced.setAgencia(QStringLiteral("1234"));
            ced.AgenciaDigito = QStringLiteral("5");
            ced.setConta(QStringLiteral("12345"));
            ced.ContaDigito = QStringLiteral("6");
            ced.CodigoCedente = QStringLiteral("4455667");
            ced.Convenio = QStringLiteral("4455667");
        }
        // An empty text means the file was read. Bradesco's own reading is asserted first because
        // it is the reference for the comparison.
        ASSERT_EQ(LerRetornoDe(b, r), QString()) << nome;
        ASSERT_EQ(LerRetornoDe(a, r), QString()) << nome;
        EXPECT_EQ(ResumoTitulos(a), ResumoTitulos(b)) << nome;
    }
}

}  // namespace
