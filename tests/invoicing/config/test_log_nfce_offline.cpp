// The offline NFC-e log: the passes of both sides in status 2 while the pair is still there, seen
// once, the sale's items, the sale printed.
#include "apoio_config.h"

#include "invoicing/config/estacao/log_nfce_offline.h"
#include "support/imprime_qstring.h"

using namespace fiscalconfig;
using apoioconfig::sql;
using apoioconfig::valor;

TEST(LogNFCeOffline, PassagensComErroVistasUmaVez)
{
    sql(QStringLiteral("DELETE FROM log_vendas_nfce_off"));
    sql(QStringLiteral("DELETE FROM vendas_nfce_off"));
    // Pair 1: the offline side in error; pair 2: the side without answer in error; pair 3 moved on.
    sql(QStringLiteral("INSERT INTO vendas_nfce_off VALUES (901, 902, 1, 2), (903, 904, 2, 1), (905, 906, 5, 5)"));
    sql(QStringLiteral(
        "INSERT INTO log_vendas_nfce_off (id, numero_venda_sem_retorno, numero_venda_off, id_status_venda_sem_retorno, "
        "id_status_venda_off, data, log, visualizado) VALUES "
        "(1, NULL, 902, 1, 2, now() - interval '40 days', 'Rejeição 539', false), "
        "(2, 903, NULL, 2, 1, now(), 'Duplicidade', false), "
        "(3, NULL, 906, 1, 2, now(), 'antiga', false), "
        "(4, 903, NULL, 2, 1, now() - interval '40 days', 'vista antes', true)"));
    sql(QStringLiteral("DELETE FROM vendas2 WHERE numero IN (902, 903)"));
    sql(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, qtd, valor_total_rateado) VALUES "
                       "(902, 7, 'CAFE', 1, 9.5), (902, 8, 'ACUCAR', 2, 4.2)"));

    TLogNFCeOffline log(apoioconfig::db());
    const QDate hoje = QDate::currentDate();
    EXPECT_TRUE(log.Listar(QDate(), hoje).empty());
    std::vector<PassagemNFCeOffline> l = log.Listar(hoje.addDays(-1), hoje);
    // Unseen rows whatever their date; the one seen 40 days ago only inside the period.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].id, 1);
    EXPECT_EQ(l[0].vendaOffline, 902);
    EXPECT_EQ(l[0].textoOffline, QStringLiteral("COM ERRO PARA CORRIGIR"));
    EXPECT_EQ(l[0].textoSemRetorno, QStringLiteral(" "));
    EXPECT_EQ(l[1].id, 2);
    EXPECT_EQ(l[1].vendaSemRetorno, 903);
    EXPECT_EQ(log.Listar(hoje.addDays(-60), hoje).size(), 3u);

    const std::vector<QVariantMap> itens = log.Abrir(l[0]);
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0].value(QStringLiteral("nome_produto")).toString(), QStringLiteral("ACUCAR"));
    sql(QStringLiteral("UPDATE log_vendas_nfce_off SET data_visualizado = current_date - 3 WHERE id = 1"));
    log.Abrir(l[0]);  // seen already: its date stays
    EXPECT_EQ(valor(QStringLiteral("SELECT data_visualizado FROM log_vendas_nfce_off WHERE id = 1")).toDate(),
              hoje.addDays(-3));
    EXPECT_TRUE(valor(QStringLiteral("SELECT visualizado FROM log_vendas_nfce_off WHERE id = 1")).toBool());

    QList<int> impressas;
    EXPECT_TRUE(TLogNFCeOffline::Imprimir(l[1], [&](int n) { impressas << n; }));
    EXPECT_TRUE(TLogNFCeOffline::Imprimir(l[0], [&](int n) { impressas << n; }));
    EXPECT_FALSE(TLogNFCeOffline::Imprimir(PassagemNFCeOffline{}, [&](int n) { impressas << n; }));
    EXPECT_EQ(impressas, (QList<int>{903, 902}));
    EXPECT_EQ(TextoStatusNFCeOffline(3, true), QString());
    EXPECT_EQ(TextoStatusNFCeOffline(4, false), QStringLiteral("INUTILIZAR NFCE"));
}
