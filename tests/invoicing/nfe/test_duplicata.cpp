// The trade bills of a note on credit: one per instalment in the order of their keys, " - 1" to
// " - 3", the amounts in words kept; a note not on credit has none.

#include "gerencia_fixture.h"

#include "invoicing/nfe/duplicata_nfe.h"
#include "platform/report/modelo.h"

namespace {

// Builds the trade bills of one store's note through MontarDuplicatas and reads them back from the
// rendered document. The result carries either a report or a refusal text, so one test covers a
// note that is refused and one that is printed. The fixture supplies the database and the
// generated notes.
class GerenciaNFeDuplicata : public gerenciatest::Gerencia {};

TEST_F(GerenciaNFeDuplicata, UmaPorParcelaNaOrdemDasChaves)
{
    gerada(4111, 1, 81818181);
    gerada(4112, 1, 82828282);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET tipo = '1', valor_nota = 300 WHERE numero = 4111"), db);
    // The due dates run March, January, February on purpose: bills numbered by date would still
    // print 1 to 3, but in another order than the keys. The amounts add up to the note's 300.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota3 (numero, loja, vencimento, valor) VALUES "
                                       "(4111, 1, DATE '2027-03-10', 100), (4111, 1, DATE '2027-01-10', 150.5), "
                                       "(4111, 1, DATE '2027-02-10', 49.5)"),
                        db);

    const nfedesk::Duplicatas nao = nfedesk::MontarDuplicatas(db, nfedesk::LojaNFe{1}, 4112);
    EXPECT_FALSE(nao.relatorio);
    EXPECT_EQ(nao.recusa, QStringLiteral("Esta nota não é a prazo, impossivel gerar duplicata!"));

    const nfedesk::Duplicatas d = nfedesk::MontarDuplicatas(db, nfedesk::LojaNFe{1}, 4111);
    ASSERT_TRUE(d.relatorio) << qPrintable(d.recusa);
    const report::Documento doc = report::gerar(*d.relatorio);
    const QStringList textos = doc.textos();
    QStringList numeros;
    for (const QString &t : textos)
        if (t.startsWith(QStringLiteral("4111 - ")))
            numeros << t;
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("4111 - 1"), QStringLiteral("4111 - 2"), QStringLiteral("4111 - 3")}));
    EXPECT_EQ(doc.quantidadePaginas(), 3);
    EXPECT_TRUE(textos.contains(QStringLiteral("10/03/2027")));
    EXPECT_TRUE(textos.contains(QStringLiteral("ASSINATURA DO SACADO")));
    // The insert above left valor_escrito unset, and a NULL fails the <> '' test too, so a count
    // of 3 means the words were written to each instalment's row.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nota3 WHERE numero = 4111 AND valor_escrito <> ''"), {}, db)
                  .toInt(),
              3);
    EXPECT_TRUE(textos.contains(QStringLiteral("Cem Reais"))) << qPrintable(textos.join(QLatin1Char('|')));
}

} // namespace
