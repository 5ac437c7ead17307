// Clones the test template (QVR_TEST_TEMPLATE on the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD) into a database of its own, dropped at the end, and prints:
//  - AtualizaValores of a 990-item note after one item's value changed (best of a few runs), beside
//    the floor: the bare select of the same item columns through libpq, and the ratio;
//  - the round trips of AtualizaValores on notes of 10 and of 990 items (the same number);
//  - the item rows it wrote (only the changed ones).

#include "apoio/apoio_bench.h"
#include "invoicing/emissao/nota_nfe.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>

namespace {

// Nova creates the note, the items go straight into nota2 by SQL, and one AtualizaValores settles
// them before the note is handed back, so a later call finds only what the caller changed since.
std::unique_ptr<nfeemissao::NotaNFe> notaBenchNFe(QSqlDatabase db, int itens)
{
    nfeemissao::ContextoEmissaoNFe c;
    c.parametros.regimeCrt = 2;
    auto n = std::make_unique<nfeemissao::NotaNFe>(db, std::move(c));
    n->Nova();
    // The keys continue from the highest pk in the table, so the second note's items don't collide
    // with the first's. The moduli mix the tax cases: item 10 gets cst_icms '40' (position 1 + 10
    // % 7 = 4), cst_ipi '50', calculation type 'U', a total of 15.00 and valor_icms 2.70.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota2 (pk, numero, loja, codigo_produto, p_s, cst_icms, cst_ipi, ipi_tipo_calculo, "
                                       "valor_total, base_icms, valor_icms, base_subs, valor_subs, valor_ipi, ipi_qtd_un_padrao, "
                                       "ipi_valor_un, qtd) SELECT (SELECT COALESCE(MAX(pk), 0) FROM nota2) + g, :pN, 1, g, 'P', "
                                       "(ARRAY['00','10','20','40','51','70','90'])[1 + g % 7], CASE WHEN g % 5 = 0 THEN '50' ELSE '53' END, "
                                       "CASE WHEN g % 10 = 0 THEN 'U' ELSE 'P' END, g * 1.5, g * 1.5, g * 0.27, 0, 0, 0, 2, 0.35, 1 "
                                       "FROM generate_series(1, :pQ) g"),
                        {{QStringLiteral(":pN"), n->Numero()}, {QStringLiteral(":pQ"), itens}}, db);
    n->AtualizaValores();
    return n;
}

// PostgreSQL keeps this view for the current transaction alone, so two readings can be subtracted
// only when both are taken inside the same open transaction. It counts row updates, not distinct
// rows.
int linhasEscritasBenchNFe(QSqlDatabase db)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT n_tup_upd FROM pg_stat_xact_user_tables WHERE relname = 'nota2'"), {}, db).toInt();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The process id keeps runs going on at the same time from claiming the same database name.
    const QString banco = QStringLiteral("bench_nfe_emissao_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                .arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"))),
                            adm);
    }
    {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        auto pequena = notaBenchNFe(db, 10);
        auto grande = notaBenchNFe(db, 990);
        // The text is built once, outside the loop, so its formatting is not part of the floor's
        // time.
        const QByteArray selecao = QStringLiteral("SELECT pk, p_s, codigo_produto IS NOT NULL, cst_icms, cst_ipi, ipi_tipo_calculo, "
                                                  "valor_total, base_icms, valor_icms, vdif, base_subs, valor_subs, base_ipi, valor_ipi, "
                                                  "valor_devolucao_ipi, ipi_qtd_un_padrao, ipi_valor_un, reducao_issqn, qtd, peso FROM nota2 "
                                                  "WHERE numero = %1 AND loja = 1 ORDER BY pk")
                                       .arg(grande->Numero())
                                       .toUtf8();
        double melhor = 1e9, piso = 1e9;
        int escritas = 0;
        for (int volta = 0; volta < 7; ++volta) {
            // Each round adds another cent to the item with the lowest pk, so AtualizaValores has
            // a fresh difference to deal with. It runs before the transaction opens, which keeps
            // this update out of the count.
            funcoes::ExecuteSQL(QStringLiteral("UPDATE nota2 SET valor_total = valor_total + 0.01 WHERE numero = :pN AND loja = 1 "
                                               "AND pk = (SELECT min(pk) FROM nota2 WHERE numero = :pN AND loja = 1)"),
                                {{QStringLiteral(":pN"), grande->Numero()}}, db);
            funcoes::AbreTransaction(db);
            const int antes = linhasEscritasBenchNFe(db);
            QElapsedTimer t;
            t.start();
            grande->AtualizaValores();
            // The clock is read before the second count and the commit, so neither weighs on the
            // result.
            melhor = std::min(melhor, t.nsecsElapsed() / 1e6);
            escritas = linhasEscritasBenchNFe(db) - antes;
            funcoes::SalvaTransaction(db);
            t.restart();
            PGresult* r = PQexec(qvrbench::Handle(db), selecao.constData());
            // Reading every field makes the floor cover the use of the rows as well as their
            // arrival.
            for (int i = 0; i < PQntuples(r); ++i)
                for (int c = 0; c < PQnfields(r); ++c)
                    (void)PQgetvalue(r, i, c);
            PQclear(r);
            piso = std::min(piso, t.nsecsElapsed() / 1e6);
        }
        std::printf("AtualizaValores, 990 itens, um item alterado: %.2f ms; select dos itens pela libpq: %.2f ms; razão %.2f\n", melhor,
                    piso, melhor / piso);
        std::printf("linhas de itens escritas: %d\n", escritas);
        // Both notes are already settled here, so the two counts compare the same work and differ
        // only by the number of items.
        const int v10 = qvrbench::ViagensDe(db, [&] { pequena->AtualizaValores(); });
        const int v990 = qvrbench::ViagensDe(db, [&] { grande->AtualizaValores(); });
        std::printf("viagens de AtualizaValores: %d com 10 itens, %d com 990 itens\n", v10, v990);
        pequena.reset();
        grande.reset();
    }
    // Qt wants no QSqlDatabase copy alive when a connection is removed, hence the block closed
    // above. PostgreSQL also refuses to drop a database that still has sessions.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        // This takes up the connection registered at the start, which is on postgres because a
        // session cannot drop its own database.
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        qvrbench::ApagarBanco(adm, banco);
    }
    return 0;
}
